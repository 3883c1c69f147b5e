// Paging keys of the help pages (17 records a page) and of the mass tables (15 rows).
#include "viewers/qirohlp32/paging.h"

#include <gtest/gtest.h>

namespace qiro::qirohlp::test {
namespace {

struct Case {
  int count, top, key, height;
  bool home_end_beep;
  int new_top;
  bool beep;
};

TEST(PageMove, KeysAtEveryPageLength) {
  const Case cases[] = {
      // help page of 40 records: last page top 23
      {40, 0, kPgDn, 17, true, 17, false},
      {40, 17, kPgDn, 17, true, 23, true},   // past the end: the last page, a beep
      {40, 23, kPgDn, 17, true, 23, true},   // on the last page: a beep, in place
      {40, 23, kPgUp, 17, true, 6, false},
      {40, 6, kPgUp, 17, true, 0, true},     // a part page up: to the top with a beep
      {40, 0, kPgUp, 17, true, 0, true},
      {40, 0, kUp, 17, true, 0, true},
      {40, 5, kUp, 17, true, 4, false},
      {40, 22, kDown, 17, true, 23, false},
      {40, 23, kDown, 17, true, 23, true},
      {40, 0, kHome, 17, true, 0, true},     // Home on the first page beeps
      {40, 9, kHome, 17, true, 0, false},
      {40, 9, kEnd, 17, true, 23, false},
      {40, 23, kEnd, 17, true, 23, true},
      // exactly one page
      {17, 0, kPgDn, 17, true, 0, true},
      {17, 0, kPgUp, 17, true, 0, false},
      {17, 0, kDown, 17, true, 0, true},
      {17, 0, kEnd, 17, true, 0, true},
      // shorter than a page: the top stays at 0 (End beeps, never a negative top)
      {10, 0, kEnd, 17, true, 0, true},
      {10, 0, kPgDn, 17, true, 0, true},
      {10, 0, kPgUp, 17, true, 0, false},
      {10, 0, kDown, 17, true, 0, true},
      {10, 0, kHome, 17, true, 0, true},
      // mass tables: 56 rows and 15 rows, Home and End silent
      {56, 0, kPgDn, 15, false, 15, false},
      {56, 30, kPgDn, 15, false, 41, true},
      {56, 41, kPgDn, 15, false, 41, true},
      {56, 41, kEnd, 15, false, 41, false},
      {56, 0, kHome, 15, false, 0, false},
      {56, 20, kEnd, 15, false, 41, false},
      {56, 41, kDown, 15, false, 41, true},
      {15, 0, kEnd, 15, false, 0, false},
      {15, 0, kPgDn, 15, false, 0, true},
      {15, 0, kUp, 15, false, 0, true},
      {56, 0, 65, 15, false, 0, false},  // other keys change nothing
  };
  for (const Case& c : cases) {
    const PageMove m = page_move(c.key, c.top, c.count, c.height, c.home_end_beep);
    EXPECT_EQ(m.top, c.new_top) << "count " << c.count << " top " << c.top << " key " << c.key;
    EXPECT_EQ(m.beep, c.beep) << "count " << c.count << " top " << c.top << " key " << c.key;
  }
}

}  // namespace
}  // namespace qiro::qirohlp::test
