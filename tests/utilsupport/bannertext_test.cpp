// BannerText: the banner line with one clock reading.
#include <gtest/gtest.h>

#include "tests/common/scratch.h"
#include "utilsupport/bannertext.h"

namespace qiro::util::test {
namespace {

// Checks the banner line built from a title and a clock reading. July prints as Jly, the day, hour
// and minute are padded to two digits, and the seconds do not show.
TEST(BannerText, OneClockReadingAndJlyForJuly) {
  EXPECT_EQ(BannerText("Nustav32 Ver. 8.4  (Aug 16, 2006)", testing::clock_at(2006, 7, 4, 9, 5)),
            "<<  Nustav32 Ver. 8.4  (Aug 16, 2006) --- Run Jly 04, 2006, at 09:05 >>");
  EXPECT_EQ(BannerText("T", testing::clock_at(2026, 12, 31, 23, 59, 59)), "<<  T --- Run Dec 31, 2026, at 23:59 >>");
  EXPECT_EQ(BannerText("T", testing::clock_at(2027, 1, 1, 0, 0)), "<<  T --- Run Jan 01, 2027, at 00:00 >>");
}

}  // namespace
}  // namespace qiro::util::test
