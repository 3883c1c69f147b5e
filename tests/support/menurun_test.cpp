// Menu-run check and the log header.
#include "support/menurun.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/stop.h"
#include "tests/support/workdir_fixture.h"

namespace qiro::test {
namespace {

using testing::slurp;

// MenuRun copies this text into the log unchanged; the GUNDRA test passes it too and expects it
// back as it stands.
const std::string kBanner = "<< VESTIN   Ver. 8.4 (Jly 15, 2006) --- Run Mar 05, 2007, at 09:04 >>";

// The "?" texts and the -1 are marks: whatever still holds one after the call was left alone by
// MenuRun.
struct CaseRun {
  std::istringstream in;
  std::ostringstream out;
  Console console{in, out};
  TextWriter log;
  std::string stem = "?", log_name = "?", input_name = "?";
  int flag = -1;
};

// Without a case list the program runs alone: flag 0, no log opened, no names set and nothing
// printed.
TEST(MenuRun, StandAloneWithoutCaseList) {
  ScratchTree tree;
  CaseRun r;
  std::string program = "vestin";
  MenuRun(program, r.console, r.log, kBanner, r.flag, r.stem, r.log_name, r.input_name);
  EXPECT_EQ(program, "VESTIN");
  EXPECT_EQ(r.flag, 0);
  EXPECT_FALSE(r.log.is_open());
  EXPECT_EQ(r.stem, "?");
  EXPECT_EQ(r.out.str(), "");
}

TEST(MenuRun, VestinHeaderAppendedToTheCaseLog) {
  ScratchTree tree;
  // The first line is cut to 8 characters, so "sr90ha01XYZ" gives the stem sr90ha01; the later
  // lines are not used. The list's name is found whatever its case.
  tree.write("wrk/work/$stemnam.DIR", "sr90ha01XYZ\r\nsr90ha02\r\nEnd List\r\n");
  tree.write("wrk/work/sr90ha01.log", "TORVALE lines\r\n");
  tree.write("wrk/work/SR90HA01.REQ", "request\r\n");
  CaseRun r;
  std::string program = "Vestin";
  MenuRun(program, r.console, r.log, kBanner, r.flag, r.stem, r.log_name, r.input_name);
  r.log.write_line("next");
  // Closing puts all buffered text on disk before the file is read back.
  r.log.close();
  EXPECT_EQ(r.flag, 1);
  EXPECT_EQ(r.stem, "sr90ha01");
  EXPECT_EQ(r.log_name, "sr90ha01.log");
  EXPECT_EQ(r.input_name, "sr90ha01.req");
  // The old log text must survive, as the header is appended. The program name fills 8 columns and
  // the log name 12.
  EXPECT_EQ(slurp(tree.work() / "sr90ha01.log"),
            "TORVALE lines\r\n" + std::string(79, '-') + "\r\n" +
                "This is VESTIN   log file sr90ha01.log\r\n" + kBanner + "\r\n\r\nnext\r\n");
}

TEST(MenuRun, ShortStemAndGundraNeedsNoRequest) {
  ScratchTree tree;
  tree.write("wrk/work/$StemNam.dir", "i131\r\n");
  // An empty log is enough, but it must exist: MenuRun stops when it is missing.
  tree.write("wrk/work/i131.log", "");
  CaseRun r;
  std::string program = "gundra";
  MenuRun(program, r.console, r.log, kBanner, r.flag, r.stem, r.log_name, r.input_name);
  r.log.close();
  EXPECT_EQ(r.stem, "i131");
  EXPECT_EQ(r.log_name, "i131.log");
  EXPECT_EQ(r.input_name, "?");
  EXPECT_EQ(slurp(tree.work() / "i131.log"), std::string(79, '-') + "\r\nThis is GUNDRA   log file i131.log    \r\n" +
                                                  kBanner + "\r\n\r\n");
}

TEST(MenuRun, MissingLogAndRequestBothReported) {
  ScratchTree tree;
  tree.write("wrk/work/$StemNam.dir", "sr90ha01\r\n");
  CaseRun r;
  std::string program = "VESTIN";
  try {
    // Both files are checked before the stop, the log first, so one run reports everything that is
    // missing.
    MenuRun(program, r.console, r.log, kBanner, r.flag, r.stem, r.log_name, r.input_name);
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.status, 1);
  }
  EXPECT_EQ(r.out.str(),
            "\n **** FATAL ERROR in program VESTIN  : File sr90ha01.log does not exist --\n"
            "      it is required for a QIRO menu run of this program ****\n\n"
            "\n **** FATAL ERROR in program VESTIN  : File sr90ha01.req does not exist --\n"
            "      it is required for a QIRO menu run of this program ****\n\n");
  // The stop comes before the log is opened, so none is created by the failed run.
  EXPECT_FALSE(r.log.is_open());
}

}  // namespace
}  // namespace qiro::test
