// The chain of a demo case run by the built programs in a scratch installation tree: TORVALE and
// VESTIN in batch write the activity and SEE files, GUNDRA reads them and writes the dose rates.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/common/scratch.h"

namespace {

namespace sfs = std::filesystem;

using qiro::testing::slurp;
using qiro::testing::write_file;

struct InstalledTree {
  qiro::testing::ScratchDir scratch{"gundra_chain_"};
  sfs::path root, work;
  InstalledTree() {
    root = scratch.path();
    work = root / "wrk" / "work";
    sfs::create_directories(work);
    sfs::create_directories(root / "bin");
    sfs::create_directories(root / "ini");
    const sfs::path data = sfs::path(QIRO_SOURCE_DIR) / "data";
    sfs::copy(data / "dat", root / "dat", sfs::copy_options::recursive);
    for (const auto& e : sfs::directory_iterator(data / "ini")) {
      if (e.path().extension() != ".in") continue;
      std::string text = slurp(e.path());
      text = std::regex_replace(text, std::regex("@QIRO_ROOT@"), root.string());
      std::vector<std::string> lines;
      std::istringstream in(text);
      for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
      }
      qiro::testing::write_file(root / "ini" / e.path().stem(), lines);
    }
    for (const char* exe : {TORVALE_EXE, VESTIN_EXE, GUNDRA_EXE})
      sfs::copy_file(exe, root / "bin" / sfs::path(exe).filename());
  }
  int run(const std::string& program) const {
    const std::string cmd = "cd '" + work.string() + "' && ../../bin/" + program + " batch >> console.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
};

bool demo_data_present() {
  const sfs::path data = sfs::path(QIRO_SOURCE_DIR) / "data";
  for (const char* f : {"ini/TORVALE.INI.in", "ini/VESTIN.INI.in", "ini/GUNDRA.INI.in", "dat/mis/lungas.dat"})
    if (!sfs::exists(data / f)) return false;
  return true;
}

TEST(Chain, GundraReadsWhatTorvaleAndVestinWrite) {
  if (!demo_data_present()) GTEST_SKIP() << "demo data set not installed in data/";
  InstalledTree tree;
  // Sr-90 ingested at 1 year and as an adult, absorbed dose, the demo biokinetic folder.
  qiro::testing::write_batch_case(tree.work, "DEMO1", "Demo job",
                                  {"Sr-90   g A  0 s  2", "..\\..\\dat\\bio\\demo", "  365 7300"});
  ASSERT_EQ(tree.run("torvale"), 0) << slurp(tree.work / "console.txt");
  ASSERT_EQ(tree.run("vestin"), 0) << slurp(tree.work / "console.txt");
  ASSERT_EQ(tree.run("gundra"), 0) << slurp(tree.work / "console.txt") << slurp(tree.work / "Sr-90Ag_.log");
  EXPECT_EQ(slurp(tree.work / "console.txt"), "");  // batch runs are silent

  const std::string log = slurp(tree.work / "Sr-90Ag_.log");
  const std::string gundra = log.substr(log.find("This is GUNDRA"));
  EXPECT_EQ(gundra.find("FATAL"), std::string::npos) << gundra;
  EXPECT_EQ(gundra.find("Major WARNING"), std::string::npos) << gundra;
  EXPECT_NE(gundra.find(" Headers in all activity files matched OK."), std::string::npos);
  EXPECT_NE(gundra.find(" Headers in all SEE files matched OK."), std::string::npos);
  EXPECT_NE(gundra.find(" Program GUNDRA ended normally."), std::string::npos);

  // The committed effective dose per unit intake of each age: positive, and the same in the
  // dose-rate file and in the database row.
  const std::string db = slurp(tree.work / "DEMO1.gdb");
  for (const char* stem : {"Sr-90Ag_", "Sr-90Bg_"}) {
    const std::string drt = slurp(tree.work / (std::string(stem) + ".drt"));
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
