// VESTIN's main program: run mode, files, the request and the data, then the MAJOR PROGRAM
// LOOP over the requested age groups and nuclides, writing one SEE file per nuclide.
#pragma once
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"

namespace qiro::vestin {

// Runs VESTIN in the current folder; args are the command-line arguments after the program
// name (any argument makes a batch run). Returns 0; a fatal end discards the SEE files of the run,
// closes the log and throws the Stop on to run_main.
int Main(const std::vector<std::string>& args, qiro::Console& con, const qiro::ClockSource& clock);

}  // namespace qiro::vestin
