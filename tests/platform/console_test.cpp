#include "platform/console.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qiro::test {
namespace {

TEST(Console, RecordsDropTheControlColumnAndInputEnds) {
  std::istringstream in("answer\r\nsecond\nlast");
  std::ostringstream out;
  qiro::Console con(in, out);
  con.write_record(" Program TORVALE ended normally.");
  con.write_record("");
  con.write("\x1b[2J");
  con.write_line("Enter nuclide -> ");
  EXPECT_EQ(out.str(), "Program TORVALE ended normally.\n\n\x1b[2JEnter nuclide -> \n");
  EXPECT_EQ(con.read_line(), "answer");
  EXPECT_EQ(con.read_line(), "second");
  EXPECT_EQ(con.read_line(), "last");
  EXPECT_EQ(con.read_line(), std::nullopt);
  EXPECT_EQ(con.read_line(), std::nullopt);  // stays at the end, never loops
}

TEST(Clock, OneReadGivesACoherentStamp) {
  const qiro::ClockReading r = qiro::read_clock();
  EXPECT_GE(r.year, 2000);
  EXPECT_TRUE(r.month >= 1 && r.month <= 12);
  EXPECT_TRUE(r.day >= 1 && r.day <= 31);
  EXPECT_TRUE(r.hour >= 0 && r.hour <= 23);
  EXPECT_TRUE(r.minute >= 0 && r.minute <= 59);
  EXPECT_TRUE(r.hundredths >= 0 && r.hundredths <= 99);
  qiro::ClockReading fixed;
  fixed.hour = 1;
  fixed.minute = 2;
  fixed.second = 3;
  fixed.hundredths = 45;
  EXPECT_DOUBLE_EQ(qiro::seconds_of_day(fixed), 3723.45);
}

}  // namespace
}  // namespace qiro::test
