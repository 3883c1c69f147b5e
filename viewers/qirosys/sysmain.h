// QIROSYS: lists the files of the installation tree into DEDORERU.TXT in the root (the folder
// current at start) and shows the folder lines and the total on the screen.
#pragma once
#include <string>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace qiro::qirosys {

struct SysState {
  term::Screen& screen;
  ClockSource clock = system_clock_source();
  int screen_row = 1;  // next line of the screen's running text
  int total = 0;       // files listed
};

// "Listing of QIRO System Data Files as of MM-DD-YYYY".
std::string heading(const ClockReading& now);

// The listing pass, the closing lines and the key wait. Returns the total.
int SysMain(SysState& state);

}  // namespace qiro::qirosys
