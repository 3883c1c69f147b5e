// HALBERN: cancer risk per unit intake from the absorbed dose rates of a case, or per unit
// external exposure from the dose-rate grids.
#include <memory>
#include <string>
#include <vector>

#include "halbern/riskmain.h"
#include "platform/stop.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return qiro::run_main([&] {
    auto st = std::make_unique<qiro::halbern::State>(qiro::Console::standard(), qiro::system_clock_source());
    return qiro::halbern::RiskMain(*st, args);
  });
}
