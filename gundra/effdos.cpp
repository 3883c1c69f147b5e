/*
 * Forms the effective and remainder dose rates for one activity file. EffDos weights the rates for
 * LET, integrates them to find the largest weighted and remainder organs, picks the remainder rule
 * from these two, and then applies it at each time. The choice thus rests on committed doses and
 * is the same for all times. With the respiratory-tract model on, the regional results in LRH,
 * LRDose and EtMass must be there first, so LungDos has to run before EffDos. CkRemMass tests the
 * masses beforehand, which guards the divisions.
 */
#include "gundra/effdos.h"

#include <cstdlib>
#include <vector>

#include "gundra/dosrat.h"
#include "gundra/integral.h"
#include "gundra/lungdos.h"
#include "platform/fortran_format.h"

namespace qiro::gundra {
namespace {

// What a target contributes. An organ can be weighted and remainder at once, as thymus is, and the
// default role contributes nothing.
struct Role {
  float weight = 0.0f;   // weight of the rate in EffRate
  bool weighted = false; // candidate for MaxWtOrg
  bool remainder = false;
  int colon = 0;         // 1 uli_wall, 2 lli_wall
  int gonad = 0;         // 1 ovaries, 2 testes
};

// Names must be lower case and blank-filled to 8 characters, or they fall through to the empty
// role. The two colon parts share a weight of 0.12 in the ratio 0.568 to 0.432: 0.12 x 0.568 =
// 0.06816 and 0.12 x 0.432 = 0.05184. The gonads have weight 0 here because effective_rates adds
// 0.20 times the larger of the two.
Role RoleOf(const std::string& low) {
  if (low == "st_wall " || low == "lng_tiss" || low == "r_marrow") return {0.12f, true, false, 0, 0};
  if (low == "uli_wall") return {0.06816f, false, false, 1, 0};
  if (low == "lli_wall") return {0.05184f, false, false, 2, 0};
  if (low == "ub_wall " || low == "liver   " || low == "thyroid " || low == "breasts ")
    return {0.05f, true, false, 0, 0};
  if (low == "thymus  ") return {0.05f, true, true, 0, 0};
  if (low == "bone_sur" || low == "skin    ") return {0.01f, true, false, 0, 0};
  if (low == "ovaries ") return {0.0f, true, false, 0, 1};
  if (low == "testes  ") return {0.0f, true, false, 0, 2};
  if (low == "adrenals" || low == "si_wall " || low == "kidneys " || low == "pancreas" || low == "spleen  " ||
      low == "uterus  " || low == "brain   " || low == "muscle  ")
    return {0.0f, false, true, 0, 0};
  return {};
}

struct Mantissa {
  int digits = 0;  // the two significant digits as a number 10..99
  int exponent = 0;
};

// Lets the E8.1 edit do the rounding and reads the digits back by position: 0.0236 becomes "
// 2.4E-02", which gives digits 24 and exponent -2.
Mantissa Text2Sig(float v) {
  const std::string t = ff::fmt("(1P,E8.1)", v);  // " d.dE+xx"
  Mantissa m;
  m.digits = (t[1] - '0') * 10 + (t[3] - '0');
  std::string e = t.substr(4);
  if (!e.empty() && (e[0] == 'E' || e[0] == 'e')) e = e.substr(1);
  m.exponent = std::atoi(e.c_str());
  return m;
}

[[noreturn]] void too_many_remainder(State& st, int count) {
  fatal(st, ff::fmt("(/,' **** FATAL ERROR in subroutine EffDos: number of remainder organs = ',I2,/,"
                   "' Maximum allowed = ',I2,'.  Program logic error; please contact authors. ****')",
                   count, kMaxRem));
}

[[noreturn]] void zero_mass(State& st, const std::string& what) {
  fatal(st, " **** FATAL ERROR in subroutine EffDos: the masses of the remainder organs " + what +
               "\n      sum to zero; the remainder dose rate cannot be formed. ****");
}

}  // namespace

bool GT2Sig(float A, float B) {
  // Zero is settled first because its text has exponent 0 and would otherwise rank above a value
  // such as 0.01.
  if (A == 0.0f) return false;
  if (B == 0.0f) return true;
  const Mantissa a = Text2Sig(A), b = Text2Sig(B);
  if (a.exponent != b.exponent) return a.exponent > b.exponent;
  // The test is strict, so values that round alike do not count as greater: 1.26 exceeds 1.24 (13
  // against 12), but 1.24 does not exceed 1.21.
  return a.digits > b.digits;
}

namespace {

// What the steps of EffDos hand on: the LET-weighted dose rates, the lower-cased target names,
// the targets left to the respiratory-tract model, the remainder list and its rule.
struct EffWork {
  int N = 0;
  std::vector<std::vector<float>> DRH;
  std::vector<std::string> low;
  std::vector<bool> passed;
  std::vector<int> remList;  // targets of the remainder list; 0 stands for "H50ET"
  int maxRemPos = 0;
  bool split = false;
};

// 1. LET-weighted dose rates.
void weighted_rates(const State& st, EffWork& w) {
  const int N = w.N;
  w.DRH.assign(st.nTgt + 1, std::vector<float>(N + 1, 0.0f));
  for (int t = 1; t <= st.nTgt; ++t)
    for (int i = 1; i <= N; ++i) {
      // High-LET rates count 20 times. In an equivalent-dose run component 1 is taken as it
      // stands, so the factor is not applied again.
      if (st.SeeKind == "HIGH LET")
        w.DRH[t][i] = 20.0f * st.DR[2][i][t];
      else if (st.SeeKind == "BOTH LET")
        w.DRH[t][i] = st.DR[1][i][t] + 20.0f * st.DR[2][i][t];
      else
        w.DRH[t][i] = st.DR[1][i][t];
    }
}

// 2. Start values: the lung regions' committed doses when the respiratory-tract model is on.
void start_values(State& st, EffWork& w) {
  if (st.LungFlag) {
    // The extrathoracic region takes position 1 of the remainder list. effective_rates pushes its
    // rate first as well, which keeps maxRemPos valid there.
    w.remList.push_back(0);
    st.MaxRemDose = st.LRDose[1];
    st.MaxRemOrg = "H50ET";
    w.maxRemPos = 1;
    st.MaxWtDose = st.LRDose[2];
    st.MaxWtOrg = "Lung_66";
  } else {
    st.MaxRemDose = 0.0f;
    st.MaxRemOrg = "none";
    st.MaxWtDose = 0.0f;
    st.MaxWtOrg = "none";
  }
}

// 3. Upper ends of the integrals.
void integral_ends(State& st, int k) {
  // Both ends are days after intake. With an integration age of 25550 d, an intake at 365 d is
  // followed for 25185 d. Above the adult age TEnd becomes the fixed adult period, while TGen
  // still runs to the integration age.
  st.TEnd = st.IntAge - st.ExpAge[k];
  st.TGen = st.IntAge - st.ExpAge[k];
  if (st.ExpAge[k] > st.AdultAge) st.TEnd = st.AdultPeriod;
}

// 4. Committed doses and the largest weighted and remainder organs; the remainder rule.
void committed_doses(State& st, EffWork& w) {
  const int N = w.N;
  w.low.assign(st.nTgt + 1, "");
  w.passed.assign(st.nTgt + 1, false);
  for (int t = 1; t <= st.nTgt; ++t) {
    w.low[t] = LowCase(st.TgtName[t]);
    // Regional targets are already contained in the LungDos results, so the later steps pass over
    // them to avoid counting them twice.
    w.passed[t] = st.LungFlag && RegionOf(st, w.low[t]).r != 0;
  }
  float colon = 0.0f;
  bool skip = false;
  for (int t = 1; t <= st.nTgt; ++t) {
    if (w.passed[t]) continue;
    const Role role = RoleOf(w.low[t]);
    if (!role.weighted && !role.remainder && role.colon == 0) continue;
    Series s = make_series(st, N, &w.DRH[t][1]);
    const float V = Committed(st, s, st.TEnd, skip, rtrim(w.low[t]));
    // The colon competes as one organ, from the weighted doses of its two parts: 10 and 20 give
    // 5.68 + 8.64 = 14.32. It can be compared only after the loop, when both parts are in.
    if (role.colon == 1) colon += 0.568f * V;
    if (role.colon == 2) colon += 0.432f * V;
    if (role.weighted && GT2Sig(V, st.MaxWtDose)) {
      st.MaxWtDose = V;
      st.MaxWtOrg = w.low[t];
    }
    if (role.remainder) {
      if (static_cast<int>(w.remList.size()) >= kMaxRem) too_many_remainder(st, static_cast<int>(w.remList.size()) + 1);
      w.remList.push_back(t);
      if (GT2Sig(V, st.MaxRemDose)) {
        st.MaxRemDose = V;
        st.MaxRemOrg = w.low[t];
        // The position is counted from 1 and refers to the order of remList, not to the target
        // number.
        w.maxRemPos = static_cast<int>(w.remList.size());
      }
    }
  }
  if (GT2Sig(colon, st.MaxWtDose)) {
    st.MaxWtDose = colon;
    st.MaxWtOrg = "Colon";
  }
  // Decided once, after all candidates including the colon have been seen.
  w.split = GT2Sig(st.MaxRemDose, st.MaxWtDose);
}

// 5. The effective and remainder dose rates at every time.
void effective_rates(State& st, int k, const EffWork& w) {
  const int N = w.N;
  for (int i = 1; i <= N; ++i) {
    float eff = 0.0f;
    const float a = st.ExpAge[k] + st.Time[i];
    // Masses use the linear fraction, not the shaped one that blends the SEEs, and follow the
    // attained age at each time.
    const AgeBlend b = LinearAt(a);
    auto blend = [&](const Arr<float, 6>& m) { return m[b.g - 1] + b.f * (m[b.g] - m[b.g - 1]); };
    std::vector<float> rate, mass;
    // The rate and mass lists must be built in the order of remList: extrathoracic region first,
    // then the remainder targets by rising number.
    if (st.LungFlag) {
      rate.push_back(st.LRH[i][1]);
      mass.push_back(blend(st.EtMass));
    }
    float ovary = 0.0f, testis = 0.0f;
    for (int t = 1; t <= st.nTgt; ++t) {
      if (w.passed[t]) continue;
      const Role role = RoleOf(w.low[t]);
      const float h = w.DRH[t][i];
      eff += role.weight * h;
      if (role.gonad == 1) ovary = h;
      if (role.gonad == 2) testis = h;
      if (role.remainder) {
        rate.push_back(h);
        mass.push_back(blend(st.TgtMass[t]));
      }
    }
    if (st.LungFlag) eff += 0.12f * st.LRH[i][2];
    // The testes count only when greater at two significant digits; otherwise the ovaries' rate is
    // used.
    const float G = GT2Sig(testis, ovary) ? testis : ovary;
    eff += 0.20f * G;
    float rem = 0.0f;
    if (!rate.empty()) {
      if (w.split) {
        // A sole remainder organ takes the whole remainder, as there are no others to average.
        if (rate.size() == 1) {
          rem = rate[0];
        } else {
          float sm = 0.0f, smr = 0.0f;
          for (std::size_t e = 0; e < rate.size(); ++e) {
            // The leading organ is left out of the mean and gets half the weight by itself. Masses
            // 2, 1, 3 with rates 4, 6, 2 and the second organ leading give a mean of 14 / 5 = 2.8
            // and a remainder of 1.4 + 3 = 4.4.
            if (static_cast<int>(e) + 1 == w.maxRemPos) continue;
            smr += mass[e] * rate[e];
            sm += mass[e];
          }
          if (sm <= 0.0f) zero_mass(st, "other than " + rtrim(st.MaxRemOrg));
          rem = 0.5f * smr / sm + 0.5f * rate[w.maxRemPos - 1];
        }
      } else {
        // With the same numbers the normal rule gives 20 / 6, about 3.33.
        float sm = 0.0f, smr = 0.0f;
        for (std::size_t e = 0; e < rate.size(); ++e) {
          smr += mass[e] * rate[e];
          sm += mass[e];
        }
        if (sm <= 0.0f) zero_mass(st, "of the list");
        rem = smr / sm;
      }
      eff += 0.05f * rem;
    }
    st.RemRate[i] = rem;
    st.EffRate[i] = eff;
  }
}

}  // namespace

void EffDos(State& st, int k) {
  // The steps run in this order because each uses what the earlier ones left in w or in the state.
  EffWork w;
  w.N = st.NumTim[k];
  weighted_rates(st, w);
  start_values(st, w);
  integral_ends(st, k);
  committed_doses(st, w);
  effective_rates(st, k, w);
}

void CkRemMass(State& st) {
  for (int g = st.IAgeMin; g <= 6; ++g) {
    float sum = 0.0f, et = 0.0f;
    bool etPresent = false;
    for (int t = 1; t <= st.nTgt; ++t) {
      const std::string low = LowCase(st.TgtName[t]);
      const LungRegion reg = RegionOf(st, low);
      if (st.LungFlag && reg.et) {
        et += st.TgtMass[t][g];
        etPresent = true;
      }
      // Regional targets are not remainder organs; the extrathoracic ones have already entered
      // through et.
      if (st.LungFlag && reg.r != 0) continue;
      if (RoleOf(low).remainder) sum += st.TgtMass[t][g];
    }
    const std::string group = rtrim(st.SeeAgeNam[g]);
    if (st.LungFlag && etPresent && et <= 0.0f) {
      fatal(st, " **** FATAL ERROR in subr. CkTarg: the masses of the extrathoracic regions in the" +
                   std::string("\n      SEE files sum to zero for age group \"") + group + "\". ****");
    }
    // A run without remainder organs needs no mass, so the sum is tested only when at least one is
    // present.
    bool any = etPresent;
    for (int t = 1; t <= st.nTgt; ++t) any = any || RoleOf(LowCase(st.TgtName[t])).remainder;
    if (any && sum + et <= 0.0f) {
      fatal(st, " **** FATAL ERROR in subr. CkTarg: the masses of the remainder organs in the SEE" +
                   std::string("\n      files sum to zero for age group \"") + group + "\". ****");
    }
  }
}

}  // namespace qiro::gundra
