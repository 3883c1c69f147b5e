// GUNDRA's main program: run mode, set-up checks, the loop over the activity files and the
// closing.
#pragma once
#include <string>
#include <vector>

#include "gundra/state.h"

namespace qiro::gundra {

// Runs GUNDRA with the command-line arguments (without the program name). Returns 0 on a
// normal end; a fatal condition throws Stop.
int RateMain(State& st, const std::vector<std::string>& args);

}  // namespace qiro::gundra
