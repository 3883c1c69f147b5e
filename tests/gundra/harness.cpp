/*
 * Drives the program under test in process on scripted console text and a fixed clock. A run
 * enters the scratch tree first, then calls the main routine, whose stop arrives as an exception
 * and becomes the result's status beside the captured console text. A bench holds the same kind of
 * state for calling single routines.
 */
#include "tests/gundra/harness.h"

#include "tests/common/scratch.h"

#include "gundra/ratemain.h"
#include "platform/stop.h"

namespace qiro::gundra::test {

qiro::ClockReading fixed_clock() { return qiro::testing::clock_at(2006, 7, 15, 14, 5); }

RunResult run_gundra(Tree& tree, const std::vector<std::string>& args, const std::string& input) {
  tree.enter();
  std::istringstream in(input);
  std::ostringstream out;
  qiro::Console con(in, out);
  auto st = std::make_unique<qiro::gundra::State>(con, [] { return fixed_clock(); });
  RunResult r;
  try {
    r.status = qiro::gundra::RateMain(*st, args);
  } catch (const qiro::Stop& s) {
    r.status = s.status;
  }
  r.console = out.str();
  return r;
}

Bench::Bench(const std::string& input) : in(input) {
  st = std::make_unique<qiro::gundra::State>(con, [] { return fixed_clock(); });
}

int stop_status(const std::function<void()>& f) {
  try {
    f();
  } catch (const qiro::Stop& s) {
    return s.status;
  }
  return 0;
}

void write_case_list(Tree& tree, const std::vector<std::string>& stems, const std::string& dose) {
  std::string text;
  for (const auto& s : stems) text += s + "\n";
  text += "End List\n" + dose + "\n";
  tree.write("$StemNam.DIR", text);
  // stems must hold at least one entry, since front() names the log.
  tree.write(stems.front() + ".log", "---- case log\n");
}

}  // namespace qiro::gundra::test
