// Electron and beta dose to the skin, and the beta spectrum on the 150-point energy grid
// with its spline (used again for bremsstrahlung).
#pragma once
#include "plorine/state.h"

namespace qiro::plorine {

// Builds the energy grid EG: 0, then 27 mantissas a decade from 1.0E-4 MeV to 30 MeV.
void EGrid(State& st);

// Sum over the discrete electrons of yield x skin response (before SkinFac).
double Elect(State& st);

// Reads the current nuclide's beta spectrum (index fields BetRec, BetPts), returns the skin
// integral in skin and a status (negative: failure), and prepares the spectrum spline.
void BetaSp(State& st, double& skin, int& status);

}  // namespace qiro::plorine
