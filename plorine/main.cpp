// PLORINE: external dose-rate coefficients of radionuclides for one exposure geometry.
#include <memory>

#include "platform/stop.h"
#include "plorine/extmain.h"

int main() {
  return qiro::run_main([&] {
    auto st = std::make_unique<qiro::plorine::State>(qiro::Console::standard(), qiro::system_clock_source());
    return qiro::plorine::ExtMain(*st);
  });
}
