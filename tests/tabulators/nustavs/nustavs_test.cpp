// The voiding rates by attained age and the INI file's quoted keys.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tabulators/nustavs/nustavs.h"
#include "tests/common/scratch.h"

namespace qiro::nustavs::test {
namespace {

using qiro::testing::ScratchDir;
using qiro::testing::write_file;

// Rates are linear between the table's ages and held constant outside them. Age 232.5 is midway
// between 100 and 365, giving (20 + 12) / 2 = 16; 1095 is midway between 365 and 1825, giving 11.
// An empty table gives 0.
TEST(NustavsVoiding, RatesByAttainedAge) {
  const AgeTable t{{100, 365, 1825}, {20.0, 12.0, 10.0}};
  const std::vector<std::pair<double, double>> cases{
      {0.0, 20.0}, {100.0, 20.0}, {232.5, 16.0}, {365.0, 12.0}, {1095.0, 11.0}, {1825.0, 10.0}, {9000.0, 10.0}};
  for (const auto& [age, rate] : cases) EXPECT_DOUBLE_EQ(qiro::nustavs::VoidingRate(t, age), rate) << age;
  EXPECT_EQ(qiro::nustavs::VoidingRate(AgeTable{}, 500.0), 0.0);
}

// Keys match in any letter case, and the result is the entry's full path, file name included. An
// unknown key and a missing file both give no value.
TEST(NustavsIni, LooksUpQuotedKeys) {
  ScratchDir dir("nu", true);
  write_file("a.ini", {"'other.dat'  '/x/other.dat'  0", "'icrp67.BLD'   '/q/dat/bio/demo/icrp67.bld'  0"});
  EXPECT_EQ(qiro::nustavs::IniFolder("a.ini", "icrp67.bld"), "/q/dat/bio/demo/icrp67.bld");
  EXPECT_EQ(qiro::nustavs::IniFolder("a.ini", "other.dat"), "/x/other.dat");
  EXPECT_FALSE(qiro::nustavs::IniFolder("a.ini", "none.dat"));
  EXPECT_FALSE(qiro::nustavs::IniFolder("missing.ini", "icrp67.bld"));
}

}  // namespace
}  // namespace qiro::nustavs::test
