// Paging keys of the help pages and of the mass tables: the first record shown (top, from 0)
// after a key, and whether the key beeps because it cannot move.
#pragma once

namespace qiro::qirohlp {

struct PageMove {
  int top = 0;
  bool beep = false;
};

// Key codes of the viewer (1000 + scan code; the shifted forms act as the plain keys).
enum PageKey { kHome = 1071, kUp = 1072, kPgUp = 1073, kEnd = 1079, kDown = 1080, kPgDn = 1081 };

// New top for a paging key over `count` records shown `height` at a time. The top never goes
// below 0: on a file shorter than the page End beeps and stays at 0. With `home_end_beep`
// Home and End beep when they cannot move (help pages); the mass table moves silently.
PageMove page_move(int key, int top, int count, int height, bool home_end_beep);

}  // namespace qiro::qirohlp
