/*
 * Computes the SEE of alphas with their recoils and of spontaneous fission for the requested
 * source and target pairs. Both main routines send a pair one of three ways: bone pairs to BonDos,
 * respiratory-tract pairs to the absorbed fraction tables, the rest to a stored SAF. The
 * respiratory way works through the shared st.it: LngPair fills x and f, pchim derives d from them
 * and pchfe evaluates, so that order must hold. The tables and target masses in st have to be
 * ready beforehand.
 */
#include "vestin/alpdos.h"

#include "platform/fortran_format.h"
#include "vestin/lngaf.h"
#include "vestin/phodos.h"
#include "vestin/runio.h"

namespace qiro::vestin {
namespace {

// Fission photon and neutron spectra: energy (MeV) and weight.
constexpr float kPromptE[42] = {0.0148f, 0.0314f, 0.0453f, 0.0553f, 0.0753f, 0.0853f, 0.0953f, 0.11f,  0.13f,
                                0.15f,   0.17f,   0.19f,   0.225f,  0.275f,  0.325f,  0.375f,  0.425f, 0.475f,
                                0.525f,  0.575f,  0.649f,  0.749f,  0.849f,  0.949f,  1.049f,  1.149f, 1.25f,
                                1.35f,   1.45f,   1.73f,   2.23f,   2.73f,   3.23f,   3.73f,   4.23f,  4.73f,
                                5.23f,   5.91f,   6.91f,   7.91f,   8.91f,   9.91f};
// Weights match kPromptE index by index, so an entry can only be added or removed in both arrays
// and in the loop bound of SfDos.
constexpr float kPromptW[42] = {0.0947f, 0.247f, 0.00716f, 0.0102f, 0.0208f, 0.0295f, 0.0421f, 0.14f,   0.14f,
                                0.14f,   0.14f,  0.14f,    0.351f,  0.351f,  0.351f,  0.351f,  0.351f,  0.351f,
                                0.351f,  0.351f, 0.676f,   0.565f,  0.474f,  0.396f,  0.332f,  0.277f,  0.232f,
                                0.194f,  0.162f, 0.575f,   0.334f,  0.193f,  0.112f,  0.065f,  0.0377f, 0.0218f,
                                0.0127f, 0.0116f, 0.0039f, 0.0013f, 0.00044f, 0.00015f};
constexpr float kDelayedE[28] = {0.03f, 0.05f, 0.07f, 0.09f, 0.11f, 0.13f, 0.15f, 0.17f, 0.19f, 0.225f,
                                 0.275f, 0.325f, 0.375f, 0.44f, 0.54f, 0.64f, 0.74f, 0.84f, 1.1f, 1.56f,
                                 2.0f,  2.4f,  2.8f,  3.25f, 3.75f, 4.25f, 4.75f, 5.25f};
constexpr float kDelayedW[28] = {0.11f, 0.11f, 0.11f, 0.11f, 0.11f, 0.11f, 0.11f, 0.11f, 0.11f, 0.27f,
                                 0.27f, 0.27f, 0.27f, 0.76f, 0.59f, 0.46f, 0.36f, 0.28f, 1.18f, 0.72f,
                                 0.38f, 0.28f, 0.16f, 0.12f, 0.086f, 0.042f, 0.02f, 0.0095f};
constexpr float kNeutE[3] = {0.03f, 0.05f, 1.0f};
constexpr float kNeutW[3] = {5.37f, 6.94f, 1.81f};

bool is_contents(const State& st, int s) {
  const Fixed& f = st.fx;
  return s == f.s_lli_cont || s == f.s_si_cont || s == f.s_st_cont || s == f.s_uli_cont || s == f.s_ht_cont ||
         s == f.s_gb_cont || s == f.s_ub_cont;
}

bool is_bound_pair(const State& st, int s, int t) {
  const Fixed& f = st.fx;
  return (s == f.s_et2_bnd && t == f.t_et2_bas) || (s == f.s_bbi_bnd && t == f.t_bbi_bas) ||
         (s == f.s_bbi_bnd && t == f.t_bbi_sec) || (s == f.s_bbe_bnd && t == f.t_bbe_sec);
}

// Respiratory-tract pair of the fission fragments and betas (seven targets).
bool is_resp_pair_sf(const State& st, int s, int t) {
  // Without the icrp66 option no pair takes the table route, and respiratory regions fall through
  // to the stored SAF.
  if (st.req.icrp66 != 1) return false;
  const Fixed& f = st.fx;
  bool src = is_resp_source(f, s);
  bool tgt = t == f.t_et1_bas || t == f.t_et2_bas || t == f.t_bbi_sec || t == f.t_bbi_bas || t == f.t_bbe_sec ||
             t == f.t_ln_et || t == f.t_ln_th;
  return src && tgt;
}

}  // namespace

void AlpDos(State& st, const Nuclide& nuc, const RadGroup& g, double s_energy) {
  // Momentum conservation gives the recoil nucleus this fraction of the alpha energy: for a mass
  // of 238 it is 4.0026 / 234 = 0.0171.
  const double recoil = 4.0026 / (nuc.mass - 4.0);
  const int n = g.size();
  std::vector<double> energies(n);
  for (int i = 0; i < n; ++i) energies[i] = g.e[i];
  for (int s : st.req.sources)
    for (int t : st.req.targets) {
      // For contents sources the alpha counts alone; otherwise the recoil is absorbed like the
      // alpha, a factor of 1.0171 at mass 238. Only the last branch uses r.
      const double r = is_contents(st, s) ? 1.0 : 1.0 + recoil;
      const double saf = lng_tiss_saf(st, s, t, st.saf.asaf(t, s));
      float& acc = st.see.see(kA, s, t);
      if (is_bone_pair(st, s, t)) {
        acc += static_cast<float>(s_energy * BonDos(st, s, t, true, 1, nuc.mass));
      } else if (is_resp_pair(st, s, t)) {
        // A pair that has no column in the alpha table adds nothing.
        if (LngPair(st, st.std.src[s], st.std.tgt[t], 'a') == 1) continue;
        std::vector<double> af;
        pchim(st.it.x, st.it.f, st.it.d);
        pchfe(st.it.x, st.it.f, st.it.d, energies, af);
        // f[0] stands for the absorbed fraction of the recoils below, so the first row must be the
        // 2.0 MeV one. 2.0 is exact in binary, which makes the equality test sound.
        if (n > 0 && st.it.x[0] != 2.0)
          st.msg.fatal({"", " **** FATAL ERROR in subr. AlpDos: expected first energy in file AF_Alpha.lng",
                        "      to be 2.0 MeV; instead it was" + qiro::ff::fmt("(1PE10.2)", st.it.x[0]) +
                            " MeV; used for recoils ****",
                        ""});
        const double af1 = st.it.f[0];
        const bool bound = is_bound_pair(st, s, t);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
          // Only bound pairs get the recoil term: af 0.30, af1 0.20 and recoil 0.0171 give 0.30342
          // before the division by the target mass.
          double si = (bound ? af[i] + af1 * recoil : af[i]) / st.mt(t);
          if (si > 0.0) sum += static_cast<double>(g.y[i]) * g.e[i] * si;
        }
        acc += static_cast<float>(sum);
      } else {
        acc += static_cast<float>(s_energy * saf * r);
      }
    }
}

