// Dose rates in the target organs from the activities of one chain member and its SEEs, with
// the SEEs blended between the standard age groups at the attained age.
#pragma once
#include <string>

#include "gundra/state.h"

namespace qiro::gundra {

// Lower-cased copy of source, blank-filled or cut to width.
std::string LowCase(const std::string& source, std::size_t width = 8);

// Age slot g (2..6) and blending fraction f of the SEEs at attained age a (days): the SEE is
// SEE(g-1) + f (SEE(g) - SEE(g-1)). The fraction follows the attained age closely in infancy
// (exponent 0.7 q^10 + 0.3 below 365 d, 0.5 q^5 + 0.5 below 1825 d), linearly up to 7300 d,
// and is 1 from 7300 d on.
struct AgeBlend {
  int g = 2;
  float f = 0.0f;
};
AgeBlend BlendAt(float a);
// The age slot and the linear fraction (1 from 7300 d on), used for masses.
AgeBlend LinearAt(float a);

// Adds the dose rates of chain member n in activity file k to DR.
void DosRat(State& st, int k, int n);

}  // namespace qiro::gundra
