/*
 * Adds the energy that each requested target receives per unit mass from each requested source to
 * the shared table st.see, one radiation group per call. Photons go through PhoDosL (linear) or
 * PhoDosP (cubic in log-log), while NpDos picks a rule by pair: BonDos for bone, energy-dependent
 * lung fractions for the respiratory tract, a table value otherwise. Results are added to what the
 * table holds, so a repeated call counts a group twice. Masses, SAF tables and the request must be
 * loaded beforehand.
 */
#include "vestin/phodos.h"

#include <cmath>

#include "vestin/lngaf.h"
#include "vestin/runio.h"
#include "vestin/text.h"

namespace qiro::vestin {
namespace {

// Factor C of the marrow-to-surface absorbed fraction by standard age index.
constexpr double kBoneC[kMaxStdAge + 1] = {0.0, 1.0, 0.83, 0.65, 0.65, 0.65, 0.5, 0.5, 0.5};

[[noreturn]] void too_many_photons(const State& st, const char* text) { st.msg.fatal(text, qiro::Sink::screen); }

// Interval k (2..12) of the SAF energies for the linear rule.
int interval(float e) {
  if (e >= 4.0f) return kNSafE;
  // k is the one-based number of the interval's upper node. An energy below the first node also
  // gives 2, so Lint then extends the first interval's line downwards.
  for (int k = 2; k <= kNSafE; ++k)
    if (kSafE[k - 1] > e) return k;
  return kNSafE;
}

}  // namespace

// Straight line through two points, extended beyond them when x lies outside: x = 0.15 between
// (0.1, 2) and (0.2, 4) gives 3. x1 and x2 must differ.
float Lint(float x, float x1, float x2, float y1, float y2) { return y1 + (x - x1) * (y2 - y1) / (x2 - x1); }

bool is_bone_pair(const State& st, int s, int t) {
  const Fixed& f = st.fx;
  bool src = s == f.s_c_bone_s || s == f.s_c_bone_v || s == f.s_t_bone_s || s == f.s_t_bone_v ||
             s == f.s_r_marrow || s == f.s_other || s == f.s_bt_soft;
  return src && (t == f.t_r_marrow || t == f.t_bone_sur);
}

bool is_resp_source(const Fixed& f, int s) {
  return s == f.s_et1_sur || s == f.s_et2_sur || s == f.s_et2_bnd || s == f.s_et2_seq || s == f.s_bbi_gel ||
         s == f.s_bbi_sol || s == f.s_bbi_bnd || s == f.s_bbi_seq || s == f.s_bbe_gel || s == f.s_bbe_sol ||
         s == f.s_bbe_bnd || s == f.s_bbe_seq || s == f.s_ai;
}

bool is_resp_pair(const State& st, int s, int t) {
  // ReqOpen sets this flag when the request names a respiratory region; without it these pairs use
  // the table SAF.
  if (st.req.icrp66 != 1) return false;
  const Fixed& f = st.fx;
  bool src = is_resp_source(f, s);
  bool tgt = t == f.t_et1_bas || t == f.t_et2_bas || t == f.t_bbi_sec || t == f.t_bbi_bas || t == f.t_bbe_sec;
  return src && tgt;
}

double lng_tiss_saf(const State& st, int s, int t, float table_value) {
  const Fixed& f = st.fx;
  // Energy from lng_tiss is taken as spread over the whole lung, so these targets share one SAF, 1
  // over the lung mass: 0.8 gives 1.25. The lung_tb and lung_p targets get it with or without the
  // icrp66 flag.
  if (s == f.s_lng_tiss) {
    if (st.req.icrp66 == 1 &&
        (t == f.t_bbi_sec || t == f.t_bbi_bas || t == f.t_bbe_sec || t == f.t_ai || t == f.t_ln_th))
      return 1.0 / st.mt(f.t_lng_tiss);
    if (t == f.t_lung_tb || t == f.t_lung_p) return 1.0 / st.mt(f.t_lng_tiss);
  }
  return table_value;
}

double BonDos(const State& st, int s, int t, bool alpha, int cls, float mass_number) {
  const Fixed& f = st.fx;
  // Adds the energy of the recoiling nucleus to that of the alpha: mass number 238 gives 1 +
  // 4.0026 / 234 = 1.0171. The mass number must be above 4.
  const double r = alpha ? 1.0 + 4.0026 / (mass_number - 4.0) : 1.0;
  const double c = kBoneC[st.age_index];
  const bool marrow = t == f.t_r_marrow;
  if (s == f.s_r_marrow) {
    // For the bone surface its own mass cancels in the division that follows, leaving C r over the
    // marrow mass: C = 0.5 and a marrow mass of 1.5 give 0.333 r.
    double af = marrow ? 1.0 : c * st.mt(f.t_bone_sur) / st.ms(f.s_r_marrow);
    return af * r / st.mt(t);
  }
  double af = 0.0;
  // The class matters for surface sources only, and alpha overrides it. The fraction becomes an
  // SAF at the end: class 2 from c_bone-s gives 0.015 / 0.12 = 0.125 for a surface mass of 0.12.
  if (s == f.s_c_bone_s)
    af = marrow ? 0.0 : (alpha || cls == 1 ? 0.25 : 0.015);
  else if (s == f.s_c_bone_v)
    af = marrow ? 0.0 : (alpha ? 0.01 : 0.015);
  else if (s == f.s_t_bone_s)
    af = marrow ? 0.5 : (alpha || cls == 1 ? 0.25 : 0.025);
  else if (s == f.s_t_bone_v)
    af = marrow ? (alpha ? 0.05 : 0.35) : 0.025;
  else if (s == f.s_other) {
    if (!marrow) return r / st.ms(f.s_other);
    // MassIn has then taken both marrow and bone out of "other", so nothing in it reaches the
    // marrow by this rule.
    if (st.req.r_marrow && st.req.bone_source) return 0.0;
    // Here trabecular bone is still part of "other" and irradiates the marrow in proportion to its
    // share of that mass.
    if (st.req.r_marrow) return (alpha ? 0.05 : 0.35) * st.ms(f.s_t_bone_v) / st.ms(f.s_other) / st.mt(f.t_r_marrow);
    return r / st.ms(f.s_other);
  } else if (s == f.s_bt_soft) {
    return marrow ? r / st.ms(f.s_bt_soft) : c * r / st.ms(f.s_bt_soft);
  }
  return af / st.mt(t);
}

void PhoDosL(State& st, const RadGroup& g) {
  const int n = g.size();
  if (n > 1000) too_many_photons(st, " nPhotGE10 excees max value");
  std::vector<int> k(n);
  for (int i = 0; i < n; ++i) k[i] = interval(g.e[i]);
  for (int s : st.req.sources)
    for (int t : st.req.targets) {
      const double m = st.mt(t);
      // No SAF may exceed full absorption in the target, 1 / m; a mass of 0.5 limits it to 2.
      // Without a positive mass no limit applies.
      const float cap = m > 0.0 ? static_cast<float>(1.0 / m) : 0.0f;
      double sum = 0.0;
      for (int i = 0; i < n; ++i) {
        // kSafE counts from zero and gsaf from one, hence the different offsets for the same two
        // nodes.
        float saf = Lint(g.e[i], kSafE[k[i] - 2], kSafE[k[i] - 1], st.saf.gsaf(s, t, k[i] - 1), st.saf.gsaf(s, t, k[i]));
        if (m > 0.0 && saf > cap) saf = cap;
        if (saf > 0.0f) sum += static_cast<double>(g.y[i]) * g.e[i] * saf;
      }
      st.see.see(kP, s, t) += static_cast<float>(sum);
    }
}

namespace {

// The 12 limited SAF values of a pair in log10 form (the shared table is not changed).
void log_safs(const State& st, int s, int t, std::vector<double>& ly, double& at4) {
  const double m = st.mt(t);
  const float cap = m > 0.0 ? static_cast<float>(1.0 / m) : 0.0f;
  for (int k = 1; k <= kNSafE; ++k) {
    float v = st.saf.gsaf(s, t, k);
    if (m > 0.0 && v > cap) v = cap;
    // A floor of 1e-10 keeps the logarithm finite where the table holds zero.
    if (v <= 0.0f) v = 1.0e-10f;
    ly[k - 1] = std::log10(static_cast<double>(v));
    if (k == kNSafE) at4 = v;
  }
}

}  // namespace

namespace {

const std::vector<double>& log_energies() {
  static const std::vector<double> lx = [] {
    std::vector<double> v(kNSafE);
    for (int k = 0; k < kNSafE; ++k) v[k] = std::log10(static_cast<double>(kSafE[k]));
    return v;
  }();
  return lx;
}

}  // namespace

PhotonLines prepare_lines(const RadGroup& g) {
  const auto& lx = log_energies();
  PhotonLines p;
  for (int i = 0; i < g.size(); ++i) {
    double yei = static_cast<double>(g.y[i]) * g.e[i];
    if (g.e[i] > 4.0f) {
      p.ye_above4 += yei;
      continue;
    }
    double le = std::log10(static_cast<double>(g.e[i]));
    // The bound keeps j on the last cubic piece at most; an energy below the first node stays on
    // piece 0 with a negative offset. Energies must be positive for the logarithm.
    int j = 0;
    while (j < kNSafE - 2 && le >= lx[j + 1]) ++j;
    p.piece.push_back(j);
    p.off.push_back(le - lx[j]);
    p.ye.push_back(yei);
  }
  return p;
}

double photon_sum(const State& st, int s, int t, const PhotonLines& lines) {
  const auto& lx = log_energies();
  std::vector<double> ly(kNSafE), d(kNSafE);
  double at4 = 0.0;
  log_safs(st, s, t, ly, at4);
  pchim(lx, ly, d);
  // The cubic of each piece in the form the evaluation routine uses.
  std::array<double, kNSafE - 1> c2{}, c3{};
  for (int j = 0; j < kNSafE - 1; ++j) {
    // Hermite cubic from the node values and the pchim slopes. With h = 1, a rise of 1 and both
    // slopes 0, c2 = 3 and c3 = -2, so the piece reaches 1 at x = 1.
    double h = lx[j + 1] - lx[j];
    double delta = (ly[j + 1] - ly[j]) / h;
    double del1 = (d[j] - delta) / h, del2 = (d[j + 1] - delta) / h;
    c2[j] = -(del1 + del1 + del2);
    c3[j] = (del1 + del2) / h;
  }
  const double ln10 = std::log(10.0);
  double sum = 0.0;
  for (std::size_t i = 0; i < lines.piece.size(); ++i) {
    const int j = lines.piece[i];
    const double x = lines.off[i];
    sum += lines.ye[i] * std::exp(ln10 * (ly[j] + x * (d[j] + x * (c2[j] + x * c3[j]))));
  }
  return sum + lines.ye_above4 * at4;
}

double photon_sum_direct(const State& st, int s, int t, const RadGroup& g) {
  const auto& lx = log_energies();
  std::vector<double> ly(kNSafE), d(kNSafE), fe;
  double sum = 0.0;
  for (int i = 0; i < g.size(); ++i) {
    double at4 = 0.0;
    log_safs(st, s, t, ly, at4);
    pchim(lx, ly, d);
    pchfe(lx, ly, d, {std::log10(static_cast<double>(g.e[i]))}, fe);
    double saf = g.e[i] > 4.0f ? at4 : std::pow(10.0, fe[0]);
    sum += static_cast<double>(g.y[i]) * g.e[i] * saf;
  }
  return sum;
}

void PhoDosP(State& st, const RadGroup& g) {
  if (g.size() > 1000) too_many_photons(st, " Error: nPhotGE10 exceeds max value.");
  const PhotonLines lines = prepare_lines(g);
  for (int s : st.req.sources)
    for (int t : st.req.targets) st.see.see(kP, s, t) += static_cast<float>(photon_sum(st, s, t, lines));
}

void PhoDosP_direct(State& st, const RadGroup& g) {
  // Adds to the same table as PhoDosP, so running both on one group doubles it.
  for (int s : st.req.sources)
    for (int t : st.req.targets) st.see.see(kP, s, t) += static_cast<float>(photon_sum_direct(st, s, t, g));
}

void NpDos(State& st, qiro::decay::BetaFile& bet, const Nuclide& nuc, const RadGroup& g, double s_lo, double s_hi,
           char kind, int& counter) {
  const int table = kind == 'o' ? kO : kind == 'b' ? kB : kE;
  const int n = g.size();
  std::vector<double> energies(n);
  for (int i = 0; i < n; ++i) energies[i] = g.e[i];
  for (int s : st.req.sources)
    for (int t : st.req.targets) {
      // bsaf takes the target first, unlike gsaf.
      double saf = lng_tiss_saf(st, s, t, st.saf.bsaf(t, s));
      float& acc = st.see.see(table, s, t);
      if (is_bone_pair(st, s, t)) {
        double add = s_lo * BonDos(st, s, t, false, 1, nuc.mass);
        // Bone fractions depend on the energy class, so the two energy sums stay apart here, while
        // the table rule below can add them.
        if (kind != 'o') add += s_hi * BonDos(st, s, t, false, 2, nuc.mass);
        acc += static_cast<float>(add);
      } else if (!is_resp_pair(st, s, t)) {
        acc += static_cast<float>((s_lo + s_hi) * saf);
      } else if (kind == 'b') {
        ++counter;
        acc += static_cast<float>(LngInteg(st, st.std.src[s], st.std.tgt[t], bet, st.mt(t), counter, nuc));
      } else {
        // A return of 1 leaves the pair without a contribution.
        if (LngPair(st, st.std.src[s], st.std.tgt[t], 'e') == 1) continue;
        std::vector<double> af;
        pchim(st.it.x, st.it.f, st.it.d);
        pchfe(st.it.x, st.it.f, st.it.d, energies, af);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
          double si = af[i] / st.mt(t);
          // Interpolation can dip below zero; such a line counts as nothing instead of removing
          // energy.
          if (si < 0.0) si = 0.0;
          sum += static_cast<double>(g.y[i]) * g.e[i] * si;
        }
        acc += static_cast<float>(sum);
      }
    }
}

}  // namespace qiro::vestin
