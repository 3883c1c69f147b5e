// Mouse events for the scripted terminal of the widget tests.
#pragma once
#include "platform/terminal.h"

namespace qiro::widgets::test {

using term::Event;

inline Event click(int row, int col) {
  Event e;
  e.kind = Event::MouseDown;
  e.row = row;
  e.col = col;
  e.button = 1;
  return e;
}

}  // namespace qiro::widgets::test
