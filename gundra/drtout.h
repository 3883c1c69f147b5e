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

}  // namespace qiro::gundra
