// Runs GUNDRA inside the test process on a scratch tree, with a scripted console and a fixed clock.
#pragma once
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gundra/state.h"
#include "tests/gundra/files_fixture.h"

namespace qiro::gundra::test {

qiro::ClockReading fixed_clock();

struct RunResult {
  int status = 0;  // 0 normal end, else the stop's exit status
  std::string console;
};

// Runs RateMain in the tree's work folder.
RunResult run_gundra(Tree& tree, const std::vector<std::string>& args, const std::string& input = "");

// A state with a scripted console for calling single routines; the log goes to log_path when given.
struct Bench {
  std::istringstream in;
  std::ostringstream out;
  qiro::Console con{in, out};
  std::unique_ptr<qiro::gundra::State> st;
  explicit Bench(const std::string& input = "");
};

// The exit status of the stop that f ends in, 0 when it returns.
int stop_status(const std::function<void()>& f);

// Writes a case list for the stems and a case log for the first.
void write_case_list(Tree& tree, const std::vector<std::string>& stems, const std::string& dose = "ABSORBED DOSE");

}  // namespace qiro::gundra::test
