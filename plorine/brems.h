// Bremsstrahlung dose: the photon spectrum of the beta particles slowing down in the source
// medium, on the spectrum's points at or above 10 keV, folded with the photon response.
#pragma once
#include <array>

#include "plorine/state.h"

namespace qiro::plorine {

// The bremsstrahlung table value at energy fraction r and electron energy z (keV); the 13
// column values at z and their spline are kept until z changes.
double EIntp(State& st, double r, double z);

// The integrand at electron energy E (MeV) for the photon energy BrK.
double BrmFun(State& st, double E);

// Organ values of the spectrum (BrE, BrI), nBrem points.
void BremD(State& st, std::array<double, kOrgSlots>& out);

// The whole step for the current nuclide: BrE, BrI, nBrem and the organ values (unscaled)
// in out. Run only when the beta spectrum ends above 0.1 MeV. The program integrates to a
// relative change of 0.001 in at most 12 iterations; the tests may ask for more.
void Bremsstrahlung(State& st, std::array<double, kOrgSlots>& out, double tol = 0.001, int maxit = 12);

}  // namespace qiro::plorine
