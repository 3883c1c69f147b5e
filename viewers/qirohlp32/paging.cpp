#include "viewers/qirohlp32/paging.h"

namespace qiro::qirohlp {

PageMove page_move(int key, int top, int count, int height, bool home_end_beep) {
  const int last = count - height;  // top of the last page; negative on a short file
  const int last_top = last < 0 ? 0 : last;
  switch (key) {
    case kPgUp:
      if (top >= height) return {top - height, false};
      if (top < last) return {0, true};
      return {last < height ? 0 : last, false};
    case kPgDn:
      if (top < last) {
        const int next = top + height;
        if (count < next + height) return {last, true};
        return {next, false};
      }
      if (top == last) return {top, true};
      // Past the last page's top (a file shorter than the page): nowhere to go.
      return {last_top, last_top == top};
    case kUp:
      if (top == 0) return {0, true};
      return {top - 1, false};
    case kDown:
      if (top < last) return {top + 1, false};
      return {top, true};
    case kHome:
      if (top == 0) return {0, home_end_beep};
      return {0, false};
    case kEnd:
      if (top == last_top) return {top, home_end_beep};
      return {last_top, false};
    default:
      return {top, false};
  }
}

}  // namespace qiro::qirohlp
