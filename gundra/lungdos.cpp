/*
 * Combines the respiratory-tract targets into two regions, extrathoracic (1) and lung (2), and
 * integrates their dose rates. LungSrc switches the model on from the source names, RegionOf gives
 * each target its region and weight, and LungDos sums the weighted rates. The results stay in the
 * state for EffDos and DrtOut.
 */
#include "gundra/lungdos.h"

#include "gundra/dosrat.h"
#include "gundra/integral.h"

namespace qiro::gundra {

// Padding to three characters keeps short names comparable; "ai " includes its blank, so a longer
// name starting with ai does not match.
bool IsLungPrefix(const std::string& lowName) {
  const std::string p = pad(lowName, 3).substr(0, 3);
  return p == "et1" || p == "et2" || p == "bbi" || p == "bbe" || p == "ai " || p == "ln-";
}

void LungSrc(State& st) {
  st.LungFlag = false;
  for (int s = 1; s <= st.nSOrg; ++s) {
    if (IsLungPrefix(LowCase(st.SrcName[s]))) {
      st.LungFlag = true;
      break;
    }
  }
}

// Region 0 means the target belongs to neither. The two bbi targets share one fraction, half each:
// A[4] = 0.3 gives 0.15 and 0.15.
LungRegion RegionOf(const State& st, const std::string& low) {
  const auto& A = st.LungApp;
  if (low == "et1-bas ") return {1, A[1], true};
  if (low == "et2-bas ") return {1, A[2], true};
  if (low == "ln-et   ") return {1, A[3], true};
  if (low == "bbi-bas ") return {2, 0.5f * A[4], false};
  if (low == "bbi-sec ") return {2, 0.5f * A[4], false};
  if (low == "bbe-sec ") return {2, A[5], false};
  if (low == "ai      ") return {2, A[6], false};
  if (low == "ln-th   ") return {2, A[7], false};
  return {};
}

void LungDos(State& st, int k, float& TEnd) {
  // The sums below only add, so results of the previous activity file must be cleared first.
  st.LRDose = {};
  st.LR = {};
  st.LRH = {};
  st.EtMass = {};
  const int N = st.NumTim[k];
  for (int t = 1; t <= st.nTgt; ++t) {
    const LungRegion reg = RegionOf(st, LowCase(st.TgtName[t]));
    if (reg.r == 0) continue;
    for (int i = 1; i <= N; ++i) {
      float low = 0.0f, high = 0.0f, H = 0.0f;
      if (st.SeeKind == "HIGH LET") {
        high = st.DR[2][i][t];
        H = 20.0f * high;
      } else if (st.SeeKind == "BOTH LET") {
        low = st.DR[1][i][t];
        high = st.DR[2][i][t];
        H = low + 20.0f * high;
      } else {
        low = st.DR[1][i][t];
        H = low;
      }
      // Masses do not depend on time, so they are added at the first time only; otherwise they
      // would grow with the number of times.
      if (i == 1 && reg.et)
        for (int g = 1; g <= 6; ++g) st.EtMass[g] += st.TgtMass[t][g];
      st.LRH[i][reg.r] += reg.w * H;
      st.LR[i][reg.r][1] += reg.w * low;
      st.LR[i][reg.r][2] += reg.w * high;
    }
  }
  // A single value is already the dose. TEnd is left unchanged on this path.
  if (N == 1) {
    st.LRDose[1] = st.LRH[1][1];
    st.LRDose[2] = st.LRH[1][2];
    return;
  }
  TEnd = st.IntAge - st.ExpAge[k];
  if (st.ExpAge[k] > st.AdultAge) TEnd = st.AdultPeriod;
  bool skip = false;
  for (int r = 1; r <= 2; ++r) {
    std::vector<float> v(N);
    for (int i = 1; i <= N; ++i) v[i - 1] = st.LRH[i][r];
    Series s = make_series(st, N, v.data());
    st.LRDose[r] = Committed(st, s, TEnd, skip, r == 1 ? "ET_Reg" : "Lung_66");
  }
}

}  // namespace qiro::gundra
