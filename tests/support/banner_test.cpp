// Run banner, date stamp and letter case.
#include "tests/common/scratch.h"
#include "support/banner.h"

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

// Seconds and hundredths are set to 59 and 99, so a stamp that rounded to the nearest minute would
// show 09:05 for 09:04 and fail.
ClockReading at(int y, int mo, int d, int h, int mi) { return testing::clock_at(y, mo, d, h, mi, 59, 99); }

TEST(RunDate, Stamps) {
  const struct { ClockReading when; const char* stamp; } cases[] = {
      {at(2007, 3, 5, 9, 4), "Mar 05, 2007, at 09:04"},
      {at(2006, 1, 31, 0, 0), "Jan 31, 2006, at 00:00"},   // midnight
      {at(2006, 12, 1, 12, 30), "Dec 01, 2006, at 12:30"},  // noon
      {at(2010, 7, 15, 23, 59), "Jul 15, 2010, at 23:59"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunDate(c.when), c.stamp);
    // Days and hours are padded to two digits, which keeps the stamp at 22 characters.
    EXPECT_EQ(RunDate(c.when).size(), 22u);
  }
}

TEST(RunBanner, ExampleWithInjectedClock) {
  int reads = 0;
  const ClockSource clock = [&] {
    ++reads;
    return at(2007, 3, 5, 9, 4);
  };
  const std::string banner = RunBanner("VESTIN   Ver. 8.4 (Jly 15, 2006)", clock);
  EXPECT_EQ(banner, "<< VESTIN   Ver. 8.4 (Jly 15, 2006) --- Run Mar 05, 2007, at 09:04 >>");
  // 3 for the opening, 32 for the version line, 9 for the separator with Run, 22 for the stamp and
  // 3 for the close make 69.
  EXPECT_EQ(banner.size(), 69u);
  // A single reading keeps date and time from falling on different sides of midnight.
  EXPECT_EQ(reads, 1);
  // A short version line keeps its padding inside the 69 columns; a long one is cut.
  EXPECT_EQ(RunBanner(" TORVALE", at(2007, 3, 5, 9, 4)),
            "<<  TORVALE                         --- Run Mar 05, 2007, at 09:04 >>");
  EXPECT_EQ(RunBanner(std::string(40, 'x'), at(2007, 3, 5, 9, 4)).size(), 69u);
}

TEST(LetterCase, CopiesOf64Columns) {
  EXPECT_EQ(LowStr(""), std::string(64, ' '));
  EXPECT_EQ(LowStr("Sr-90"), "sr-90" + std::string(59, ' '));
  EXPECT_EQ(UpStr("Sr-90m_x"), "SR-90M_X" + std::string(56, ' '));
  // Only A to Z and a to z change; their neighbours in the character table and bytes above 127
  // pass through.
  EXPECT_EQ(LowStr("AZaz09-_@[`{\xC4\xe4"), "azaz09-_@[`{\xC4\xe4" + std::string(50, ' '));
  EXPECT_EQ(UpStr("AZaz09-_@[`{\xC4\xe4"), "AZAZ09-_@[`{\xC4\xe4" + std::string(50, ' '));
  // 66 characters are cut to 64, so F and G are lost.
  const std::string longer = std::string(60, 'A') + "BCDEFG";
  EXPECT_EQ(LowStr(longer), std::string(60, 'a') + "bcde");
}

}  // namespace
}  // namespace qiro::test
