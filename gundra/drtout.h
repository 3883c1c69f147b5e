// The body of a dose-rate file (.drt absorbed, .hrt equivalent): the time grid, the dose-rate
// table of every target organ and component with its committed dose, the respiratory-tract
// regions, the effective dose rate and the remainder.
#pragma once
#include <string>

#include "gundra/state.h"

namespace qiro::gundra {

// Appends the body of dose-rate file k.
void DrtOut(State& st, int k, float MaxWtDose, float MaxRemDose, const std::string& MaxWtOrg,
            const std::string& MaxRemOrg, float TEnd, float TGen);

// Stops the run unless the n values of a result to be written for activity file k are finite;
// what names the organ or region (the message names the nuclide and the age too).
void CkFinite(State& st, int k, const std::string& what, const float* v, int n);

}  // namespace qiro::gundra
