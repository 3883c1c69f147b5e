// The active-case view behind F2: the case list "$StemNam.DIR" of the work folder, and
// Shift+F2, which switches the case between absorbed and equivalent dose.
#pragma once
#include "menu/menu.h"

namespace qiro::menu {

inline constexpr int kShownListLines = 15;

void ActiveCase(Menu& m);

}  // namespace qiro::menu
