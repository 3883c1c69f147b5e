// Photon dose: the nuclide's photon lines at or above 10 keV (GammaD) and the fission photons
// of the five spontaneously fissioning nuclides (GammaSF), folded with the geometry's photon
// response, interpolated in log-log space by the monotone cubic Hermite routines.
#pragma once
#include <array>

#include "plorine/state.h"
#include "support/decaydata.h"

namespace qiro::plorine {

// Responses of organ i (0-based) at n energies given as natural logarithms, into resp.
// Returns the DPCHFE status (a positive one counts extrapolated points and is accepted).
int loglog_response(const State& st, int organ, int n, const double* lnE, double* resp);

// The organ values (unscaled) of the lines PhE, PhY; PhE is replaced by its logarithms.
void GammaD(State& st, std::array<double, kOrgSlots>& out);

// Adds GeoFac x the fission-photon dose to OrgDose, for a fission yield per decay; T and W
// of the delayed spectrum are fp.b and fp.P.
void GammaSF(State& st, std::array<double, kOrgSlots>& OrgDose, double yield, double GeoFac,
             const decay::FissionParams& fp);

}  // namespace qiro::plorine
