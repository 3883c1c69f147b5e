/*
 * Opens the terminal, builds the program state on it and passes SovMain the first argument, or an
 * empty text without one.
 */
#include "platform/stop.h"
#include "platform/terminal.h"
#include "tabulators/sovath32/intact.h"
#include "tabulators/term_screen.h"

int main(int argc, char** argv) {
  return qiro::run_main([&] {
    auto screen = qiro::term::open_terminal();
    qiro::tab::TermScreen scr(*screen);
    qiro::sovath::State st(scr);
    return qiro::sovath::SovMain(st, argc > 1 ? argv[1] : "", argc > 1);
  });
}
