// HALBERN's main program: run mode, run log, data files, then the internal road (the dose
// rates of a case) or the external road (the grids of the nuclides of a batch case section).
#pragma once
#include <string>
#include <vector>

#include "halbern/state.h"

namespace qiro::halbern {

// The box of an external batch run, rows 4 to 8 from column 18.
void BoxBan(State& st);

int RiskMain(State& st, const std::vector<std::string>& args);

}  // namespace qiro::halbern
