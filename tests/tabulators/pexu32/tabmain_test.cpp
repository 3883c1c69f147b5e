/*
 * Runs TabMain in a scratch folder and compares the age table it writes, or the message it shows
 * when it writes none. A case list names one dose-rate file per age, each file becomes a column,
 * and the .hef output takes the name of the first stem. The files come from write_drt, and the
 * answers to the program's questions are queued on the FakeScreen before TabMain is called. The
 * ScratchDir must exist before any file is written, since names are relative to the current
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fortran_format.h"
#include "tabulators/pexu32/pexu.h"
#include "tests/common/scratch.h"
#include "tests/tabulators/fake_screen.h"
#include "tests/tabulators/fixtures.h"

namespace qiro::pexu::test {
namespace {

using qiro::pexu::State;
using qiro::testing::ScratchDir;
using qiro::testing::read_lines;
using qiro::testing::write_file;
using tab::test::DrtBlock;
using tab::test::DrtFixture;
using tab::test::FakeScreen;
using tab::test::drt_heading;

// scr comes first because st is built from it. The fixed banner makes the run line of the table
// comparable.
struct PeRun {
  FakeScreen scr;
  State st{scr};
  PeRun() {
    st.banner = [](std::string_view t) { return "<<  " + std::string(t) + " --- Run Jly 04, 2026, at 12:00 >>"; };
  }
};

// Nine columns, so 1e-9 reads " 1.00E-09".
std::string p9(double v) { return qiro::ff::fmt("(1PE9.2)", v); }

// Whole heading lines for the blocks that belong to no single organ. The two remainder headings
// differ in naming the split or the normal formulation, and a split one leads to the '*' mark in
// the table.
const char* const kEffStd = "Effective Dose Rate (Sv/d/Bq).  Standard formula for remainder, ICRP 61";
const char* const kRemSplit = "Remaindr, equiv. dose rate.  Split formulation;  Max organ: muscle  ";
const char* const kRemNormal = "Remaindr, equiv. dose rate.  Normal formulation;  Max weighted organ: muscle  ";

// An inhalation equivalent-dose file as the dose-rate program writes it; doses scaled by s.
DrtFixture inhalation(int age, double s, bool split) {
  // Every block gets its own committed dose, so a value in the wrong row shows up. The rates are
  // all 0: the expected tables hold committed doses only. The intake tail supplies the f_1 of 0.4,
  // the AMAD of 1 and the Type F seen in the table's head.
  DrtFixture d;
  d.mode = 'h';
  d.expAge = age;
  d.intakeTail = "  4.0E-01 1.0E+00 F E";
  d.kind = "EQUIVALENT DOSE";
  d.quantity = "equivalent dose";
  d.times = {0.0, 1.0};
  int k = 1;
  // k numbers the organs from 1, so with s = 1 ub_wall gets 1e-9, st_wall 2e-9 and ln-th 5e-9.
  for (const char* organ : {"ub_wall", "st_wall", "r_marrow", "ai", "ln-th"})
    d.blocks.push_back({drt_heading(organ, 't', d.quantity), {0.0, 0.0}, s * k++ * 1e-9});
  d.blocks.push_back({drt_heading("ET_Reg", 't', d.quantity), {0.0, 0.0}, s * 7e-9});
  d.blocks.push_back({drt_heading("Lung_66", 't', d.quantity), {0.0, 0.0}, s * 8e-9});
  d.blocks.push_back({kEffStd, {0.0, 0.0}, s * 9e-9});
  d.blocks.push_back({split ? kRemSplit : kRemNormal, {0.0, 0.0}, s * 1.5e-9});
  return d;
}

void case_list(const std::vector<std::string>& stems, const char* quantity = "EQUIVALENT DOSE") {
  // Same layout as the program's own input: stems, end line, quantity. The quantity decides
  // between equivalent and absorbed dose when both kinds of file exist.
  std::vector<std::string> l = stems;
  l.push_back("End List");
  l.push_back(quantity);
  write_file("$StemNam.DIR", l);
}

// Two ages, 100 d and 3650 d, the second with doubled doses, so each row must read x and 2x. The
// run is repeated with both answers to the lung question, which decides only whether the ai and
// ln-th rows appear.
TEST(PexuTable, DemoLabelsRegionalRowsAndSplitRemainder) {
  for (int answer : {0, 1}) {
    ScratchDir dir("pe", true);
    case_list({"Sr-90AF1", "Sr-90BF1"});
    tab::test::write_drt("Sr-90AF1.HRT", inhalation(100, 1.0, true));
    tab::test::write_drt("Sr-90BF1.HRT", inhalation(3650, 2.0, false));
    PeRun r;
    r.scr.yes_no_in.push_back(answer);
    qiro::pexu::TabMain(r.st);
    // One question for the whole table, not one per file.
    ASSERT_EQ(r.scr.questions.size(), 1u);
    EXPECT_EQ(r.scr.questions[0], "Tabulate the regional lung dose values");
    const auto l = read_lines("Sr-90AF1.hef");
    std::vector<std::string> want{
        std::string("Sr-90 Inhalation Committed Equivalent Dose Coefficients (Sv/Bq): Type: F, AMAD =  1.000 ") +
            '\xE6' + "m",
        std::string(35, '-'),
        std::string(16, ' ') + "   3 m    " + "  10 Year ",
        "           f_1     0.4       0.4  ",
        "Bladder Wall    " + p9(1e-9) + " " + p9(2e-9),
        "GI-Tract",
        "  st wall       " + p9(2e-9) + " " + p9(4e-9),
        "Red Marrow      " + p9(3e-9) + " " + p9(6e-9)};
    if (answer == 1) {
      want.push_back("  ai            " + p9(4e-9) + " " + p9(8e-9));
      want.push_back("  ln-th         " + p9(5e-9) + " " + p9(10e-9));
    }
    want.push_back("  ET Region     " + p9(7e-9) + " " + p9(14e-9));
    want.push_back("  Lung          " + p9(8e-9) + " " + p9(16e-9));
    // Only the first file has the split remainder, so '*' follows its value and a blank follows
    // the other. The remainder row comes before the effective dose although the files hold those
    // blocks the other way round.
    want.push_back(std::string("Remainder") + '\x14' + "      " + p9(1.5e-9) + "*" + p9(3e-9) + " ");
    want.push_back("Effective Dose  " + p9(9e-9) + " " + p9(18e-9));
    want.push_back(std::string(25, '-'));
    want.push_back(std::string(1, '\x14') + " value(s) marked by '*' are based on splitting of remainder weight.");
    want.push_back("");
    want.push_back("");
    want.push_back("Output file: Sr-90AF1.hef");
    want.push_back("<<  PEXU32  Ver 8.4  (Aug 23, 2006) --- Run Jly 04, 2026, at 12:00 >>");
    // Three more lines follow: the program's own file line and one for each of the two dose-rate
    // files. They are checked by their leading columns only.
    ASSERT_EQ(l.size(), want.size() + 3) << answer;
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(l[k], want[k]) << answer << " line " << k;
    EXPECT_EQ(l[want.size()].substr(0, 41), "PEXU32 exe file was:      PEXU32.EXE     ");
    // The file name is shown in upper case. The size shown belongs to the generated file, so
    // lengthening the fixture can change it.
    EXPECT_EQ(l[want.size() + 1].substr(0, 45), "Dose rate file was :     SR-90AF1.HRT    2KB ");
    EXPECT_TRUE(r.scr.shown("The file Sr-90AF1.hef has been written."));
  }
}

// With both kinds present for the first stem the program asks which to use and keeps that answer
// for the second. "x" is refused with a beep; " d" passes despite the blank and the lower case.
TEST(PexuTable, BothKindsAskedOnceAndBothLetRows) {
  ScratchDir dir("pe", true);
  case_list({"a1", "a2"}, "ABSORBED DOSE");
  for (const char* stem : {"a1", "a2"}) {
    tab::test::write_drt(std::string(stem) + ".HRT", inhalation(7300, 1.0, false));
    DrtFixture d;
    d.kind = "BOTH LET";
    d.times = {0.0, 1.0};
    // Two blocks for the same organ, low and high LET, become two rows, and the second leaves the
    // name blank.
    d.blocks = {{drt_heading("liver", 'l', "absorbed dose"), {0, 0}, 1e-9},
                {drt_heading("liver", 'h', "absorbed dose"), {0, 0}, 2e-9},
                {kEffStd, {0, 0}, 3e-9},
                {kRemNormal, {0, 0}, 4e-9}};
    tab::test::write_drt(std::string(stem) + ".DRT", d);
  }
  PeRun r;
  r.scr.lines_in = {"x", " d"};
  qiro::pexu::TabMain(r.st);
  EXPECT_EQ(r.scr.beeps, 1) << "x is no choice";
  EXPECT_TRUE(r.scr.lines_in.empty()) << "asked once, for the first stem";
  EXPECT_TRUE(r.scr.shown("Both HRT & DRT files exist; use <H>RT or <D>RT file--> D"));
  const auto l = read_lines("a1.hef");
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[0], "Sr-90 Ingestion Committed Absorbed Dose Coefficients (Gy/Bq):");
  EXPECT_EQ(l[4], "liver         L " + p9(1e-9) + " " + p9(1e-9));
  EXPECT_EQ(l[5], "              H " + p9(2e-9) + " " + p9(2e-9));
  // The closing rule follows the organ rows directly, although both files hold effective and
  // remainder blocks.
  EXPECT_EQ(l[6], std::string(25, '-')) << "no remainder or effective rows";
}

// Each block sets up a folder from which no table can be made and checks the message; where a
// table might have been started, it also checks that no .hef file was left.
TEST(PexuFaults, MissingKindsAndDifferentBlockLists) {
  {
    // The first stem has only the .DRT: a later stem with only the .HRT is not mixed in.
    ScratchDir dir("pe", true);
    case_list({"b1", "b2"});
    DrtFixture d = inhalation(7300, 1.0, false);
    tab::test::write_drt("b1.DRT", d);
    tab::test::write_drt("b2.HRT", d);
    PeRun r;
    qiro::pexu::TabMain(r.st);
    EXPECT_TRUE(r.scr.shown("Unable to find the file b2.DRT (the first age's files are DRT files)"));
    EXPECT_FALSE(std::filesystem::exists("b1.hef"));
  }
  {
    ScratchDir dir("pe", true);
    case_list({"c1", "c2"});
    tab::test::write_drt("c1.HRT", inhalation(365, 1.0, false));
    DrtFixture d = inhalation(3650, 1.0, false);
    // Drops ub_wall, so the two ages no longer list the same organs and their rows could not be
    // paired.
    d.blocks.erase(d.blocks.begin());
    tab::test::write_drt("c2.HRT", d);
    PeRun r;
    qiro::pexu::TabMain(r.st);
    EXPECT_TRUE(r.scr.shown("No table is written: the dose-rate files C1.HRT and C2.HRT hold different organs or kinds."));
    EXPECT_FALSE(std::filesystem::exists("c1.hef"));
  }
  {
    // Neither kind of file exists for the only stem.
    ScratchDir dir("pe", true);
    case_list({"d1"});
    PeRun r;
    qiro::pexu::TabMain(r.st);
    EXPECT_TRUE(r.scr.shown("Unable to find a DRT or HRT file for d1"));
  }
  {
    // Stand-alone: a wrong name is asked again, an empty one ends the run.
    ScratchDir dir("pe", true);
    PeRun r;
    // Without a case list the program asks for a file name. The second, empty answer is needed to
    // end the run.
    r.scr.lines_in = {"nothing", ""};
    qiro::pexu::TabMain(r.st);
    EXPECT_TRUE(r.scr.shown("Not a valid file name, try again."));
    EXPECT_EQ(r.scr.row_text(5).substr(0, 29), "Name of adult dose rate file ");
  }
}

}  // namespace
}  // namespace qiro::pexu::test
