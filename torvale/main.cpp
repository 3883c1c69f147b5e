// TORVALE: activity in the compartments and source regions of the body after an intake.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/stop.h"
#include "torvale/kinmain.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return qiro::run_main([&] {
    qiro::torvale::TorvaleRun run(qiro::Console::standard());
    return qiro::torvale::KINMAIN(run, args);
  });
}
