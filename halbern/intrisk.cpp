/*
 * Turns the dose-rate curves held in State into cancer risk per unit intake and writes the result
 * tables. For one site, a dose curve is picked or interpolated for the age at intake, multiplied
 * by risk weights at the attained ages and integrated; the per-age results are integrated again
 * over the age groups. IntRisk drives this site by site, applies the radium and thyroid rules
 * between the two stages and adds up the sites. Lines of the second pathway wait in scratch lists
 * until the first pathway's totals are out.
 */
#include "halbern/intrisk.h"

#include <algorithm>
#include <numeric>

#include "halbern/rsktab.h"
#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "support/banner.h"
#include "support/pchip.h"
#include "support/prompts.h"

namespace qiro::halbern {
namespace {

constexpr int kAges = kMaxYear + 1;

[[noreturn]] void pchip_error(State& st, const char* routine, int ierr) {
  fatal(st, std::string(" Error in IntRisk; ") + routine + " error " + std::to_string(ierr));
}

// The files of the case in increasing age at intake.
std::vector<int> age_order(const State& st) {
  std::vector<int> order(static_cast<std::size_t>(st.NumAge));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return st.AgeYr[a] < st.AgeYr[b]; });
  return order;
}

// The dose curve of site k, part L, after an intake at age a: its times (days) and rates.
void DoseCurve(State& st, int k, int L, int a, const std::vector<int>& order, std::vector<double>& times,
               std::vector<double>& rate) {
  // Drops the fraction of a file's age for the tests against the whole intake age: a file at 0.27
  // years counts as age 0.
  auto whole = [&](int f) { return static_cast<int>(st.AgeYr[f]); };
  auto one_file = [&](int f) {
    times.assign(static_cast<std::size_t>(st.TimeCount[f]), 0.0);
    rate.assign(times.size(), 0.0);
    for (int t = 1; t <= st.TimeCount[f]; ++t) {
      times[static_cast<std::size_t>(t - 1)] = st.TimeDays[f][t];
      rate[static_cast<std::size_t>(t - 1)] = st.SiteRate[t][k][f][L];
    }
  };
  // order must hold at least one file. Intake ages at or outside the ends take the end file's own
  // curve, so nothing is extrapolated in age.
  const int first = order.front(), last = order.back();
  if (a <= whole(first)) return one_file(first);
  if (a >= whole(last)) return one_file(last);
  for (int f : order)
    if (a == whole(f)) return one_file(f);
  // Between files: the monotone cubic in age through the files' rates, at each shared time.
  int NT = st.TimeCount[first];
  // Files may hold different numbers of times; the shortest sets the length. The times themselves
  // come from the first file, so entry t must mean the same time in the others.
  for (int f : order) NT = std::min(NT, st.TimeCount[f]);
  times.assign(static_cast<std::size_t>(NT), 0.0);
  rate.assign(times.size(), 0.0);
  const int N = static_cast<int>(order.size());
  // The fit uses the ages with their fractions. PCHIM wants them strictly increasing: two files of
  // equal age give a negative code, which ends the run.
  std::vector<double> X(static_cast<std::size_t>(N)), F(X.size()), D(X.size());
  for (int j = 0; j < N; ++j) X[static_cast<std::size_t>(j)] = st.AgeYr[order[static_cast<std::size_t>(j)]];
  const double xa = a;
  for (int t = 1; t <= NT; ++t) {
    times[static_cast<std::size_t>(t - 1)] = st.TimeDays[first][t];
    for (int j = 0; j < N; ++j) F[static_cast<std::size_t>(j)] = st.SiteRate[t][k][order[static_cast<std::size_t>(j)]][L];
    int ierr = 0;
    PCHIM(N, X.data(), F.data(), D.data(), 1, ierr);
    if (ierr < 0) pchip_error(st, "pchim", ierr);
    // True skips the argument checks, which PCHIM has just made on the same ages.
    bool skip = true;
    double v = 0.0;
    DPCHFE(N, X.data(), F.data(), D.data(), 1, skip, 1, &xa, &v, ierr);
    if (ierr < 0) pchip_error(st, "dpchfe", ierr);
    rate[static_cast<std::size_t>(t - 1)] = v;
  }
}

