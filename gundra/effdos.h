// Effective dose rate: tissue-weighted equivalent dose rates of the weighted organs plus 0.05
// times the remainder rate. The remainder is the mass-weighted mean over the remainder organs,
// or, when one remainder organ's committed dose exceeds every weighted organ's (compared at two
// significant digits), half that organ and half the mass-weighted mean of the others.
#pragma once
#include <string>

#include "gundra/state.h"

namespace qiro::gundra {

// True when A is greater than B at two significant digits (both non-negative).
bool GT2Sig(float A, float B);

// Sets EffRate, RemRate, the remainder-rule facts (MaxWtDose, MaxRemDose, MaxWtOrg, MaxRemOrg)
// and TEnd, TGen of the state for activity file k.
void EffDos(State& st, int k);

// Set-up check: the remainder organs present, with the extrathoracic region when the regional
// lung doses are formed, have a positive total mass in every age group the run uses.
void CkRemMass(State& st);

}  // namespace qiro::gundra
