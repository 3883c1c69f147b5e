// VESTIN: specific effective energies of a case's nuclides, one SEE file per nuclide.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/stop.h"
#include "vestin/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return qiro::run_main(
      [&] { return qiro::vestin::Main(args, qiro::Console::standard(), qiro::system_clock_source()); });
}
