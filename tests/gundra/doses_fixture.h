// A state of one activity file built by hand for the dose tests, so that every expected value
// is known exactly.
#pragma once
#include <string>
#include <vector>

#include "gundra/state.h"
#include "support/text.h"

namespace qiro::gundra::test {

// A state of one activity file with the given targets and times, lung apportionment as shipped.
inline void prepare(State& st, const std::vector<std::string>& targets, const std::vector<float>& times, float expAge) {
  st.nAct = 1;
  st.NumTim[1] = static_cast<int>(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) st.Time[i + 1] = times[i];
  st.ExpAge[1] = expAge;
  st.nTgt = static_cast<int>(targets.size());
  for (int t = 1; t <= st.nTgt; ++t) {
    st.TgtName[t] = pad(targets[t - 1], 8);
    for (int g = 1; g <= 6; ++g) st.TgtMass[t][g] = 0.1f * static_cast<float>(t) + 0.01f * static_cast<float>(g);
  }
  st.IntAge = 25550.0f;
  st.AdultAge = 7000.0f;
  st.AdultPeriod = 18250.0f;
  const float app[8] = {0, 0.001f, 0.998f, 0.001f, 0.333f, 0.333f, 0.333f, 0.001f};
  for (int j = 1; j <= 7; ++j) st.LungApp[j] = app[j];
  st.SeeKind = "EQUIVALENT DOSE";
  st.nLet = 1;
  st.IAgeMin = 1;
}

}  // namespace qiro::gundra::test
