// One run of QIROmenu32: its state, its screen and the way it starts programs, as every
// action and window of the menu receives them.
#pragma once
#include <string>
#include <vector>

#include "menu/menustate.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace qiro::menu {

// Program starts and the pause between batch programs; tests put a recording fake here.
class Starter {
 public:
  virtual ~Starter() = default;
  // Starts argv[0] in the current folder and waits for its end: the exit status, or -1 when
  // it could not be started.
  virtual int run(const std::vector<std::string>& argv, WindowMode mode) { return RunAndWait(argv, mode); }
  virtual void open_document(const std::string& path) { OpenDocument(path); }
  virtual void pause_ms(int ms);
};

// Thrown where the menu program ends at once (a missing batch program, a damaged request
// file): the terminal is restored on the way out and no exit screen is shown.
struct EndMenu {};

struct Menu {
  MenuState st;
  term::Screen& scr;
  Starter& starter;
};

}  // namespace qiro::menu
