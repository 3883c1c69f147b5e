// Numeric pictures and number texts.
#include "platform/picture.h"

#include <gtest/gtest.h>

namespace qiro::test {
namespace {

TEST(Picture, ScientificAndFixedFields) {
  // The four carets hold E, a sign and two digits, and the first # leaves room for the minus. So
  // ##.### shows one digit before the point, and ###.## shows two: 1234.56 becomes 12.35E+02.
  // Rounding can raise the exponent: 9.9996 becomes 1.000E+01. A value that does not fit fills the
  // field with stars.
  const struct {
    const char* picture;
    double value;
    const char* text;
  } cases[] = {
      {"##.###^^^^", 1234.56, " 1.235E+03"},
      {"##.###^^^^", -0.00123, "-1.230E-03"},
      {"##.###^^^^", 0.0, " 0.000E+00"},
      {"##.###^^^^", -0.0, " 0.000E+00"},
      {"##.###^^^^", 9.9996, " 1.000E+01"},
      {"##.###^^^^", 1.0e-99, " 1.000E-99"},
      {"##.###^^^^", 9.0e-101, " 0.000E+00"},  // below 1E-99: zero, never a 3-digit exponent
      {"##.###^^^^", -3.0e-120, " 0.000E+00"},
      {"##.###^^^^", 9.99e99, " 9.990E+99"},
      {"##.###^^^^", 1.0e100, "**********"},
      {"##.##^^^^", 2.5e-05, " 2.50E-05"},
      {"##.##^^^^", -7.126e+11, "-7.13E+11"},
      {"##.###^^^^ d", 36500.0, " 3.650E+04 d"},
      {"###.##^^^^", 1234.56, " 12.35E+02"},
      {"##", 7.0, " 7"},
      {"##", -7.0, "-7"},
      {"##", 123.0, "**"},
      {"##.##", 3.14159, " 3.14"},
      {"##.##", -0.001, " 0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
    EXPECT_EQ(format_picture(c.picture, c.value), c.text);
  }
  EXPECT_EQ(format_picture("##.##^^^^", 1.0).size(), 9u);
  // Text between two fields is copied as it stands; the second blank before 7.300 is the empty
  // sign place.
  EXPECT_EQ(format_picture("##.###^^^^ - ##.###^^^^", {1.0, 7300.0}), " 1.000E+00 -  7.300E+03");
}

TEST(Picture, NumbersWithoutAPictureCarryABlankOnEachSide) {
  // The leading blank is the sign place, taken by the minus for negative numbers; the trailing
  // blank stays.
  EXPECT_EQ(number_text(15), " 15 ");
  EXPECT_EQ(number_text(-3), "-3 ");
  EXPECT_EQ(number_text(0.5), " 0.5 ");
  EXPECT_EQ(number_text(-2.5), "-2.5 ");
  EXPECT_EQ(number_text(365.0), " 365 ");
  EXPECT_EQ(number_text(1.5e20), " 1.5E+20 ");
  // A float keeps its own short form; widened to double first, it would show digits such as
  // 0.10000000149.
  EXPECT_EQ(number_text(0.1f), " 0.1 ");
}

}  // namespace
}  // namespace qiro::test
