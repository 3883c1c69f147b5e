// Age weighting of the rate tables (AGEWT, AGEINTRP).
#include <gtest/gtest.h>

#include "platform/stop.h"
#include "tests/torvale/solver_fixture.h"
#include "torvale/agewt.h"
#include "torvale/timegrid.h"

namespace qiro::torvale::test {
namespace {

// The weight w belongs to the lower age i1, and i2 takes 1 - w: at 100 days, between 0 and 365, w
// = (365 - 100) / 365. Beyond either end both indices meet on the end age with weight 1.
TEST(AgeWeights, BracketAndWeight) {
  const int a[] = {0, 0, 365, 1825};
  struct C {
    float y;
    int i1, i2;
    float w;
  };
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

// Age 200 lies 100 days into the 265-day span from 100 to 365, so the value is 1 + 2 * 100 / 265,
// about 1.75.
TEST(AgeWeights, TableOntoOtherAges) {
  const int x[] = {0, 100, 365, 1825};
  const float v[] = {0, 1.0f, 3.0f, 0.5f};
  const int g[] = {0, 0, 100, 200, 365, 1000, 7300};
  float out[7] = {};
  AGEINTRP(v, out, x, g, 3, 6);
  EXPECT_EQ(out[1], 1.0f);
  EXPECT_EQ(out[2], 1.0f);
  EXPECT_FLOAT_EQ(out[3], 1.0f + 2.0f * 100.0f / 265.0f);
  EXPECT_EQ(out[4], 3.0f);
  EXPECT_FLOAT_EQ(out[5], 3.0f - 2.5f * 635.0f / 1460.0f);
  EXPECT_EQ(out[6], 0.5f);
}

}  // namespace
}  // namespace qiro::torvale::test
