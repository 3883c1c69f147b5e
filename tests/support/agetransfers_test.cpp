// The age-dependent transfer reader (support/agetransfers): the voiding rates of a bladder
// model file, its ages and its failures.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/agetransfers.h"
#include "tests/common/scratch.h"

namespace qiro::agetrans::test {
namespace {

using qiro::testing::ScratchDir;
using qiro::testing::write_file;

// The kind of the failure reading a bladder file; nullopt when it reads.
std::optional<qiro::agetrans::AgeTransferError::Kind> bladder_fault(const std::string& path) {
  // Only AgeTransferError is turned into a result; another exception would leave the function and
  // fail the test. The 20 is the largest number of ages accepted.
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
  // The count on the second line must match the age lines that follow the three x lines.
  const std::vector<std::string> head{"Bladder", "  2", "x", "x", "x", "  100 3 months", " 7300 Adult"};
  struct Case {
    std::vector<std::string> tail;
    std::optional<Kind> fault;
  };
  // A rate line carries one rate per age: 20 for age 100 and 12 for age 7300.
  const std::vector<Case> cases{
      {{"UB_Cont     Urine      2.0000E+01 1.2000E+01"}, std::nullopt},
      {{"UB_Cont     Urine      2.0000E+01 x.2000E+01"}, Kind::bad_rate},
      {{"EOF Data"}, Kind::no_transfer},
      {{}, Kind::ended_early},
  };
  for (const auto& c : cases) {
    // A fresh copy each time, so tails do not pile up.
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
  // 21 is one above the limit. The file stops there, yet the fault is bad_count, so the count is
  // judged before more lines are read.
  write_file("c.bld", {"Bladder", " 21"});
  EXPECT_EQ(bladder_fault("c.bld"), Kind::bad_count);
  // Ages must ascend; 7300 before 100 is refused.
  write_file("d.bld", {"Bladder", "  2", "x", "x", "x", " 7300 Adult", "  100 3 months", "UB_Cont"});
  EXPECT_EQ(bladder_fault("d.bld"), Kind::bad_age);
}

}  // namespace
}  // namespace qiro::agetrans::test
