// Dose rates on states built by hand, and the age blending table.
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

TEST(DosRat, ConstantActivityAndSeeGiveConstantRates) {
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
      st.SrcMap[s] = 4 - s;  // SEE columns in another order
    }
    const float S = 3.7e-13f, H = 1.1e-14f;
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
        float low = 0, high = 0;
        for (int s = 1; s <= 3; ++s) {
          low = low + (numTim > 1 ? S * 86400.0f * st.ActV[i][s] : S * st.ActV[i][s]);
          high = high + (numTim > 1 ? H * 86400.0f * st.ActV[i][s] : H * st.ActV[i][s]);
        }
        EXPECT_EQ(st.DR[1][i][t], low) << i;
        EXPECT_EQ(st.DR[2][i][t], high) << i;
        EXPECT_NEAR(st.DR[1][i][t], (numTim > 1 ? 86400.0 : 1.0) * 3.7e-13 * 1.5, 1e-6 * st.DR[1][i][t]);
      }
    if (numTim == 1) continue;
    // The committed dose of a constant rate: rate x 9000 d over all points; rate x TEnd when the
    // last time lies beyond the upper end.
    const float rate = st.DR[1][1][1];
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

// Numerical kernels of GUNDRA: interval integrals, two-digit comparison, age blending and the
// ten-column row layout.

TEST(DosRat, AgeBlendingTable) {
  // Values from oracle_blend.py.
  struct Case {
    float a;
    int g;
    float f;
  } cases[] = {
#include "tests/gundra/blend_cases.inc"
  };
  for (const Case& c : cases) {
    const AgeBlend b = BlendAt(c.a);
    EXPECT_EQ(b.g, c.g) << c.a;
    EXPECT_NEAR(b.f, c.f, 2e-7) << c.a;
  }
}

}  // namespace
}  // namespace qiro::gundra::test
