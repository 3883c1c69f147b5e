// The effective dose and the remainder rule on states built by hand; the two-digit comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gundra/ckages.h"
#include "gundra/dbout.h"
#include "gundra/dosrat.h"
#include "gundra/effdos.h"
#include "gundra/integral.h"
#include "gundra/lungdos.h"
#include "gundra/pchia.h"
#include "gundra/seein.h"
#include "support/pchip.h"
#include "tests/gundra/doses_fixture.h"
#include "tests/gundra/harness.h"

namespace qiro::gundra::test {
namespace {

using qiro::pad;
using qiro::gundra::State;

// The order becomes the target order of the states and matters for ties: UB_Wall comes ahead of
// the other weighted organs, so the equal-dose test expects its name. No lung target is listed
// here; a test that needs one adds Lng_Tiss or the regions below.
const std::vector<std::string> kOrgans{"Adrenals", "UB_Wall", "Bone_Sur", "Brain",   "Breasts",  "St_Wall",
                                       "SI_Wall",  "ULI_Wall", "LLI_Wall", "Kidneys", "Liver",    "Muscle",
                                       "Ovaries",  "Pancreas", "R_Marrow", "Skin",    "Spleen",   "Testes",
                                       "Thymus",   "Thyroid",  "Uterus"};
const std::vector<std::string> kLungRegions{"ET1-bas", "ET2-bas", "LN-ET", "BBi-bas", "BBi-sec", "bbe-sec", "AI", "LN-Th"};

// The rate of target t at every time.
void set_rates(State& st, const std::function<float(const std::string&)>& rate) {
  // Only first index 1 of DR is written; index 2 stays as prepare left it. Names are trimmed
  // first, so a rate function can compare with "Kidneys" without padding.
  for (int t = 1; t <= st.nTgt; ++t)
    for (int i = 1; i <= st.NumTim[1]; ++i) st.DR[1][i][t] = rate(qiro::rtrim(st.TgtName[t]));
}

struct Eff {
  float maxWt = 0, maxRem = 0, tEnd = 0, tGen = 0;
  std::string wtOrg, remOrg;
};
// LungDos must run before EffDos, and its upper end is handed on through TEnd. Without LungFlag,
// TEnd enters EffDos as 0, so a nonzero value read back was set there. The results are copied out
// because a second run on the same State overwrites them.
Eff run_effdos(State& st) {
  Eff e;
  if (st.LungFlag) qiro::gundra::LungDos(st, 1, e.tEnd);
  st.TEnd = e.tEnd;
  qiro::gundra::EffDos(st, 1);
  e.maxWt = st.MaxWtDose;
  e.maxRem = st.MaxRemDose;
  e.wtOrg = st.MaxWtOrg;
  e.remOrg = st.MaxRemOrg;
  e.tEnd = st.TEnd;
  e.tGen = st.TGen;
  return e;
}

// With one rate R everywhere, the answer does not depend on masses: a weighted sum whose weights
// add to one and a mean over the remainder organs both give R, apart from float rounding.
TEST(EffDos, EqualOrganDosesGiveThatDose) {
  for (bool lung : {false, true}) {
    Bench b;
    State& st = *b.st;
    std::vector<std::string> targets = kOrgans;
    if (lung)
      targets.insert(targets.end(), kLungRegions.begin(), kLungRegions.end());
    else
      targets.push_back("Lng_Tiss");
    prepare(st, targets, {0, 1, 10, 100}, 7300.0f);
    st.LungFlag = lung;
    const float R = 2.0e-9f;
    set_rates(st, [&](const std::string&) { return R; });
    Eff e = run_effdos(st);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(st.EffRate[i], R, 2e-6 * R) << lung;
      EXPECT_NEAR(st.RemRate[i], R, 2e-6 * R) << lung;
    }
    // Equal doses are not greater at two digits, so this state must not ask for the split
    // remainder.
    EXPECT_FALSE(qiro::gundra::GT2Sig(e.maxRem, e.maxWt));
    EXPECT_EQ(e.wtOrg, lung ? "Lung_66" : "ub_wall ");  // the first of equal weighted doses in SEE order stays
    EXPECT_FLOAT_EQ(e.tEnd, 18250.0f);
    EXPECT_FLOAT_EQ(e.tGen, 25550.0f - 7300.0f);
  }
}

TEST(EffDos, SplitRemainderWhenARemainderOrganExceedsEveryWeightedOrgan) {
  Bench b;
  State& st = *b.st;
  std::vector<std::string> targets = kOrgans;
  targets.push_back("Lng_Tiss");
  prepare(st, targets, {0, 1, 10}, 7300.0f);
  set_rates(st, [](const std::string& n) { return n == "Kidneys" ? 3.4e-9f : n == "Liver" ? 3.3e-9f : 1.0e-10f; });
  Eff e = run_effdos(st);
  EXPECT_EQ(e.remOrg, "kidneys ");
  EXPECT_EQ(e.wtOrg, "liver   ");
  // Over the 10 d of data kidneys get 3.4E-08 and liver 3.3E-08, which differ at two digits. The
  // value below holds only in that case, hence ASSERT: half the weight goes to kidneys and half to
  // the mean of the others, 0.5 x 1.0E-10 + 0.5 x 3.4E-09 = 1.75E-09.
  ASSERT_TRUE(qiro::gundra::GT2Sig(e.maxRem, e.maxWt));
  // Others: adrenals, si_wall, muscle, pancreas, spleen, thymus, uterus, brain: all at 1e-10.
  EXPECT_NEAR(st.RemRate[2], 0.5f * 1.0e-10f + 0.5f * 3.4e-9f, 1e-16);

  // 3.41E-09 against 3.36E-09: both 3.4E-09 at two digits, so the normal formulation.
  set_rates(st, [](const std::string& n) { return n == "Kidneys" ? 3.41e-9f : n == "Liver" ? 3.36e-9f : 0.0f; });
  e = run_effdos(st);
  EXPECT_FALSE(qiro::gundra::GT2Sig(e.maxRem, e.maxWt));
  // The normal formulation is a mass-weighted mean over the remainder organs, worked out here
  // independently with the masses of age group 6. Only kidneys have a nonzero rate in the list, so
  // the mean is 3.41E-09 times their share of the mass. The names are padded to eight characters
  // because LowCase keeps the blanks of TgtName.
  float sm = 0, smr = 0;
  for (int t = 1; t <= st.nTgt; ++t) {
    const std::string low = qiro::gundra::LowCase(st.TgtName[t]);
    for (const char* r : {"adrenals", "si_wall ", "kidneys ", "pancreas", "spleen  ", "uterus  ", "brain   ",
                          "muscle  ", "thymus  "})
      if (low == r) {
        sm += st.TgtMass[t][6];
        smr += st.TgtMass[t][6] * st.DR[1][2][t];
      }
  }
  EXPECT_NEAR(st.RemRate[2], smr / sm, 1e-6 * st.RemRate[2]);
}

TEST(EffDos, ColonGonadsAndThymus) {
  Bench b;
  State& st = *b.st;
  prepare(st, {"ULI_Wall", "LLI_Wall", "Ovaries", "Thymus"}, {0, 10}, 7300.0f);
  set_rates(st, [](const std::string& n) {
    return n == "ULI_Wall" ? 1.0e-8f : n == "LLI_Wall" ? 2.0e-8f : n == "Ovaries" ? 4.0e-9f : 1.0e-9f;
  });
  Eff e = run_effdos(st);
  EXPECT_EQ(e.wtOrg, "Colon");
  // The two wall doses merge into one colon dose: 5.68E-09 + 8.64E-09 = 1.432E-08 per day, times
  // 10 d = 1.432E-07. That is above ovaries at 4.0E-08, so the merged name is reported.
  EXPECT_NEAR(e.maxWt, (0.568 * 1.0e-8 + 0.432 * 2.0e-8) * 10.0, 1e-6 * e.maxWt);
  // Thymus is weighted 0.05 and is the whole remainder; split, since thymus is below the colon.
  const double want = 0.06816 * 1.0e-8 + 0.05184 * 2.0e-8 + 0.20 * 4.0e-9 + 0.05 * 1.0e-9 + 0.05 * 1.0e-9;
  // The wall factors are the colon weight 0.12 times 0.568 and 0.432. The sum is 1.7184E-09 +
  // 8.0E-10 + 5.0E-11 + 5.0E-11 = 2.6184E-09.
  EXPECT_NEAR(st.EffRate[1], want, 1e-6 * want);
}

TEST(EffDos, UpperEndBeforeFirstTimeGivesZero) {
  Bench b;
  State& st = *b.st;
  prepare(st, {"Liver", "Kidneys"}, {0, 10}, 26000.0f);
  st.AdultAge = 30000.0f;  // an intake age beyond IntAge: nothing to integrate
  set_rates(st, [](const std::string&) { return 1e-9f; });
  Eff e = run_effdos(st);
  // The rates are positive, so the zero comes from the empty interval, and "none" shows that no
  // organ is named without a dose.
  EXPECT_EQ(e.maxWt, 0.0f);
  EXPECT_EQ(e.wtOrg, "none");
}

TEST(EffDos, FaultsStopWithAMessage) {
  struct Case {
    const char* what;
    std::function<void(State&)> make;
    const char* message;
  } cases[] = {
      {"remainder list full",
       [](State& st) {
         // Repeated names are not merged: each Kidneys target takes its own place in the list, so
         // eleven are one more than it holds.
         prepare(st, std::vector<std::string>(11, "Kidneys"), {0, 1}, 7300.0f);
         set_rates(st, [](const std::string&) { return 1e-9f; });
         run_effdos(st);
       },
       "number of remainder organs = 11\nMaximum allowed = 10."},
      {"remainder masses sum to zero",
       [](State& st) {
         prepare(st, {"Liver", "Kidneys", "Spleen"}, {0, 1}, 7300.0f);
         // Liver keeps its mass, so the fault shows that a weighted organ does not count towards
         // the remainder mass.
         for (int t = 2; t <= 3; ++t) st.TgtMass[t][6] = 0.0f;
         st.IAgeMin = 6;
         qiro::gundra::CkRemMass(st);
       },
       "the masses of the remainder organs in the SEE\n     files sum to zero for age group"},
      {"times that do not increase",
       [](State& st) {
         // The last two times are equal, which PCHIP reports as -3, since it needs strictly
         // increasing abscissas. Committed is called directly, and the organ name passed to it
         // must appear in the message.
         prepare(st, {"Liver"}, {0, 1, 1}, 7300.0f);
         float v[3] = {1, 1, 1};
         qiro::gundra::Series s = qiro::gundra::make_series(st, 3, v);
         bool skip = false;
         qiro::gundra::Committed(st, s, 100.0f, skip, "liver");
       },
       "PCHIM; IERR =  -3\n**** FATAL ERROR: the committed dose of liver could not be integrated."},
  };
  // Each case gets a fresh Bench, since a stop may leave the state half built. The message is
  // searched for as a part of the output, so text around it does not matter.
  for (const Case& c : cases) {
    Bench b;
    EXPECT_EQ(stop_status([&] { c.make(*b.st); }), 1) << c.what;
    EXPECT_NE(b.out.str().find(c.message), std::string::npos) << c.what << "\n" << b.out.str();
  }
}

// Numerical kernels of GUNDRA: interval integrals, two-digit comparison, age blending and the
// ten-column row layout.

TEST(GT2Sig, ComparesAtTwoSignificantDigits) {
  // The pairs cover zeros, equal values, mantissas that differ in the second digit, and exponents
  // that outweigh mantissas: 2.0 beats 0.99 although 9.9 is the larger mantissa, and 0.1 does not
  // beat 99.
  struct Case {
    float a, b;
    bool want;
  } cases[] = {
      {3.4e-9f, 3.3e-9f, true},   {3.41e-9f, 3.36e-9f, false}, {0.0f, 0.0f, false}, {0.0f, 1e-20f, false},
      {1e-20f, 0.0f, true},       {1.0e-8f, 9.9e-9f, true},    {9.96e-9f, 1.0e-8f, false},  // rounds to 1.0E-08
      {2.0f, 9.9e-1f, true},      {1.0e-1f, 9.9e+1f, false},   {5.5e+3f, 5.4e+3f, true},    {5.4e+3f, 5.4e+3f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(GT2Sig(c.a, c.b), c.want) << c.a << " " << c.b;
}

}  // namespace
}  // namespace qiro::gundra::test