// The integral over the time after an intake at age a of rate x W(attained age), W a monotone
// cubic through the 121 ages' weights; only up to attained age 120 (knots beyond take W(120)).
double Integral(State& st, int a, const std::vector<double>& times, const std::vector<double>& rate,
                const ByAge<double>& W, const ByAge<double>& X, const ByAge<double>& DW) {
  const std::size_t NT = times.size();
  std::vector<double> att(NT), P(NT), w(NT);
  // Converts days after intake to attained age in years: 3652.4 days after an intake at age 30 is
  // attained age 40.
  for (std::size_t t = 0; t < NT; ++t) att[t] = times[t] / 365.24 + a;
  std::vector<double> inside;
  for (std::size_t t = 0; t < NT; ++t) {
    // The weights end at age 120, so later knots take the last one. They still shape the cubic in
    // the interval that crosses 120.
    if (att[t] > kMaxYear) {
      w[t] = W[kMaxYear];
      continue;
    }
    bool skip = true;
    int ierr = 0;
    DPCHFE(kAges, X.data(), W.data(), DW.data(), 1, skip, 1, &att[t], &w[t], ierr);
    if (ierr < 0) pchip_error(st, "dpchfe", ierr);
  }
  for (std::size_t t = 0; t < NT; ++t) P[t] = rate[t] * w[t];
  // One time gives no interval to fit, so the integrand counts for one day, expressed in years.
  if (NT == 1) return P[0] / 365.25;
  std::vector<double> D(NT);
  int ierr = 0;
  PCHIM(static_cast<int>(NT), att.data(), P.data(), D.data(), 1, ierr);
  if (ierr < 0) pchip_error(st, "pchim", ierr);
  // Cuts the integral at age 120: an intake at 119 with times up to 730.48 days has its last knot
  // at 121 but the upper limit 120.
  const double upper = std::min(att[NT - 1], static_cast<double>(kMaxYear));
  if (upper <= att[0]) return 0.0;
  bool skip = true;
  const double I = pchip::interval_integral(static_cast<int>(NT), att.data(), P.data(), D.data(), 1, skip, att[0],
                                            upper, ierr);
  if (ierr < 0) pchip_error(st, "pchid", ierr);
  return I;
}

// Fills D with the monotone slopes of W over the ages X. After a change of W it must be fitted
// again before an integral or evaluation uses it.
void fit(State& st, const ByAge<double>& X, const ByAge<double>& W, ByAge<double>& D) {
  int ierr = 0;
  PCHIM(kAges, X.data(), W.data(), D.data(), 1, ierr);
  if (ierr < 0) pchip_error(st, "pchim", ierr);
}

// Pathway 1 goes straight to the summary file, if there is one; the other is kept in IngScratch
// until IntRisk copies it behind the pathway 1 totals.
void write_sum(State& st, int p, const std::string& line) {
  if (p == 1) {
    if (st.SumFile) st.SumFile->write_line(line);
  } else {
    st.IngScratch.push_back(line);
  }
}

// The five group values of sex column s, 1PE10.3 each.
std::string five(const Arr<Arr<float, 3>, kGroups>& v, int s) {
  std::string out;
  for (int g = 1; g <= kGroups; ++g) out += ff::fmt("(1P,E10.3)", v[g][s]);
  return out;
}

std::vector<ff::Item> items_of(const std::array<float, 16>& sums, int first, int count) {
  std::vector<ff::Item> items;
  for (int q = first; q < first + count; ++q) items.emplace_back(sums[static_cast<std::size_t>(q)]);
  return items;
}

}  // namespace

