/*
 * Shows the first lines of the work folder's case list in a frame and waits for a key; Shift+F2
 * calls SwitchDoseType and reports what came of it. The screen is saved on entry and restored on
 * the way out, so messages drawn below the frame vanish with it. An unknown dose type throws
 * EndMenu, which skips that restore and ends the menu.
 */
#include "menu/activecase.h"

#include <algorithm>

#include "menu/doseswitch.h"
#include "menu/screens.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "support/text.h"

namespace qiro::menu {

namespace {

// A line below the view's frame, and a key.
void say(term::Screen& scr, int row, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) scr.put(row + static_cast<int>(i), 29, lines[i], kBright, kBlue);
  GetKey(scr);
}

// Shift+F2: the switch and what it shows.
void switch_dose(Menu& m, int n) {
  term::Screen& scr = m.scr;
  const SwitchResult r = SwitchDoseType();
  using O = SwitchResult::Outcome;
  // The frame ends on row n + 10, so messages start one below it, but no lower than 22 so that
  // three lines end on row 24: n = 5 gives 16, n = 15 gives 22.
  const int below = std::min(n + 11, 22);
  switch (r.outcome) {
    case O::no_request:
      for (int k = 0; k < 3; ++k) scr.beep();
      return;
    case O::not_located:
      say(scr, below, {"Unable to locate dose type specification", "Press any key to continue."});
      return;
    case O::unknown_dose:
      say(scr, below, {"Unable to locate dose type specification", "Press any key to continue."});
      throw EndMenu{};
    case O::no_quantity:
      say(scr, below, {"Unable to locate the dose quantity after", "\"End List\" in $StemNam.DIR.",
                       "Press any key to continue."});
      return;
    case O::write_failed:
      say(scr, below, {"Unable to write the request file or", "$StemNam.DIR; both are as they were.",
                       "Press any key to continue."});
      return;
    case O::switched:
      // List line i stands on row 9 + i; a quantity on a line past the n shown ones is switched
      // but not drawn.
      if (r.quantity_line <= n) scr.put(9 + r.quantity_line, 31, r.quantity, kBright, kRed);
      GetKey(scr);
      return;
  }
}

}  // namespace

void ActiveCase(Menu& m) {
  term::Screen& scr = m.scr;
  // 1. The screen and cursor as they are.
  const auto saved = scr.save_screen();
  // 2. The case list, at most 15 lines of it.
  std::vector<std::string> lines;
  const bool exists = fs::file_exists(kCaseList);
  if (exists)
    if (auto raw = read_raw_lines(kCaseList))
      for (const auto& l : *raw) lines.push_back(l.text);
  // Without a readable list n is 0 and the frame still spans rows 8 to 10.
  const int n = std::min(static_cast<int>(lines.size()), kShownListLines);
  // 3. The frame.
  DrawBox(scr, 8, 29, n + 10, 53, 1);
  scr.write_at(8, 33, "< Active Files >");
  if (exists) {
    // 4. The list; Shift+F2 switches, any other key closes.
    scr.write_at(9, 31, "$StemNam Contents");
    for (int i = 1; i <= n; ++i) scr.write_at(9 + i, 31, lines[static_cast<std::size_t>(i - 1)].substr(0, 22));
    scr.write_at(n + 10, 32, "< Press Any Key >");
    int k = 0;
    while ((k = GetKey(scr)) == 0) {
    }
    if (k == key::ShiftF2) switch_dose(m, n);
  } else {
    // 5. No case list.
    scr.write_at(9, 30, "$Stemnam doesn't exist");
    scr.write_at(10, 30, "< <Esc> to Continue >");
    while (GetKey(scr) != key::Esc) {
    }
  }
  // 6. As it was.
  scr.restore_screen(saved);
}

}  // namespace qiro::menu
