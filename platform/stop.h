// Ending a run. Every fatal condition throws one Stop; each program's main catches it,
// lets open files close on the way out, shows the stop code when there is one and
// returns the exit status.
#pragma once
#include <stdexcept>
#include <functional>
#include <string>

namespace qiro {

struct Stop : std::exception {
  int status = 1;        // process exit status (never 0 for a fatal end)
  std::string code;      // stop code shown on the console ("1"), empty for none
  Stop(int status_, std::string code_) : status(status_), code(std::move(code_)) {}
  const char* what() const noexcept override { return "run stopped"; }
};

// Ends the run with a stop code shown on the console: the text ("1") on a line of its own.
[[noreturn]] void stop_with_code(const std::string& code);
// Ends the run with exit status 1 and no stop code.
[[noreturn]] void stop_run(int status = 1);

// Runs body and turns a Stop into its exit status; writes the stop code to the console
// (standard output). A WriteError that reaches it is shown as a fatal message naming the file
// and its reason, status 1. Every program's main is: return qiro::run_main([&]{ ...; return 0; });
int run_main(const std::function<int()>& body);

}  // namespace qiro
