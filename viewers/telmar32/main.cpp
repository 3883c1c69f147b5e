// TELMAR32: plots of the activity, dose-rate, bioassay and risk files of a case.
#include "platform/stop.h"
#include "platform/terminal.h"
#include "viewers/telmar32/telmar.h"

int main() {
  return qiro::run_main([] {
    auto screen = qiro::term::open_terminal(25, 80);
    return qiro::telmar::GraphMain(*screen);
  });
}
