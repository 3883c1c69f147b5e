// Photon and fission-photon folding with the organ responses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plorine/extmain.h"
#include "plorine/photon.h"
#include "support/text.h"
#include "tests/plorine/harness.h"

namespace qiro::plorine::test {
namespace {

// Gives each organ its own value, so a result stored under the wrong organ index shows up.
std::vector<double> organ_values(double base, double step) {
  std::vector<double> v;
  for (int i = 0; i < 25; ++i) v.push_back(base + step * i);
  return v;
}

TEST(PlorineGammaDTest, PowerResponsesSumOverTheLinesIncludingExtrapolatedOnes) {
  Harness h;
  // The factors run from 1e-14 to 3.4e-14 and the exponents from -0.5 to 1.9, so both falling and
  // rising responses are covered.
  const auto a = organ_values(1e-14, 1e-15), p = organ_values(-0.5, 0.1);
  set_power_response(*h.st, kE, a, p);
  h.st->PhE = {0.008, 0.0662, 0.662, 1.33, 14.0};  // below and above the table as well
  h.st->PhY = {0.1, 0.2, 0.85, 0.5, 0.01};
  // Copied before GammaD runs, so the expected sums do not depend on what it leaves in the State.
  // For 0.008 and 14 MeV they hold if the end slopes of the log-log table are continued.
  const auto E = h.st->PhE, Y = h.st->PhY;
  std::array<double, kOrgSlots> out{};
  GammaD(*h.st, out);
  for (int i = 0; i < 25; ++i) {
    double sum = 0;
    for (std::size_t k = 0; k < E.size(); ++k) sum += Y[k] * a[i] * std::pow(E[k], p[i]);
    EXPECT_NEAR(out[i], sum, 1e-12 * sum) << i;
  }
}

TEST(PlorineGammaSFTest, ConstantResponseGivesTheSpectrumSums) {
  struct Case {
    const char* name;
    double T, W;
  };
  for (const Case c : {Case{"Cf-252 ", 6.2173, 1.0808}, Case{"Cm-248 ", 6.6580, 1.2394}}) {
    Harness h;
    set_power_response(*h.st, kE, std::vector<double>(25, 3.0), std::vector<double>(25, 0.0));
    const auto fp = qiro::decay::SponFiss(c.name, 0.03f, 3.0f);
    EXPECT_NEAR(fp.b, c.T, 1e-4);
    EXPECT_NEAR(fp.P, c.W, 1e-4);
    std::array<double, kOrgSlots> dose{};
    // Starting from 1 instead of 0 proves that GammaSF adds to the dose and does not replace it.
    // For Cf-252 the added part is 1e-4 * 3 * 0.03 * (8.63605 + 1.0808 * 7.5175), about 1.5085e-4.
    dose.fill(1.0);
    GammaSF(*h.st, dose, 0.03, 1e-4, fp);
    const double S1 = 8.636050, S2 = 7.517500;
    for (int i = 0; i < 25; ++i) EXPECT_NEAR(dose[i], 1.0 + 1e-4 * 3.0 * 0.03 * (S1 + fp.P * S2), 1e-10) << c.name;
  }
}

// A fission name without its fission flag: a log line and no fission part (its last record
// is an alpha line, not a fission record).
TEST(PlorineGammaSFTest, AFissionNameWithoutTheFlagGetsNoFissionPhotons) {
  Harness h;
  FixtureNuclide n{"Cf-252"};
  // SpFiss keeps its default 0 and Emax stays 0, so the index record carries neither a fission
  // flag nor a beta spectrum.
  n.mode = "A";
  n.tail = {{8, 100.0, 6.1}};
  write_decay_set(h.dir.path(), {n});
  h.st->index.open("x.ndx");
  h.st->rad.open("x.rad");
  h.st->bet.open("x.bet");
  // With a response of 1 in each organ, a single fission photon would make the doses checked below
  // positive.
  set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
  set_linear_skin(*h.st, {0.05, 1.0}, 1.0);
  h.st->log.open("Plorine.log", qiro::TextWriter::Mode::create);
  h.st->NucNam = "Cf-252 ";
  h.st->rec = h.st->index.record(2, qiro::decay::RecordPart::radiation);
  qiro::TextWriter grid("grid", qiro::TextWriter::Mode::create);
  DoNuclide(*h.st, grid);
  // Closed before it is read back, so that the line is in the file.
  h.st->log.close();
  for (int i = 0; i < 25; ++i) EXPECT_EQ(h.st->OrgDose[i], 0.0);
  EXPECT_EQ(qiro::testing::read_lines("Plorine.log")[0],
            " Cf-252: no spontaneous fission in its index record (SpFiss  0); no fission photons");
}

}  // namespace
}  // namespace qiro::plorine::test
