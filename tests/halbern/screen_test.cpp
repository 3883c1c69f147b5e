// HALBERN's console in a real terminal (tmux, 80 x 25): the start screen, the file prompt with
// its correction, the equivalent-dose dialog, the progress line at row 12 and the closing lines
// at row 15. The expected rows are laid out from the program's row and column rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/tmux_pane.h"
#include "tests/halbern/drt_fixture.h"
#include "tests/halbern/harness.h"

namespace halbern_test {
namespace {

using qiro::testing::TmuxPane;

std::string R(const TmuxPane::Capture& s, std::size_t k) { return k < s.text.size() ? qiro::rtrim(s.text[k]) : ""; }

// Rows compare without their trailing blanks.
std::string row(const std::string& text) { return qiro::rtrim(text); }

// A case of one adult ingestion file on the demo risk data.
void write_case(RiskTree& tree, const std::string& kind, bool caseList) {
  DrtSpec d;
  d.kind = kind;
  d.targets = {"thymus", "st_wall", "liver"};
  write_drt(tree.work, "Sr-90Ag_.drt", d);
  if (caseList) {
    tree.write("$StemNam.DIR", {"Sr-90Ag_", "End List", "ABSORBED DOSE"});
    tree.write("Sr-90Ag_.log", {"case log"});
  }
}

// The program, then a pause that keeps the pane alive (its end would add tmux's own line), with
// the exit status in the file "status".
std::string command(const RiskTree& tree) {
  return "cd '" + tree.work + "' && '" + std::string(HALBERN_EXE) + "'; echo $? > status; sleep 30";
}

bool finished(const RiskTree& tree) {
  return TmuxPane::wait_until([&] { return tree.exists("status"); }, 8000);
}

TEST(HalbernScreen, MenuRunScreens) {
  RiskTree tree;
  write_case(tree, "LOW LET", true);
  TmuxPane pane(command(tree));
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.wait_for_text("HALBERN terminated normally"));
  ASSERT_TRUE(finished(tree));
  const auto s = pane.capture();
  SCOPED_TRACE(s.dump());
  // The screen is cleared (the erase sequence and a line end), then the title, the version from
  // column 10 and the three credit lines.
  EXPECT_EQ(R(s, 0), row(""));
  EXPECT_EQ(R(s, 1), row("HALBERN: radiation risk calculations"));
  EXPECT_EQ(R(s, 2), row(std::string(9, ' ') + "Ver. 8.4 (Jly 15, 2006)"));
  EXPECT_EQ(R(s, 6), row(""));
  EXPECT_EQ(R(s, 7), row("Input data files were successfully read."));
  // Row 12 from column 20: the last site computed (its name in 9 columns).
  EXPECT_EQ(R(s, 11), row(std::string(19, ' ') + " Computing risks for cancer: Liver    "));
  EXPECT_EQ(R(s, 14), row("File: Sr-90Ag_.rbs written successfully"));
  EXPECT_EQ(R(s, 15), row("HALBERN terminated normally"));
}

TEST(HalbernScreen, PromptWithCorrection) {
  RiskTree tree;
  write_case(tree, "LOW LET", false);
  TmuxPane pane(command(tree));
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.wait_for_text("Enter name of DRT file: ->"));
  EXPECT_EQ(R(pane.capture(), 0), row(" Enter name of DRT file: ->"));
  pane.literal("nofile");
  pane.keys({"Enter"});
  ASSERT_TRUE(pane.wait_for_text("Cannot open file"));
  pane.keys({"Enter"});  // the default: correct the name
  ASSERT_TRUE(pane.wait_until([&] {
    for (const auto& r : pane.capture().text)
      if (qiro::rtrim(r) == " Enter name of DRT file: ->") return true;
    return false;
  })) << pane.capture().dump();
  pane.literal("Sr-90Ag_");
  pane.keys({"Enter"});
  ASSERT_TRUE(pane.wait_for_text("HALBERN terminated normally", 8000));
  EXPECT_TRUE(tree.exists("Sr-90Ag_.rsk"));
}

TEST(HalbernScreen, EquivalentDoseDialog) {
  for (const char* answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    RiskTree tree;
    write_case(tree, "EQUIVALENT DOSE", true);
    TmuxPane pane(command(tree));
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(pane.wait_for_text("do you want to continue anyway? (y/n)"));
    const auto s = pane.capture();
    EXPECT_EQ(R(s, 7), row("*** cannot use equivalent dose in risk calc"));
    EXPECT_EQ(R(s, 8), row("do you want to continue anyway? (y/n)"));
    pane.literal(answer);
    pane.keys({"Enter"});
    ASSERT_TRUE(finished(tree));
    EXPECT_EQ(tree.exists("Sr-90Ag_.rsk"), std::string(answer) == "y");
  }
}

}  // namespace
}  // namespace halbern_test
