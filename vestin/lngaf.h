// Respiratory-tract absorbed fractions against energy and the beta spectra: EGrid, LngAFIn,
// LngPair, BetSpec and LngInteg.
#pragma once
#include <string_view>

#include "support/decaydata.h"
#include "vestin/state.h"

namespace qiro::vestin {

// The 150-point energy grid of the beta spectra (st.grid, 1-based).
void EGrid(State& st);
// Loads AF_Alpha.lng (when some nuclide emits alphas) and AF_Elec.lng.
void LngAFIn(State& st, bool any_alpha);
// Reads one table file (used by LngAFIn); the capacities are pairs and energies.
LngTable read_lng_table(State& st, std::string_view key, int max_pairs, int max_energies);
// Finds the pair in the kind's table ('a' alpha, 'e' electron) and fills st.it with it.
// Returns the not-found flag (1 when the pair is not in the table).
int LngPair(State& st, std::string_view source, std::string_view target, char kind);
// Loads the beta spectrum of the nuclide into st.bet_e / st.bet_y.
void BetSpec(State& st, qiro::decay::BetaFile& bet, const Nuclide& nuc);
// Specific absorbed energy of the nuclide's beta spectrum for one respiratory-tract pair,
// MeV per kg per decay.
double LngInteg(State& st, std::string_view source, std::string_view target, qiro::decay::BetaFile& bet,
                double target_mass, int& counter, const Nuclide& nuc);

}  // namespace qiro::vestin
