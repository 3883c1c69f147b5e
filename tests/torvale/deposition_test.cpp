// Regional deposition (AMADPAR) and the ICRP-66 deposition table (DEP66).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tests/torvale/model_fixture.h"
#include "torvale/deposition.h"
#include "torvale/lungfile.h"
#include "torvale/modelfile.h"
#include "torvale/sources.h"

namespace qiro::torvale::test {
namespace {

// Expected values from oracle_amadpar.py (AMAD, D1, D2, D3).
struct AmadCase {
  float amad;
  double d1, d2, d3;
};
const AmadCase kAmadCases[] = {
#include "tests/torvale/amadpar_cases.inc"
};

TEST(Amadpar, RegionalFractionsMatchTheProbitFormulas) {
  // The outputs are floats compared with double references, hence an absolute tolerance of 5e-6
  // instead of equality.
  for (const auto& c : kAmadCases) {
    float d1 = 0, d2 = 0, d3 = 0;
    AMADPAR(c.amad, d1, d2, d3);
    EXPECT_NEAR(d1, c.d1, 5e-6) << "AMAD " << c.amad;
    EXPECT_NEAR(d2, c.d2, 5e-6) << "AMAD " << c.amad;
    EXPECT_NEAR(d3, c.d3, 5e-6) << "AMAD " << c.amad;
  }
}

TEST(Amadpar, ContinuousAtTheTenAndTwentyMicrometreJoins) {
  float lo[3], hi[3];
  for (float join : {10.0f, 20.0f}) {
    // Steps to either side of the join, for 10 at about 9.9999 and 10.0001, so that the formulas
    // of both ranges are evaluated. A jump above 2e-3 in one of the three regions fails.
    AMADPAR(join * (1 - 1e-5f), lo[0], lo[1], lo[2]);
    AMADPAR(join * (1 + 1e-5f), hi[0], hi[1], hi[2]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(lo[k], hi[k], 2e-3) << "join " << join << " region " << k + 1;
  }
  float d1, d2, d3;
  // Pins the level as well as the continuity: two branches could agree at a join and still both be
  // wrong.
  AMADPAR(10.0001f, d1, d2, d3);
  EXPECT_NEAR(d1, 0.875, 1e-3);
  AMADPAR(19.999f, d1, d2, d3);
  EXPECT_NEAR(d1, 0.95, 1e-3);
}

TEST(Amadpar, NormalApproximationsAreInverse) {
  // The round trip p -> PhiInv -> Phi covers both tails; the tolerance of 1e-3 allows for the
  // approximations not being exact inverses.
  for (float p : {0.01f, 0.05f, 0.3f, 0.5f, 0.8f, 0.95f}) EXPECT_NEAR(Phi(PhiInv(p)), p, 1e-3) << p;
  EXPECT_NEAR(Phi(0.0f), 0.5f, 1e-6);
  EXPECT_NEAR(Phi(-1.0f) + Phi(1.0f), 1.0f, 1e-6);
}

// Adds a writer of deposition tables to the model fixture, so a test can state the table's sizes
// and values and have DEP66 read them from "icrp66.dep".
class Deposition : public ModelFixture {
 protected:
  // A deposition file of NAMAD AMADs and M entries whose environmental entries are given.
  void write_dep(const std::vector<double>& amads, int M, const std::function<double(int, int, double)>& f,
                 int recl = 110) {
    std::vector<std::string> recs{"test table", fmt4(static_cast<int>(amads.size())) + fmt4(M)};
    std::string a;
    for (double x : amads) a += fixed(x, 6, 2);
    recs.push_back(a);
    // Only the stated record length follows recl. The records themselves are filled to 110
    // characters below, so another value makes a file that contradicts itself.
    recs.push_back(fmt4(recl) + " (A7,4E14.7)");
    recs.push_back("");
    recs.push_back("");
    // Six blocks, one per table row j, each of M records and two blank ones. A record is 7
    // characters of label and 14 per AMAD, matching the format in record 4.
    for (int j = 1; j <= 6; ++j) {
      for (int k = 1; k <= M; ++k) {
        std::string r = "E      ";
        for (double x : amads) r += sci(f(j, k, x));
        recs.push_back(r);
      }
      recs.push_back("");
      recs.push_back("");
    }
    while (recs.size() < 90) recs.push_back("");
    // The occupational entries start at record 91 for M up to 12: the header and blocks then take
    // at most 6 + 6 x 14 = 90 records, and blank ones fill the rest. They reuse the values of row
    // 1.
    for (int k = 1; k <= M; ++k) {
      std::string r = "O      ";
      for (double x : amads) r += sci(f(1, k, x));
      recs.push_back(r);
    }
    for (auto& r : recs) r.resize(110, ' ');
    write_file("icrp66.dep", recs);
  }
  static std::string fmt4(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%4d", v);
    return b;
  }
  static std::string fixed(double v, int w, int d) {
    char b[32];
    std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    return b;
  }
  static std::string sci(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%14.7E", v);
    return b;
  }
};

// The fixture table holds c*sqrt(AMAD) at 0.5, 1, 5 and 10 micrometres: a straight line in
// log-log space, which the Hermite interpolant reproduces exactly, inside and beyond the table.
TEST_F(Deposition, PowerLawTableIsReproducedInsideAndBeyondTheAmads) {
  // Coefficients of entries 2 and 3, read as c_env[k - 1]; the first element is a filler, because
  // entry 1 depends on the row as 0.01 j. Row 3 at AMAD 2 therefore expects 0.03 x 1.41421 =
  // 0.04243.
  const double c_env[3] = {0.0, 0.02, 0.05};
  for (float amad : {2.0f, 5.0f, 0.5f, 20.0f}) {
    // Clears the table, so that values left from the previous AMAD can not satisfy the checks.
    model().dep = LungDeposition{};
    DEP66(ctx_, model(), 'e', amad);
    EXPECT_EQ(model().dep.M, 3);
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(model().dep.table[j][1], 0.01 * j * std::sqrt(amad), 1e-6) << amad << " row " << j;
      for (int k = 2; k <= 3; ++k)
        EXPECT_NEAR(model().dep.table[j][k], c_env[k - 1] * std::sqrt(amad), 1e-6) << amad << " row " << j;
    }
  }
  // Of the four AMADs only 20 lies beyond the table's 0.5 to 10, so the notice stems from that
  // call; the run goes on with the extrapolated values.
  EXPECT_NE(console_text().find("is outside the tabulated range"), std::string::npos);
}

TEST_F(Deposition, OccupationalExposureFillsTheFirstRowOnly) {
  DEP66(ctx_, model(), 'o', 2.0f);
  const double c_occ[4] = {0.0, 0.03, 0.04, 0.06};
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(model().dep.table[1][k], c_occ[k] * std::sqrt(2.0), 1e-6);
  for (int j = 2; j <= 6; ++j)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(model().dep.table[j][k], 0.0f);
  EXPECT_EQ(console_text().find("outside the tabulated range"), std::string::npos);
}

TEST_F(Deposition, WithoutAmadsTheSingleValueOfColumns98To107IsTaken) {
  std::filesystem::copy_file(dir_ / "icrp66z.dep", dir_ / "icrp66.dep",
                             std::filesystem::copy_options::overwrite_existing);
  // Both AMADs must give the same fractions, since a table without AMADs leaves nothing to
  // interpolate.
  for (float amad : {0.3f, 7.0f}) {
    DEP66(ctx_, model(), 'e', amad);
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(model().dep.table[j][1], 0.1 * j, 1e-6);
      EXPECT_NEAR(model().dep.table[j][2], 0.05, 1e-6);
      EXPECT_NEAR(model().dep.table[j][3], 0.02, 1e-6);
    }
  }
  DEP66(ctx_, model(), 'o', 1.0f);
  EXPECT_NEAR(model().dep.table[1][1], 0.15, 1e-6);
}

TEST_F(Deposition, BadTablesStopWithAMessage) {
  struct Case {
    std::vector<double> amads;
    int M;
    std::function<double(int, int, double)> f;
    float amad;
    const char* message;
    int recl = 110;
  };
  // Each table breaks one rule. In the fifth, 0.4 x AMAD is valid at 0.5 and 1 (0.2 and 0.4) but
  // extrapolates to 1.6 at AMAD 4; in the sixth, each 0.6 is a valid fraction but the two add up
  // to 1.2.
  const std::vector<Case> cases = {
      {{0.5, 1, 5, 10}, 13, [](int, int, double) { return 0.01; }, 1.0f, "number of deposition entries M =  13"},
      {{1.0}, 2, [](int, int, double) { return 0.01; }, 1.0f, "at least two AMAD values are needed"},
      {{1.0, 0.5}, 2, [](int, int, double) { return 0.01; }, 1.0f, "AMAD values must be positive and increasing"},
      {{0.5, 1}, 2, [](int, int k, double) { return k == 2 ? 0.0 : 0.1; }, 1.0f,
       "deposition fractions must be positive"},
      {{0.5, 1}, 2, [](int, int, double x) { return 0.4 * x; }, 4.0f, "is not a fraction (0 to 1)"},
      {{0.5, 1}, 2, [](int, int, double) { return 0.6; }, 1.0f, "total deposit  1.200E+00 exceeds 1"},
      {{0.5, 1}, 2, [](int, int, double) { return 0.1; }, 1.0f, "record length   80 stated in the file differs", 80},
  };
  for (const auto& c : cases) {
    write_dep(c.amads, c.M, c.f, c.recl);
    // Empties the console text, so it does not carry the message of the preceding case.
    out_.str("");
    const std::string text = expect_stop([&] { DEP66(ctx_, model(), 'e', c.amad); });
    EXPECT_NE(text.find(" **** FATAL ERROR in subr. DEP66: "), std::string::npos) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace qiro::torvale::test
