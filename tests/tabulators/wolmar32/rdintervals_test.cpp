// The integration intervals of WOLMAR.INI: bad lines reported and passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabulators/wolmar32/wolmar.h"
#include "tests/tabulators/fake_screen.h"

namespace qiro::wolmar::test {
namespace {

using tab::test::FakeScreen;

TEST(WolmarIntervals, BadLinesReportedAndPassedOver) {
  FakeScreen scr;
  const auto iv = qiro::wolmar::RdIntervals(
      scr, {"title", "START", "  0 1", "5 2", "-1 3", "a b", "1", "  7   30  ", "END", "30 365"});
  ASSERT_EQ(iv.size(), 2u);
  EXPECT_EQ(iv[1].T1, 7.0);
  EXPECT_EQ(iv[1].T2, 30.0);
  EXPECT_TRUE(scr.shown("WOLMAR.INI line 4: T1 = 5, T2 = 2 is no interval; the line is passed over."));
  EXPECT_TRUE(scr.shown("WOLMAR.INI line 5: T1 = -1, T2 = 3 is no interval; the line is passed over."));
  EXPECT_TRUE(scr.shown("WOLMAR.INI line 6: the times \"a b\" cannot be read; the line is passed over."));
  EXPECT_TRUE(scr.shown("WOLMAR.INI line 7: the times \"1\" cannot be read; the line is passed over."));
  std::vector<std::string> many{"START"};
  // 510 valid intervals without an END line: the first 500 are kept and the excess is reported,
  // not treated as a failure of the whole list.
  for (int k = 0; k < 510; ++k) many.push_back(std::to_string(k) + " " + std::to_string(k + 1));
  EXPECT_EQ(qiro::wolmar::RdIntervals(scr, many).size(), 500u);
  EXPECT_TRUE(scr.shown("more than 500 intervals"));
}

TEST(WolmarIntervals, TimesThatAreNoFiniteNumbersArePassedOver) {
  // strtod would take these; an interval of them would put NaN or infinity into the table.
  FakeScreen scr;
  // These count as times that cannot be read, not as intervals in the wrong order, hence the other
  // message.
  const auto iv = qiro::wolmar::RdIntervals(scr, {"START", "nan nan", "0 inf", "-inf 1", "1 2", "END"});
  ASSERT_EQ(iv.size(), 1u);
  EXPECT_EQ(iv[0].T1, 1.0);
  for (const char* line : {"2", "3", "4"})
    EXPECT_TRUE(scr.shown("WOLMAR.INI line " + std::string(line) + ": the times ")) << line;
}

}  // namespace
}  // namespace qiro::wolmar::test