// Fits the weights once per sex, then integrates them with the dose curve for each part and intake
// age. Column 3 stays 0 here; IntRisk fills it after the site rules.
AgeRisk SiteAgeRisk(State& st, int k) {
  AgeRisk r;
  ByAge<double> X{};
  for (int a = 0; a <= kMaxYear; ++a) X[a] = a;
  const std::vector<int> order = age_order(st);
  std::vector<double> times, rate;
  for (int s = 1; s <= 2; ++s) {
    ByAge<double> RiskW{}, LostW{}, DR{}, DL{};
    float sum = 0.0f;
    for (int a = 0; a <= kMaxYear; ++a) {
      RiskW[a] = static_cast<double>(st.Surv[s][a]) * st.MortCoef[k][s][a];
      LostW[a] = st.LostCoef[k][s][a];
      sum += static_cast<float>(RiskW[a]);
    }
    // A zero sum of the mortality weights leaves this sex at 0 for the site, life lost included.
    if (sum == 0.0f) continue;
    fit(st, X, RiskW, DR);
    if (!st.BatchRun) fit(st, X, LostW, DL);
    const bool high = pad(st.LetKind, 8) == "HIGH LET";
    for (int L = 1; L <= st.LetCount; ++L) {
      for (int a = 0; a <= kMaxYear; ++a) {
        const double la = st.Surv[s][a];
        // Nobody is alive to take an intake at this age.
        if (la == 0.0) continue;
        DoseCurve(st, k, L, a, order, times, rate);
        // The weights carry survival to the attained age; dividing by survival at intake makes the
        // risk one per person alive then. An integral of 4.5E-10 with survival 0.9 gives 5.0E-10.
        const float m = static_cast<float>(Integral(st, a, times, rate, RiskW, X, DR) / la);
        // Mortality is the lethal share of the cancers, so 2.0E-10 at lethality 0.5 means a
        // morbidity of 4.0E-10. Lethality[k] must be above 0.
        const float b = static_cast<float>(static_cast<double>(m) / st.Lethality[k]);
        float ll = 0.0f;
        if (!st.BatchRun) ll = static_cast<float>(Integral(st, a, times, rate, LostW, X, DL) / la);
        // Unless the case is high LET, part 1 is stored unweighted and part 2 added times
        // LetFactor: 1.0E-10 and 2.0E-12 with factor 10 give 1.2E-10. Part 1 must come first, as
        // its assignment would wipe a sum.
        if (L == 2 || high) {
          r.Mort[s][a] += st.LetFactor[k] * m;
          r.Morb[s][a] += st.LetFactor[k] * b;
          r.Lost[s][a] += st.LetFactor[k] * ll;
        } else {
          r.Mort[s][a] = m;
          r.Morb[s][a] = b;
          r.Lost[s][a] = ll;
        }
      }
    }
  }
  return r;
}

// Integrates usage x risk x survival over a group's ages and divides by the group's expected
// intake. GrpUse must come from the same usage, survival and bounds, or the two do not match.
GroupRisk SiteGroupRisk(State& st, int k, const AgeRisk& r, int p) {
  GroupRisk g{};
  ByAge<double> X{}, W{}, D{};
  for (int a = 0; a <= kMaxYear; ++a) X[a] = a;
  const auto& U = p == 1 ? st.Usage1 : st.Usage2;
  auto groups = [&](const Arr<ByAge<float>, 3>& v, int s, Arr<Arr<float, 3>, kGroups>& out) {
    for (int a = 0; a <= kMaxYear; ++a) W[a] = static_cast<double>(U[s][a]) * v[s][a] * st.Surv[s][a];
    fit(st, X, W, D);
    for (int gr = 1; gr <= kGroups; ++gr) {
      bool skip = true;
      int ierr = 0;
      // PCHID takes its limits as knot numbers from 1, and age 0 is knot 1: a group 0 to 5 becomes
      // knots 1 to 6 and covers five years.
      const double I = PCHID(kAges, X.data(), W.data(), D.data(), 1, skip, st.GrpLo[gr] + 1, st.GrpHi[gr] + 1, ierr);
      if (ierr < 0) pchip_error(st, "pchid", ierr);
      // The integral of usage x survival over the group: GrpUse is per person alive at its first age.
      const double norm = static_cast<double>(st.Surv[s][st.GrpLo[gr]]) * st.GrpUse[gr][s + 2 * (p - 1)];
      out[gr][s] = norm > 0.0 ? static_cast<float>(I / norm) : 0.0f;
    }
  };
  for (int s = 1; s <= 2; ++s) {
    groups(r.Mort, s, g.Mort);
    // Group morbidity comes from group mortality and the lethality of site k; a rule that changes
    // r.Morb alone would not show in the groups.
    for (int gr = 1; gr <= kGroups; ++gr) g.Morb[gr][s] = g.Mort[gr][s] / st.Lethality[k];
    if (!st.BatchRun) groups(r.Lost, s, g.Lost);
  }
  for (int gr = 1; gr <= kGroups; ++gr) {
    // A and B are the male and female intakes of the group, with MaleWeight males to one female at
    // birth. With A = 3 and B = 1, risks of 4E-10 and 8E-10 combine to 5E-10.
    const double A = static_cast<double>(st.MaleWeight) * st.Surv[1][st.GrpLo[gr]] * st.GrpUse[gr][1 + 2 * (p - 1)];
    const double B = static_cast<double>(st.Surv[2][st.GrpLo[gr]]) * st.GrpUse[gr][2 + 2 * (p - 1)];
    auto both = [&](Arr<Arr<float, 3>, kGroups>& v) {
      v[gr][3] = A + B > 0.0 ? static_cast<float>((A * v[gr][1] + B * v[gr][2]) / (A + B)) : 0.0f;
    };
    both(g.Mort);
    both(g.Morb);
    both(g.Lost);
  }
  return g;
}

