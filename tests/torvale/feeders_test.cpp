// Flow lists and the rate dump.
#include <gtest/gtest.h>

#include "platform/stop.h"
#include "tests/torvale/solver_fixture.h"
#include "torvale/feeders.h"

namespace qiro::torvale::test {
namespace {

// Checks the flow lists that FEEDERS derives from the transfer table and the rate table that
// DUMPRATE writes to the log. Each case builds a small model with ModelBuilder, where a transfer
// runs from the first compartment to the second, and calls the routine directly. The outflow list
// of a compartment holds its receivers and the inflow list its donors, so one transfer appears in
// two lists.
TEST(Feeders, ListsFollowTheTransferTable) {
  TempRun run("feeders");
  ModelBuilder b;
  const int blood = b.comp("blood"), liver = b.comp("liver"), urine = b.comp("urine", 0);
  b.rate(liver, blood, 0.1f);
  b.rate(blood, urine, 1.0f);
  b.rate(blood, liver, 0.5f);
  FEEDERS(run.ctx, b.model);
  const FlowLists& f = b.model.flows;
  EXPECT_EQ(f.outflow[blood], (std::vector<int>{3, 2}));  // receivers in increasing order
  EXPECT_EQ(f.outflow[urine], std::vector<int>{});        // only receives
  EXPECT_EQ(f.inflow[blood], std::vector<int>{liver});
  EXPECT_EQ(f.inflow[liver], std::vector<int>{blood});
  EXPECT_EQ(f.ntransfers, 3);
}

TEST(Feeders, SixtyInflowsAreAcceptedAndSixtyOneStopTheRun) {
  // Tests both sides of the limit of 60 flows, with a new model and log for each count.
  for (int n : {60, 61}) {
    TempRun run("mtran");
    ModelBuilder b;
    const int sink = b.comp("blood");
    for (int k = 1; k <= n; ++k) b.rate(b.comp("c" + std::to_string(k)), sink, 1.0f);
    if (n == 60) {
      FEEDERS(run.ctx, b.model);
      EXPECT_EQ(b.model.flows.inflow[sink].size(), 60u);
    } else {
      EXPECT_THROW(FEEDERS(run.ctx, b.model), qiro::Stop);
      // The log lines start with a blank and end in CR LF; the console shows the same text without
      // either.
      const std::string msg = " The number of inflows into blood exceeds mtran!\r\n"
                              " Fatal error, please check biokinetic files.\r\n";
      EXPECT_EQ(run.log_text(), msg);
      EXPECT_EQ(run.out.str(), "The number of inflows into blood exceeds mtran!\n"
                               "Fatal error, please check biokinetic files.\n");
    }
  }
  TempRun run("mtran_out");
  ModelBuilder b;
  const int src = b.comp("blood");
  for (int k = 1; k <= 61; ++k) b.rate(src, b.comp("c" + std::to_string(k)), 1.0f);
  EXPECT_THROW(FEEDERS(run.ctx, b.model), qiro::Stop);
  EXPECT_NE(run.log_text().find(" The number of outflows from blood exceeds mtran!"), std::string::npos);
}

TEST(Dumprate, StartsAtTheBracketingGridAgeAndListsNonZeroTransfers) {
  ModelBuilder b({0, 100, 365});
  struct C {
    int age, col;
  };
  // The column is that of the last grid age not above the requested one, so 200 d starts at 100 d.
  // Ages outside the grid take the first or last column.
  for (const C c : {C{-5, 1}, C{0, 1}, C{50, 1}, C{100, 2}, C{200, 2}, C{365, 3}, C{1000, 3}})
    EXPECT_EQ(dump_start_column(b.model, c.age), c.col) << c.age;

  TempRun run("dump");
  const int blood = b.comp("blood"), liver = b.comp("liver");
  const int t1 = b.transfer(blood, liver), t2 = b.transfer(liver, blood);
  // The indices are transfer, age column and chain member.
  b.model.trate[t1][1][1] = 0.5f;  // zero from column 2 on: not listed at age 200
  b.model.trate[t2][2][1] = 0.25f;
  b.model.trate[t2][3][1] = 0.125f;
  Chain chain;
  chain.nspec = 1;
  chain.name[1] = "Sr-90  ";
  DUMPRATE(run.ctx, b.model, chain, 200);
  // The dump for 200 d begins with column 2. The blood to liver transfer is zero in both printed
  // columns and has no line, yet both compartments are still counted.
  const std::string expected =
      "\r\n"
      "Nuclide: Sr-90   Age(d)-->            100       365\r\n"
      " Number of compartments =   2\r\n"
      "liver     ( 2)--> blood     ( 1)  2.500E-01 1.250E-01\r\n";
  EXPECT_EQ(run.log_text(), expected);
}

}  // namespace
}  // namespace qiro::torvale::test
