/*
 * Reads the clock once and checks that the fields lie in their calendar ranges, then converts a
 * fixed time to seconds of the day.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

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
  // 1 * 3600 + 2 * 60 + 3 + 45 / 100 = 3723.45.
  EXPECT_DOUBLE_EQ(qiro::seconds_of_day(fixed), 3723.45);
}

}  // namespace
}  // namespace qiro::test