void IntRisk(State& st) {
  const char mode = st.InMode;
  // Run start.
  st.DateText = MakeDateText(st);
  RskTab(st, mode);
  int BoneIdx = 0, ResIdx = 0;
  // For radium-226 the RESIDUAL site also receives the bone risk. If either site is missing or has
  // NTis 0, both numbers go back to 0, which switches the rule off.
  if (pad(st.Nuclide, 8) == "Ra-226  ") {
    for (int k = 1; k <= st.nCan; ++k) {
      if (st.NTis[k] == 0) continue;
      const std::string n = rtrim(upper(st.CanName[k]));
      if (n == "BONE") BoneIdx = k;
      if (n == "RESIDUAL") ResIdx = k;
    }
    if (BoneIdx == 0 || ResIdx == 0) BoneIdx = ResIdx = 0;
  }
  if (!st.BatchRun)
    for (const auto& l : UsageSummary(st)) to_log(st, l);
  for (int g = 1; g <= kGroups; ++g)
    for (int c = 1; c <= (mode == 'g' ? 4 : 2); ++c)
      if (!(st.GrpUse[g][c] > 0.0f))
        to_log(st, ff::fmt("(' **** WARNING in subr. IntRisk: no usage in age group',I2,' (',I3,' -',I4,');',/,6X,"
                           "'its coefficients are set to 0. ****')",
                           g, st.GrpLo[g], st.GrpHi[g]));
  const int npath = mode == 'g' ? 2 : 1;
  // Sums: [q][s][p] with q 1..15, s 1..3 (3 both sexes), p 1..2.
  std::array<std::array<std::array<float, 16>, 4>, 3> Sum{};
  std::array<std::array<ByAge<float>, 3>, 4> AgeSum{};  // [s][j][a]
  bool FirstSite = true;
  if (st.BatchRun) {
    st.RskRsk = &OpenAppended(st, "RSKRSK.RSK",
                 {"     ---- Mortality (/Bq) ----   ---- Morbidity (/Bq) ----",
                  " Age  Male     Female   Both      Male     Female   Both"});
    if (mode == 'g')
      st.RskRsk->write_line(ff::fmt("(A7,1P,E9.1)", pad(st.Nuclide, 7), st.F1));
    else
      st.RskRsk->write_line(ff::fmt("(A7,F6.3,1X,A3,1P,E8.1)", pad(st.Nuclide, 7), st.AMAD, pad(st.ClassExp, 3), st.F1));
  }
  AgeRisk BoneSave;
  // Computed ahead of the loop because RESIDUAL may come before BONE in the site list. The loop
  // reuses it for BONE itself, which spares a second integration.
  if (BoneIdx != 0) BoneSave = SiteAgeRisk(st, BoneIdx);

  for (int k = 1; k <= st.nCan; ++k) {
    if (st.NTis[k] == 0) continue;
    if (!st.BatchRun) {
      if (st.RskFile) {
        st.RskFile->write_line(ff::fmt("('Cancer site: ',A9)", pad(st.CanName[k], 9)));
        st.RskFile->write_line("     ---- Mortality (/Bq) ----   ---- Morbidity (/Bq) ----   ---- Life Lost (y/Bq) ----");
        st.RskFile->write_line(" Age  Male     Female   Both      Male     Female   Both      Male     Female   Both");
      }
      int c = 20;
      CurPos(*st.con, 12, c);
      st.con->write(" Computing risks for cancer: " + pad(st.CanName[k], 9));
      st.con->flush();
    }
    AgeRisk r = k == BoneIdx ? BoneSave : SiteAgeRisk(st, k);
    // Site rules.
    if (k != BoneIdx && ResIdx != 0 && k == ResIdx) {
      for (int s = 1; s <= 2; ++s)
        for (int a = 0; a <= kMaxYear; ++a) {
          r.Mort[s][a] += BoneSave.Mort[s][a];
          r.Morb[s][a] += BoneSave.Morb[s][a];
          r.Lost[s][a] += BoneSave.Lost[s][a];
        }
    } else if (k != BoneIdx && lower(pad(st.CanName[k], 8)) == "thyroid ") {
      // A factor of 3 turns 6.0E-10 into 2.0E-10. The loop does not stop at a match, so two
      // entries for one nuclide both apply.
      for (int j = 1; j <= st.nThy; ++j)
        if (lower(pad(st.ThyNuc[j], 8)) == lower(pad(st.Nuclide, 8)))
          for (int s = 1; s <= 2; ++s)
            for (int a = 0; a <= kMaxYear; ++a) {
              r.Mort[s][a] /= st.ThyFac[j];
              r.Morb[s][a] /= st.ThyFac[j];
              r.Lost[s][a] /= st.ThyFac[j];
            }
    }
    // Comes after the site rules, so the both-sexes column includes them. The sexes are weighted
    // by how many are alive at age a.
    for (int a = 0; a <= kMaxYear; ++a) {
      const double wm = static_cast<double>(st.MaleWeight) * st.Surv[1][a], wf = st.Surv[2][a];
      auto both = [&](Arr<ByAge<float>, 3>& v) {
        v[3][a] = wm + wf > 0.0 ? static_cast<float>((wm * v[1][a] + wf * v[2][a]) / (wm + wf)) : 0.0f;
      };
      both(r.Lost);
      both(r.Mort);
      both(r.Morb);
    }

    // Group stage.
    if (!st.BatchRun && FirstSite) {
      std::vector<ff::Item> items;
      for (int g = 1; g <= kGroups; ++g) {
        items.emplace_back(st.GrpLo[g]);
        items.emplace_back(st.GrpHi[g]);
      }
      const std::string cancers = ff::write_records("('Cancers',4X,5(I6,'-',I3))", items).front();
      write_sum(st, 1, cancers);
      if (mode == 'g') write_sum(st, 2, cancers);
    }
    for (int p = 1; p <= npath; ++p) {
      const GroupRisk g = SiteGroupRisk(st, k, r, p);
      if (!st.BatchRun) {
        const std::string lc = ff::fmt("(I2)", st.LetCount);
        write_sum(st, p, pad(st.CanName[k], 9) + " M" + lc + five(g.Mort, 1) + " Mortality");
        write_sum(st, p, std::string(13, ' ') + five(g.Morb, 1) + " Morbidity");
        write_sum(st, p, std::string(13, ' ') + five(g.Lost, 1) + " Life lost (y)");
        write_sum(st, p, std::string(10, ' ') + "F" + lc + five(g.Mort, 2) + " Mortality");
        write_sum(st, p, std::string(13, ' ') + five(g.Morb, 2) + " Morbidity");
        write_sum(st, p, std::string(13, ' ') + five(g.Lost, 2) + " Life lost (y)");
        write_sum(st, p, std::string(10, ' ') + "B  " + five(g.Mort, 3) + " Mortality");
        write_sum(st, p, std::string(13, ' ') + five(g.Morb, 3) + " Morbidity");
        write_sum(st, p, std::string(13, ' ') + five(g.Lost, 3) + " Life lost (y)");
        for (int s = 1; s <= 3; ++s)
          for (int gr = 1; gr <= kGroups; ++gr) {
            // The indices run pathway, sex, then q: 1 to 5 mortality, 6 to 10 morbidity, 11 to 15
            // life lost. Group 2 thus adds to q = 2, 7 and 12.
            Sum[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)][static_cast<std::size_t>(gr)] += g.Mort[gr][s];
            Sum[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)][static_cast<std::size_t>(5 + gr)] += g.Morb[gr][s];
            Sum[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)][static_cast<std::size_t>(10 + gr)] += g.Lost[gr][s];
          }
        if (p == 1 && st.RskFile)
          for (int a = 0; a <= kMaxYear; ++a)
            st.RskFile->write_line(AgeRow(a, {r.Mort[1][a], r.Mort[2][a], r.Mort[3][a], r.Morb[1][a], r.Morb[2][a],
                                              r.Morb[3][a], r.Lost[1][a], r.Lost[2][a], r.Lost[3][a]}));
      } else {
        if (p == 1) {
          st.RskRsk->write_line(ff::fmt("('Cancer site: ',A9)", pad(st.CanName[k], 9)));
          for (int a = 0; a <= 110; ++a) {
            for (int s = 1; s <= 3; ++s) {
              AgeSum[static_cast<std::size_t>(s)][1][a] += r.Mort[s][a];
              AgeSum[static_cast<std::size_t>(s)][2][a] += r.Morb[s][a];
            }
            st.RskRsk->write_line(
                AgeRow(a, {r.Mort[1][a], r.Mort[2][a], r.Mort[3][a], r.Morb[1][a], r.Morb[2][a], r.Morb[3][a]}));
          }
        }
        std::array<float, 10> v{};
        for (int gr = 1; gr <= kGroups; ++gr) {
          v[static_cast<std::size_t>(gr - 1)] = g.Mort[gr][3];
          v[static_cast<std::size_t>(gr + 4)] = g.Morb[gr][3];
        }
        const std::string row = CrdRow(st, FirstSite, st.CanName[k], st.UseName[p + 1], v);
        // Rows of pathway 2 wait in RbsScratch, because the rows and total of pathway 1 go into
        // CrdFile before them.
        if (p == 1)
          st.CrdFile->write_line(row);
        else
          st.RbsScratch.push_back(row);
        for (int gr = 1; gr <= kGroups; ++gr) {
          Sum[static_cast<std::size_t>(p)][3][static_cast<std::size_t>(gr)] += g.Mort[gr][3];
          Sum[static_cast<std::size_t>(p)][3][static_cast<std::size_t>(5 + gr)] += g.Morb[gr][3];
        }
      }
    }
    FirstSite = false;
  }

  // Run end.
  auto total10 = [&](int p) {
    std::array<float, 10> v{};
    for (int q = 1; q <= 10; ++q) v[static_cast<std::size_t>(q - 1)] = Sum[static_cast<std::size_t>(p)][3][static_cast<std::size_t>(q)];
    return v;
  };
  if (st.BatchRun) {
    st.CrdFile->write_line(CrdTotal(st, total10(1)));
    st.RskRsk->write_line("Cancer site: Total");
    for (int a = 0; a <= 110; ++a)
      st.RskRsk->write_line(AgeRow(a, {AgeSum[1][1][a], AgeSum[2][1][a], AgeSum[3][1][a], AgeSum[1][2][a],
                                      AgeSum[2][2][a], AgeSum[3][2][a]}));
    if (mode == 'g') {
      for (const auto& l : st.RbsScratch) st.CrdFile->write_line(pad(l, 154));
      st.RbsScratch.clear();
      st.CrdFile->write_line(CrdTotal(st, total10(2)));
    }
    // q = 5 and 10 are mortality and morbidity of the fifth group. In mode g TabFile takes pathway
    // 2 and TapFile pathway 1; otherwise TabFile takes pathway 1.
    const int p = mode == 'g' ? 2 : 1;
    st.TabFile->write_line(TabRow(st, Sum[static_cast<std::size_t>(p)][3][5], Sum[static_cast<std::size_t>(p)][3][10]));
    if (mode == 'g') st.TapFile->write_line(TabRow(st, Sum[1][3][5], Sum[1][3][10]));
  } else {
    // Writes as pathway 1 for both pathways: by now the lines belong in the file at once, and
    // pathway 2 would send them back to scratch.
    auto totals = [&](int p) {
      const auto& S = Sum[static_cast<std::size_t>(p)];
      auto block = [&](const std::string& label, int s) {
        write_sum(st, 1, label + ff::write_records("(1P,5E10.3)", items_of(S[static_cast<std::size_t>(s)], 1, 5)).front() +
                             " Mortality");
        write_sum(st, 1, std::string(13, ' ') +
                             ff::write_records("(1P,5E10.3)", items_of(S[static_cast<std::size_t>(s)], 6, 5)).front() +
                             " Morbidity");
        write_sum(st, 1, std::string(13, ' ') +
                             ff::write_records("(1P,5E10.3)", items_of(S[static_cast<std::size_t>(s)], 11, 5)).front() +
                             " Life lost (y)");
      };
      block("Total     M  ", 1);
      block("          F  ", 2);
      block("          B  ", 3);
    };
    totals(1);
    if (mode == 'g') {
      // The held rows follow the first totals and precede their own. Clearing the list keeps them
      // out of a later run with the same State.
      for (const auto& l : st.IngScratch) write_sum(st, 1, rtrim(l));
      st.IngScratch.clear();
      totals(2);
    }
  }
}

}  // namespace qiro::halbern
