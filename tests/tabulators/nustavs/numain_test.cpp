/*
 * Runs the whole NuMain program in a scratch folder and checks the .EUD file it writes and the
 * texts it shows. Each test first lays out the INI file, the bladder file, the case list and one
 * or more .ACT files, then calls NuMain on a State tied to a FakeScreen, and last reads the output
 * back by line and column. NuMain finds its input through fixed names in the current folder, so
 * the ScratchDir has to exist before anything is written. Expected numbers come from the bladder
 * table below and from contents simple enough to integrate by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/fortran_format.h"
#include "tabulators/nustavs/nustavs.h"
#include "tests/common/scratch.h"
#include "tests/tabulators/fake_screen.h"
#include "tests/tabulators/fixtures.h"

namespace qiro::nustavs::test {
namespace {

using qiro::nustavs::AgeTable;
using qiro::nustavs::State;
using qiro::testing::ScratchDir;
using qiro::testing::read_lines;
using qiro::testing::write_file;
using tab::test::ActFixture;
using tab::test::FakeScreen;

// The demo bladder model: 20 per day at 100 d, 12 per day from 365 d on.
const std::vector<std::string> kBld{
    "Urinary bladder emptying (ICRP-67 voiding rates)",
    "  6",
    "Age groups and transfer rates (1/d)",
    "  Age  Label",
    "Donor       Receiver   Rates at the ages above",
    "  100 3 months",
    "  365 1 year",
    " 1825 5 years",
    " 3650 10 years",
    " 5475 15 years",
    " 7300 Adult",
    "UB_Cont     Urine      2.0000E+01 1.2000E+01 1.2000E+01 1.2000E+01 1.2000E+01 1.2000E+01"};

// scr must stay declared before st, since members are built in declaration order and st is built
// from scr. The banner is replaced by one with a fixed run time, so the first output line can be
// compared as a whole.
struct NuRun {
  FakeScreen scr;
  State st{scr};
  NuRun() {
    st.banner = [](std::string_view t) { return "<<  " + std::string(t) + " --- Run Jly 04, 2026, at 12:00 >>"; };
  }
};

// A case folder: the INI file, the bladder file and the case list of the given stems.
void case_folder(const std::vector<std::string>& stems) {
  // The names are relative, so the files land in the current folder, while the INI entry gives the
  // bladder file's absolute path.
  write_file("icrp67.bld", kBld);
  write_file("NUSTAVS.INI", {"'icrp67.bld'  '" + (std::filesystem::current_path() / "icrp67.bld").string() + "'  0"});
  std::vector<std::string> list = stems;
  list.push_back("End List");
  list.push_back("ABSORBED DOSE");
  write_file("$StemNam.DIR", list);
}

// The value is narrowed to float before formatting, so expected fields carry single-precision
// rounding.
std::string f10(double v) { return qiro::ff::fmt("(1PE10.3)", static_cast<float>(v)); }

// Content is constant and the voiding rate linear in age, so the urine columns have a closed form.
// The last block, at 200 d, means age 300 d, still between the table's ages 100 and 365, so a
// single straight line covers the whole run.
TEST(NustavsUrine, ConstantBladderContentAndLinearVoidingRate) {
  ScratchDir dir("nu", true);
  case_folder({"ub100"});
  const double c = 0.01;
  ActFixture s;
  s.expAge = 100;
  s.times = {0.0, 10.0, 50.0, 100.0, 150.0, 200.0};
  s.value = [c](int, int, int j) { return j == 0 ? c : j == 1 ? 0.0 : 1.0; };  // UB_Cont, LLI_Cont, Retained
  tab::test::write_act("ub100.ACT", s);
  NuRun r;
  qiro::nustavs::NuMain(r.st);
  const auto l = read_lines("ub100.EUD");
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(l[3], "ub100.ACT: Ingestion: Age(d)=100 f1=3.0E-01");
  // v(A) = 20 - 8 (A - 100) / 265 for A = t + 100.
  auto integral = [](double a, double b) {  // of v(t + 100) over t from a to b
    // Antiderivative of 20 - 8t/265. F(100) = 1849.06 and F(99) = 1832.06, so with content 0.01
    // the 24-hour field is 1.700E-01 and the cumulative one 1.849E+01.
    auto F = [](double t) { return 20.0 * t - 8.0 / 265.0 * t * t / 2.0; };
    return F(b) - F(a);
  };
  bool found = false;
  for (const auto& row : l)
    if (row.compare(0, 8, " 1.0E+02") == 0) {
      // Guards against a file without this row, in which case none of the checks in the loop would
      // run.
      found = true;
      // A data row is 8 columns of time, then 10 each for 24-hour and cumulative fecal, 24-hour
      // and cumulative urine, and R_WB.
      EXPECT_EQ(row.substr(8, 20), f10(0.0) + f10(0.0)) << "no fecal content";
      EXPECT_EQ(row.substr(28, 10), f10(c * integral(99.0, 100.0)));
      EXPECT_EQ(row.substr(38, 10), f10(c * integral(0.0, 100.0)));
      EXPECT_EQ(row.substr(48, 10), f10(1.0));
    }
  EXPECT_TRUE(found);
}

// Output times follow a schedule of their own and stop at the last time of the activity file; they
// are not the file's block times. A file ending at 0.5 d gives rows up to 12 h although its blocks
// lie at 0, 0.125, 0.25 and 0.5 d.
TEST(NustavsRows, TimesOfShortAndLongFiles) {
  struct Case {
    double last;
    std::vector<std::string> times;  // time fields of the data rows
  };
  // Time 0 and the 4-hour steps of the first day; the multiplier rows from 1 d on are added below.
  std::vector<std::string> longRows{" 0.0E+00", "   4 h  ", "   8 h  ", "  12 h  ", "  16 h  ", "  20 h  "};
  for (int k = 0; k <= 4; ++k)
    for (double m : qiro::nustavs::kMultipliers) {
      const double t = m * std::pow(10.0, k);
      // Leaves out the times of the last decade that lie beyond the file's end.
      if (t <= 18250.0) longRows.push_back(qiro::ff::fmt("(1PE8.1)", t));
    }
  const std::vector<Case> cases{
      {0.5, {" 0.0E+00", "   4 h  ", "   8 h  ", "  12 h  "}},
      {18250.0, longRows},
  };
  for (const auto& c : cases) {
    ScratchDir dir("nu", true);
    case_folder({"rows"});
    ActFixture s;
    s.times = {0.0, c.last / 4, c.last / 2, c.last};
    tab::test::write_act("rows.ACT", s);
    NuRun r;
    qiro::nustavs::NuMain(r.st);
    const auto l = read_lines("rows.EUD");
    // Four header lines and two heading lines come before the data. With a single member there is
    // no nuclide line.
    ASSERT_EQ(l.size(), 4 + 2 + c.times.size()) << c.last;
    for (std::size_t k = 0; k < c.times.size(); ++k) EXPECT_EQ(l[6 + k].substr(0, 8), c.times[k]) << c.last;
    // Written out by hand, unlike longRows, which is built from the same kMultipliers the program
    // exposes. The row count after the loop serves the same end: a changed multiplier list shows
    // up here.
    EXPECT_EQ(l.back().substr(0, 8), c.last > 1 ? " 1.5E+04" : "  12 h  ");
  }
  EXPECT_EQ(longRows.size(), 6u + 62u);
}

// The row at day 4 looks back over days 3 to 4, where both blocks hold no LLI content, so its
// 24-hour field must be 0. The cumulative field still carries what left during the first days and
// must not drop with it.
TEST(NustavsRows, FecalColumnsWhenTheContentIsGone) {
  ScratchDir dir("nu", true);
  case_folder({"gone"});
  ActFixture s;
  s.times = {0.0, 1.0, 2.0, 3.0, 4.0};
  // LLI content 1 up to day 2, then 0.
  s.value = [](int, int k, int j) { return j == 1 ? (k <= 2 ? 1.0 : 0.0) : 0.5; };
  tab::test::write_act("gone.ACT", s);
  NuRun r;
  qiro::nustavs::NuMain(r.st);
  const auto l = read_lines("gone.EUD");
  std::string row4;
  for (const auto& row : l)
    if (row.compare(0, 8, " 4.0E+00") == 0) row4 = row;
  ASSERT_FALSE(row4.empty());
  EXPECT_EQ(row4.substr(8, 10), f10(0.0)) << "24-hour fecal excretion 0 at no content";
  EXPECT_GT(std::stod(row4.substr(18, 10)), 2.0) << "cumulative stays the integral from 0";
}

// The first case has the two excretion contents alone and gets the four excretion columns and
// R_WB. The second adds organ columns and a second member, which bring five more retention columns
// and a nuclide line.
TEST(NustavsBlocks, HeadingsByColumnsAndMembers) {
  struct Case {
    std::vector<std::string> columns;
    std::vector<std::string> members;
    char mode;
    std::string intake;
    std::string heading, intakeText, announce;
    std::size_t values;  // value columns of a data row
  };
  const std::vector<Case> cases{
      {{"UB_Cont", "LLI_Cont"}, {"Sr"}, 'g', "Sr                 3.0E-01",
       "  T(d)      24-h   Cumulative   24-h   Cumulative  R_WB    ", "Ingestion: Age(d)=7300 f1=3.0E-01",
       "Stable element calculation", 5},
      {{"AI", "BBi-gel", "ET1-sur", "Liver", "UB_Cont", "LLI_Cont", "C_Bone-S", "R_Marrow", "Thyroid"},
       {"I-131", "Xe-131m"}, 'h', "I-131   8.0252   d  1.0E+00 5.0E+00 F E",
       "  T(d)      24-h   Cumulative   24-h   Cumulative  R_WB    R_Thyroid R_Liver   R_Skelton R_lung     R_ET   ",
       std::string("Inhalation: Age(d)=7300 Type=F f_1 = 1.0E+00 AMAD(") + '\xE6' + "m)=5.0E+00",
       "Calculation for intake of I-131", 10},
  };
  for (const auto& c : cases) {
    ScratchDir dir("nu", true);
    case_folder({"blk"});
    ActFixture s;
    s.columns = c.columns;
    s.members = c.members;
    s.mode = c.mode;
    s.intake = c.intake;
    s.times = {0.0, 1.0, 2.0};
    tab::test::write_act("blk.ACT", s);
    NuRun r;
    qiro::nustavs::NuMain(r.st);
    EXPECT_TRUE(r.scr.shown(c.announce));
    const auto l = read_lines("blk.EUD");
    ASSERT_GE(l.size(), 7u);
    EXPECT_EQ(l[0], "<<  Nustav32 Ver. 8.4  (Aug 16, 2006) --- Run Jly 04, 2026, at 12:00 >>");
    // Only the leading columns are compared; whatever follows the file name is left open.
    EXPECT_EQ(l[1].substr(0, 41), "NUSTAV32 exe file was:    NUSTAV32.EXE   ");
    EXPECT_EQ(l[2].substr(0, 36), "Activity file was:        BLK.ACT   ");
    EXPECT_EQ(l[3], "blk.ACT: " + c.intakeText);
    // With more than one member a nuclide line comes before the headings and moves them down by
    // one, from index 4 to 5.
    const std::size_t at = c.members.size() > 1 ? 5 : 4;
    if (c.members.size() > 1) {
      EXPECT_EQ(l[4], "I-131  ");
    }
    EXPECT_EQ(l[at], "          ----- E_f(t) -----  ----- E_u(t) -----");
    EXPECT_EQ(l[at + 1], c.heading);
    // Eight time columns and ten per value: 58 for the first case, 108 for the second.
    EXPECT_EQ(l[at + 2].size(), 8 + 10 * c.values);
  }
}

// A faulty first file must leave no .EUD behind. The second stem, "next", is a good file and shows
// whether the run went on.
TEST(NustavsFaults, MessagesAndNoOutput) {
  struct Case {
    std::string name;
    ActFixture fixture;
    std::string message;
    // True when the fault stops the whole run, so that "next" is not processed either.
    bool ends;
  };
  ActFixture noUb;
  noUb.columns = {"Liver", "LLI_Cont"};
  ActFixture badMode;
  badMode.mode = 'x';
  ActFixture oneBlock;
  oneBlock.times = {0.0};
  const std::vector<Case> cases{
      {"noub", noUb, "The module must abort. Press any key to exit.", true},
      {"mode", badMode, "Intake mode x not meaningful.", true},
      {"one", oneBlock,
       "The times of file one.ACT cannot be interpolated (1 time block(s)); no output is written for it.", false},
  };
  for (const auto& c : cases) {
    ScratchDir dir("nu", true);
    case_folder({c.name, "next"});
    tab::test::write_act(c.name + ".ACT", c.fixture);
    tab::test::write_act("next.ACT", ActFixture{});
    NuRun r;
    qiro::nustavs::NuMain(r.st);
    EXPECT_TRUE(r.scr.shown(c.message)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(c.name + ".EUD")) << c.name;
    // next.EUD must exist exactly when the fault only skips its own file.
    EXPECT_EQ(std::filesystem::exists("next.EUD"), !c.ends) << c.name;
  }
  {
    // An empty folder: the missing INI file is reported.
    ScratchDir dir("nu", true);
    NuRun r;
    qiro::nustavs::NuMain(r.st);
    EXPECT_TRUE(r.scr.shown("**  Unable to locate NUSTAVS.INI file.                **"));
  }
  {
    // The INI file exists but lacks the bladder key, and there is no case list. Both messages must
    // appear in the same run.
    ScratchDir dir("nu", true);
    write_file("NUSTAVS.INI", {"'other' 'x' 0"});
    NuRun r;
    qiro::nustavs::NuMain(r.st);
    EXPECT_TRUE(r.scr.shown("Unable to locate file: 'ICRP67.BLD'"));
    EXPECT_TRUE(r.scr.shown("No $StemNam.DIR exists in this directory."));
  }
}

}  // namespace
}  // namespace qiro::nustavs::test
