// The nuclide list of an element from the decay index, and the name of a chosen entry.
#include "viewers/sornik32/nuclist.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/viewers/sornik32/report_fixture.h"

namespace qiro::sornik::test {
namespace {

using decay::test::fixture;
using decay::test::IndexRow;

TEST_F(Report, NuclideListOfAnElement) {
  decay::DecayIndex fix(fixture("ndx"));
  const NuclideList pu = RdNdx(fix, "Pu");
  // A tab after the name only when it has 5 characters or fewer.
  EXPECT_EQ(pu.entries, (std::vector<std::string>{"Pu-240  A SF    \t6561.   y ", "Pu-244  A SF    \t8.00E+7 y "}));
  EXPECT_EQ(RdNdx(fix, "Y-").entries, (std::vector<std::string>{"Y-90    \tB-      \t64.0    h "}));
  EXPECT_EQ(RdNdx(fix, "Sr").entries, (std::vector<std::string>{"Sr-90   \tB-      \t28.79   y "}));
  EXPECT_EQ(RdNdx(fix, "Np").entries, (std::vector<std::string>{"Np-240m B-      \t7.22    m "}));
  EXPECT_TRUE(RdNdx(fix, "Fe").entries.empty());
  // One-letter symbols carry their "-": H- finds H-3, not Hf or He.
  decay::DecayIndex h(index({row("H-3"), row("He-6"), row("Hf-175"), row("Hg-203")}));
  EXPECT_EQ(RdNdx(h, "H-").entries, (std::vector<std::string>{"H-3     \tB-      \t1.0     d "}));
  // More than 100 nuclides: the first 100 and the overflow flag.
  std::vector<IndexRow> many;
  for (int k = 0; k < 101; ++k) many.push_back(row("Ab-" + std::to_string(100 + k)));
  many.push_back(row("Ac-1"));
  decay::DecayIndex big(index(many));
  const NuclideList list = RdNdx(big, "Ab");
  EXPECT_EQ(list.entries.size(), 100u);
  EXPECT_TRUE(list.overflow);
  EXPECT_FALSE(RdNdx(big, "Ac").overflow);
}

TEST(EntryName, LetterCaseOfTheChosenName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Sr-90   \tB-      \t28.79   y ", "Sr-90  "}, {"SR-90   \tB-", "Sr-90  "},  {"Ba-137M IT", "Ba-137m"},
      {"am-242M A", "Am-242m"},                     {"H-3     \tB-", "H-3    "}, {"Tc-99m  \tIT", "Tc-99m "}};
  for (const auto& [entry, name] : cases) EXPECT_EQ(EntryNuclide(entry), name) << entry;
}

}  // namespace
}  // namespace qiro::sornik::test
