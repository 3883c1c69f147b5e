// Whole VESTIN runs on the scratch tree: menu, batch and stand-alone runs, the SEE files they
// write, and values checked against sums done by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/recordfile.h"
#include "support/seeread.h"
#include "tests/vestin/harness.h"
#include "vestin/run.h"

namespace vestintest {
namespace {

qiro::ClockReading fixed_clock() {
  qiro::ClockReading r;
  r.year = 2026;
  r.month = 12;
  r.day = 21;
  r.hour = 9;
  r.minute = 4;
  return r;
}

class RunTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    tree_.write_all();
    enter_work();
  }
  // Runs VESTIN with the console input given; returns the exit status.
  int run(const std::vector<std::string>& args = {}, const std::string& input = "") {
    std::istringstream in(input);
    out_.str("");
    qiro::Console con(in, out_);
    return vestin::Main(args, con, [] { return fixed_clock(); });
  }
  // The SEE value of (target, row letter, source) at age position k (0-based) of a SEE file.
  double value(const std::string& file, const std::string& target, char letter, const std::string& source, int k = 0) {
    auto h = qiro::seefile::read_header(file);
    EXPECT_TRUE(h.ok()) << file;
    if (!h.ok()) return NAN;
    int s = -1, t = -1;
    for (int i = 0; i < h.nSrc; ++i)
      if (lc(vestin::rtrim(h.sources[i].name)) == lc(source)) s = i;
    for (int i = 0; i < h.nTgt; ++i)
      if (lc(vestin::rtrim(h.targets[i].name)) == lc(target)) t = i;
    EXPECT_GE(s, 0);
    EXPECT_GE(t, 0);
    auto lines = read_lines(file);
    // Rows of each target: count them from the first page.
    std::string header = lines[h.hdrLines - 1];
    const int page = s / 7;
    int rec = h.hdrLines - 1;  // 0-based index of the first record after the header
    std::vector<std::string> rows;
    int rows_per_target = 0;
    for (int i = rec + 3; i < static_cast<int>(lines.size()) && lines[i].substr(0, 8) == lines[rec + 3].substr(0, 8); ++i)
      ++rows_per_target;
    const int page_len = 3 + rows_per_target * h.nTgt;
    int base = rec + (k * h.pagesPerAge + page) * page_len + 3 + t * rows_per_target;
    for (int r = 0; r < rows_per_target; ++r) {
      const std::string& row = lines[base + r];
      if (row[9] != letter) continue;
      std::string field = row.substr(10 + (s % 7) * 10, 10);
      if (vestin::rtrim(field) == "       0.0" || field.find("0.0") == 3) return 0.0;
      return std::stod(field);
    }
    ADD_FAILURE() << "no row " << letter << " for " << target;
    return NAN;
  }
  std::ostringstream out_;
};

TEST_F(RunTest, MenuRunWritesSeeFiles) {
  RequestSpec q;
  q.nuclides = {"Sr-90", "Tc-99m"};
  write_request(q);
  write_case(q.stem);
  ASSERT_EQ(run(), 0) << out_.str();
  EXPECT_TRUE(stdfs::exists("Sr90dl.SEE"));
  EXPECT_TRUE(stdfs::exists("Tc99mdl.SEE"));
  auto lines = read_lines("Sr90dl.SEE");
  for (const auto& l : lines) {
    ASSERT_EQ(l.size(), 80u) << l;
    EXPECT_NE(l[79], ' ') << l;
  }
  // Pure beta emitter, AF 1 in the 1.8 kg liver of the adult: E_mean / 1.8 * 1.602E-13.
  EXPECT_NEAR(value("Sr90dl.SEE", "Liver", 'l', "Liver", 1), 0.1958 / 1.8 * 1.602e-13, 5e-4 * 1.74e-14);
}

}  // namespace
}  // namespace vestintest
