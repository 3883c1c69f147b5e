// Photon SAFs with the derived SAF of "other", electron and alpha AFs.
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

// M_other SAF_other + the requested sources' M_s SAF_s + heart contents + unrequested bone
// volumes = M_body SAF_body, at every energy, when nothing is clipped.
TEST_F(InputsTest, PhotonSafMassBalance) {
  // The first list brings in Blood; the second asks for C_Bone-S, which switches on the bone
  // volume terms below.
  for (const auto& sources : std::vector<std::vector<std::string>>{{"Liver", "Kidneys", "Other", "Blood"},
                                                                   {"Liver", "Other", "C_Bone-S"}}) {
    Harness h;
    prepare(h, sources, {"Liver", "Muscle"});
    qiro::vestin::MassIn(h.st, 0);
    qiro::RecordFile f;
    ASSERT_TRUE(f.open(stdfs::path(tree_.root / "dat" / "saf" / "PSAFTX66.AM").string(), qiro::RecordFile::Mode::read));
    qiro::vestin::GammIn(h.st, 0, f);
    const auto& fx = h.st.fx;
    auto ms = [&](int s) { return h.st.mass.src[0][s]; };
    for (int t : h.st.req.targets)
      for (int k = 1; k <= 12; ++k) {
        double lhs = ms(fx.s_other) * h.st.saf.gsaf(fx.s_other, t, k) + ms(fx.s_ht_cont) * h.st.saf.gsaf(fx.s_ht_cont, t, k);
        // Other is already in the sum, Blood would count the whole body a second time, and
        // C_Bone-S enters through the two bone volumes below.
        for (int s : h.st.req.sources)
          if (s != fx.s_other && s != fx.s_blood && s != fx.s_c_bone_s) lhs += ms(s) * h.st.saf.gsaf(s, t, k);
        if (h.st.req.c_bone_s)
          for (int b : {fx.s_c_bone_v, fx.s_t_bone_v}) {
            // A source takes 37 consecutive records, one per target, after two leading records:
            // source 1, target 1 is record 3 and source 2, target 1 is record 40.
            auto rec = f.read((b - 1) * 37 + t + 2);
            // Fields are nine columns wide: k = 1 starts at offset 18 and k = 12 at offset 117, so
            // a record must reach column 126.
            lhs += ms(b) * std::stod(rec->substr(18 + 9 * (k - 1), 9));
          }
        double rhs = ms(fx.s_body_tis) * h.st.saf.gsaf(fx.s_body_tis, t, k);
        // The balance needs a positive remainder for "other"; a negative one raised to zero would
        // leave lhs above rhs.
        EXPECT_GT(h.st.saf.gsaf(fx.s_other, t, k), 0.0f);
        EXPECT_NEAR(lhs, rhs, 1e-6 * rhs) << "t=" << t << " k=" << k;
      }
    // Blood takes the whole-body SAFs.
    EXPECT_EQ(h.st.saf.gsaf(fx.s_blood, 1, 5) != 0.0f, h.st.req.sources.size() == 4);
  }
}

TEST_F(InputsTest, ElectronAndAlphaSafs) {
  Harness h;
  prepare(h, {"Liver", "Other", "St_Cont"}, {"Liver", "Thyroid", "St_Wall", "R_Marrow"});
  qiro::vestin::MassIn(h.st, 0);
  qiro::TextReader f(stdfs::path(tree_.root / "dat" / "saf" / "ElAlphAF.AM").string());
  qiro::vestin::BetaIn(h.st, 0, f);
  qiro::vestin::AlphIn(h.st, 0, f);
  const auto& fx = h.st.fx;
  const auto& saf = h.st.saf;
  // The indices are target, then source, the reverse of gsaf. The value is AF over the target
  // mass, 1 / 1.8 = 0.556.
  EXPECT_FLOAT_EQ(saf.bsaf(1, 2), 1.0f / 1.8f);       // liver <- liver, AF 1
  EXPECT_FLOAT_EQ(saf.bsaf(3, 2), 0.002f / 0.02f);    // thyroid <- liver
  // The divisor for the wall is doubled: 1 / (2 x 0.25) = 2 for electrons, and the further factor
  // 0.01 gives 0.02 for alphas.
  EXPECT_FLOAT_EQ(saf.bsaf(fx.t_st_wall, fx.s_st_cont), 1.0f / (2 * 0.25f));
  EXPECT_FLOAT_EQ(saf.asaf(fx.t_st_wall, fx.s_st_cont), 0.01f / (2 * 0.25f));
  EXPECT_FLOAT_EQ(saf.bsaf(1, fx.s_body_tis), 1.0f / 70.0f);
  EXPECT_FLOAT_EQ(saf.bsaf(1, fx.s_blood), 1.0f / 70.0f);
  EXPECT_FLOAT_EQ(saf.bsaf(1, fx.s_bt_soft), 1.0f / 65.0f);
  EXPECT_EQ(saf.bsaf(1, fx.s_other), 0.0f);  // liver is a requested source
  // "Other" is the body without the liver's 1.8 kg and a further 0.5 kg: 70 - 0.5 - 1.8 = 67.7, so
  // the SAF is 1 / 67.7 = 0.0148.
  EXPECT_FLOAT_EQ(saf.bsaf(3, fx.s_other), static_cast<float>(1.0 / (70.0 - 0.5 - 1.8)));
  EXPECT_EQ(saf.bsaf(fx.t_r_marrow, fx.s_bt_soft), 0.0f);  // bone targets are left to the bone rules
}

}  // namespace
}  // namespace qiro::vestin::test
