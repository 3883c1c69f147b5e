// Paging keys of the help pages and of the mass tables: the first record shown (top, from 0)
// after a key, and whether the key beeps because it cannot move.
#pragma once
#include "platform/keys.h"

namespace qiro::qirohlp {

struct PageMove {
  int top = 0;
  bool beep = false;
};

// Key codes of the viewer (1000 + scan code; the shifted forms act as the plain keys).
enum PageKey { kHome = key::Home, kUp = key::Up, kPgUp = key::PgUp, kEnd = key::End, kDown = key::Down, kPgDn = key::PgDn };

// New top for a paging key over `count` records shown `height` at a time. The top never goes
// below 0: on a file shorter than the page End beeps and stays at 0. With `home_end_beep`
// Home and End beep when they cannot move (help pages); the mass table moves silently.
PageMove page_move(int key, int top, int count, int height, bool home_end_beep);

}  // namespace qiro::qirohlp
