// The names of the activity file given as the argument.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tabulators/sovath32/intact.h"

namespace qiro::sovath::test {
namespace {

TEST(SovathArgument, NamesOfTheActivityFile) {
  // An extension is replaced whatever its case, and trailing blanks are dropped. A dot before the
  // last slash or backslash belongs to a directory: "x.d/c01" gains ".ACT" and keeps "x.d".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"case01", "case01.ACT"},      {"case01.dat", "case01.ACT"}, {"case01.act", "case01.ACT"},
      {"case01.ACT", "case01.ACT"},  {"x.d/c01", "x.d/c01.ACT"},   {"x.d\\c01.a", "x.d\\c01.ACT"},
      {"case01   ", "case01.ACT"},
  };
  for (const auto& [arg, name] : cases) EXPECT_EQ(qiro::sovath::ActFileName(arg), name) << arg;
  // Stem and new extension both keep the directory part.
  EXPECT_EQ(qiro::sovath::StemOf("x.d/c01.ACT"), "x.d/c01");
  EXPECT_EQ(qiro::sovath::WithExtension("x.d/c01.ACT", ".cpt"), "x.d/c01.cpt");
}

}  // namespace
}  // namespace qiro::sovath::test
