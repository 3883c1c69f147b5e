/*
 * Turns organ activities into target-organ dose rates. Each time is mapped to an attained age,
 * BlendAt gives the age slot and blending fraction, and DosRat sums blended SEE times activity
 * over the source organs. LinearAt supplies the same slot with the unshaped fraction. DR is added
 * to and not cleared here, so successive calls accumulate chain members.
 */
#include "gundra/dosrat.h"

#include <cmath>

#include "platform/fortran_format.h"

namespace qiro::gundra {
namespace {

int slot_of(float a) {
  const int whole = static_cast<int>(a);
  for (int g = 2; g <= 6; ++g)
    if (kStdAgeDays[g] > whole) return g;
  return 6;
}

bool is_lung_target(const std::string& low) {
  return low == "lung_np " || low == "lung_tb " || low == "lung_p  ";
}
bool is_lung_source(const std::string& low) {
  return low == "np_cont " || low == "tb_cont " || low == "p_cont  " || low == "ln_lung ";
}

}  // namespace

std::string LowCase(const std::string& source, std::size_t width) { return lower(pad(source, width)); }

AgeBlend LinearAt(float a) {
  AgeBlend b;
  b.g = slot_of(a);
  b.f = (a - static_cast<float>(kStdAgeDays[b.g - 1])) / static_cast<float>(kStdAgeDays[b.g] - kStdAgeDays[b.g - 1]);
  // Past the last standard age the quotient would exceed 1 and extrapolate, so f is held at 1.
  if (a >= 7300.0f) b.f = 1.0f;
  return b;
}

AgeBlend BlendAt(float a) {
  AgeBlend b = LinearAt(a);
  const float q = 1.0f - b.f;
  // The exponent is at most 1, which lifts f toward the older group: a linear 0.5 becomes about
  // 0.81 here and 0.70 in the next branch.
  if (a < 365.0f)
    b.f = std::pow(b.f, 0.7f * std::pow(q, 10.0f) + 0.3f);
  else if (a < 1825.0f)
    b.f = std::pow(b.f, 0.5f * std::pow(q, 5.0f) + 0.5f);
  return b;
}

void DosRat(State& st, int k, int n) {
  progress(st, ff::fmt("(5X,'Calculating dose rates for iNuc =',I2,' ...')", n));

  Arr<bool, kMaxTargets> lungTarget{};
  Arr<bool, kMaxSources> lungSource{}, wholeLung{};
  for (int t = 1; t <= st.nTgt; ++t) lungTarget[t] = is_lung_target(LowCase(st.TgtName[t]));
  for (int s = 1; s <= st.nSOrg; ++s) {
    const std::string low = LowCase(st.SrcName[s]);
    lungSource[s] = is_lung_source(low);
    wholeLung[s] = low == "lng_cont";
  }

  const bool oneTime = st.NumTim[k] == 1;
  for (int i = 1; i <= st.NumTim[k]; ++i) {
    const float a = st.ExpAge[k] + st.Time[i];
    const AgeBlend b = BlendAt(a);
    for (int c = 1; c <= 2; ++c) {
      if (c == 1 && st.SeeKind == "HIGH LET") continue;
      if (c == 2 && st.SeeKind == "EQUIVALENT DOSE") continue;
      const auto& lo = st.SeeData[b.g - 1][c];
      const auto& hi = st.SeeData[b.g][c];
      for (int t = 1; t <= st.nTgt; ++t) {
        float& dr = st.DR[c][i][t];
        for (int s = 1; s <= st.nSOrg; ++s) {
          // Lung targets take nothing from lng_cont, and the finer lung sources act on lung
          // targets only.
          if (lungTarget[t] && wholeLung[s]) continue;
          if (lungSource[s] && !lungTarget[t]) continue;
          const int j = st.SrcMap[s];
          const float S = lo[j][t] + b.f * (hi[j][t] - lo[j][t]);
          // A single time gets no per-day factor, since Committed later returns that value
          // unchanged as the dose.
          if (oneTime)
            dr = dr + S * st.ActV[i][s];
          else
            dr = dr + S * 86400.0f * st.ActV[i][s];
        }
      }
    }
  }
}

}  // namespace qiro::gundra
