// The demo case on an installed tree: TORVALE, VESTIN, GUNDRA and HALBERN in batch as the demo
// command runs them, the external risk of two nuclides of PLORINE's grids, then a menu run of
// HALBERN on the same dose-rate files; the RSK file checked against the batch tables.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/fortran_format.h"
#include "tests/integration/road_tree.h"

namespace qiro::integration::test {
namespace {

namespace ff = qiro::ff;
using sfs::path;

double value(const std::string& line, std::size_t first, std::size_t width) {
  return ff::read_real_field(line.substr(first - 1, width));
}

int find(const std::vector<std::string>& lines, const std::string& begin, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].rfind(begin, 0) == 0) return i;
  return -1;
}

std::vector<std::string> lines_of(const path& p) {
  bool crlf = false;
  auto l = crlf_lines(p, crlf);
  EXPECT_TRUE(crlf) << p;
  return l;
}

TEST(HalbernRoad, DemoCaseBatchMenuAndExternal) {
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  const Outcome demo =
      shell("bash '" + std::string(QIRO_SOURCE_DIR) + "/tools/demo.sh' --run-only '" + tree.root().string() + "'");
  ASSERT_EQ(demo.status, 0) << demo.console;
  EXPECT_NE(demo.console.find("Risk table DEMO.tab:"), std::string::npos) << demo.console;
  const path work = tree.root() / "wrk" / "work";
  // A batch run writes the job's tables and no RSK file.
  for (const char* f : {"DEMO.rbs", "DEMO.tab", "DEMO.tap", "RSKRSK.RSK"})
    EXPECT_FALSE(find_file(work, f).empty()) << f;
  EXPECT_TRUE(find_file(work, "Sr-90Ag_.rsk").empty());
  const auto crd = lines_of(find_file(work, "DEMO.rbs"));
  ASSERT_EQ(crd.size(), 3u + 2 * 15);  // two ingestion blocks of 14 sites and a total
  for (std::size_t k = 3; k < crd.size(); ++k) EXPECT_EQ(crd[k].size(), 154u);

  // The same case as a menu run.
  write_crlf(work / "$StemNam.DIR", {"Sr-90Ag_", "Sr-90Bg_", "End List", "ABSORBED DOSE"});
  const Outcome menu = tree.run(work, "halbern", false);
  ASSERT_EQ(menu.status, 0) << menu.console;
  EXPECT_NE(menu.console.find("File: Sr-90Ag_.rbs written successfully"), std::string::npos);
  const auto rsk = lines_of(find_file(work, "Sr-90Ag_.rsk"));
  const auto all = lines_of(find_file(work, "RSKRSK.RSK"));
  int blocks = 0;
  for (int at = find(rsk, "Cancer site: "); at >= 0; at = find(rsk, "Cancer site: ", at + 1)) {
    ++blocks;
    const std::string site = rsk[static_cast<std::size_t>(at)];
    const int other = find(all, site);
    ASSERT_GT(other, 0) << site;
    for (int a = 0; a <= 120; ++a) {
      const std::string& row = rsk[static_cast<std::size_t>(at + 3 + a)];
      ASSERT_EQ(row.size(), 87u);
      ASSERT_EQ(std::stoi(row.substr(0, 3)), a);
      if (a <= 110) {  // mortality and morbidity as the batch run wrote them
        EXPECT_EQ(row.substr(0, 59), all[static_cast<std::size_t>(other + 1 + a)]) << site << " age " << a;
      }
    }
  }
  EXPECT_EQ(blocks, 14);
  // .tap: the first pathway's fifth group of the "B" totals; .tab the second's.
  const auto rbs = lines_of(find_file(work, "Sr-90Ag_.rbs"));
  const int first = find(rbs, "Total     M  ");
  const int second = find(rbs, "Total     M  ", first + 1);
  ASSERT_GT(second, first);
  const auto tap = lines_of(find_file(work, "DEMO.tap")), tab = lines_of(find_file(work, "DEMO.tab"));
  auto same = [](double a, double b) { EXPECT_NEAR(a, b, std::abs(b) * 6e-3) << a << " " << b; };
  same(value(tap[2], 29, 10), value(rbs[static_cast<std::size_t>(first + 6)], 54, 10));
  same(value(tap[2], 41, 9), value(rbs[static_cast<std::size_t>(first + 7)], 54, 10));
  same(value(tab[2], 29, 10), value(rbs[static_cast<std::size_t>(second + 6)], 54, 10));
  same(value(tab[2], 41, 9), value(rbs[static_cast<std::size_t>(second + 7)], 54, 10));

  // External road: three blocks per nuclide and one .tab row each (when PLORINE is built).
  const path ext = find_file(work, "DEMOX.rbs");
  if (tree.has("plorine")) {
    ASSERT_FALSE(ext.empty()) << demo.console;
    const auto x = lines_of(ext);
    EXPECT_EQ(x.size(), 3u + 2 * 3 * 15);
    for (std::size_t k = 3; k < x.size(); ++k) EXPECT_EQ(x[k].size(), 149u);
    EXPECT_EQ(x[3].substr(0, 28), "Cs-137  Submersion Esophagus");
    EXPECT_EQ(lines_of(find_file(work, "DEMOX.tab")).size(), 6u);
  }
}


TEST(HalbernRoad, AbsorbedCasesRunEquivalentOnesAreRefused) {
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  const std::string script = "bash '" + std::string(QIRO_SOURCE_DIR) + "/tools/demo_data/run_case.sh' '" +
                             tree.root().string() + "' ";
  struct Case {
    const char* name;
    const char* record1;
    int status;
  } cases[] = {{"inh", "Co-60   h A  0    1", 0}, {"equ", "Co-60   h E  0    1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome chain = shell(script + c.name + " '" + c.record1 + "' ' 7300' 'E M   1.0'");
    ASSERT_EQ(chain.status, 0) << chain.console;
    const path work = tree.root() / "wrk" / c.name;
    const Outcome r = tree.run(work, "halbern", true);
    EXPECT_EQ(r.status, c.status) << r.console;
    if (c.status == 0) {
      const auto tab = lines_of(find_file(work, "demo.tab"));
      ASSERT_EQ(tab.size(), 3u);
      EXPECT_EQ(tab[1], "Nuclide     T1/2   AMAD   Class/f1  Mortality  Morbidity");
      EXPECT_EQ(tab[2].substr(0, 35), "Co-60  5.2714   y  1.000  M 1.0E-01");
      EXPECT_GT(value(tab[2], 36, 10), 0.0);
      EXPECT_EQ(lines_of(find_file(work, "demo.rbs"))[3].size(), 156u);
    } else {
      EXPECT_NE(r.console.find("Error: Can not use equivalent dose."), std::string::npos) << r.console;
      EXPECT_TRUE(find_file(work, "demo.rbs").empty());
    }
  }
}

}  // namespace
}  // namespace qiro::integration::test
