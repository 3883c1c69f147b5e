// The chain report of the viewer on the decay fixture and on synthetic index records: the
// two tables, the pause, the faults shown in place of the report, the truncation advice, the
// activity table against the independent solution (tests/torvale/oracle_bateman.py).
#include "viewers/sornik32/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/torvale/bateman_cases.h"
#include "tests/support/decay_fixture.h"
#include "tests/viewers/sornik32/report_fixture.h"

namespace qiro::sornik::test {
namespace {

using torvale::test::kBatemanCases;
using torvale::test::OracleCase;
using torvale::test::Point;

using decay::test::fixture;
using decay::test::index_file;
using decay::test::IndexRow;
using testing::pad_field;

// In 100 years Sr-90 passes 100 / 28.79 = 3.47 half-lives, which leaves 2^-3.47 = 0.090 of its
// activity. The short-lived Y-90 follows its parent, so its activity is almost equal.
TEST_F(Report, StraightChainTextAndAdvice) {
  Recorder rec;
  const ChainReport r = run("Sr-90", rec);
  const std::vector<std::string> want = {
      "<clear>",
      "Sr-90 Decay Chain: Half-lives and Branching Fractions",
      "   Nuclide  Halflife    f1     Nuclide   f2     Nuclide   f3     Nuclide",
      " 1 Sr-90   28.79   y  1.000E+00 Y-90   ",
      " 2 Y-90    64.0    h ",
      "Sr-90: Activity, Transformations, & Cumulative Energies (MeV) at 100y",
      "   Nuclide     T1/2    A(t)/Ao  intA/Ao(d) Ealpha    Ebeta     Egamma",
      " 1 Sr-90   28.79   y  9.003E-02 1.380E+04 0.000E+00 2.335E+08 0.000E+00",
      " 2 Y-90    64.0    h  9.005E-02 1.380E+04 0.000E+00 1.346E+09 0.000E+00",
  };
  // Comparing the whole record also fixes the order of the lines and shows that a chain of two
  // members has no pause.
  EXPECT_EQ(rec.out, want);
  EXPECT_TRUE(r.shown);
  // Trunc is the last member that matters for the energy; here it is also the last of the chain,
  // which selects the full-chain advice.
  EXPECT_EQ(r.Trunc, 2);
  EXPECT_EQ(Advice(r), "For dosimetric purposes the full chain must be considered.");
}

TEST_F(Report, BranchesFissionAndPause) {
  {
    // Cf-252: fission is a daughter name in the half-life table, with no row of its own.
    Recorder rec;
    const ChainReport r = run("Cf-252", rec);
    EXPECT_TRUE(rec.has(" 1 Cf-252  2.645   y  9.691E-01 Cm-248  3.092E-02 Sf     "));
    EXPECT_TRUE(rec.has(" 2 Cm-248  3.48E+5 y  9.161E-01 Pu-244  8.390E-02 Sf     "));
    for (const std::string& l : rec.out) EXPECT_NE(l.substr(0, 5), " 7 Sf") << l;
    // Member 6 must start exactly two lines, one in the half-life table and one in the activity
    // table.
    EXPECT_EQ(std::count_if(rec.out.begin(), rec.out.end(), [](const std::string& l) { return l.rfind(" 6 Pu-240", 0) == 0; }), 2);
    EXPECT_FALSE(rec.has("<pause>Press any key to continue calculations.... "));  // 7 members
    // Fission holds place 7 in the chain although it has no row, and its cumulative alpha entry
    // stays 0.
    EXPECT_EQ(r.Calpha[7], 0.0);
  }
  {
    // Bi-214: the join Pb-210 has one row.
    Recorder rec;
    run("Bi-214", rec);
    EXPECT_TRUE(rec.has(" 1 Bi-214  19.9    m  9.998E-01 Po-214  2.100E-04 Tl-210 "));
    EXPECT_TRUE(rec.has(" 3 Tl-210  1.30    m  1.000E+00 Pb-210 "));
  }
  {
    // Eight members: the pause after the half-life table, then a cleared screen.
    std::vector<IndexRow> rows;
    // Daughter numbers count index records, and the first row is record 2. So row k names its
    // successor as k + 2: Aa-101 points to 3, which is Aa-102.
    for (int k = 1; k <= 8; ++k) rows.push_back(row("Aa-" + std::to_string(100 + k), {{k + 2, 1.0}}, "2.5", 0.1));
    // The last row would otherwise point to record 10, past the end of the index.
    rows.back().daughters.clear();
    Recorder rec;
    run("Aa-101", rec, index(rows));
    const auto pause = std::find(rec.out.begin(), rec.out.end(), "<pause>Press any key to continue calculations.... ");
    // The checks below step from this iterator, so the test must stop if the pause was not found.
    ASSERT_NE(pause, rec.out.end());
    EXPECT_EQ(*(pause - 1), " 8 Aa-108  2.5     d ");
    EXPECT_EQ(*(pause + 1), "<clear>");
    EXPECT_EQ((pause + 2)->substr(0, 8), "Aa-101: ");
  }
}

TEST_F(Report, OneMemberAndMissingParent) {
  for (const char* parent : {"Po-210", "Ab-1"}) {
    Recorder rec;
    // A parent whose only daughter is number 9999 counts as having no daughters: the chain keeps
    // one member and gets no advice.
    const std::string path = index({row("Ab-1", {{9999, 1.0}}, "3.0")});
    const ChainReport r = std::string(parent) == "Ab-1" ? run(parent, rec, path) : run(parent, rec);
    ASSERT_GE(rec.out.size(), 5u) << parent;
    EXPECT_EQ(rec.out[1], rtrim(pad_field(parent, 7)) + " Decay Chain: No daughter products.");
    EXPECT_EQ(rec.out[2], "   Nuclide  Halflife");
    EXPECT_EQ(r.chain.n, 1);
    EXPECT_EQ(r.Trunc, 1);
    EXPECT_EQ(Advice(r), "");
    // Half-lives are in days here. For Po-210 the exponent is about 0.693 * 36525 / 138.376 = 183,
    // just past the limit of 180; for 3 days it is far beyond.
    const double L = decay::kLn2 / (std::string(parent) == "Ab-1" ? 3.0 : 138.376);
    // exp(-lambda T), where an exponent below -180 gives exactly 0 (both cases here).
    EXPECT_EQ(decay::BATEMAN(r.chain, kReportTime, 1).A, decay::SafeExp(-L * kReportTime));
    ASSERT_EQ(rec.out.size(), 7u);
    EXPECT_EQ(rec.out[6].substr(21, 10), Picture(decay::SafeExp(-L * kReportTime)));
  }
  Recorder rec;
  const ChainReport r = run("Xx-99", rec);
  // The name is printed padded to 7 characters, hence the three blanks before "is". The message is
  // itself the pause, and no table follows.
  EXPECT_EQ(rec.out, (std::vector<std::string>{"<pause>Xx-99   is not in data base! Press any key to continue....", "<clear>"}));
  EXPECT_FALSE(r.shown);
}

TEST_F(Report, FaultsShowAMessageAndNoReport) {
  IndexRow unit = row("Ab-2");
  unit.unit = "qq";
  struct Case {
    std::vector<IndexRow> rows;
    std::string message;
  };
  // Each index breaks the chain in one way: an unknown unit, a zero or blank half-life, a loop, a
  // record that is not there. In the loop Ab-3 names record 2, which is Ab-1 itself, so the
  // ordering can never settle and stops at its pass limit.
  const Case cases[] = {
      {{row("Ab-1", {{3, 1.0}}), unit}, "Error in Timest; can not translate time units: qq (Ab-2)"},
      {{row("Ab-1", {{3, 1.0}}), row("Ab-2", {}, "0.0")}, "Error in Timest; half-life of Ab-2 is not a number above zero: '0.0     '"},
      {{row("Ab-1", {{3, 1.0}}), row("Ab-2", {}, "")}, "Error in Timest; half-life of Ab-2 is not a number above zero: '        '"},
      {{row("Ab-1", {{3, 0.5}, {4, 0.5}}), row("Ab-2"), row("Ab-3", {{2, 1.0}})}, "Failure in order: greater than 13 passes for Ab-1."},
      {{row("Ab-1", {{7, 1.0}})}, "Error reading the decay data index "},
  };
  for (const Case& k : cases) {
    Recorder rec;
    const ChainReport r = run("Ab-1", rec, index(k.rows));
    SCOPED_TRACE(k.message);
    ASSERT_GE(rec.out.size(), 3u);
    EXPECT_EQ(rec.out[0], "<clear>");
    // Only the start is compared, because the read error goes on after the text given here.
    EXPECT_EQ(rec.out[1].substr(0, k.message.size()), k.message);
    EXPECT_EQ(rec.out.back(), "<pause>Press any key to continue....");
    EXPECT_FALSE(r.shown);
    EXPECT_EQ(Advice(r), "");
  }
  // 51 members: the limit, no overrun.
  std::vector<IndexRow> rows;
  // The chain is one longer than the limit of 50, so this checks the first length that must be
  // refused.
  for (int k = 1; k <= 51; ++k) rows.push_back(row("Aa-" + std::to_string(100 + k), {{k + 2, 1.0}}, "2.5"));
  rows.back().daughters.clear();
  Recorder rec;
  run("Aa-101", rec, index(rows));
  EXPECT_EQ(rec.out[1], "The decay chain of Aa-101 has more than 50 members; it can not be shown.");
}

TEST_F(Report, TruncationAdvice) {
  struct Case {
    const char* what;
    std::vector<IndexRow> rows;
    int Trunc;
    std::string advice;
  };
  // In the first case about 0.693 * 36525 / 1.0E+9 = 0.000025 of the Ab-2 atoms decay within the
  // report time, so member 1 gives nearly all the energy. In the last case Ab-2 adds 0.9 * 2.0 per
  // parent decay against 0.1 from Ab-1 and must stay.
  const Case cases[] = {
      // The long-lived daughter adds almost no energy in 100 years.
      {"cut after the parent", {row("Ab-1", {{3, 1.0}}, "10.0", 1.0), row("Ab-2", {}, "1.0E+9", 1.0)}, 1,
       "For dosimetric purposes, the Ab-1 chain can be truncated at member 1."},
      // No energy at all: the truncation member is 1, never 0.
      {"no energy", {row("Ab-1", {{3, 1.0}}), row("Ab-2")}, 1,
       "For dosimetric purposes, the Ab-1 chain can be truncated at member 1."},
      // A trailing Sf member is not counted.
      {"trailing fission", {row("Ab-1", {{3, 0.9}, {9999, 0.1}}, "10.0", 0.1), row("Ab-2", {}, "5.0", 2.0)}, 2,
       "For dosimetric purposes the full chain must be considered."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Recorder rec;
    const ChainReport r = run("Ab-1", rec, index(k.rows));
    EXPECT_EQ(r.Trunc, k.Trunc);
    EXPECT_EQ(Advice(r), k.advice);
  }
  // The fixture's Pu-244 ends in Sf; Pu-240 adds less than 1 % of the alpha energy.
  Recorder rec;
  const ChainReport r = run("Pu-244", rec);
  // The count of 5 includes the final Sf, so Pu-240 is member 4 and cutting at 3 drops a real
  // member.
  EXPECT_EQ(r.chain.n, 5);
  EXPECT_EQ(r.Trunc, 3);
  EXPECT_EQ(Advice(r), "For dosimetric purposes, the Pu-244 chain can be truncated at member 3.");
}


// Reads number k of an activity row: 21 characters of number, name and half-life, then fields 10
// wide. Field 0 is the activity, 1 its time integral, 2 to 4 the cumulative alpha, beta and gamma
// energies.
double field(const std::string& row, int k) { return std::stod(row.substr(21 + 10 * k, 10)); }

TEST_F(Report, ActivityTableAgainstTheIndependentSolution) {
  const std::map<std::string, std::string> parents = {{"Sr90", "Sr-90"}, {"Bi214", "Bi-214"}, {"Ac227", "Ac-227"}};
  int checked = 0;
  for (const OracleCase& oc : kBatemanCases) {
    if (!parents.count(oc.name)) continue;
    const Point& p = oc.points.back();
    // The last point of each case must lie at the report time, or the printed table and the
    // reference would describe different moments.
    ASSERT_EQ(p.t, kReportTime);
    Recorder rec;
    const ChainReport r = run(parents.at(oc.name), rec);
    const auto head = std::find_if(rec.out.begin(), rec.out.end(), [](const std::string& l) { return l.find(": Activity") != std::string::npos; });
    ASSERT_NE(head, rec.out.end());
    double Ca = 0, Cb = 0, Cg = 0;
    for (int m = 1; m <= r.chain.n; ++m) {
      // The column heading follows the title, so member m stands m + 1 lines below it.
      const std::string& line = *(head + 1 + m);
      const auto [A, I] = p.members[m - 1];
      // The integral is in days, and 86400 turns it into transformations per unit of initial
      // activity per second. The sums run on over the members, as the printed columns do: for
      // Sr-90, 1.380E+04 * 86400 * 0.196 MeV gives about 2.34E+08.
      Ca += I * 86400 * r.chain.Ealpha[m];
      Cb += I * 86400 * r.chain.Ebeta[m];
      Cg += I * 86400 * r.chain.Egamma[m];
      const double want[] = {A, I, Ca, Cb, Cg};
      for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(field(line, k), want[k], 5e-4 * std::fabs(want[k]) + 1e-99) << oc.name << " member " << m << " field " << k;
      ++checked;
    }
  }
  // The loop skips names it does not know, so without this total of 12 a renamed or absent
  // reference case would pass with nothing compared.
  EXPECT_EQ(checked, 2 + 6 + 4);
}

}  // namespace
}  // namespace qiro::sornik::test
