/*
 * Drives a console through string streams, first comparing the exact bytes written and then
 * reading lines until the input is used up.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qiro::test {
namespace {

TEST(Console, RecordsDropTheControlColumnAndInputEnds) {
  std::istringstream in("answer\r\nsecond\nlast");
  std::ostringstream out;
  qiro::Console con(in, out);
  // The leading blank is the control column and is not printed; an empty record still gives an
  // empty line.
  con.write_record(" Program TORVALE ended normally.");
  con.write_record("");
  con.write("\x1b[2J");
  con.write_line("Enter nuclide -> ");
  EXPECT_EQ(out.str(), "Program TORVALE ended normally.\n\n\x1b[2JEnter nuclide -> \n");
  EXPECT_EQ(con.read_line(), "answer");
  EXPECT_EQ(con.read_line(), "second");
  // The last line counts although no line end follows it.
  EXPECT_EQ(con.read_line(), "last");
  EXPECT_EQ(con.read_line(), std::nullopt);
  EXPECT_EQ(con.read_line(), std::nullopt);  // stays at the end, never loops
}

}  // namespace
}  // namespace qiro::test
