// Yes/no question at a screen position.
#pragma once
#include <string_view>

#include "platform/terminal.h"

namespace qiro::util {

// Writes the question at row, column followed by " ([y]/n)   y" (default 1) or " (y/[n])   n"
// (default 0), puts the cursor on the default letter and reads a line there. An empty answer
// takes the default; otherwise the first character after leading blanks decides, in either
// case: Y gives 1, N gives 0, anything else asks again at the same place. When input ends the
// run stops with a message (the screen's end of input).
int YesNo(term::Screen& screen, std::string_view question, int row, int column, int dflt);

}  // namespace qiro::util
