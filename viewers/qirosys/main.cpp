// QIROSYS: the listing of the installed data files, started by the menu in the root.
#include "platform/stop.h"
#include "platform/terminal.h"
#include "viewers/qirosys/sysmain.h"

int main() {
  return qiro::run_main([] {
    auto screen = qiro::term::open_terminal(25, 80);
    qiro::qirosys::SysState state{*screen};
    qiro::qirosys::SysMain(state);
    return 0;
  });
}
