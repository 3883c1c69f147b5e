// GUNDRA: dose rates, committed doses and the effective dose of a case from its activity files
// and the SEE files of its nuclides.
#include <memory>
#include <string>
#include <vector>

#include "gundra/ratemain.h"
#include "platform/stop.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return qiro::run_main([&] {
    auto st = std::make_unique<qiro::gundra::State>(qiro::Console::standard(), qiro::system_clock_source());
    return qiro::gundra::RateMain(*st, args);
  });
}
