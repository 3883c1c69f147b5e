// The respiratory-tract tables and their checks, the beta-spectrum grid and spectra.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/recordfile.h"
#include "support/decaydata.h"
#include "support/regmass.h"
#include "support/stdnames.h"
#include "tests/vestin/inputs_fixture.h"
#include "vestin/lngaf.h"
#include "vestin/masses.h"
#include "vestin/request.h"
#include "vestin/runio.h"
#include "vestin/safdata.h"
#include "vestin/stdlists.h"

namespace qiro::vestin::test {
namespace {

TEST_F(InputsTest, EnergyGridAndBetaSpectra) {
  Harness h;
  qiro::vestin::EGrid(h.st);
  const auto& g = h.st.grid;
  EXPECT_EQ(g[1], 0.0f);
  EXPECT_FLOAT_EQ(g[2], 1.0e-4f);
  EXPECT_FLOAT_EQ(g[28], 9.0e-4f);
  EXPECT_FLOAT_EQ(g[29], 1.0e-3f);
  EXPECT_FLOAT_EQ(g[101], 0.5f);
  EXPECT_FLOAT_EQ(g[110], 1.0f);
  EXPECT_FLOAT_EQ(g[136], 9.0f);
  EXPECT_FLOAT_EQ(g[150], 30.0f);
  // Two spectra of 102 points: end points 0.546 (above grid point 101) and 0.5 (not above it).
  std::vector<std::string> bet;
  for (double emax : {0.546, 0.5}) {
    bet.push_back(pad_field("Sr-90", 9));
    bet.push_back(real_field(emax, 9, "%*.5f"));
    for (int i = 1; i <= 102; ++i) bet.push_back(real_field(1.0 / emax, 9, "%*.4f"));
  }
  write_file("test.bet", bet);
  qiro::decay::BetaFile bf("test.bet");
  qiro::vestin::Nuclide nuc;
  nuc.name = "Sr-90  ";
  nuc.BetRec = 1;
  nuc.BetPts = 102;
  qiro::vestin::BetSpec(h.st, bf, nuc);
  EXPECT_FLOAT_EQ(h.st.bet_e[100], 0.5f);
  EXPECT_FLOAT_EQ(h.st.bet_e[101], 0.546f);
  nuc.BetRec = 105;
  qiro::vestin::BetSpec(h.st, bf, nuc);
  EXPECT_FLOAT_EQ(h.st.bet_e[101], 0.50001f);
  // A spectrum of one value, and a name that differs, stop the run.
  nuc.BetPts = 1;
  EXPECT_TRUE(h.stops([&] { qiro::vestin::BetSpec(h.st, bf, nuc); }));
  nuc.BetPts = 102;
  nuc.name = "Y-90   ";
  EXPECT_TRUE(h.stops([&] { qiro::vestin::BetSpec(h.st, bf, nuc); }));
  EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR while reading beta spectra: nuclide name read",
                                  "      was Sr-90  ; expected nuclide to be Y-90   . ****"})) << dump(h.log());

  // A uniform spectrum with a constant AF of 1 deposits Emax / 2 per decay.
  h.st.req.icrp66 = 1;
  h.st.lng_elec.n = 1;
  h.st.lng_elec.m = 3;
  h.st.lng_elec.src = {"bbi-gel "};
  h.st.lng_elec.tgt = {"bbi-bas "};
  h.st.lng_elec.e = {0.01f, 0.1f, 4.0f};
  h.st.lng_elec.af = {{1.0f}, {1.0f}, {1.0f}};
  nuc.name = "Sr-90  ";
  nuc.BetRec = 1;
  int counter = 0;
  ++counter;
  double r = qiro::vestin::LngInteg(h.st, "bbi-gel ", "bbi-bas ", bf, 4.0e-4, counter, nuc);
  EXPECT_NEAR(r, 0.546 / 2 / 4.0e-4, 1e-4 * r);
  // A pair that is not in the table gives 0 and does not use up the spectrum read.
  ++counter;
  EXPECT_EQ(qiro::vestin::LngInteg(h.st, "ai      ", "bbi-bas ", bf, 4.0e-4, counter, nuc), 0.0);
  EXPECT_EQ(counter, 1);
  // An AF whose PCHIP extrapolation beyond its last energy falls below zero counts as zero there
  // (expected value: oracle_lnginteg.py; without the clip it would be 1814.95).
  h.st.lng_elec.e = {0.01f, 0.1f, 0.2f};
  h.st.lng_elec.af = {{1.0f}, {1.0f}, {0.0f}};
  ++counter;
  r = qiro::vestin::LngInteg(h.st, "bbi-gel ", "bbi-bas ", bf, 4.0e-4, counter, nuc);
  const double clipped =
#include "tests/vestin/lnginteg_clipped.inc"
      ;
  EXPECT_NEAR(r, clipped, 1e-5 * r);
}

TEST_F(InputsTest, RespiratoryTablesAndTheirChecks) {
  Harness h;
  auto t = qiro::vestin::read_lng_table(h.st, "AF_Elec.lng", 19, 49);
  EXPECT_EQ(t.n, 3);
  EXPECT_EQ(t.m, 6);
  EXPECT_EQ(t.src[0], "bbi-gel ");
  EXPECT_EQ(t.tgt[2], "bbi-sec ");
  EXPECT_FLOAT_EQ(t.af[5][1], 0.10f);
  h.st.lng_elec = t;
  EXPECT_EQ(qiro::vestin::LngPair(h.st, "bbi-bnd ", "bbi-bas ", 'e'), 0);
  EXPECT_DOUBLE_EQ(h.st.it.f[0], 0.05f);
  EXPECT_EQ(qiro::vestin::LngPair(h.st, "bbi-bnd ", "bbi-sec ", 'e'), 1);
  // More pairs than the table holds, and energies that do not rise, stop the run.
  auto lines = read_lines(tree_.root / "dat" / "mis" / "AF_Alpha.lng");
  write_file("AF_Alpha.lng", [&] { auto l = lines; l[0] = "18 4"; return l; }());
  EXPECT_TRUE(h.stops([&] { qiro::vestin::read_lng_table(h.st, "AF_Alpha.lng", 17, 28); }));
  write_file("AF_Alpha.lng", [&] { auto l = lines; std::swap(l[4], l[5]); return l; }());
  EXPECT_TRUE(h.stops([&] { qiro::vestin::read_lng_table(h.st, "AF_Alpha.lng", 17, 28); }));
  auto log = h.log();
  EXPECT_TRUE(has_block(log, {"", " **** FATAL ERROR in standard input file AF_Alpha.lng: table size N =  18, M =   4 is out of range;",
                              "      the table holds 1 to 17 pairs and 2 to 28 energies ****", ""})) << dump(log);
}

}  // namespace
}  // namespace qiro::vestin::test
