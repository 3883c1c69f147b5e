// The texts of the age-dose table: numbers, centred fields and age labels.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tabulators/pexu32/pexu.h"

namespace qiro::pexu::test {
namespace {

// Small numbers become plain decimals, but 5.0E-04 keeps its exponent; empty text stays empty.
// When centring leaves an odd blank it goes to the right, and text that is too long is cut. Labels
// switch from months to years at 365 days, so 364 is still "12 m" and 7300 / 365 gives 20.
TEST(PexuTexts, NumTextCentringAndAgeLabels) {
  const std::vector<std::pair<std::string, std::string>> num{
      {"1.0E+00", "1.0"}, {"2.5E-01", "0.25"}, {"1.0E-02", "0.01"}, {"3.0E-01", "0.3"},
      {"5.0E-04", "5.0E-04"}, {"1.25E-03", "0.00125"}, {"0.3", "0.3"}, {"", ""}};
  for (const auto& [in, out] : num) EXPECT_EQ(qiro::pexu::NumText(in), out) << in;
  EXPECT_EQ(qiro::pexu::CenterFld("0.3", 7), "  0.3  ");
  EXPECT_EQ(qiro::pexu::CenterFld("0.25", 7), " 0.25  ");
  EXPECT_EQ(qiro::pexu::CenterFld("0.000125", 7), "0.00012");
  const std::vector<std::pair<double, std::string>> ages{
      {100, "  3 m   "}, {364, "  12 m  "}, {365, " 1 Year "}, {1825, " 5 Year "}, {3650, " 10 Year"}, {7300, " 20 Year"}};
  for (const auto& [a, l] : ages) EXPECT_EQ(qiro::pexu::AgeLabel(a), l) << a;
}

}  // namespace
}  // namespace qiro::pexu::test
