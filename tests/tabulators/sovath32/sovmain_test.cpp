/*
 * Runs SovMain on small activity and compartment files written into a scratch directory, then
 * checks the lines of the resulting U50 file and the messages on a fake screen. The integrals are
 * compared with closed formulas and with the reference values of the included case table, and
 * Integrals is also called directly, where no printed rounding gets in the way. Each run gets a
 * fresh SovRun, whose banner has a fixed date so that head lines can be compared whole. Input
 * files must be in place before SovMain is called, and the output is read after it returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/text.h"
#include "tabulators/sovath32/intact.h"
#include "tests/common/scratch.h"
#include "tests/tabulators/fake_screen.h"
#include "tests/tabulators/fixtures.h"

namespace qiro::sovath::test {
namespace {

#include "tests/tabulators/sovath32/sovath_cases.inc"

using qiro::sovath::State;
using qiro::testing::ScratchDir;
using qiro::testing::read_lines;
using tab::test::ActFixture;
using tab::test::FakeScreen;

// Decay constants per day for half-lives of 100 and 1000 days; index 0 serves the Liver column,
// index 1 the Retained column.
const double kLambda[2] = {std::log(2.0) / 100.0, std::log(2.0) / 1000.0};

struct SovRun {
  // scr is declared before st because members are initialised in order of declaration and st is
  // built from scr.
  FakeScreen scr;
  State st{scr};
  SovRun() {
    st.banner = [](std::string_view t) { return "<<  " + std::string(t) + " --- Run Jly 04, 2026, at 12:00 >>"; };
  }
};

ActFixture exp_fixture(const std::vector<double>& times) {
  ActFixture s;
  s.columns = {"Liver"};
  s.times = times;
  // The times are captured by copy, since the function is called after this parameter has gone out
  // of scope.
  s.value = [times](int, int k, int j) { return std::exp(-kLambda[j] * times[k]); };
  return s;
}

// The value of row name, member column m (0-based) of a U50 block.
double u50_value(const std::vector<std::string>& lines, std::size_t from, const std::string& name, int m) {
  // The first line that starts with the name counts. Member m takes 10 characters from position 8
  // + 10 m, so m = 0 reads positions 8 to 17, a leading blank included.
  for (std::size_t k = from; k < lines.size(); ++k)
    if (lines[k].compare(0, name.size(), name) == 0) return std::stod(lines[k].substr(8 + 10 * m, 10));
  ADD_FAILURE() << "no row " << name;
  return 0.0;
}

TEST(SovathIntegrals, ExponentialMeetsExactAndPchipValues) {
  for (const auto& c : kSovCases) {
    ScratchDir dir("sov", true);
    tab::test::write_act("case01.ACT", exp_fixture(c.times));
    SovRun r;
    ASSERT_EQ(qiro::sovath::SovMain(r.st, "case01", true), 0);
    const auto lines = read_lines("case01.U50");
    ASSERT_GE(lines.size(), 11u) << c.last;
    // The integral ends at 18250 d, or at the last time of the file if that comes earlier.
    const double T = std::min(18250.0, c.last);
    for (int j = 0; j < 2; ++j) {
      const std::string name = j == 0 ? "Liver" : "Retained";
      // Integral of exp(-lambda t) from 0 to T; the factor 86400 turns days into seconds.
      const double exact = 86400.0 * (1.0 - std::exp(-kLambda[j] * T)) / kLambda[j];
      const double printed = u50_value(lines, 8, name, 0);
      // The looser bound leaves room for the interpolation between the tabulated times, which does
      // not follow the exponential exactly. Against the reference values rounding is what remains:
      // four digits can be off by 0.0005 in 1.000, or 5e-4.
      EXPECT_NEAR(printed / exact, 1.0, 1e-3) << c.last << " " << name;
      EXPECT_NEAR(printed / c.u[j], 1.0, 5e-4) << "printed to 4 digits";
    }
    // The integrals themselves, to 1e-9 of scipy's.
    auto t = qiro::actfile::read_table("case01.ACT", qiro::actfile::FileKind::activity, 80);
    int ierr = 0;
    const auto U = qiro::sovath::Integrals(t, 2, ierr);
    EXPECT_EQ(ierr, 0);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(U[0][j] / c.u[j], 1.0, 1e-9) << c.last;
  }
}

TEST(SovathOutput, HeadAndBlocksOfSevenMembers) {
  ScratchDir dir("sov", true);
  ActFixture s;
  s.columns = {"Liver", "Other"};
  for (int m = 1; m <= 10; ++m) s.members.push_back("Nuc-" + std::to_string(m));
  // The fixture starts with a member of its own; dropping it leaves Nuc-1 to Nuc-10.
  s.members.erase(s.members.begin());
  s.times = {0.0, 1.0, 2.0};
  s.value = [](int m, int, int j) { return (m + 1) * 1.0 + j; };  // constant in time
  tab::test::write_act("x10.ACT", s);
  SovRun r;
  qiro::sovath::SovMain(r.st, "x10.act", true);
  const auto l = read_lines("x10.U50");
  // Ten members split into blocks of seven and three. Each block has a heading, three region rows
  // and a blank line, which makes five lines after the seven of the head.
  ASSERT_EQ(l.size(), 7u + 2 * 5);
  EXPECT_EQ(l[0], "<<  SOVATH32 Ver. 8.4 (July 15, 2006) --- Run Jly 04, 2026, at 12:00 >>");
  EXPECT_EQ(l[1].substr(0, 41), "SOVATH32 exe file was:    SOVATH32.EXE   ");
  EXPECT_EQ(l[2].substr(0, 36), "Activity file was:        X10.ACT   ");
  EXPECT_EQ(l[3], "Number of times =  3 ");
  EXPECT_EQ(l[4], "Number of nuclides =  10 ");
  EXPECT_EQ(l[5], "Number of source regions =  3 ");
  EXPECT_EQ(l[6], "          U50 (nt/Bq intake)");
  EXPECT_EQ(l[7], " Region   Nuc-1     Nuc-2     Nuc-3     Nuc-4     Nuc-5     Nuc-6     Nuc-7     ");
  // Constant 1 Bq over 2 days: 172800 nt.
  EXPECT_EQ(l[8], "Liver    1.728E+05 3.456E+05 5.184E+05 6.912E+05 8.640E+05 1.037E+06 1.210E+06 ");
  // Retained is column 2, so Nuc-1 holds 1 + 2 = 3 Bq, and 3 x 172800 = 5.184E+05.
  EXPECT_EQ(l[10], "Retained 5.184E+05 6.912E+05 8.640E+05 1.037E+06 1.210E+06 1.382E+06 1.555E+06 ");
  EXPECT_EQ(l[11], "");
  EXPECT_EQ(l[12], " Region   Nuc-8     Nuc-9     Nuc-10    ");
  EXPECT_EQ(l[13], "Liver    1.382E+06 1.555E+06 1.728E+06 ");
  EXPECT_EQ(l[16], "");
}

TEST(SovathOutput, OneBlockFileKeepsItsValues) {
  ScratchDir dir("sov", true);
  ActFixture s;
  s.columns = {"Liver"};
  s.times = {0.0};
  // With a single time there is nothing to integrate, and the values must come through without the
  // factor 86400. 1234.5 lies halfway between two four-digit numbers and is printed as 1.234E+03.
  s.value = [](int, int, int j) { return j == 0 ? 1.2345e3 : 6.789e4; };
  tab::test::write_act("nt.ACT", s);
  SovRun r;
  qiro::sovath::SovMain(r.st, "nt", true);
  const auto l = read_lines("nt.U50");
  ASSERT_GE(l.size(), 10u);
  EXPECT_EQ(l[8], "Liver    1.234E+03 ");
  EXPECT_EQ(l[9], "Retained 6.789E+04 ");
}

TEST(SovathCompartments, SeventyCompartmentsAfterTheActivityFile) {
  ScratchDir dir("sov", true);
  ActFixture a = exp_fixture({0.0, 1.0, 2.0, 4.0});
  a.value = [](int, int, int) { return 1.0; };
  tab::test::write_act("c70.ACT", a);
  ActFixture c = a;
  c.compartment = true;
  c.columns.clear();
  for (int k = 1; k <= 70; ++k) c.columns.push_back("comp_" + std::to_string(k));
  // Over the 4 days of the file, column j integrates to 4 (j + 1): comp_1 gives 4, comp_65 gives
  // 260 and comp_70 gives 280.
  c.value = [](int, int, int j) { return j == 70 ? 0.5 : (j + 1) / 86400.0; };  // Error % last
  tab::test::write_act("c70.cpt", c);
  SovRun r;
  ASSERT_EQ(qiro::sovath::SovMain(r.st, "c70", true), 0);
  const auto l = read_lines("c70.U50");
  // Activity part: 7 head lines, block of 2 rows, blank; compartment part: 3 + 4 head lines,
  // 70 rows and a blank, no "Error %" row.
  ASSERT_EQ(l.size(), 7u + 4 + 7 + 72);
  EXPECT_EQ(l[13].substr(0, 36), "Activity file was:        C70.CPT   ");
  // The count takes in the "Error %" column, although no row is printed for it.
  EXPECT_EQ(l[16], "Number of source regions =  71 ");
  EXPECT_EQ(l[19], "comp_1   4.000E+00 ");
  EXPECT_EQ(l[19 + 64], "comp_65  2.600E+02 ");  // a column of the continuation lines
  EXPECT_EQ(l[19 + 69], "comp_70  2.800E+02 ");
  EXPECT_EQ(l[19 + 70], "");
}

TEST(SovathCompartments, TransformationsOnlyFileGetsNoIntegrals) {
  ScratchDir dir("sov", true);
  ActFixture a;
  a.columns = {"Liver"};
  a.times = {0.0};
  tab::test::write_act("nt1.ACT", a);
  ActFixture c = a;
  c.compartment = true;
  c.columns = {"liver", "blood"};
  c.times = {0.0, 3.0};
  // The head announces one time although two blocks follow. The announced number decides, and it
  // is the one quoted in the message.
  c.writtenNumTim = 1;
  tab::test::write_act("nt1.cpt", c);
  SovRun r;
  qiro::sovath::SovMain(r.st, "nt1", true);
  EXPECT_TRUE(r.scr.shown("no compartment integrals are computed."));
  const auto l = read_lines("nt1.U50");
  ASSERT_EQ(l.size(), 11u + 3 + 3 + 2);
  EXPECT_EQ(l[17], "No compartment integrals: the file holds no time series (number of times 1).");
}

TEST(SovathFaults, MissingFilesAndBadTimes) {
  ScratchDir dir("sov", true);
  {
    SovRun r;
    qiro::sovath::SovMain(r.st, "none", true);
    EXPECT_TRUE(r.scr.shown("File none.ACT does not exist!"));
    EXPECT_EQ(r.scr.keys, 1);
  }
  {
    SovRun r;
    // Without an argument and without a $StemNam.DIR in the directory there is no case to run, so
    // the usage text appears.
    qiro::sovath::SovMain(r.st, "", false);
    EXPECT_TRUE(r.scr.shown("Correct usage: SOVATH FileName where FileName is the name of "));
  }
  {
    // Times that do not ascend: a message naming the file, no output.
    ActFixture s;
    // The repeated 2.0 breaks the strictly ascending order that the interpolation needs, which it
    // reports as error -3.
    s.times = {0.0, 2.0, 2.0};
    tab::test::write_act("bad.ACT", s);
    // The list is used when no argument is given. "gone" stands after "bad" to show that the run
    // goes on past a failed case.
    qiro::testing::write_file("$StemNam.DIR", {"bad", "gone", "End List", "ABSORBED DOSE"});
    SovRun r;
    qiro::sovath::SovMain(r.st, "", false);
    EXPECT_TRUE(r.scr.shown("Pchid called; error =  -3"));
    EXPECT_TRUE(r.scr.shown("The times of file bad.ACT cannot be integrated;"));
    EXPECT_TRUE(r.scr.shown("File gone.ACT does not exist!"));
    EXPECT_FALSE(std::filesystem::exists("bad.U50"));
    int files = 0;
    // rfind with start 0 tests for the prefix "bad"; the input file bad.ACT is the single match
    // expected.
    for (const auto& e : std::filesystem::directory_iterator(".")) files += e.path().filename().string().rfind("bad", 0) == 0;
    EXPECT_EQ(files, 1) << "no temporary file is left";
  }
}

}  // namespace
}  // namespace qiro::sovath::test
