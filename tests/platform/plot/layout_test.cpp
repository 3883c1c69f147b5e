// The layout of both plot kinds.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "platform/plot/layout.h"
#include "platform/plot/plot.h"
#include "platform/plot/svg.h"
#include "tests/common/scratch.h"
#include "tests/platform/plot/plot_fixture.h"

// Fontconfig keeps its caches for the life of the process; the leak checker of sanitized
// builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qiro::plot::test {
namespace {

TEST(PlotLayout, LogarithmicAxesLeaveOutZeroTimesAndValues) {
  const Layout L = MakeLayout(time_plot(), ParseCommands("[AutoScale()][NumTicks(1,10,10)]"));
  ASSERT_EQ(L.curves.size(), 2u);
  EXPECT_EQ(L.curves[0].px.size(), 3u);  // t = 0 and the value 0 left out
  EXPECT_EQ(L.curves[1].px.size(), 3u);  // t = 0 and the value -1 left out
  EXPECT_TRUE(L.x.log && L.y.log);
  EXPECT_DOUBLE_EQ(L.x.lo, 1.0);
  EXPECT_DOUBLE_EQ(L.x.hi, 1000.0);
  EXPECT_DOUBLE_EQ(L.y.lo, 1e-4);
  EXPECT_DOUBLE_EQ(L.y.hi, 1.0);
  EXPECT_EQ(L.x.labels.front(), "1E+00");
  EXPECT_EQ(L.y.labels.front(), "1E-04");
  EXPECT_EQ(L.x.minor.size(), 3u * 8u);
  // Decades are equally spaced: t = 1, 10, 100 -> px in arithmetic progression.
  EXPECT_NEAR(L.curves[1].px[1] - L.curves[1].px[0], L.curves[1].px[2] - L.curves[1].px[1], 1e-9);
  EXPECT_NEAR(L.curves[1].px[0], L.left, 1e-9);
  // 0.2 lies log10(0.2) decades below the top of the 1E-04 .. 1E+00 axis.
  EXPECT_NEAR(L.curves[0].py[0], L.top + (L.bottom - L.top) * -std::log10(0.2) / 4.0, 1e-9);
}

TEST(PlotLayout, RiskPlotsAreLinear) {
  Plot p;
  p.kind = Kind::risk;
  p.curves.push_back({{0, 60, 120}, {0, 3e-9, 6e-9}, "Male", 2, 0});
  const Layout L = MakeLayout(p, ParseCommands("[AutoScale()][NumTicks(0,4,4)]"));
  const CurveLayout& c = L.curves[0];
  ASSERT_EQ(c.px.size(), 3u);  // 0 is kept on linear axes
  EXPECT_FALSE(L.x.log);
  EXPECT_NEAR(c.px[1] - c.px[0], c.px[2] - c.px[1], 1e-9);
  EXPECT_NEAR(c.py[0] - c.py[1], c.py[1] - c.py[2], 1e-9);
  EXPECT_DOUBLE_EQ(L.x.lo, 0.0);
  EXPECT_DOUBLE_EQ(L.x.hi, 120.0);
  EXPECT_NEAR(c.px[0], L.left, 1e-9);
  EXPECT_NEAR(c.px[2], L.right, 1e-9);
  EXPECT_NEAR(c.py[0], L.bottom, 1e-9);
  EXPECT_LE(L.x.major.size(), 5u);
  EXPECT_TRUE(L.x.minor.empty());
}

}  // namespace
}  // namespace qiro::plot::test
