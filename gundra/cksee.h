// The SEE files of a run: their names, their existence, and their headers checked against the
// run and against each other; the row letters and LET class the dose rates use.
#pragma once
#include "gundra/state.h"

namespace qiro::gundra {

// Settles the dose letter, builds SeeFile for every chain member and checks that each opens.
void SeeNames(State& st);

// Reads every SEE header, checks it, copies the provenance into every dose-rate file, and sets
// the SEE facts, row letters, SeeKind and nLet.
void CkSEE(State& st);

}  // namespace qiro::gundra
