// Bone absorbed fractions and the photon interpolations.
#include <gtest/gtest.h>

#include <cmath>

#include "support/decaydata.h"
#include "support/seeread.h"
#include "tests/vestin/harness.h"
#include "vestin/alpdos.h"
#include "vestin/phodos.h"
#include "vestin/runio.h"
#include "vestin/seefile.h"

namespace qiro::vestin::test {
namespace {

// Bone absorbed fractions of the table, with the recoil factor where it applies.
TEST(Bone, AbsorbedFractions) {
  qiro::testing::ScratchDir scratch("qiro_vestin_", true);  // the log stays out of the caller's folder
  Harness h("bone.log");
  h.load_std();
  auto& st = h.st;
  auto& fx = st.fx;
  fx.s_r_marrow = 6, fx.s_c_bone_s = 7, fx.s_c_bone_v = 8, fx.s_t_bone_s = 9, fx.s_t_bone_v = 10, fx.s_other = 1,
  fx.s_bt_soft = 13;
  fx.t_r_marrow = 5, fx.t_bone_sur = 6;
  st.mass.tgt[0][5] = 1.5;
  st.mass.tgt[0][6] = 0.12;
  st.mass.src[0][6] = 1.5;
  st.mass.src[0][10] = 1.0;
  st.mass.src[0][1] = 60.0;
  st.mass.src[0][13] = 65.0;
  st.age_index = 6;  // adult: C = 0.5
  const float a = 252.0f;
  const double r = 1.0 + 4.0026 / 248.0;
  EXPECT_NEAR(r, 1.01614, 1e-5);
  EXPECT_DOUBLE_EQ(qiro::vestin::BonDos(st, 10, 5, true, 1, a), 0.05 / 1.5);     // t_bone-v -> r_marrow, no R
  EXPECT_DOUBLE_EQ(qiro::vestin::BonDos(st, 10, 5, false, 1, a), 0.35 / 1.5);
  EXPECT_DOUBLE_EQ(qiro::vestin::BonDos(st, 6, 5, true, 1, a), r / 1.5);         // r_marrow -> r_marrow, with R
  EXPECT_NEAR(qiro::vestin::BonDos(st, 6, 6, false, 1, a), 0.5 / 1.5, 1e-15);    // C / M(r_marrow)
  EXPECT_DOUBLE_EQ(qiro::vestin::BonDos(st, 9, 6, false, 1, a), 0.25 / 0.12);    // t_bone-s, class 1
  EXPECT_DOUBLE_EQ(qiro::vestin::BonDos(st, 9, 6, false, 2, a), 0.025 / 0.12);   // class 2
  EXPECT_DOUBLE_EQ(qiro::vestin::BonDos(st, 7, 6, false, 2, a), 0.015 / 0.12);
  EXPECT_DOUBLE_EQ(qiro::vestin::BonDos(st, 13, 6, true, 1, a), 0.5 * r / 65.0);
  st.age_index = 1;  // newborn: C = 1
  EXPECT_NEAR(qiro::vestin::BonDos(st, 6, 6, false, 1, a), 1.0 / 1.5, 1e-15);
  st.req.r_marrow = true;
  st.req.t_bone_s = true;
  st.req.bone_source = 1;
  EXPECT_EQ(qiro::vestin::BonDos(st, 1, 5, false, 1, a), 0.0);  // other -> r_marrow with marrow and a bone source
  st.req.t_bone_s = false;
  st.req.bone_source = 0;
  EXPECT_DOUBLE_EQ(qiro::vestin::BonDos(st, 1, 5, false, 1, a), 0.35 * 1.0 / 60.0 / 1.5);
}

// Photons of 10 keV and more: the shared SAF table is left as read, the fast log-log sum equals
// the line-by-line interpolation, and the linear rule extends the 2-4 MeV line above 4 MeV.
TEST(Photons, InterpolationsAgree) {
  qiro::testing::ScratchDir scratch("qiro_vestin_", true);  // the log stays out of the caller's folder
  Harness h("photons.log");
  auto& st = h.st;
  st.req.sources = {2, 3};
  st.req.targets = {1, 2};
  st.mass.tgt[0][1] = 1.8;
  st.mass.tgt[0][2] = 0.31;
  for (int s : st.req.sources)
    for (int t : st.req.targets)
      for (int k = 1; k <= 12; ++k) st.saf.gsaf(s, t, k) = static_cast<float>(photon_saf(s, t, k, 1.0));
  st.saf.gsaf(3, 2, 4) = 0.0f;    // a zero entry
  st.saf.gsaf(2, 1, 12) = 5.0f;   // above 1 / M_T
  const auto before = st.saf.g;
  qiro::vestin::RadGroup g;
  for (int i = 0; i < 300; ++i) {
    g.code.push_back(1);
    g.y.push_back(0.001f * (1 + i % 7));
    g.e.push_back(0.01f * std::pow(1.02f, static_cast<float>(i)));  // 0.01 to about 3.7 MeV
  }
  g.e.push_back(4.0f), g.y.push_back(0.1f), g.code.push_back(1);
  g.e.push_back(6.0f), g.y.push_back(0.1f), g.code.push_back(1);
  qiro::vestin::PhoDosP(st, g);
  EXPECT_EQ(st.saf.g, before);
  auto fast = st.see.acc;
  st.see.clear();
  qiro::vestin::PhoDosP_direct(st, g);
  for (int s : st.req.sources)
    for (int t : st.req.targets)
      EXPECT_NEAR(fast[(1 * 61 + s) * 38 + t], st.see.see(qiro::vestin::kP, s, t), 1e-6 * st.see.see(qiro::vestin::kP, s, t));
  // The prepared sums equal the line-by-line ones to 1e-12.
  auto lines = qiro::vestin::prepare_lines(g);
  for (int s : st.req.sources)
    for (int t : st.req.targets) {
      double a = qiro::vestin::photon_sum(st, s, t, lines), b = qiro::vestin::photon_sum_direct(st, s, t, g);
      EXPECT_NEAR(a, b, 1e-12 * b);
    }
  // Linear: a line at 6 MeV gets the straight line through the SAFs at 2 and 4 MeV.
  st.see.clear();
  qiro::vestin::RadGroup six;
  six.code = {1};
  six.y = {1.0f};
  six.e = {6.0f};
  qiro::vestin::PhoDosL(st, six);
  float line = qiro::vestin::Lint(6.0f, 2.0f, 4.0f, st.saf.gsaf(3, 1, 11), st.saf.gsaf(3, 1, 12));
  EXPECT_FLOAT_EQ(st.see.see(qiro::vestin::kP, 3, 1), 6.0f * line);
  // An all-zero pair: linear gives exactly 0, log-log a tiny positive value.
  for (int k = 1; k <= 12; ++k) st.saf.gsaf(2, 2, k) = 0.0f;
  st.see.clear();
  qiro::vestin::PhoDosL(st, g);
  EXPECT_EQ(st.see.see(qiro::vestin::kP, 2, 2), 0.0f);
  qiro::vestin::PhoDosP(st, g);
  EXPECT_GT(st.see.see(qiro::vestin::kP, 2, 2), 0.0f);
  EXPECT_LT(st.see.see(qiro::vestin::kP, 2, 2), 1e-9f);
}

}  // namespace
}  // namespace qiro::vestin::test
