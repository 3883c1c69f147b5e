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

// Sets EffRate, RemRate and the remainder-rule facts for activity file k, and TEnd, TGen.
void EffDos(State& st, int k, float& MaxWtDose, float& MaxRemDose, std::string& MaxWtOrg, std::string& MaxRemOrg,
            float& TEnd, float& TGen);

// Set-up check: the remainder organs present, with the extrathoracic region when the regional
// lung doses are formed, have a positive total mass in every age group the run uses.
void CkRemMass(State& st);

}  // namespace qiro::gundra
