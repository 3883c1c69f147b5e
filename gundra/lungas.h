// The lung apportionment file lungas.dat: the ages that bound the committed-dose integrals and
// the seven values that apportion the respiratory-tract regions.
#pragma once
#include "gundra/state.h"

namespace qiro::gundra {

// Locates lungas.dat (current folder, else GUNDRA.INI) and reads IntAge, AdultAge, AdultPeriod
// and LungApp(1..7).
void ReadLungas(State& st);

}  // namespace qiro::gundra
