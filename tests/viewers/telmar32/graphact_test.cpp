// The activity-file reader of the plotting program: one curve per nuclide from the chosen
// path, and the faults that end the program or let the user choose again.
#include "viewers/telmar32/readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/common/scratch.h"

namespace qiro::telmar::test {
namespace {

using testing::ScratchDir;
using testing::write_file;

// Runs GraphAct on the demo activity file and on small files written for the test, and checks the
// ReadResult it hands back. The outcome tells the caller what to do next: plot the set, end the
// program, or show the message and offer the file choice again. In a set to plot, the series
// names, plots and commands go by the same index, so entry 0 of each belongs to ET1-sur. The demo
// path is built from the source folder, so it still holds when a test works in a scratch folder.
const std::string kDemoAct = std::string(QIRO_SOURCE_DIR) + "/tests/gundra/data/demo_sr90_inh/Sr-90AF1.act";

TEST(TelmarAct, OneCurvePerNuclideFromTheChosenPath) {
  // A namesake in the current folder is not read: the chosen path is.
  ScratchDir here("qiro_telmar_", true);
  // The relative name puts a decoy with the demo's file name in the current folder. A reader that
  // kept only the file name of its argument would open this one line and fail the outcome check
  // below.
  write_file("Sr-90AF1.act", {"not an activity file"});
  const ReadResult r = GraphAct(kDemoAct);
  ASSERT_EQ(r.outcome, ReadResult::Outcome::plot) << (r.message.empty() ? "" : r.message[0]);
  const PlotSet& s = r.set;
  EXPECT_EQ(s.name, "Sr-90AF1.act");
  EXPECT_EQ(s.list_title, "File: Sr-90AF1.act");
  EXPECT_EQ(s.prompt, "Select Source Region...");
  // The size must be right before front, back and the indexed checks run, so this ends the test on
  // a mismatch. The 24 agrees with the number of source regions printed below.
  ASSERT_EQ(s.series.size(), 24u);
  EXPECT_EQ(s.series.front(), "ET1-sur");
  EXPECT_EQ(s.series.back(), "Retained");
  EXPECT_EQ(s.printed[0], "Activity file Sr-90AF1.act");
  EXPECT_EQ(s.printed[1], "Sr-90   28.79    y  4.0E-01 1.0E+00 F E");
  EXPECT_EQ(s.printed[2], " Age at intake:  365 ");
  EXPECT_EQ(s.printed[3], " Number of times =  81 ");
  EXPECT_EQ(s.printed[4], " Number of nuclides =  2 ");
  EXPECT_EQ(s.printed[5], " Number of source regions =  24 ");
  const plot::Plot& p = s.plots[0];
  EXPECT_EQ(p.title, "Sr-90AF1.act: ET1-sur");
  EXPECT_EQ(p.x_label, "Time (d)");
  EXPECT_EQ(p.y_label, "Activity (Bq)");
  ASSERT_EQ(p.curves.size(), 2u);
  EXPECT_EQ(p.curves[0].legend, "Sr-90");
  EXPECT_EQ(p.curves[1].legend, "Y-90");
  // Line type and symbol follow the curve's place counted from 1, so index 1 carries 2.
  EXPECT_EQ(p.curves[1].line_type, 2);
  EXPECT_EQ(p.curves[1].symbol, 2);
  // The length equals the 81 times announced in the printed lines, and x[0] is 0.0, so the
  // time-zero point is kept.
  ASSERT_EQ(p.curves[0].x.size(), 81u);  // from the first time
  EXPECT_EQ(p.curves[0].x[0], 0.0);
  EXPECT_FLOAT_EQ(p.curves[0].y[0], 0.2145f);
  EXPECT_FLOAT_EQ(p.curves[1].x[1], 0.002f);
  EXPECT_FLOAT_EQ(p.curves[1].y[1], 1.1126e-4f);
  EXPECT_EQ(s.commands[0], "[AutoScale()][NumTicks(1,10,10)][Caption(\" ET1-sur\")][DocMaximize()][ClearEditFlag()]");
}

TEST(TelmarAct, FaultsEndOrChooseAgain) {
  ScratchDir dir("qiro_telmar_");
  auto path = [&](const char* n) { return (dir.path() / n).string(); };
  EXPECT_EQ(GraphAct(path("none.act")).outcome, ReadResult::Outcome::end_program);
  EXPECT_EQ(GraphAct(path("none.act")).message, std::vector<std::string>{"Error! file does not exist"});
  // This file lacks the END DIRECTORY line that zero.act has below, and it ends after three lines.
  // The message names the file without its folder, although a full path was passed.
  write_file(path("nodir.act"), {"This is TORVALE activity file", "a line", "another"});
  const ReadResult eof = GraphAct(path("nodir.act"));
  EXPECT_EQ(eof.outcome, ReadResult::Outcome::end_program);
  EXPECT_EQ(eof.message, (std::vector<std::string>{" Telmar32 Error: Encountered EOF in file: nodir.act", " Press any key to exit. "}));
  // No time blocks: the message, then the file choice again.
  write_file(path("zero.act"), {"This is TORVALE activity file", "END DIRECTORY INFO ON TORVALE INPUT FILES",
                                "  0  1  1    0    365 j", "    1  365", "Sr-90   28.79    y ",
                                "Nuclide  time       Blood      Retained"});
  // The message lists all three dimensions though only Ntime is zero; the 2 matches the columns
  // Blood and Retained, the 1 the single nuclide Sr-90.
  const ReadResult zero = GraphAct(path("zero.act"));
  EXPECT_EQ(zero.outcome, ReadResult::Outcome::choose_again);
  EXPECT_EQ(zero.message, (std::vector<std::string>{" Telmar32 Error: One of the following dimensions are zero:",
                                                    "   Nsors =  2 ", "   Nuke =  1 ", "   Ntime =  0 "}));
}

}  // namespace
}  // namespace qiro::telmar::test
