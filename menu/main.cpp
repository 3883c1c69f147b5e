// QIROmenu32: the front end that starts every program of the system in the work folder and
// runs batches of cases.
#include "menu/actions.h"
#include "platform/stop.h"
#include "platform/terminal.h"

int main() {
  return qiro::run_main([] {
    auto screen = qiro::term::open_terminal(25, 80);
    qiro::menu::Starter starter;
    return qiro::menu::RunMenu(*screen, starter);
  });
}
