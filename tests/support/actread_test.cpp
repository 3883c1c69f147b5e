// The activity and compartment file reader (support/actread) on whole files written by the
// tabulators' activity-file fixture: column names, intake texts and failures.
#include <gtest/gtest.h>

#include "support/actread.h"
#include "tests/common/scratch.h"
#include "tests/tabulators/fixtures.h"

namespace qiro::actfile::test {
namespace {

using qiro::actfile::FileKind;
using ActKind = qiro::actfile::ActError::Kind;
using qiro::testing::ScratchDir;

TEST(ActTable, ColumnNamesIntakeTextsAndFaults) {
  ScratchDir dir("rd", true);
  tab::test::ActFixture s;
  s.intake = "Sr                 3.0E-01";  // a stable element: blank half-life and unit
  s.members = {"Sr", "Y"};
  s.value = [](int m, int k, int j) { return 100.0 * m + 10.0 * k + j; };
  tab::test::write_act("a.ACT", s);
  qiro::actfile::Table t;
  ASSERT_NO_THROW(t = qiro::actfile::read_table("a.ACT", FileKind::activity, 80));
  EXPECT_EQ(t.columnNames, (std::vector<std::string>{"UB_Cont", "LLI_Cont", "Retained"}));
  EXPECT_EQ(t.head.intake.f1Text, "3.0E-01");
  EXPECT_EQ(t.head.intake.nuclide, "Sr     ");
  EXPECT_EQ(t.members, (std::vector<std::string>{"Sr     ", "Y      "}));
  EXPECT_EQ(t.times, (std::vector<double>{0.0, 1.0, 10.0}));
  EXPECT_EQ(t.value(2, 1, 2), 100.0f + 20.0f + 2.0f);
  EXPECT_FALSE(t.extraRows);

  s.intake = "I-131   8.0252   d  1.0E+00 5.0E+00 F E";
  s.mode = 'h';
  tab::test::write_act("h.ACT", s);
  ASSERT_NO_THROW(t = qiro::actfile::read_table("h.ACT", FileKind::activity, 80));
  EXPECT_EQ(t.head.intake.amadText, "5.0E+00");
  EXPECT_EQ(t.head.intake.lungText, "F");
  EXPECT_EQ(t.head.intake.lettersText, "F E");

  s.writtenNumTim = 4;  // one block more than the file holds
  tab::test::write_act("short.ACT", s);
  for (const auto& [file, kind] : {std::pair{"short.ACT", ActKind::short_data}, std::pair{"none.ACT", ActKind::cannot_open}}) {
    try {
      qiro::actfile::read_table(file, FileKind::activity, 80);
      ADD_FAILURE() << file << " read";
    } catch (const qiro::actfile::ActError& e) {
      EXPECT_EQ(e.kind, kind) << file;
    }
  }
}

}  // namespace
}  // namespace qiro::actfile::test
