// The shared readers as the tabulators use them: whole activity and compartment files
// (support/actread) and the voiding rates of the bladder model file (support/agetransfers),
// on files written by the tabulators' fixtures.
#include <gtest/gtest.h>

#include "support/actread.h"
#include "support/agetransfers.h"
#include "tests/common/scratch.h"
#include "tests/tabulators/fixtures.h"

namespace qiro::tab::test {
namespace {

using qiro::actfile::FileKind;
using ActKind = qiro::actfile::ActError::Kind;
using qiro::testing::ScratchDir;
using qiro::testing::write_file;

TEST(ActTable, ColumnNamesIntakeTextsAndFaults) {
  // The files below are written and read by bare names, so the scratch directory has to be set up
  // before the first write.
  ScratchDir dir("rd", true);
  tab::test::ActFixture s;
  s.intake = "Sr                 3.0E-01";  // a stable element: blank half-life and unit
  s.members = {"Sr", "Y"};
  // Each value spells out its own indices, so that a swapped member, time or column shows up as a
  // wrong number.
  s.value = [](int m, int k, int j) { return 100.0 * m + 10.0 * k + j; };
  tab::test::write_act("a.ACT", s);
  qiro::actfile::Table t;
  ASSERT_NO_THROW(t = qiro::actfile::read_table("a.ACT", FileKind::activity, 80));
  EXPECT_EQ(t.columnNames, (std::vector<std::string>{"UB_Cont", "LLI_Cont", "Retained"}));
  EXPECT_EQ(t.head.intake.f1Text, "3.0E-01");
  EXPECT_EQ(t.head.intake.nuclide, "Sr     ");
  EXPECT_EQ(t.members, (std::vector<std::string>{"Sr     ", "Y      "}));
  EXPECT_EQ(t.times, (std::vector<double>{0.0, 1.0, 10.0}));
  // The reader takes time, member, column, while the fixture's function takes member, time,
  // column. Time 2, member 1 and column 2, counted from 0, give 100 + 20 + 2 = 122, which a float
  // holds exactly.
  EXPECT_EQ(t.value(2, 1, 2), 100.0f + 20.0f + 2.0f);
  EXPECT_FALSE(t.extraRows);

  s.intake = "I-131   8.0252   d  1.0E+00 5.0E+00 F E";
  s.mode = 'h';
  tab::test::write_act("h.ACT", s);
  ASSERT_NO_THROW(t = qiro::actfile::read_table("h.ACT", FileKind::activity, 80));
  EXPECT_EQ(t.head.intake.amadText, "5.0E+00");
  EXPECT_EQ(t.head.intake.lungText, "F");
  // lettersText keeps both trailing letters, lungText just the first of them.
  EXPECT_EQ(t.head.intake.lettersText, "F E");

  s.writtenNumTim = 4;  // one block more than the file holds
  tab::test::write_act("short.ACT", s);
  // A file that is cut short and one that is absent must throw different kinds. A read that
  // returns without throwing is itself a failure.
  for (const auto& [file, kind] : {std::pair{"short.ACT", ActKind::short_data}, std::pair{"none.ACT", ActKind::cannot_open}}) {
    try {
      qiro::actfile::read_table(file, FileKind::activity, 80);
      ADD_FAILURE() << file << " read";
    } catch (const qiro::actfile::ActError& e) {
      EXPECT_EQ(e.kind, kind) << file;
    }
  }
}

// The kind of the failure reading a bladder file; nullopt when it reads.
std::optional<qiro::agetrans::AgeTransferError::Kind> bladder_fault(const std::string& path) {
  // Other exception types are not caught here, so they fail the calling test instead of passing
  // for a bladder fault. The 20 is the highest number of ages accepted.
  try {
    qiro::agetrans::read_bladder_rates(path, 20);
  } catch (const qiro::agetrans::AgeTransferError& e) {
    return e.kind;
  }
  return std::nullopt;
}

TEST(BladderRates, AgesRatesAndFaults) {
  using Kind = qiro::agetrans::AgeTransferError::Kind;
  ScratchDir dir("rd", true);
  // The second line counts the ages, three lines are passed over, and then comes one line for each
  // age.
  const std::vector<std::string> head{"Bladder", "  2", "x", "x", "x", "  100 3 months", " 7300 Adult"};
  struct Case {
    std::vector<std::string> tail;
    std::optional<Kind> fault;
  };
  const std::vector<Case> cases{
      {{"UB_Cont     Urine      2.0000E+01 1.2000E+01"}, std::nullopt},
      {{"UB_Cont     Urine      2.0000E+01 x.2000E+01"}, Kind::bad_rate},
      {{"EOF Data"}, Kind::no_transfer},
      {{}, Kind::ended_early},
  };
  // The same file is rewritten for each case, so the tail after the age lines is all that differs.
  // An empty tail ends the file where a transfer line is due; "EOF Data" ends the search without
  // one.
  for (const auto& c : cases) {
    auto lines = head;
    lines.insert(lines.end(), c.tail.begin(), c.tail.end());
    write_file("b.bld", lines);
    EXPECT_EQ(bladder_fault("b.bld"), c.fault);
    if (!c.fault) {
      const auto r = qiro::agetrans::read_bladder_rates("b.bld", 20);
      EXPECT_EQ(r.ages, (std::vector<int>{100, 7300}));
      EXPECT_EQ(r.rates, (std::vector<double>{20.0, 12.0}));
      EXPECT_EQ(r.labels[1], "Adult   ");
    }
  }
  // 21 is one above the limit of 20. The file stops right after it, so the count must be refused
  // before any further line is read.
  write_file("c.bld", {"Bladder", " 21"});
  EXPECT_EQ(bladder_fault("c.bld"), Kind::bad_count);
  // The ages descend from 7300 to 100. That fault is the one reported, although the transfer line
  // after them carries no rates.
  write_file("d.bld", {"Bladder", "  2", "x", "x", "x", " 7300 Adult", "  100 3 months", "UB_Cont"});
  EXPECT_EQ(bladder_fault("d.bld"), Kind::bad_age);
}

}  // namespace
}  // namespace qiro::tab::test
