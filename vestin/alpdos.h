// SEE of alphas with their recoil nuclei (AlpDos) and of spontaneous fission (SfDos); the
// fission yields and energies come from the decay library's SponFiss.
#pragma once
#include "support/decaydata.h"
#include "vestin/state.h"

namespace qiro::vestin {

// Alphas: n lines of the group g, S the energy per decay of the group.
void AlpDos(State& st, const Nuclide& nuc, const RadGroup& g, double s);

// Spontaneous fission: fission yield per decay y and the parameters of SponFiss.
void SfDos(State& st, const Nuclide& nuc, float y, const qiro::decay::FissionParams& p);

// Photon SAF of the pair at energy e by the linear rule of the fission spectra.
double fission_photon_saf(const State& st, int s, int t, float e);

}  // namespace qiro::vestin
