// PLORINE's program frame: start-up and the data files, the nuclide list, the geometry, the
// grid file, the nuclide loop with its summary lines, and the elapsed time.
#pragma once
#include <string>
#include <vector>

#include "plorine/state.h"

namespace qiro::plorine {

// The letter case of a nuclide name: first letter upper, second lower, positions 4-7 lower.
std::string NUCCASE(const std::string& name);

// Binary search of the decay-data index: the record number of the 7-character name, or 0.
int NucFind(State& st, const std::string& name);

// The geometry questions; fills st.geo.
void MedGeo(State& st);

// The nuclide list, from a list file in the work folder or typed at the console.
std::vector<std::string> NucList(State& st);

// Computes one nuclide (NucNam set, its index record read) and writes its record.
void DoNuclide(State& st, TextWriter& grid);

// The program; returns the exit status.
int ExtMain(State& st);

}  // namespace qiro::plorine
