// The chain of a demo case run by the built programs in an installed tree: TORVALE and VESTIN
// in batch write the activity and SEE files, GUNDRA reads them and writes the dose rates.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "tests/common/scratch.h"
#include "tests/integration/road_tree.h"

namespace qiro::integration::test {
namespace {

namespace sfs = std::filesystem;

using qiro::testing::slurp;

TEST(Chain, GundraReadsWhatTorvaleAndVestinWrite) {
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  const sfs::path work = tree.work_folder("chain");
  // Sr-90 ingested at 1 year and as an adult, absorbed dose, the demo biokinetic folder.
  qiro::testing::write_batch_case(work, "DEMO1", "Demo job",
                                  {"Sr-90   g A  0 s  2", "..\\..\\dat\\bio\\demo", "  365 7300"});
  std::string console;
  for (const char* program : {"torvale", "vestin", "gundra"}) {
    const Outcome r = tree.run(work, program);
    console += r.console;
    ASSERT_EQ(r.status, 0) << program << "\n" << console << slurp(work / "Sr-90Ag_.log");
  }
  EXPECT_EQ(console, "");  // batch runs are silent

  const std::string log = slurp(work / "Sr-90Ag_.log");
  const std::string gundra = log.substr(log.find("This is GUNDRA"));
  EXPECT_EQ(gundra.find("FATAL"), std::string::npos) << gundra;
  EXPECT_EQ(gundra.find("Major WARNING"), std::string::npos) << gundra;
  EXPECT_NE(gundra.find(" Headers in all activity files matched OK."), std::string::npos);
  EXPECT_NE(gundra.find(" Headers in all SEE files matched OK."), std::string::npos);
  EXPECT_NE(gundra.find(" Program GUNDRA ended normally."), std::string::npos);

  // The committed effective dose per unit intake of each age: positive, and the same in the
  // dose-rate file and in the database row.
  const std::string db = slurp(work / "DEMO1.gdb");
  for (const char* stem : {"Sr-90Ag_", "Sr-90Bg_"}) {
    const std::string drt = slurp(work / (std::string(stem) + ".drt"));
    const auto eff = drt.find("Effective Dose Rate (Sv/d/Bq).");
    ASSERT_NE(eff, std::string::npos);
    const auto line = drt.find("Committed Dose (Sv/Bq) =", eff);
    ASSERT_NE(line, std::string::npos);
    const std::string e50 = drt.substr(line + 24, 10);
    EXPECT_GT(std::stod(e50), 0.0) << stem;
    EXPECT_NE(db.find(e50 + " SR.DEF"), std::string::npos) << e50 << "\n" << db;
    std::cout << stem << ": committed effective dose " << e50 << " Sv/Bq\n";
  }
}

}  // namespace
}  // namespace qiro::integration::test
