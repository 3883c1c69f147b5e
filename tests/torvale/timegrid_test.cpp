// Step table and output time list.
#include <gtest/gtest.h>

#include "platform/stop.h"
#include "tests/torvale/solver_fixture.h"
#include "torvale/agewt.h"
#include "torvale/timegrid.h"

namespace qiro::torvale::test {
namespace {

// Checks how a time step gets its length from its number, and how the step table and the output
// times are read. Slot 0 of D and N is unused. With D[1] at 0, N[2] to N[5] are the last step
// numbers of their ranges, so steps 1 to 10 take D[2] and step 41, past N[5] = 40, takes D[6]. The
// readers work on small files written into a temporary run, and a refused file must both throw
// qiro::Stop and leave its message in the log.
TEST(StepTable, StepLengthsByBounds) {
  StepTable st;
  st.D = {0, 0, 0.01, 0.1, 1, 10, 100};
  st.N = {0, 1000, 10, 20, 30, 40};
  struct C {
    int i;
    double dt;
  };
  for (const C c : {C{1, 0.01}, C{10, 0.01}, C{11, 0.1}, C{20, 0.1}, C{21, 1}, C{31, 10}, C{40, 10}, C{41, 100}})
    EXPECT_EQ(step_length(st, c.i), c.dt) << c.i;
  st.D[1] = 0.5;  // D1 not 0: every step has that length
  EXPECT_EQ(step_length(st, 35), 0.5);
}

TEST(StepTable, ReadsLengthsThenCountsFromTheNextLine) {
  TempRun run("timin");
  run.write_file("timin.dat", "0.0, 0.001 0.01\r\n 0.1 1.0 5.0  \r\n 100000 10 100 1000 10000\r\n");
  const StepTable st = read_step_table(run.ctx, run.path("timin.dat"));
  EXPECT_EQ(st.D, (std::array<double, 7>{0, 0.0, 0.001, 0.01, 0.1, 1.0, 5.0}));
  EXPECT_EQ(st.N, (std::array<int, 6>{0, 100000, 10, 100, 1000, 10000}));

  // The refused texts lack the line of counts, hold a letter in place of a length, and set both D1
  // and D2 to 0, which would leave the first steps without a length.
  for (const char* bad : {"0 1 1 1 1 1\n", "0 1 1 1 1 x\n1 1 1 1 1\n", "0 0 1 1 1 1\n5 1 2 3 4\n"}) {
    TempRun r("timin_bad");
    r.write_file("timin.dat", bad);
    EXPECT_THROW(read_step_table(r.ctx, r.path("timin.dat")), qiro::Stop) << bad;
    EXPECT_NE(r.log_text().find("FATAL ERROR in subr. TIMIN"), std::string::npos);
  }
}

TEST(OutputTimes, TimesBetweenStartAndEndAndTheLimitOf150) {
  for (int n : {150, 151}) {
    TempRun run("writim");
    std::string text = "Output times\r\nSTART\r\n";
    for (int k = 1; k <= n; ++k) text += std::to_string(k) + ".0  day\r\n";
    // The 99.0 after END must be ignored: with n = 150 it would otherwise be one time too many.
    text += "END\r\n99.0\r\n";
    run.write_file("writim.dat", text);
    int NumWrt = 150;
    if (n == 150) {
      const OutputTimes t = read_output_times(run.ctx, run.path("writim.dat"), NumWrt);
      EXPECT_EQ(NumWrt, 150);
      EXPECT_EQ(t.count(), 150);
      EXPECT_EQ(t.T_out[1], 1.0f);
      EXPECT_EQ(t.T_out[150], 150.0f);
    } else {
      EXPECT_THROW(read_output_times(run.ctx, run.path("writim.dat"), NumWrt), qiro::Stop);
      EXPECT_NE(run.log_text().find(" Error: Number of times in WRITIM.DAT exceeds the program dimensions.\r\n"
                                    " Maximum number of time is 150\r\n"),
                std::string::npos);
    }
  }
}

TEST(OutputTimes, TimesThatDoNotAscendStopTheRun) {
  struct C {
    const char* text;
    const char* message;
  };
  for (const C c : {C{"START\r\n1.0\r\n5.0\r\n5.0\r\nEND\r\n", "the output times do not ascend in line 4"},
                    C{"Output times\r\n1.0\r\n5.0\r\nEND\r\n", "no line begins with START in the output time list"},
                    C{"START\r\n1.0\r\n5.0\r\n49.9875\r\n", "the output time list ends before its END line"}}) {
    TempRun run("writim_order");
    run.write_file("writim.dat", c.text);
    int NumWrt = 150;
    EXPECT_THROW(read_output_times(run.ctx, run.path("writim.dat"), NumWrt), qiro::Stop) << c.text;
    EXPECT_NE(run.log_text().find(c.message), std::string::npos) << c.text;
  }
}

}  // namespace
}  // namespace qiro::torvale::test
