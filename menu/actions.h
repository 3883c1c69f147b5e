// The menu program: start-up, the main loop with its actions, the change of folder and the
// exit screen.
#pragma once
#include "menu/menu.h"

namespace qiro::menu {

// The whole run on an open screen: start-up in the current folder, the main loop, the exit
// screen. Returns the exit status.
int RunMenu(term::Screen& scr, Starter& starter);

// Start-up steps 2 to 7: into wrk\work, QIROMENU.INI read, the folders set. False (after the
// message and a key) when QIROMENU.INI is missing or unreadable.
bool StartUp(Menu& m);

// The main loop from the code -1 until Esc; then the exit screen.
void MainLoop(Menu& m);

// The action of a code; returns the code whose row is highlighted next.
int RunAction(Menu& m, int code);

// F3 (biokinetic folder) and F4 (work folder).
void ChangeFolder(Menu& m, bool biokinetic);

void ExitScreen(Menu& m);

}  // namespace qiro::menu
