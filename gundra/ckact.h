// Heads of the activity files: the counts and names of the run from the first file, every other
// file checked against it, and the head of every dose-rate file.
#pragma once
#include "gundra/state.h"

namespace qiro::gundra {

// Finds the installation folder from the program file ("..\..\" or "..\"); stops when neither
// holds bin\gundra.exe.
void FindPrefix(State& st);

// Reads and cross-checks the activity file heads and writes the dose-rate file heads.
void CkAct(State& st);

}  // namespace qiro::gundra
