// The plotting program's readers on fixtures: the series offered, the plots made (curves,
// legends, labels, titles, command texts), the faults of a plain reading of each format,
// and the filters, credits and highlight.
#include "viewers/telmar32/readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/common/scratch.h"
#include "tests/telmar32/fixtures.h"

namespace qiro::telmar {
namespace {

using testing::ScratchDir;
using testing::write_file;

const std::string kDemoAct = std::string(QIRO_SOURCE_DIR) + "/tests/gundra/data/demo_sr90_inh/Sr-90AF1.act";

TEST(TelmarFiles, KindsFiltersCreditsAndHighlight) {
  struct Case {
    const char* name;
    FileKind kind;
  };
  for (const Case& c : {Case{"Sr-90Ag_.act", FileKind::ACT}, Case{"SR90AG_.ACT", FileKind::ACT}, Case{"a.Drt", FileKind::DRT},
                        Case{"a.hrt", FileKind::HRT}, Case{"a.eud", FileKind::EUD}, Case{"a.rsk", FileKind::RSK},
                        Case{"a.txt", FileKind::none}, Case{"act", FileKind::none}, Case{"a.b.act", FileKind::none}})
    EXPECT_EQ(KindOf(c.name), c.kind) << c.name;
  EXPECT_EQ(CommandText(FileKind::ACT, "Blood"),
            "[AutoScale()][NumTicks(1,10,10)][Caption(\" Blood\")][DocMaximize()][ClearEditFlag()]");
  EXPECT_EQ(CommandText(FileKind::RSK, "Breast"),
            "[AutoScale()][NumTicks(0,4,4)][Caption(\" Breast\")][DocMaximize()][ClearEditFlag()]");
  EXPECT_EQ(Filter("Sr-90Ag_"), "Current QIRO Case|Sr-90Ag_.*|All Files|*.ACT;*.DRT;*.HRT;*.RSK;*.EUD");
  EXPECT_EQ(Filter(""),
            "Activity (*.ACT)|*.ACT|Equivalent Dose (*.HRT)|*.HRT|Absorbed Dose |*.DRT|Risk Table (*.RSK)|*.rsk"
            "|Bioassay Tables (*.EUD)|*.EUD|All Files|*.*");
  EXPECT_EQ(Credits(), (std::vector<std::string>{"", std::string(28, ' ') + "QIRO's TELMAR32 module", ""}));
  EXPECT_EQ(NextHighlight(FileKind::ACT, 1, 3), 2);
  EXPECT_EQ(NextHighlight(FileKind::ACT, 3, 3), 1);
  EXPECT_EQ(NextHighlight(FileKind::EUD, 6, 6), 1);
  EXPECT_EQ(NextHighlight(FileKind::RSK, 4, 16), 4);
}

TEST(TelmarAct, OneCurvePerNuclideFromTheChosenPath) {
  // A namesake in the current folder is not read: the chosen path is.
  ScratchDir here("qiro_telmar_", true);
  write_file("Sr-90AF1.act", {"not an activity file"});
  const ReadResult r = GraphAct(kDemoAct);
  ASSERT_EQ(r.outcome, ReadResult::Outcome::plot) << (r.message.empty() ? "" : r.message[0]);
  const PlotSet& s = r.set;
  EXPECT_EQ(s.name, "Sr-90AF1.act");
  EXPECT_EQ(s.list_title, "File: Sr-90AF1.act");
  EXPECT_EQ(s.prompt, "Select Source Region...");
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
  EXPECT_EQ(p.curves[1].line_type, 2);
  EXPECT_EQ(p.curves[1].symbol, 2);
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
  write_file(path("nodir.act"), {"This is TORVALE activity file", "a line", "another"});
  const ReadResult eof = GraphAct(path("nodir.act"));
  EXPECT_EQ(eof.outcome, ReadResult::Outcome::end_program);
  EXPECT_EQ(eof.message, (std::vector<std::string>{" Telmar32 Error: Encountered EOF in file: nodir.act", " Press any key to exit. "}));
  // No time blocks: the message, then the file choice again.
  write_file(path("zero.act"), {"This is TORVALE activity file", "END DIRECTORY INFO ON TORVALE INPUT FILES",
                                "  0  1  1    0    365 j", "    1  365", "Sr-90   28.79    y ",
                                "Nuclide  time       Blood      Retained"});
  const ReadResult zero = GraphAct(path("zero.act"));
  EXPECT_EQ(zero.outcome, ReadResult::Outcome::choose_again);
  EXPECT_EQ(zero.message, (std::vector<std::string>{" Telmar32 Error: One of the following dimensions are zero:",
                                                    "   Nsors =  2 ", "   Nuke =  1 ", "   Ntime =  0 "}));
}

TEST(TelmarEud, EveryMediumAndRowsEndAtTheNextMember) {
  ScratchDir dir("qiro_telmar_");
  for (bool sf : {false, true}) {
    const std::string path = (dir.path() / "Sr-90Ag_.EUD").string();
    write_file(path, eud_lines(sf));
    const ReadResult r = GraphEud(path);
    ASSERT_EQ(r.outcome, ReadResult::Outcome::plot);
    const PlotSet& s = r.set;
    EXPECT_EQ(s.printed, std::vector<std::string>{"Reading dose rate file: Sr-90Ag_.EUD"});
    EXPECT_EQ(s.series, (std::vector<std::string>{"24-hr Feces", "Cumm Feces", "24-hr Urine", "Cumm Urine", "R_WB", "R_Skelton"}));
    EXPECT_EQ(s.prompt, "Select Bioassay Media...");
    const plot::Plot& p = s.plots[5];
    EXPECT_EQ(p.title, "Sr-90Ag_.EUD: R_Skelton");
    EXPECT_EQ(p.y_label, "Bioassay (Fraction of Intake)");
    ASSERT_EQ(p.curves.size(), 1u);
    // From the second row: 4 h, 1 d, 15 d; the next member's rows are not read.
    EXPECT_EQ(p.curves[0].x, (std::vector<double>{4.0 / 24, 1.0, 15.0}));
    EXPECT_EQ(p.curves[0].y, (std::vector<double>{0.01, 0.2, 0.15}));
    EXPECT_EQ(s.plots[0].curves[0].y, (std::vector<double>{0.01, 0.2, 0.001}));
    EXPECT_EQ(s.plots[4].curves[0].y, (std::vector<double>{0.98, 0.7, 0.2}));
  }
}

TEST(TelmarRsk, EverySiteBlockTitlesAndRoute) {
  ScratchDir dir("qiro_telmar_");
  const std::string path = (dir.path() / "Sr-90Ag_.rsk").string();
  write_file(path, rsk_lines(2, 16, "Sr-90   ingestion intake: Food, f1 = 3.0E-01"));
  const ReadResult r = GraphRsk(path);
  ASSERT_EQ(r.outcome, ReadResult::Outcome::plot) << (r.message.empty() ? "" : r.message[0]);
  const PlotSet& s = r.set;
  ASSERT_EQ(s.series.size(), 17u);
  EXPECT_EQ(s.series[15], "Pancreas");
  EXPECT_EQ(s.series[16], "Total");
  EXPECT_EQ(s.printed, (std::vector<std::string>{" RSK file Sr-90Ag_.rsk", "Sr-90   ingestion intake: Food, f1 = 3.0E-01", " Total"}));
  EXPECT_EQ(s.prompt, "Select Cancer Site...");
  const plot::Plot& breast = s.plots[7];
  EXPECT_EQ(breast.title, "Sr-90 Cancer Risk: Sr-90Ag_.rsk: Breast");
  EXPECT_EQ(breast.y_label, "Cancer Risk (/Bq-Ingested)");
  EXPECT_EQ(breast.x_label, "Age (y)");
  EXPECT_EQ(breast.kind, plot::Kind::risk);
  ASSERT_EQ(breast.curves.size(), 2u);
  EXPECT_EQ(breast.curves[0].legend, "Female");
  EXPECT_EQ(breast.curves[1].legend, "Both");
  EXPECT_EQ(breast.curves[1].line_type, 2);
  EXPECT_DOUBLE_EQ(breast.curves[0].y[0], 8 * 2e-10);
  EXPECT_EQ(s.plots[8].curves.size(), 2u);  // Ovary
  const plot::Plot& colon = s.plots[2];
  ASSERT_EQ(colon.curves.size(), 3u);
  EXPECT_EQ(colon.curves[0].legend, "Male");
  EXPECT_EQ(colon.curves[0].line_type, 2);
  EXPECT_EQ(colon.curves[1].line_type, 4);
  EXPECT_EQ(colon.curves[2].symbol, 1);
  ASSERT_EQ(colon.curves[0].x.size(), 121u);
  EXPECT_EQ(colon.curves[0].x[120], 120.0);
  // Total: the sum of all 16 sites.
  EXPECT_NEAR(s.plots[16].curves[2].y[0], 136 * 3e-10, 1e-20);
  // No titles, fewer than 14 sites, an injection intake.
  write_file(path, rsk_lines(0, 3, "I-131   injection."));
  const ReadResult j = GraphRsk(path);
  ASSERT_EQ(j.outcome, ReadResult::Outcome::plot);
  EXPECT_EQ(j.set.series, (std::vector<std::string>{"Esophagus", "Stomach", "Colon", "Total"}));
  EXPECT_EQ(j.set.plots[0].y_label, "Cancer Risk (/Bq-Injected)");
  EXPECT_EQ(j.set.plots[0].title, "I-131 Cancer Risk: Sr-90Ag_.rsk: Esophagus");
  // A cut block: the file choice again.
  std::vector<std::string> cut = rsk_lines(0, 2, "I-131   injection.");
  cut.resize(cut.size() - 40);
  write_file(path, cut);
  EXPECT_EQ(GraphRsk(path).outcome, ReadResult::Outcome::choose_again);
}

}  // namespace
}  // namespace qiro::telmar
