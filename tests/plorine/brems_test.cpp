// Bremsstrahlung of the beta spectrum folded with the organ responses.
#include <gtest/gtest.h>

#include <cmath>

#include "plorine/beta.h"
#include "plorine/brems.h"
#include "plorine/kernels.h"
#include "tests/plorine/harness.h"

namespace qiro::plorine::test {
namespace {

TEST(PlorineBremsTest, LinearTableAndLinearSpectrumGiveTheClosedForm) {
  Harness h;
  EGrid(*h.st);
  State& st = *h.st;
  const double Emax = 0.95, c = 0.8;
  st.BetPts = 110;
  for (int k = 0; k < 109; ++k) st.BetE[k] = st.EG[k], st.BetY[k] = Emax - st.EG[k];
  st.BetE[109] = Emax;
  st.BetY[109] = 0.0;
  SplCoef(110, st.BetE.data(), st.BetY.data(), st.BetB.data(), st.BetC.data(), st.BetD.data());
  set_brem_table(st, c);
  set_power_response(st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 1.0));
  std::array<double, kOrgSlots> out{};
  Bremsstrahlung(st, out);
  ASSERT_EQ(st.nBrem, 110 - 55);
  for (int m = 0; m < st.nBrem - 1; ++m) {
    const double k = st.BrE[m];
    const double expected = c * std::pow(Emax - k, 3) / (600 * k);
    EXPECT_NEAR(st.BrI[m], expected, 1e-10 * expected) << "k = " << k;
  }
  EXPECT_EQ(st.BrI[st.nBrem - 1], 0.0);
  EXPECT_EQ(st.BrmCalls, 5LL * (st.nBrem - 1));  // every quadrature stopped after 2 iterations
  // Response E: the organ value is the running integral of k BrI(k).
  std::vector<double> w, cum(st.nBrem);
  for (int m = 0; m < st.nBrem; ++m) w.push_back(st.BrE[m] * st.BrI[m]);
  CumInt(st.BrE.data(), w.data(), st.nBrem, cum.data());
  EXPECT_NEAR(out[0], cum.back(), 1e-12 * cum.back());
}

}  // namespace
}  // namespace qiro::plorine::test
