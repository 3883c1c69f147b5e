// VESTIN's main program: run mode, files, the request and the data, then the MAJOR PROGRAM
// LOOP over the requested age groups and nuclides, writing one SEE file per nuclide.
#pragma once
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"

namespace vestin {

// Runs VESTIN in the current folder; args are the command-line arguments after the program
// name (any argument makes a batch run). Returns the exit status.
int Main(const std::vector<std::string>& args, qiro::Console& con, const qiro::ClockSource& clock);

}  // namespace vestin
