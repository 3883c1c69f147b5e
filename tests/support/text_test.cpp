// Fixed-width text helpers: fields cut or padded, columns past the end of a line, trailing
// and leading blanks, letter case of ASCII letters only.
#include "support/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace qiro::test {
namespace {

TEST(Text, ReadNumberTakesOneFiniteNumber) {
  struct Case {
    const char* text;
    bool ok;
    double v;
  };
  for (const Case& c : std::vector<Case>{{" 7 ", true, 7.0},
                                         {"1.5E+03", true, 1500.0},
                                         {"-2.", true, -2.0},
                                         {"", false, 0.0},
                                         {"   ", false, 0.0},
                                         {"1.0 2.0", false, 0.0},
                                         {"4 h", false, 0.0},
                                         {"nan", false, 0.0},
                                         {"inf", false, 0.0},
                                         {"-INF", false, 0.0},
                                         {"1E999", false, 0.0}}) {
    double v = 0.0;
    EXPECT_EQ(read_number(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.v) << c.text;  // left as it was when the text is no number
  }
}

TEST(Text, FieldsColumnsAndCase) {
  EXPECT_EQ(pad("Sr-90", 7), "Sr-90  ");
  EXPECT_EQ(pad("ICRP07.NDX.long", 12), "ICRP07.NDX.l");
  EXPECT_EQ(pad("", 3), "   ");
  EXPECT_EQ(cols("Liver   12.5", 0, 8), "Liver   ");
  EXPECT_EQ(cols("Liver   12.5", 8, 6), "12.5  ");  // blank-filled past the end
  EXPECT_EQ(cols("Liver", 9, 3), "   ");           // wholly past the end
  EXPECT_EQ(rtrim("UB_Cont  "), "UB_Cont");
  EXPECT_EQ(rtrim("  "), "");
  EXPECT_EQ(rtrim(" a b "), " a b");
  EXPECT_EQ(ltrim("  a b "), "a b ");
  EXPECT_EQ(ltrim("   "), "");
  EXPECT_EQ(trim("  a b  "), "a b");
  EXPECT_EQ(trim("\ta "), "\ta");  // blanks only
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(lower("LLI_Cont \xE6M"), "lli_cont \xE6m");  // bytes above 127 kept
  EXPECT_EQ(upper("sr-90m \xE6"), "SR-90M \xE6");
}

}  // namespace
}  // namespace qiro::test
