// What every TORVALE routine group shares while a case runs: the console, the case log,
// the scratch file of the directory block, the run mode and the model folders.
// The program's state (TorvaleRun in main) owns the objects these point to.
#pragma once
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/textfile.h"

namespace qiro::torvale {

struct RunContext {
  Console* console = nullptr;   // the screen
  TextWriter* log = nullptr;    // case log; may be closed (before the first age opens it)
  TextWriter* dirblock = nullptr;  // scratch file that collects the directory block
  bool batch = false;           // started with a command-line argument
  bool trace = false;           // started with the argument "trace"
  std::string BioDir;           // biokinetic folder, ending in a backslash
  std::string F1Dir;            // f1 folder, ending in a backslash
};

// Writes a message to the console and, when it is open, to the case log: an empty line,
// then the lines as given (callers give the exact texts). On the console each line is a
// record whose first column is the control column.
void report(RunContext& ctx, const std::vector<std::string>& lines);
// report(), then ends the run with exit status 1.
[[noreturn]] void fatal(RunContext& ctx, const std::vector<std::string>& lines);

}  // namespace qiro::torvale
