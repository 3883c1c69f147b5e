// QIROHLP32: help pages and organ-mass tables, started by the menu in the work folder.
#include "platform/stop.h"
#include "platform/terminal.h"
#include "viewers/qirohlp32/helpmain.h"

int main() {
  return qiro::run_main([] {
    auto screen = qiro::term::open_terminal(25, 80);
    qiro::qirohlp::HelpState state{*screen};
    qiro::qirohlp::HelpMain(state);
    return 0;
  });
}
