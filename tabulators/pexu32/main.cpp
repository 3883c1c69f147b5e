/*
 * Opens the terminal, builds the program state on it and returns TabMain's status through
 * run_main.
 */
#include "platform/stop.h"
#include "platform/terminal.h"
#include "tabulators/pexu32/pexu.h"
#include "tabulators/term_screen.h"

int main(int, char**) {
  return qiro::run_main([&] {
    auto screen = qiro::term::open_terminal();
    qiro::tab::TermScreen scr(*screen);
    qiro::pexu::State st(scr);
    return qiro::pexu::TabMain(st);
  });
}
