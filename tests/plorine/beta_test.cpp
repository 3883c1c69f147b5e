// The beta energy grid, the electron lines and the beta spectrum folded with the skin response.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/stop.h"
#include "plorine/beta.h"
#include "support/text.h"
#include "tests/plorine/harness.h"

namespace qiro::plorine::test {
namespace {

// Checks the energy grid, the discrete electron lines and the beta spectrum against results that
// can be worked out by hand. BetaCase writes a one-nuclide decay set, opens it and fills a flat
// skin table; BetaSp then reads the spectrum through the index record in st->rec. EGrid has to run
// before the spectrum is built, because its values are taken at EG.
TEST(PlorineEGridTest, DecadesOfTheFixedMantissas) {
  Harness h;
  EGrid(*h.st);
  const auto& EG = h.st->EG;
  EXPECT_EQ(EG[0], 0.0);
  // The numbers in the pairs count from 1, and a decade spans 27 points: 29 is 1e-3, 56 is 0.01,
  // 83 is 0.1.
  for (auto [k, v] : std::vector<std::pair<int, double>>{{29, 1e-3}, {56, 0.01}, {83, 0.1}, {110, 1.0},
                                                          {137, 10.0}, {150, 30.0}})
    EXPECT_NEAR(EG[k - 1], v, 1e-15 * v) << "EG(" << k << ")";
  for (int k = 1; k < 150; ++k) EXPECT_GT(EG[k], EG[k - 1]);
}

TEST(PlorineElectTest, LinearResponseFromTheFirstEnergyOnInAnyLineOrder) {
  Harness h;
  set_linear_skin(*h.st, {0.05, 0.2, 1.0}, 2.5);
  // The last electron in file order lies below the table, as an Auger line would.
  h.st->ElE = {0.3, 2.0, 0.01};
  h.st->ElY = {0.4, 0.1, 0.9};
  // Gives 2.5 × (0.12 + 0.2) = 0.8: the line at 2.0 counts although the table ends at 1.0, while
  // 0.01 lies below its start at 0.05 and adds nothing.
  EXPECT_NEAR(Elect(*h.st), 2.5 * (0.4 * 0.3 + 0.1 * 2.0), 1e-13);
  h.st->ElE = {0.01, 0.02};
  h.st->ElY = {0.5, 0.5};
  EXPECT_EQ(Elect(*h.st), 0.0);
}

// A decay set of one beta emitter with the spectrum Y = Emax - E on the grid.
struct BetaCase : Harness {
  explicit BetaCase(double Emax, int points, double skin_start, double rho = 2.0) {
    EGrid(*st);
    FixtureNuclide n{"Be-1"};
    n.betas = {{4, 100.0, Emax / 3}};
    n.Emax = Emax;
    // One value fewer than points goes to the file, since the endpoint is not stored with the
    // spectrum.
    for (int k = 0; k < points - 1; ++k) n.spectrum.push_back(std::max(0.0, Emax - st->EG[k]));
    write_decay_set(dir.path(), {n});
    st->index.open("x.ndx");
    st->rad.open("x.rad");
    st->bet.open("x.bet");
    st->NucNam = "Be-1   ";
    st->rec = st->index.record(2, qiro::decay::RecordPart::radiation);
    auto& s = st->skn;
    s.nSkn = 2;
    s.SknE[0] = skin_start, s.SknE[1] = 20.0;
    s.SknR[0] = s.SknR[1] = rho;
    s.SknD[0] = s.SknD[1] = 0.0;
  }
};

TEST(PlorineBetaSpTest, LinearSpectrumAndConstantResponse) {
  BetaCase c(0.95, 110, 1e-4);
  double skin = 0;
  int status = -9;
  BetaSp(*c.st, skin, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(c.st->BetPts, 110);
  // The triangle under 0.95 - E has the area 0.45125, and the flat response of 2.0 doubles it to
  // 0.9025.
  EXPECT_NEAR(skin, 2.0 * 0.95 * 0.95 / 2, 1e-3 * 0.9025);
}

TEST(PlorineBetaSpTest, AnEndpointJustAboveAGridPointEndsThere) {
  BetaCase c(0.9 + 5e-6, 110, 1e-4);
  double skin = 0;
  int status = -9;
  BetaSp(*c.st, skin, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(c.st->BetPts, 109);
  EXPECT_EQ(c.st->BetE[108], c.st->EG[108]);
  EXPECT_GT(c.st->BetY[108], 0.0);
}

TEST(PlorineBetaSpTest, ASpectrumBelowTheSkinTableGivesZero) {
  BetaCase c(0.95, 110, 2.0);
  double skin = 1;
  int status = -9;
  BetaSp(*c.st, skin, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(skin, 0.0);
}

TEST(PlorineBetaSpTest, ABlockOfAnotherNuclideStops) {
  BetaCase c(0.95, 110, 1e-4);
  FixtureNuclide n{"Be-1"};
  n.Emax = 0.5;
  n.spectrum = {0.1, 0.2};
  n.spectrum_name = "Zz-9";
  write_decay_set(c.dir.path(), {n});
  // Opened again so that BetaSp reads the rewritten block, whose name differs from the one in the
  // index.
  c.st->bet.open("x.bet");
  c.st->rec = c.st->index.record(2, qiro::decay::RecordPart::radiation);
  c.st->rec.BetPts = 3;
  double skin = 0;
  int status = 0;
  EXPECT_THROW(BetaSp(*c.st, skin, status), qiro::Stop);
  EXPECT_NE(c.output().find("names \"Zz-9   \""), std::string::npos) << c.output();
}

}  // namespace
}  // namespace qiro::plorine::test
