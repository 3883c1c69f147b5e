// Dose rates, regional lung doses, the effective dose and the remainder rule, on states built
// by hand so that every expected value is known exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "gundra/dosrat.h"
#include "gundra/effdos.h"
#include "gundra/integral.h"
#include "gundra/lungdos.h"
#include "tests/gundra/harness.h"

namespace gundra_test {
namespace {

using qiro::pad;
using qiro::gundra::State;

// The order of this list matters: of equal weighted doses the first in target order is kept. The
// lung is left out because the tests add it either as single regions or as Lng_Tiss.
const std::vector<std::string> kOrgans{"Adrenals", "UB_Wall", "Bone_Sur", "Brain",   "Breasts",  "St_Wall",
                                       "SI_Wall",  "ULI_Wall", "LLI_Wall", "Kidneys", "Liver",    "Muscle",
                                       "Ovaries",  "Pancreas", "R_Marrow", "Skin",    "Spleen",   "Testes",
                                       "Thymus",   "Thyroid",  "Uterus"};
const std::vector<std::string> kLungRegions{"ET1-bas", "ET2-bas", "LN-ET", "BBi-bas", "BBi-sec", "bbe-sec", "AI", "LN-Th"};

// A state of one activity file with the given targets and times, lung apportionment as shipped.
void prepare(State& st, const std::vector<std::string>& targets, const std::vector<float>& times, float expAge) {
  st.nAct = 1;
  st.NumTim[1] = static_cast<int>(times.size());
  // The arrays of State are used from index 1, the vectors from 0.
  for (std::size_t i = 0; i < times.size(); ++i) st.Time[i + 1] = times[i];
  st.ExpAge[1] = expAge;
  st.nTgt = static_cast<int>(targets.size());
  for (int t = 1; t <= st.nTgt; ++t) {
    st.TgtName[t] = pad(targets[t - 1], 8);
    // Every target and group gets its own mass, for example 0.36 for target 3 in group 6, so a
    // mean taken with the wrong target or group gives another result.
    for (int g = 1; g <= 6; ++g) st.TgtMass[t][g] = 0.1f * static_cast<float>(t) + 0.01f * static_cast<float>(g);
  }
  // These three values fix the upper end of integration. An intake below AdultAge runs to IntAge,
  // so one at 3650 d covers 21900 d; a later one covers AdultPeriod, 18250 d.
  st.IntAge = 25550.0f;
  st.AdultAge = 7000.0f;
  st.AdultPeriod = 18250.0f;
  // Weights 1 to 3 belong to the extrathoracic regions and 4 to 7 to the thoracic ones. Each set
  // sums to 1, so equal regional doses come out unchanged.
  const float app[8] = {0, 0.001f, 0.998f, 0.001f, 0.333f, 0.333f, 0.333f, 0.001f};
  for (int j = 1; j <= 7; ++j) st.LungApp[j] = app[j];
  st.SeeKind = "EQUIVALENT DOSE";
  st.nLet = 1;
  st.IAgeMin = 1;
}

// The rate of target t at every time.
void set_rates(State& st, const std::function<float(const std::string&)>& rate) {
  // Only the first component is filled, with the same rate at every time, so a committed dose is
  // simply rate times days. The target names and NumTim must already be in the state, which means
  // prepare has to run first.
  for (int t = 1; t <= st.nTgt; ++t)
    for (int i = 1; i <= st.NumTim[1]; ++i) st.DR[1][i][t] = rate(qiro::rtrim(st.TgtName[t]));
}

struct Eff {
  float maxWt = 0, maxRem = 0, tEnd = 0, tGen = 0;
  std::string wtOrg, remOrg;
};
Eff run_effdos(State& st) {
  Eff e;
  // LungDos must come before EffDos when the lung is given by regions, because the effective dose
  // then uses the lung results it leaves in the state.
  if (st.LungFlag) qiro::gundra::LungDos(st, 1, e.tEnd);
  // Without lung regions this stores 0, and EffDos works out the upper end itself; the value is
  // read back below.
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

TEST(DosRat, ConstantActivityAndSeeGiveConstantRates) {
  // A single time means a block of transformations, whose doses are formed without the factor
  // 86400 s per day. The four-time run uses activities and needs the factor.
  for (int numTim : {4, 1}) {
    Bench b;
    State& st = *b.st;
    const std::vector<float> times = numTim == 1 ? std::vector<float>{0.0f} : std::vector<float>{0, 200, 2000, 9000};
    prepare(st, {"Liver", "Kidneys"}, times, 100.0f);  // attained ages run through every age group
    st.SeeKind = "BOTH LET";
    st.nSOrg = 3;
    const char* src[4] = {"", "Liver", "Kidneys", "Other"};
    for (int s = 1; s <= 3; ++s) {
      st.SrcName[s] = pad(src[s], 8);
      // The mapping is 3, 2, 1, so activity source 1 reads SEE column 3.
      st.SrcMap[s] = 4 - s;  // SEE columns in another order
    }
    const float S = 3.7e-13f, H = 1.1e-14f;
    // Every age group holds the same SEE values, so blending between groups must give back S and H
    // whatever the attained age.
    for (int g = 1; g <= 6; ++g)
      for (int j = 1; j <= 3; ++j)
        for (int t = 1; t <= 2; ++t) {
          st.SeeData[g][1][j][t] = S;
          st.SeeData[g][2][j][t] = H;
        }
    for (int i = 1; i <= numTim; ++i)
      for (int s = 1; s <= 3; ++s) st.ActV[i][s] = 0.25f * static_cast<float>(s);
    qiro::gundra::DosRat(st, 1, 1);
    for (int i = 1; i <= numTim; ++i)
      for (int t = 1; t <= 2; ++t) {
        // The sums are built in single precision, in source order and with the SEE value scaled
        // first, because the results are compared for equality. Another order of operations could
        // change the last bit.
        float low = 0, high = 0;
        for (int s = 1; s <= 3; ++s) {
          low = low + (numTim > 1 ? S * 86400.0f * st.ActV[i][s] : S * st.ActV[i][s]);
          high = high + (numTim > 1 ? H * 86400.0f * st.ActV[i][s] : H * st.ActV[i][s]);
        }
        EXPECT_EQ(st.DR[1][i][t], low) << i;
        EXPECT_EQ(st.DR[2][i][t], high) << i;
        // This is a check in double precision that does not repeat the summing: the activities
        // 0.25 + 0.5 + 0.75 make 1.5, and 86400 * 3.7e-13 * 1.5 is about 4.795e-8.
        EXPECT_NEAR(st.DR[1][i][t], (numTim > 1 ? 86400.0 : 1.0) * 3.7e-13 * 1.5, 1e-6 * st.DR[1][i][t]);
      }
    if (numTim == 1) continue;
    // The committed dose of a constant rate: rate x 9000 d over all points; rate x TEnd when the
    // last time lies beyond the upper end.
    const float rate = st.DR[1][1][1];
    // The upper end is 25550 - 100 = 25450 d. A last time of 9000 d limits the integral to 9000 d,
    // while one of 30000 d is cut at 25450 d.
    for (float last : {9000.0f, 30000.0f}) {
      st.Time[4] = last;
      std::vector<float> v(4, rate);
      qiro::gundra::Series s = qiro::gundra::make_series(st, 4, v.data());
      bool skip = false;
      const float tEnd = 25550.0f - 100.0f;
      const float want = static_cast<float>(static_cast<double>(rate) * std::min(last, tEnd));
      EXPECT_EQ(qiro::gundra::Committed(st, s, tEnd, skip, "liver"), want) << last;
    }
  }
}

// The two sources have the same activity but SEE values a factor of 100 apart, so a source wrongly
// added or left out shows in the rate. Adding both would give 1.01e-10 in place of either value.
TEST(DosRat, LungTargetsTakeRegionalSourcesOnly) {
  Bench b;
  State& st = *b.st;
  prepare(st, {"Lung_NP", "Liver"}, {0.0f, 1.0f}, 7300.0f);
  st.nSOrg = 2;
  st.SrcName[1] = "NP_Cont ";
  st.SrcName[2] = "Lng_Cont";
  st.SrcMap[1] = 1;
  st.SrcMap[2] = 2;
  for (int j = 1; j <= 2; ++j)
    for (int t = 1; t <= 2; ++t) st.SeeData[6][1][j][t] = st.SeeData[5][1][j][t] = j == 1 ? 1e-12f : 1e-10f;
  for (int i = 1; i <= 2; ++i) st.ActV[i][1] = st.ActV[i][2] = 1.0f;
  qiro::gundra::DosRat(st, 1, 1);
  EXPECT_EQ(st.DR[1][1][1], 1e-12f * 86400.0f);  // lung target: regional source, not Lng_Cont
  EXPECT_EQ(st.DR[1][1][2], 1e-10f * 86400.0f);  // other target: Lng_Cont, not the regional source
}

// The organ weights sum to 1 and a mean of equal rates does not depend on the masses, so effective
// and remainder rates must both return R, with the lung as regions or as one tissue.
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
    // The highest remainder dose only equals the highest weighted dose, so the split rule must not
    // apply.
    EXPECT_FALSE(qiro::gundra::GT2Sig(e.maxRem, e.maxWt));
    EXPECT_EQ(e.wtOrg, lung ? "Lung_66" : "ub_wall ");  // the first of equal weighted doses in SEE order stays
    EXPECT_FLOAT_EQ(e.tEnd, 18250.0f);
    // At this intake age both ends come to 18250 d: the dose uses AdultPeriod, the genetic dose
    // IntAge less the intake age.
    EXPECT_FLOAT_EQ(e.tGen, 25550.0f - 7300.0f);
  }
}

TEST(EffDos, SplitRemainderWhenARemainderOrganExceedsEveryWeightedOrgan) {
  Bench b;
  State& st = *b.st;
  std::vector<std::string> targets = kOrgans;
  targets.push_back("Lng_Tiss");
  prepare(st, targets, {0, 1, 10}, 7300.0f);
  // Kidneys belong to the remainder and liver is a weighted organ. At two digits 3.4 exceeds 3.3,
  // which is enough for the split.
  set_rates(st, [](const std::string& n) { return n == "Kidneys" ? 3.4e-9f : n == "Liver" ? 3.3e-9f : 1.0e-10f; });
  Eff e = run_effdos(st);
  EXPECT_EQ(e.remOrg, "kidneys ");
  EXPECT_EQ(e.wtOrg, "liver   ");
  ASSERT_TRUE(qiro::gundra::GT2Sig(e.maxRem, e.maxWt));
  // Others: adrenals, si_wall, muscle, pancreas, spleen, thymus, uterus, brain: all at 1e-10.
  EXPECT_NEAR(st.RemRate[2], 0.5f * 1.0e-10f + 0.5f * 3.4e-9f, 1e-16);

  // 3.41E-09 against 3.36E-09: both 3.4E-09 at two digits, so the normal formulation.
  set_rates(st, [](const std::string& n) { return n == "Kidneys" ? 3.41e-9f : n == "Liver" ? 3.36e-9f : 0.0f; });
  // EffDos runs a second time on the same state, so maxima and remainder sums of the first run
  // must not carry over.
  e = run_effdos(st);
  EXPECT_FALSE(qiro::gundra::GT2Sig(e.maxRem, e.maxWt));
  // The normal remainder is the mean over all remainder organs, weighted with their adult masses
  // (group 6). It is worked out here from the state; only the kidneys contribute to the numerator,
  // but every listed organ adds its mass to the denominator.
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
  // The two colon walls are combined before the highest dose is sought: 0.568 * 1e-8 + 0.432 *
  // 2e-8 is 1.432e-8 per day, or 1.432e-7 over 10 days. That is above either wall's share and
  // above the ovaries.
  EXPECT_NEAR(e.maxWt, (0.568 * 1.0e-8 + 0.432 * 2.0e-8) * 10.0, 1e-6 * e.maxWt);
  // Thymus is weighted 0.05 and is the whole remainder; split, since thymus is below the colon.
  const double want = 0.06816 * 1.0e-8 + 0.05184 * 2.0e-8 + 0.20 * 4.0e-9 + 0.05 * 1.0e-9 + 0.05 * 1.0e-9;
  // The colon factors are 0.12 * 0.568 and 0.12 * 0.432. Thymus enters twice, under its own weight
  // and as the remainder, and the total is 2.6184e-9.
  EXPECT_NEAR(st.EffRate[1], want, 1e-6 * want);
}

TEST(EffDos, UpperEndBeforeFirstTimeGivesZero) {
  Bench b;
  State& st = *b.st;
  prepare(st, {"Liver", "Kidneys"}, {0, 10}, 26000.0f);
  st.AdultAge = 30000.0f;  // an intake age beyond IntAge: nothing to integrate
  set_rates(st, [](const std::string&) { return 1e-9f; });
  Eff e = run_effdos(st);
  // The upper end would be 25550 - 26000 = -450 d, so every dose stays 0 and no organ can become
  // the highest.
  EXPECT_EQ(e.maxWt, 0.0f);
  EXPECT_EQ(e.wtOrg, "none");
}

TEST(LungDos, RegionsWeightedByTheApportionment) {
  Bench b;
  State& st = *b.st;
  prepare(st, kLungRegions, {0, 1, 2}, 3650.0f);
  // With this kind the rates are taken from the second component, which is why DR[2] is filled
  // below and the low-LET result must stay 0.
  st.SeeKind = "HIGH LET";
  st.LungFlag = true;
  for (int t = 1; t <= st.nTgt; ++t)
    for (int i = 1; i <= 3; ++i) st.DR[2][i][t] = 1.0e-9f;
  float tEnd = 0;
  qiro::gundra::LungDos(st, 1, tEnd);
  EXPECT_FLOAT_EQ(tEnd, 25550.0f - 3650.0f);
  EXPECT_EQ(st.LR[1][1][1], 0.0f);
  // LRH carries the factor 20 for high LET, giving 2e-8, whereas the component rate in LR is
  // checked without it.
  EXPECT_NEAR(st.LRH[1][1], 20.0f * 1.0e-9f * (0.001f + 0.998f + 0.001f), 1e-15);
  EXPECT_NEAR(st.LR[1][2][2], 1.0e-9f * (0.333f + 0.333f + 0.333f + 0.001f), 1e-15);
  // EtMass: the three extrathoracic regions only (targets 1 to 3).
  EXPECT_NEAR(st.EtMass[4], 0.1f * 6 + 0.04f * 3, 1e-6);
  EXPECT_NEAR(st.LRDose[2], st.LRH[1][2] * 2.0f, 1e-16);  // constant rate over two days
}

TEST(EffDos, FaultsStopWithAMessage) {
  struct Case {
    const char* what;
    std::function<void(State&)> make;
    const char* message;
  } cases[] = {
      {"remainder list full",
       [](State& st) {
         // Repeating one remainder organ eleven times goes one past the limit of ten without
         // needing eleven different names.
         prepare(st, std::vector<std::string>(11, "Kidneys"), {0, 1}, 7300.0f);
         set_rates(st, [](const std::string&) { return 1e-9f; });
         run_effdos(st);
       },
       "number of remainder organs = 11\nMaximum allowed = 10."},
      {"remainder masses sum to zero",
       [](State& st) {
         prepare(st, {"Liver", "Kidneys", "Spleen"}, {0, 1}, 7300.0f);
         // The loop starts at 2 because liver is a weighted organ; only kidneys and spleen form
         // the remainder, and their sum is the divisor of its mean.
         for (int t = 2; t <= 3; ++t) st.TgtMass[t][6] = 0.0f;
         // The check starts at the youngest group in use, so this limits it to group 6, the one
         // whose masses were set to zero.
         st.IAgeMin = 6;
         qiro::gundra::CkRemMass(st);
       },
       "the masses of the remainder organs in the SEE\n     files sum to zero for age group"},
      {"times that do not increase",
       [](State& st) {
         prepare(st, {"Liver"}, {0, 1, 1}, 7300.0f);
         // The values are harmless; the fault is the repeated time 1, which PCHIM refuses with
         // code -3 because its abscissas must strictly increase.
         float v[3] = {1, 1, 1};
         qiro::gundra::Series s = qiro::gundra::make_series(st, 3, v);
         bool skip = false;
         qiro::gundra::Committed(st, s, 100.0f, skip, "liver");
       },
       "PCHIM; IERR =  -3\n**** FATAL ERROR: the committed dose of liver could not be integrated."},
  };
  for (const Case& c : cases) {
    // Each case gets a new bench, so output and state of an earlier stop cannot satisfy a later
    // check.
    Bench b;
    EXPECT_EQ(stop_status([&] { c.make(*b.st); }), 1) << c.what;
    EXPECT_NE(b.out.str().find(c.message), std::string::npos) << c.what << "\n" << b.out.str();
  }
}

}  // namespace
}  // namespace gundra_test
