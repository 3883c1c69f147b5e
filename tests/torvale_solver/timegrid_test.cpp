// Step table, output time list, age weighting and the elapsed-time clock.
#include <gtest/gtest.h>

#include "platform/stop.h"
#include "solver_fixture.h"
#include "torvale/agewt.h"
#include "torvale/timegrid.h"

namespace solver_test {
namespace {

// Checks the time handling of the solver: step lengths by step number, the readers of the step
// table and the output times, age interpolation and the elapsed-time clock. The reader tests write
// a small input file into their own temporary run folder, and bad input must both throw Stop and
// leave its message in the log. Tables count from 1 here, so element 0 of the arrays is only a
// filler.
TEST(StepTable, StepLengthsByBounds) {
  StepTable st;
  st.D = {0, 0, 0.01, 0.1, 1, 10, 100};
  st.N = {0, 1000, 10, 20, 30, 40};
  struct C {
    int i;
    double dt;
  };
  // With D1 = 0, N[2] to N[5] are the last steps that use D[2] to D[5], and later steps use D[6].
  // So step 10 still has 0.01, step 11 has 0.1, and step 41 has 100.
  for (const C c : {C{1, 0.01}, C{10, 0.01}, C{11, 0.1}, C{20, 0.1}, C{21, 1}, C{31, 10}, C{40, 10}, C{41, 100}})
    EXPECT_EQ(step_length(st, c.i), c.dt) << c.i;
  st.D[1] = 0.5;  // D1 not 0: every step has that length
  EXPECT_EQ(step_length(st, 35), 0.5);
}

// The six lengths may run over several lines, with commas or blanks between them. The five counts
// start on a fresh line after the sixth length.
TEST(StepTable, ReadsLengthsThenCountsFromTheNextLine) {
  TempRun run("timin");
  run.write_file("timin.dat", "0.0, 0.001 0.01\r\n 0.1 1.0 5.0  \r\n 100000 10 100 1000 10000\r\n");
  const StepTable st = read_step_table(run.ctx, run.path("timin.dat"));
  EXPECT_EQ(st.D, (std::array<double, 7>{0, 0.0, 0.001, 0.01, 0.1, 1.0, 5.0}));
  EXPECT_EQ(st.N, (std::array<int, 6>{0, 100000, 10, 100, 1000, 10000}));

  // The first text has no counts and the second has a length that is not a number. In the third D1
  // and D2 are both 0, which would leave step 1 without a length.
  for (const char* bad : {"0 1 1 1 1 1\n", "0 1 1 1 1 x\n1 1 1 1 1\n", "0 0 1 1 1 1\n5 1 2 3 4\n"}) {
    TempRun r("timin_bad");
    r.write_file("timin.dat", bad);
    EXPECT_THROW(read_step_table(r.ctx, r.path("timin.dat")), qiro::Stop) << bad;
    EXPECT_NE(r.log_text().find("FATAL ERROR in subr. TIMIN"), std::string::npos);
  }
}

// The 99.0 after END must not be read: it would be a 151st time and would also break the ascending
// order.
TEST(OutputTimes, TimesBetweenStartAndEndAndTheLimitOf150) {
  for (int n : {150, 151}) {
    TempRun run("writim");
    std::string text = "Output times\r\nSTART\r\n";
    for (int k = 1; k <= n; ++k) text += std::to_string(k) + ".0  day\r\n";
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

TEST(AgeWeights, BracketAndWeight) {
  const int a[] = {0, 0, 365, 1825};
  struct C {
    float y;
    int i1, i2;
    float w;
  };
  // The weight belongs to i1: age 100 gives (365 - 100) / 365. An age exactly on an inner grid
  // point takes that point as i1 with weight 1. Up to the first age and from the last age on, both
  // indices name the same end point.
  for (const C c : {C{-1, 1, 1, 1}, C{0, 1, 1, 1}, C{100, 1, 2, 265.0f / 365.0f}, C{365, 2, 3, 1},
                    C{1000, 2, 3, 825.0f / 1460.0f}, C{1825, 3, 3, 1}, C{9000, 3, 3, 1}}) {
    float w = -1;
    int i1 = -1, i2 = -1;
    AGEWT(a, c.y, w, 3, i1, i2);
    EXPECT_EQ(i1, c.i1) << c.y;
    EXPECT_EQ(i2, c.i2) << c.y;
    EXPECT_FLOAT_EQ(w, c.w) << c.y;
  }
}

TEST(AgeWeights, TableOntoOtherAges) {
  const int x[] = {0, 100, 365, 1825};
  const float v[] = {0, 1.0f, 3.0f, 0.5f};
  const int g[] = {0, 0, 100, 200, 365, 1000, 7300};
  float out[7] = {};
  AGEINTRP(v, out, x, g, 3, 6);
  EXPECT_EQ(out[1], 1.0f);
  EXPECT_EQ(out[2], 1.0f);
  // Age 200 is 100 d into the 265 d from 100 to 365, where the value rises by 2. Ages 0 and 7300
  // lie outside the table and take its end values.
  EXPECT_FLOAT_EQ(out[3], 1.0f + 2.0f * 100.0f / 265.0f);
  EXPECT_EQ(out[4], 3.0f);
  EXPECT_FLOAT_EQ(out[5], 3.0f - 2.5f * 635.0f / 1460.0f);
  EXPECT_EQ(out[6], 0.5f);
}

TEST(Clock, HundredthsSincePreviousCallAcrossMidnight) {
  std::vector<qiro::ClockReading> r(3);
  r[0].hour = 23, r[0].minute = 59, r[0].second = 58, r[0].hundredths = 50;
  r[1].hour = 23, r[1].minute = 59, r[1].second = 59, r[1].hundredths = 75;
  r[2].hour = 0, r[2].minute = 0, r[2].second = 1, r[2].hundredths = 5;
  std::size_t k = 0;
  Clock100State st;
  // The source hands out the three readings in order, so each call may take only one.
  st.source = [&] { return r[k++]; };
  EXPECT_EQ(Clock100(st), 0);
  EXPECT_EQ(Clock100(st), 125);
  // From 23:59:59.75 to 00:00:01.05 is 1.30 s, although the time of day went down.
  EXPECT_EQ(Clock100(st), 130);
}

}  // namespace
}  // namespace solver_test
