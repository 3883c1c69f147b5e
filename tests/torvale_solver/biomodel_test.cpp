// Directory-block records, the age-grid sort and the f1 of the intake record.
#include <gtest/gtest.h>

#include "solver_fixture.h"
#include "torvale/biomodel.h"

namespace solver_test {
namespace {

// Checks three helpers on small fixed inputs: the integer sort, the fixed-width text records and
// the f1 lookup by age. ISORT gets 6 for a list of seven because the sorted values start at index
// 1. The tests share no state.
TEST(Biomodel, IsortSortsAscendingAndKeepsDuplicates) {
  int list[] = {0, 7300, 0, 365, 100, 365, 1825};
  ISORT(list, 6);
  EXPECT_EQ(std::vector<int>(list + 1, list + 7), (std::vector<int>{0, 100, 365, 365, 1825, 7300}));
}

TEST(Biomodel, DirectoryTailRecords) {
  const std::string counts = counts_record(3, 45, 2, 82, 100, 'h');
  EXPECT_EQ(counts, "  3 45  2   82    100 h    ntitle, ncomp, nspec, numtim, expage(d), inmod.");
  std::array<int, kMaxAges + 1> ages{0, 100, 365, 7300};
  const std::string a = ages_record(3, ages);
  EXPECT_EQ(a.size(), 74u);
  EXPECT_EQ(a.substr(0, 20), "    3  100  365 7300");
  EXPECT_EQ(a[73], '.');

  Chain chain;
  chain.nspec = 1;
  chain.name[1] = "Sr-90  ";
  chain.parent_halflife = "28.79   ";
  chain.parent_unit = "y ";
  EXPECT_EQ(intake_record(chain, 'j', 0.3f, 0, ' ').substr(0, 20), "Sr-90   28.79    y  ");
  EXPECT_EQ(intake_record(chain, 'g', 0.3f, 0, ' ').substr(0, 27), "Sr-90   28.79    y  3.0E-01");
  EXPECT_EQ(intake_record(chain, 'h', 0.1f, 1.0f, 'F').substr(0, 35), "Sr-90   28.79    y  1.0E-01  1.00 F");
  EXPECT_EQ(intake_record(chain, 'h', 0.1f, 1.0f, 'F')[73], '.');
  // A route letter other than the known ones gives an empty record, not a padded one.
  EXPECT_EQ(intake_record(chain, 'x', 0.1f, 1.0f, 'F'), "");

  // Ten characters and 63 blanks fill columns 1 to 73, so the closing full stop lands in column
  // 74.
  EXPECT_EQ(title_record("Case title"), "Case title" + std::string(63, ' ') + ".");
  const std::string full(74, 'x');
  EXPECT_EQ(title_record(full + "yz"), full);  // a character in column 74 stays
}

TEST(Biomodel, F1AtTheAgeOfIntake) {
  ModelBuilder b({100, 365, 1825});
  b.model.f1age[1][1] = 0.6f;
  b.model.f1age[2][1] = 0.4f;
  b.model.f1age[3][1] = 0.3f;
  EXPECT_EQ(f1_at_age(b.model, 0), 0.6f);
  EXPECT_EQ(f1_at_age(b.model, 365), 0.4f);
  // 1095 d lies halfway between 365 and 1825 (730 of 1460 d), so f1 is midway between 0.4 and 0.3.
  // Outside the ages of the model the nearest end value holds.
  EXPECT_FLOAT_EQ(f1_at_age(b.model, 1095), 0.35f);
  EXPECT_EQ(f1_at_age(b.model, 9000), 0.3f);
}

}  // namespace
}  // namespace solver_test
