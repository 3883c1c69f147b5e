// Risk by age at intake and by age group on cases whose values are known in closed form:
// survival 1 (or a straight line), constant risk coefficients, constant dose rates; and the
// colon of the demo case against an independent computation (oracle_risk.py).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "halbern/intrisk.h"
#include "halbern/riskdata.h"
#include "halbern/riskdef.h"
#include "halbern/drtin.h"
#include "tests/halbern/harness.h"

namespace qiro::halbern::test {
namespace {

using namespace qiro::halbern;

constexpr double kW = 0.6, kR = 0.05, kC = 1.5, kRho = 2.0e-9, kLeth = 0.5, kLF = 20.0;

// One site of one tissue; survival 1; coefficients r (mortality) and c (life lost) at every age.
void SetUp1(State& st) {
  st.nCan = 1;
  st.CanName[1] = "Liver    ";
  st.NTis[1] = 1;
  st.TisW[1][1] = static_cast<float>(kW);
  st.Lethality[1] = static_cast<float>(kLeth);
  st.LetFactor[1] = static_cast<float>(kLF);
  st.MaleWeight = 1.05f;
  for (int s = 1; s <= 2; ++s)
    for (int a = 0; a <= 120; ++a) {
      st.Surv[s][a] = 1.0f;
      st.MortCoef[1][s][a] = static_cast<float>(kR);
      st.LostCoef[1][s][a] = static_cast<float>(kC);
      st.Usage1[s][a] = 1.0f;
    }
  st.LetCount = 1;
  st.LetKind = "LOW LET ";
  st.InMode = 'j';
  st.Nuclide = "Sr-90   ";
  const std::pair<int, int> groups[5] = {{0, 9}, {10, 19}, {20, 59}, {60, 120}, {0, 120}};
  for (int g = 1; g <= 5; ++g) {
    st.GrpLo[g] = groups[g - 1].first;
    st.GrpHi[g] = groups[g - 1].second;
  }
}

// Dose-rate file f at an age in days: times (days) and a constant site rate w x 365.24 x rho
// for part L.
void AddFile(State& st, int f, double ageDays, const std::vector<double>& times, double rho, int L = 1) {
  st.NumAge = std::max(st.NumAge, f);
  st.AgeYr[f] = ageDays / 365.24;
  st.AgeDays[f] = static_cast<float>(ageDays);
  st.TimeCount[f] = static_cast<int>(times.size());
  for (std::size_t t = 0; t < times.size(); ++t) {
    st.TimeDays[f][t + 1] = static_cast<float>(times[t]);
    st.SiteRate[t + 1][1][f][L] = static_cast<float>(kW) * 365.24f * static_cast<float>(rho);
  }
}

std::vector<double> grid(double T, int n) {
  std::vector<double> t;
  for (int i = 0; i < n; ++i) t.push_back(T * i / (n - 1));
  return t;
}

void ExpectRel(double got, double want, double tol = 2e-6) {
  EXPECT_NEAR(got, want, std::abs(want) * tol + 1e-30) << "want " << want;
}

TEST(HalbernRisk, ConstantRateToTheEndOfLife) {
  Bench b;
  SetUp1(*b.st);
  const double T = 50 * 365.24;
  AddFile(*b.st, 1, 7300, grid(T, 11), kRho);
  const AgeRisk r = SiteAgeRisk(*b.st, 1);
  for (int a : {0, 20, 69, 70, 71, 100, 119}) {
    SCOPED_TRACE(a);
    const double years = std::min(T / 365.24, 120.0 - a);
    ExpectRel(r.Mort[1][a], 365.24 * kW * kR * kRho * years);
    ExpectRel(r.Morb[2][a], 365.24 * kW * kR * kRho * years / kLeth);
    ExpectRel(r.Lost[1][a], 365.24 * kW * kC * kRho * years);
  }
  ExpectRel(r.Mort[1][20], kW * kR * kRho * T);
  // Times to 100 years, intake at 60: only the 60 years to age 120 count.
  Bench c;
  SetUp1(*c.st);
  AddFile(*c.st, 1, 7300, grid(100 * 365.24, 21), kRho);
  ExpectRel(SiteAgeRisk(*c.st, 1).Mort[1][60], 60 * 365.24 * kW * kR * kRho);
}

TEST(HalbernRisk, LetPartsAndOneTimePoint) {
  const double T = 30 * 365.24;
  {
    Bench b;
    SetUp1(*b.st);
    b.st->LetCount = 2;
    b.st->LetKind = "BOTH LET";
    AddFile(*b.st, 1, 7300, grid(T, 7), kRho, 1);
    AddFile(*b.st, 1, 7300, grid(T, 7), 3 * kRho, 2);
    ExpectRel(SiteAgeRisk(*b.st, 1).Mort[1][30], kW * kR * T * (kRho + kLF * 3 * kRho));
  }
  {
    Bench b;
    SetUp1(*b.st);
    b.st->LetKind = "HIGH LET";
    AddFile(*b.st, 1, 7300, grid(T, 7), kRho);
    const AgeRisk r = SiteAgeRisk(*b.st, 1);
    ExpectRel(r.Mort[2][30], kLF * kW * kR * kRho * T);
    ExpectRel(r.Lost[2][30], kLF * kW * kC * kRho * T);
  }
  {
    // A single time point holds a dose D: the risk is w r D 365.24 / 365.25.
    Bench b;
    SetUp1(*b.st);
    AddFile(*b.st, 1, 7300, {0.0}, kRho);
    ExpectRel(SiteAgeRisk(*b.st, 1).Mort[1][40], kW * kR * kRho * 365.24 / 365.25);
  }
}

TEST(HalbernRisk, AgesBetweenFilesAndFileOrder) {
  const double T = 20 * 365.24;
  auto run = [&](bool reversed) {
    Bench b;
    SetUp1(*b.st);
    const double a1 = 5 * 365.24, a2 = 15 * 365.24;
    AddFile(*b.st, reversed ? 2 : 1, a1, grid(T, 5), kRho);
    AddFile(*b.st, reversed ? 1 : 2, a2, grid(T, 5), 3 * kRho);
    return SiteAgeRisk(*b.st, 1);
  };
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    const AgeRisk r = run(reversed);
    const double one = kW * kR * kRho * T;
    ExpectRel(r.Mort[1][0], one);
    ExpectRel(r.Mort[1][5], one);
    ExpectRel(r.Mort[1][10], 2 * one);  // linear in age between the two files
    ExpectRel(r.Mort[1][12], 2.4 * one);
    ExpectRel(r.Mort[1][15], 3 * one);
    ExpectRel(r.Mort[1][50], 3 * one);
  }
}

TEST(HalbernRisk, SixFilesOfTheStandardAges) {
  Bench b;
  SetUp1(*b.st);
  const double T = 10 * 365.24;
  const double days[6] = {100, 365, 1825, 3650, 5475, 7300};  // whole ages 0, 0, 4, 9, 14, 19
  for (int f = 1; f <= 6; ++f) AddFile(*b.st, f, days[f - 1], grid(T, 5), f * kRho);
  const AgeRisk r = SiteAgeRisk(*b.st, 1);
  const double one = kW * kR * kRho * T;
  ExpectRel(r.Mort[1][0], one);  // the first file; the second is never used directly
  ExpectRel(r.Mort[1][4], 3 * one);
  ExpectRel(r.Mort[1][9], 4 * one);
  ExpectRel(r.Mort[1][14], 5 * one);
  for (int a : {19, 20, 80}) ExpectRel(r.Mort[1][a], 6 * one);
  for (int a : {1, 2, 3}) {  // interpolated through all six files
    EXPECT_GT(r.Mort[1][a], 2 * one);
    EXPECT_LT(r.Mort[1][a], 3 * one);
  }
  EXPECT_GT(r.Mort[1][12], 4 * one);
  EXPECT_LT(r.Mort[1][12], 5 * one);
}

TEST(HalbernRisk, FilesOfDifferentLengthsKeepTheirOwnTimes) {
  // 81 times to 100 years at 1 year, 80 as an adult: each file integrates over its own times.
  Bench b;
  SetUp1(*b.st);
  AddFile(*b.st, 1, 365.24, grid(100 * 365.24, 81), kRho);
  AddFile(*b.st, 2, 20 * 365.24, grid(98.75 * 365.24, 80), kRho);
  const AgeRisk r = SiteAgeRisk(*b.st, 1);
  ExpectRel(r.Mort[1][1], kW * kR * kRho * 100 * 365.24);
  ExpectRel(r.Mort[1][20], kW * kR * kRho * 98.75 * 365.24);
}

TEST(HalbernRisk, RiskStartingAfterTheIntakeAge) {
  // Coefficient 0 below age 10 and r above, intake at 5, times a year apart to 50 years: the
  // cubic through the step gives half a year at 9-10.
  Bench b;
  SetUp1(*b.st);
  for (int s = 1; s <= 2; ++s)
    for (int a = 0; a < 10; ++a) b.st->MortCoef[1][s][a] = 0.0f;
  AddFile(*b.st, 1, 5 * 365.24, grid(50 * 365.24, 51), kRho);
  const AgeRisk r = SiteAgeRisk(*b.st, 1);
  ExpectRel(r.Mort[1][5], 45.5 * 365.24 * kW * kR * kRho, 1e-5);
  ExpectRel(r.Mort[1][0], 40.5 * 365.24 * kW * kR * kRho, 1e-5);  // the first file's curve, ages 0 to 50
}

TEST(HalbernRisk, GroupCoefficientsAreUsageWeightedMeans) {
  // S(a) = 1 - a/240 and a constant per-age risk M give M in every group, whatever the usage;
  // a life table scaled by 1e5 changes nothing.
  for (double scale : {1.0, 1.0e5}) {
    for (char mode : {'j', 'h', 'g'}) {
      SCOPED_TRACE(std::string(1, mode) + " " + std::to_string(scale));
      Bench b;
      SetUp1(*b.st);
      b.st->InMode = mode;
      for (int s = 1; s <= 2; ++s)
        for (int a = 0; a <= 120; ++a) {
          b.st->Surv[s][a] = static_cast<float>(scale * (1.0 - a / 240.0));
          if (mode == 'j') continue;  // injection: usage 1
          b.st->Usage1[s][a] = static_cast<float>(365.25 * (1.0 + 0.1 * a + s));
          b.st->Usage2[s][a] = static_cast<float>(365.25 * (3.0 - 0.01 * a));
        }
      GrpUseOf(*b.st, mode);
      AgeRisk r;
      for (int s = 1; s <= 2; ++s)
        for (int a = 0; a <= 120; ++a) r.Mort[s][a] = 2.0e-9f;
      for (int p = 1; p <= (mode == 'g' ? 2 : 1); ++p) {
        const GroupRisk g = SiteGroupRisk(*b.st, 1, r, p);
        for (int gr = 1; gr <= 5; ++gr)
          for (int s = 1; s <= 3; ++s) {
            ExpectRel(g.Mort[gr][s], 2.0e-9, 1e-5);
            ExpectRel(g.Morb[gr][s], 2.0e-9 / kLeth, 1e-5);
          }
      }
    }
  }
  // Injection with survival 1: GrpUse is the group's length in years.
  Bench b;
  SetUp1(*b.st);
  GrpUseOf(*b.st, 'j');
  EXPECT_FLOAT_EQ(b.st->GrpUse[3][1], 39.0f);
  EXPECT_FLOAT_EQ(b.st->GrpUse[5][2], 120.0f);
  // Inhalation at u per day: 365.25 u (hi - lo).
  for (int s = 1; s <= 2; ++s) b.st->Usage1[s].fill(static_cast<float>(365.25 * 20.0));
  GrpUseOf(*b.st, 'h');
  ExpectRel(b.st->GrpUse[2][1], 365.25 * 20.0 * 9, 1e-6);
  EXPECT_FLOAT_EQ(b.st->GrpUse[2][3], 0.0f);
}


struct Oracle {
  int age, sex;
  double value;
};
const Oracle kOracle[] = {
#include "tests/halbern/oracle_risk.inc"
};

TEST(HalbernOracle, ColonOfTheDemoCase) {
  qiro::testing::ScratchDir dir("halbern_oracle", true);
  const std::string src = std::string(QIRO_SOURCE_DIR);
  for (const char* f : {"Sr-90Ag_.drt", "Sr-90Bg_.drt"})
    std::filesystem::copy_file(src + "/tests/halbern/data/" + f, dir.path() / f);
  Bench b;
  State& st = *b.st;
  const std::string rsk = src + "/data/dat/rsk/";
  st.UsagePath = rsk + "USAGE.DAT";
  st.SurvPath = rsk + "SURVIVAL.DAT";
  st.RiskPath = rsk + "RISK.DAT";
  st.RnPath = rsk + "RN222.DAT";
  DefUse(st);
  RdDef(st, demo_data("HALBERN.DAT"));
  UsageHead(st, demo_data("USAGE.DAT"));
  st.NumAge = 2;
  st.Stem[1] = "Sr-90Ag_";
  st.Stem[2] = "Sr-90Bg_";
  RdDrt(st);
  ASSERT_EQ(st.TimeCount[1], 81);
  ASSERT_EQ(st.TimeCount[2], 80);
  RdUsage(st, st.InMode);
  READRSK(st, st.InMode);
  int colon = 0;
  for (int k = 1; k <= st.nCan; ++k)
    if (qiro::rtrim(st.CanName[k]) == "Colon") colon = k;
  ASSERT_GT(colon, 0);
  const AgeRisk r = SiteAgeRisk(st, colon);
  for (const auto& o : kOracle) {
    SCOPED_TRACE(std::to_string(o.age) + " " + std::to_string(o.sex));
    EXPECT_NEAR(r.Mort[o.sex][o.age], o.value, std::abs(o.value) * 2e-6);
  }
}

}  // namespace
}  // namespace qiro::halbern::test
