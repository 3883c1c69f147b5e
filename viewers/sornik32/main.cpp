// SORNIK32: the decay chain of a nuclide picked on the periodic chart.
#include "platform/stop.h"
#include "platform/terminal.h"
#include "viewers/sornik32/sornik.h"

int main() {
  return qiro::run_main([] {
    auto screen = qiro::term::open_terminal(qiro::sornik::kRows, qiro::sornik::kCols);
    return qiro::sornik::WINMAIN(*screen);
  });
}
