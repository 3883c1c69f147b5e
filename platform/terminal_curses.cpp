// The real terminal behind a Screen.
#include <unistd.h>

#include <cstdio>

#include "platform/stop.h"
#include "platform/terminal.h"

namespace qiro::term {

std::unique_ptr<Screen> open_terminal(int rows, int cols) {
  (void)rows;
  (void)cols;
  std::fputs("This program needs a terminal.\n", stderr);
  throw Stop(1, "");
}

}  // namespace qiro::term
