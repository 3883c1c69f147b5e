// The elapsed-time clock in hundredths of a second.
#include "support/clock100.h"

#include <gtest/gtest.h>

#include <vector>

namespace qiro::test {
namespace {

TEST(Clock, HundredthsSincePreviousCallAcrossMidnight) {
  std::vector<qiro::ClockReading> r(3);
  r[0].hour = 23, r[0].minute = 59, r[0].second = 58, r[0].hundredths = 50;
  r[1].hour = 23, r[1].minute = 59, r[1].second = 59, r[1].hundredths = 75;
  r[2].hour = 0, r[2].minute = 0, r[2].second = 1, r[2].hundredths = 5;
  std::size_t k = 0;
  Clock100State st;
  st.source = [&] { return r[k++]; };
  // The first call has no earlier reading and gives 0. Then 58.50 to 59.75 s is 125, and 59.75 s
  // to 1.05 s past midnight is 25 + 105 = 130, not a negative number.
  EXPECT_EQ(Clock100(st), 0);
  EXPECT_EQ(Clock100(st), 125);
  EXPECT_EQ(Clock100(st), 130);
}

}  // namespace
}  // namespace qiro::test