double fission_photon_saf(const State& st, int s, int t, float e) {
  if (e < 0.01f) return 0.0;
  // k is the 1-based upper end of the energy bracket: kSafE is read at k - 2 and k - 1, gsaf at k
  // - 1 and k. Above 4 MeV the last bracket is taken without a search.
  int k = kNSafE;
  if (e <= 4.0f)
    for (k = 2; k < kNSafE && !(kSafE[k - 1] > e); ++k) {
    }
  float saf = Lint(e, kSafE[k - 2], kSafE[k - 1], st.saf.gsaf(s, t, k - 1), st.saf.gsaf(s, t, k));
  const double m = st.mt(t);
  // A target cannot absorb more than all the energy, so the SAF is capped at 1/m, or 2 per kg for
  // 0.5 kg. A zero mass skips the cap and its division.
  if (m > 0.0 && saf > static_cast<float>(1.0 / m)) saf = static_cast<float>(1.0 / m);
  return saf > 0.0f ? saf : 0.0;
}

void SfDos(State& st, const Nuclide& nuc, float y, const qiro::decay::FissionParams& p) {
  for (int s : st.req.sources)
    for (int t : st.req.targets) {
      // Photons and neutrons.
      double prompt = 0.0, delayed = 0.0, neut = 0.0;
      for (int i = 0; i < 42; ++i) prompt += kPromptE[i] * kPromptW[i] * fission_photon_saf(st, s, t, kPromptE[i]);
      for (int i = 0; i < 28; ++i) delayed += kDelayedE[i] * kDelayedW[i] * fission_photon_saf(st, s, t, kDelayedE[i]);
      // The neutron part uses the photon SAF too, taken at the three energies of kNeutE.
      for (int i = 0; i < 3; ++i) neut += kNeutE[i] * kNeutW[i] * fission_photon_saf(st, s, t, kNeutE[i]);
      // The first index of seesf is 1 for fragments, 2 for neutrons, 3 for photons and 4 for
      // betas. p.P scales the delayed photons only, y both photon parts.
      st.see.seesf(3, s, t) = static_cast<float>(y * prompt + y * p.P * delayed);
      st.see.seesf(2, s, t) = static_cast<float>(static_cast<double>(p.neut_energy) * p.neut_yield * neut);
      // Fragments and betas.
      double saf_f = 0.0, saf_b = 0.0;
      if (is_bone_pair(st, s, t)) {
        saf_b = BonDos(st, s, t, false, 2, nuc.mass);
        // Fragments use the same BonDos arguments as the alphas in AlpDos.
        saf_f = BonDos(st, s, t, true, 1, nuc.mass);
      } else if (is_resp_pair_sf(st, s, t)) {
        // Fragments are absorbed like the shortest-range alphas of the table (2 MeV).
        if (st.lng_alpha.loaded && LngPair(st, st.std.src[s], st.std.tgt[t], 'a') == 0) saf_f = st.it.f[0] / st.mt(t);
        // This call overwrites st.it, so the fragment fraction has to be taken from f[0] before
        // it. A pair found in only one table still gets that one part.
        if (LngPair(st, st.std.src[s], st.std.tgt[t], 'e') == 0) {
          std::vector<double> af;
          pchim(st.it.x, st.it.f, st.it.d);
          pchfe(st.it.x, st.it.f, st.it.d, {static_cast<double>(p.beta_energy)}, af);
          saf_b = af[0] / st.mt(t);
        }
      } else {
        saf_f = lng_tiss_saf(st, s, t, st.saf.asaf(t, s));
        saf_b = lng_tiss_saf(st, s, t, st.saf.bsaf(t, s));
      }
      if (saf_f > 0.0)
        st.see.seesf(1, s, t) += static_cast<float>(static_cast<double>(p.frag_energy) * p.frag_yield * saf_f);
      if (saf_b > 0.0)
        st.see.seesf(4, s, t) += static_cast<float>(static_cast<double>(p.beta_energy) * p.beta_yield * saf_b);
    }
}

}  // namespace qiro::vestin
