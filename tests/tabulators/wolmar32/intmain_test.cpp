/*
 * Runs IntMain on dose-rate tables whose integrals can be worked out by hand and compares the INT
 * file line by line. Each case needs three inputs in the scratch directory before the run: the
 * case list, WOLMAR.INI with the intervals, and the rate table, whose extension goes with the
 * quantity named in the list. The rates are constant or linear in time, so that interpolation adds
 * no error and the expected numbers are exact. Failing inputs are judged by the messages on the
 * fake screen and by the absence of an output file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fortran_format.h"
#include "tabulators/wolmar32/wolmar.h"
#include "tests/common/scratch.h"
#include "tests/tabulators/fake_screen.h"
#include "tests/tabulators/fixtures.h"

namespace qiro::wolmar::test {
namespace {

using qiro::testing::ScratchDir;
using qiro::testing::read_lines;
using qiro::testing::write_file;
using qiro::wolmar::State;
using tab::test::DrtBlock;
using tab::test::DrtFixture;
using tab::test::FakeScreen;
using tab::test::drt_heading;

struct WoRun {
  // st is built from scr, so scr has to come first.
  FakeScreen scr;
  State st{scr};
  WoRun() {
    // A fixed date and time lets the first line of the output be compared whole.
    st.banner = [](std::string_view t) { return "<<  " + std::string(t) + " --- Run Jly 04, 2026, at 12:00 >>"; };
  }
};

const char* const kEff = "Effective Dose Rate (Sv/d/Bq).  Standard formula for remainder, ICRP 61";
const char* const kRem = "Remaindr, equiv. dose rate.  Normal formulation;  Max weighted organ: liver   ";

// Ten characters with one digit before the point: 1.5 becomes " 1.500E+00". Expected rows are
// joined from such fields, so both the values and their columns are checked.
std::string pic(double v) { return qiro::ff::fmt("(1PE10.3)", v); }

// A case of one dose-rate file with the given intervals.
void case_folder(const std::string& stem, const std::string& quantity, const std::vector<std::string>& intervals) {
  // The line after "End List" tells the program which quantity, and with it which kind of rate
  // file, to look for.
  write_file("$StemNam.DIR", {stem, "End List", quantity == "equivalent dose" ? "EQUIVALENT DOSE" : "ABSORBED DOSE"});
  std::vector<std::string> ini{"Integration intervals (d)", "START"};
  ini.insert(ini.end(), intervals.begin(), intervals.end());
  ini.push_back("END");
  write_file("WOLMAR.INI", ini);
}

// Times 0..10 d; liver constant 2, kidneys linear 3 t.
DrtFixture simple(const std::string& quantity, const std::string& kind) {
  DrtFixture s;
  s.quantity = quantity;
  s.kind = kind;
  s.times = {0.0, 1.0, 2.0, 5.0, 10.0};
  const char l = quantity == "equivalent dose" ? 't' : 'l';
  // Adds a block with the rate a + b t at each time. The times must be set before the first call,
  // because the number of values follows from them.
  auto add = [&](const std::string& organ, char letter, double a, double b) {
    DrtBlock bl{drt_heading(organ, letter, quantity), {}, 0.0};
    for (double t : s.times) bl.values.push_back(a + b * t);
    s.blocks.push_back(bl);
  };
  add("liver", l, 2.0, 0.0);
  // In a table with both radiations the high LET block of an organ follows directly on its low LET
  // block.
  if (kind == "BOTH LET") add("liver", 'h', 1.0, 0.0);
  add("kidneys", l, 0.0, 3.0);
  if (kind == "BOTH LET") add("kidneys", 'h', 0.0, 1.0);
  // The effective rate is placed ahead of the remainder here, while the output lists the remainder
  // first. The different constants 4 and 5 make a mix-up visible.
  s.blocks.push_back({kEff, {4, 4, 4, 4, 4}, 0.0});
  s.blocks.push_back({kRem, {5, 5, 5, 5, 5}, 0.0});
  return s;
}

TEST(WolmarIntegrals, ConstantAndLinearRatesExactRowsCutAtTheLastTime) {
  ScratchDir dir("wo", true);
  // The table ends at 10 d. "7 30" is cut to 7 - 10, and "30 365" begins beyond the table and ends
  // the list, so "0 18250" gets no row although it starts at 0.
  case_folder("case1", "absorbed dose", {"0 1", "1 7", "7 30", "30 365", "0 18250"});
  tab::test::write_drt("case1.DRT", simple("absorbed dose", "LOW LET"));
  WoRun r;
  qiro::wolmar::IntMain(r.st);
  const auto l = read_lines("case1.INT");
  ASSERT_EQ(l.size(), 15u + 2) << "rows of 0-1, 1-7, then 7-10; the list ends at 30";
  EXPECT_EQ(l[0], "<<  WOLMAR32 Ver 8.4 (July 22, 2006) --- Run Jly 04, 2026, at 12:00 >>");
  EXPECT_EQ(l[1].substr(0, 41), "WOLMAR32 exe file was:  WOLMAR32.EXE     ");
  EXPECT_EQ(l[2].substr(0, 38), "Dose rate file was:     CASE1.DRT     ");
  EXPECT_EQ(l[3].substr(0, 41), "Local INI File was:     WOLMAR.INI       ");
  EXPECT_EQ(l[4], "Nuclide: Sr-90 T1/2 = 28.79    y");
  EXPECT_EQ(l[5], "Intake mode: Ingestion");
  EXPECT_EQ(l[6], "  f1 = 3.0E-01");
  EXPECT_EQ(l[7], "Age at intake = 7300.0 d");
  EXPECT_EQ(l[8], "Number of times =  5 ");
  EXPECT_EQ(l[9], "Low LET radiations, only");
  EXPECT_EQ(l[10], "Number of target regions = 2 ");
  EXPECT_EQ(l[11], "Max time in dose rate table = 1.000E+01 d");
  // For absorbed dose the effective and remainder blocks of the table are not counted and get no
  // column.
  EXPECT_EQ(l[12], "Absorbed Dose (Gy/Bq-intake at time 0)");
  EXPECT_EQ(l[13], "    T1     -    T2 (d)  liver     kidneys   ");
  EXPECT_EQ(l[14], pic(0) + " - " + pic(1) + pic(2.0) + pic(1.5));
  // Liver: 2 x 6 = 12. Kidneys: the integral of 3 t is 1.5 t squared, so 1 to 7 gives 1.5 x (49 -
  // 1) = 72, and the next row 1.5 x (100 - 49) = 76.5.
  EXPECT_EQ(l[15], pic(1) + " - " + pic(7) + pic(12.0) + pic(1.5 * 48));
  EXPECT_EQ(l[16], pic(7) + " - " + pic(10) + pic(6.0) + pic(1.5 * 51));
}

TEST(WolmarIntegrals, BothLetRowsAndEquivalentRemainderBeforeEffective) {
  {
    ScratchDir dir("wo", true);
    case_folder("both", "absorbed dose", {"0 10"});
    tab::test::write_drt("both.DRT", simple("absorbed dose", "BOTH LET"));
    WoRun r;
    qiro::wolmar::IntMain(r.st);
    const auto l = read_lines("both.INT");
    ASSERT_EQ(l.size(), 16u);
    EXPECT_EQ(l[9], "Both low and high LET radiations; low listed first");
    EXPECT_EQ(l[14], pic(0) + " - " + pic(10) + pic(20.0) + pic(150.0));
    // The high LET row leaves the interval blank: 10 + 3 + 10 = 23 characters. Its rates 1 and t
    // integrate over 10 d to 10 and 50.
    EXPECT_EQ(l[15], std::string(23, ' ') + pic(10.0) + pic(50.0));
  }
  {
    ScratchDir dir("wo", true);
    case_folder("eq", "equivalent dose", {"0 2"});
    tab::test::write_drt("eq.HRT", simple("equivalent dose", "EQUIVALENT DOSE"));
    WoRun r;
    qiro::wolmar::IntMain(r.st);
    const auto l = read_lines("eq.INT");
    ASSERT_EQ(l.size(), 14u);
    // The head has no line on LET here, so the later lines move up by one. The remainder and the
    // effective dose now count as regions, which makes four.
    EXPECT_EQ(l[9], "Number of target regions = 4 ");
    EXPECT_EQ(l[11], "Equivalent Dose (Sv/Bq-intake at time 0)");
    EXPECT_EQ(l[12], "    T1     -    T2 (d)  liver     kidneys   Remaindr  Effective ");
    // Over 2 d: 2 x 2 = 4, 1.5 x 4 = 6, 5 x 2 = 10 and 4 x 2 = 8.
    EXPECT_EQ(l[13], pic(0) + " - " + pic(2) + pic(4.0) + pic(6.0) + pic(10.0) + pic(8.0));
  }
}

TEST(WolmarIntegrals, SingleTimeTablesKeepTheirValues) {
  ScratchDir dir("wo", true);
  case_folder("one", "absorbed dose", {"0 1", "1 7"});
  DrtFixture s = simple("absorbed dose", "BOTH LET");
  s.times = {0.0};
  // Blocks are cut to one value to match the single time.
  for (auto& b : s.blocks) b.values.resize(1);
  tab::test::write_drt("one.DRT", s);
  WoRun r;
  qiro::wolmar::IntMain(r.st);
  const auto l = read_lines("one.INT");
  ASSERT_EQ(l.size(), 16u);
  EXPECT_EQ(l[11], "Dose rate time has a single entry for this very short-lived nuclide");
  EXPECT_EQ(l[13], "    T1     --> liver     kidneys   ");
  // The values at time 0 are printed unintegrated, one pair of rows in spite of two intervals. The
  // second row has 14 blanks for the 10 characters of the time and the 4 of the arrow.
  EXPECT_EQ(l[14], pic(0) + " -->" + pic(2.0) + pic(0.0));
  EXPECT_EQ(l[15], std::string(14, ' ') + pic(1.0) + pic(0.0));
}

TEST(WolmarFaults, MissingFilesAndUnreadableTimes) {
  {
    ScratchDir dir("wo", true);
    WoRun r;
    qiro::wolmar::IntMain(r.st);
    EXPECT_TRUE(r.scr.shown("File: $StemNam.dir does not exist!"));
  }
  {
    ScratchDir dir("wo", true);
    // With the list present the run gets as far as looking for WOLMAR.INI.
    write_file("$StemNam.DIR", {"a", "End List", "ABSORBED DOSE"});
    WoRun r;
    qiro::wolmar::IntMain(r.st);
    EXPECT_TRUE(r.scr.shown("Unable to find a local or global WOLMAR.INI file"));
  }
  {
    ScratchDir dir("wo", true);
    case_folder("bad", "absorbed dose", {"0 1"});
    // Replaces the list just written by case_folder, so that a missing file follows the unusable
    // one.
    write_file("$StemNam.DIR", {"bad", "gone", "End List", "ABSORBED DOSE"});
    DrtFixture s = simple("absorbed dose", "LOW LET");
    // The time 1.0 occurs twice. There are still five times, so the blocks keep their length and
    // the order of the times is the one fault.
    s.times = {0.0, 1.0, 1.0, 5.0, 10.0};
    tab::test::write_drt("bad.DRT", s);
    WoRun r;
    qiro::wolmar::IntMain(r.st);
    EXPECT_TRUE(r.scr.shown("Pchid called; error =  -3"));
    EXPECT_FALSE(std::filesystem::exists("bad.INT"));
    EXPECT_TRUE(r.scr.shown("File: gone.DRT does not exist!"));
    EXPECT_TRUE(r.scr.shown(" Number of cases processed = 0"));
  }
}

}  // namespace
}  // namespace qiro::wolmar::test
