// The spline, the quadrature and the running integral.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "plorine/kernels.h"
#include "tests/plorine/harness.h"

namespace qiro::plorine::test {
namespace {

double cubic(double x) { return 0.7 * x * x * x - 2.0 * x * x + 0.3 * x + 1.5; }

// The curve bends at both ends (its second derivative is -4 at x = 0 and 15.32 at x = 4.6), so a
// spline that set the end curvature to zero would fail here. The points outside 0 to 4.6 check
// that the end pieces are continued as they are.
TEST(PlorineSplineTest, ReproducesACubicInsideAndBeyondBothEnds) {
  const std::vector<double> x = {0.0, 0.3, 0.45, 1.1, 1.7, 2.05, 3.0, 3.2, 4.6};
  std::vector<double> y, b(9), c(9), d(9);
  for (double v : x) y.push_back(cubic(v));
  SplCoef(9, x.data(), y.data(), b.data(), c.data(), d.data());
  int interval = 1;
  for (double u : {-0.8, -0.01, 0.0, 0.2, 0.45, 1.0, 2.5, 3.1, 4.6, 4.61, 6.0}) {
    EXPECT_NEAR(SplEval(9, u, x.data(), y.data(), b.data(), c.data(), d.data(), interval), cubic(u), 1e-12)
        << "u = " << u;
  }
}

TEST(PlorineSplineTest, TwoPointsGiveTheLineAndOnePointLeavesTheCoefficients) {
  const double x[2] = {1.0, 3.0}, y[2] = {2.0, 6.0};
  // Filled with 9 so that the zeros expected below prove the coefficients were written. The slope
  // is (6 - 2) / (3 - 1) = 2, and at 5 the line gives 2 + 2 * 4 = 10.
  double b[2] = {9, 9}, c[2] = {9, 9}, d[2] = {9, 9};
  SplCoef(2, x, y, b, c, d);
  EXPECT_EQ(b[0], 2.0);
  EXPECT_EQ(b[1], 2.0);
  EXPECT_EQ(c[0], 0.0);
  EXPECT_EQ(c[1], 0.0);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_EQ(d[1], 0.0);
  int interval = 1;
  EXPECT_DOUBLE_EQ(SplEval(2, 5.0, x, y, b, c, d, interval), 10.0);

  double b1 = 7, c1 = 8, d1 = 9;
  SplCoef(1, x, y, &b1, &c1, &d1);
  EXPECT_EQ(b1, 7);
  EXPECT_EQ(c1, 8);
  EXPECT_EQ(d1, 9);
}

TEST(PlorineSplineTest, TheRememberedIntervalChangesNoValue) {
  // A 13-point and a 150-point spline evaluated alternately share the remembered interval.
  std::vector<double> x13, y13, x150, y150;
  for (int k = 0; k < 13; ++k) x13.push_back(k * 0.08), y13.push_back(std::sin(3 * k * 0.08));
  for (int k = 0; k < 150; ++k) x150.push_back(0.01 * k + 0.001 * k * k), y150.push_back(std::exp(-0.02 * k));
  std::vector<double> b13(13), c13(13), d13(13), b150(150), c150(150), d150(150);
  SplCoef(13, x13.data(), y13.data(), b13.data(), c13.data(), d13.data());
  SplCoef(150, x150.data(), y150.data(), b150.data(), c150.data(), d150.data());
  // Starts from interval 1 on each call, so its value cannot depend on earlier evaluations.
  auto fresh13 = [&](double u) {
    int i = 1;
    return SplEval(13, u, x13.data(), y13.data(), b13.data(), c13.data(), d13.data(), i);
  };
  auto fresh150 = [&](double u) {
    int i = 1;
    return SplEval(150, u, x150.data(), y150.data(), b150.data(), c150.data(), d150.data(), i);
  };
  int shared = 1;
  for (int k = 0; k < 200; ++k) {
    // Both arguments run past the last knots, 0.96 and 23.691, by the end of the loop. The
    // 150-point call can leave an interval number far above 12, the last one of the 13-point
    // spline, so SplEval has to check the number before it indexes with it. The comparison is
    // exact because the same piece must be chosen either way.
    const double u13 = 0.0061 * k, u150 = 0.131 * k;
    EXPECT_EQ(SplEval(13, u13, x13.data(), y13.data(), b13.data(), c13.data(), d13.data(), shared), fresh13(u13));
    EXPECT_EQ(SplEval(150, u150, x150.data(), y150.data(), b150.data(), c150.data(), d150.data(), shared),
              fresh150(u150));
  }
}

TEST(PlorineQuadItTest, ACubicIsExactAfterTwoIterations) {
  int calls = 0;
  const QuadResult q = QuadIt(0.2, 1.7, 0.001, 12, [&](double t) {
    ++calls;
    return 3 * t * t * t - t + 2;
  });
  // The antiderivative 0.75 t^4 - t^2 / 2 + 2t gives 6.262875 - 1.425 + 3. Simpson's rule is
  // already exact on the first three values; the second iteration adds two more, finds no real
  // change and stops, hence 5 calls.
  EXPECT_NEAR(q.value, 7.837875, 1e-12);
  EXPECT_EQ(q.iterations, 2);
  EXPECT_EQ(calls, 5);
}

TEST(PlorineQuadItTest, AZeroEstimateEndsTheIterationWithoutDividing) {
  int calls = 0;
  // 0 at both ends and at the midpoint.
  const QuadResult q = QuadIt(0.0, 2.0, 0.001, 12, [&](double t) {
    ++calls;
    return t * (t - 1.0) * (t - 2.0);
  });
  // The first Simpson estimate is 0, so a relative change would be 0 / 0. The iteration has to end
  // before that division, after the three values of the first step.
  EXPECT_EQ(q.value, 0.0);
  EXPECT_EQ(q.iterations, 1);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(std::isnan(q.rel));
}

TEST(PlorineQuadItTest, ZeroToleranceUsesTwelveIterationsAnd4097Values) {
  int calls = 0;
  const QuadResult q = QuadIt(0.0, 1.0, 0.0, 12, [&](double t) {
    ++calls;
    return std::exp(t);
  });
  // No change can be below a tolerance of 0, so the limit of 12 ends the loop. Iteration n rests
  // on 2^n + 1 values, and the count of 4097 = 2^12 + 1 shows that earlier values are reused.
  EXPECT_EQ(q.iterations, 12);
  EXPECT_EQ(calls, 4097);
  EXPECT_NEAR(q.value, std::exp(1.0) - 1.0, 1e-13);
}

TEST(PlorineCumIntTest, ExactForConstantsAndQuadraticsAtOddPositions) {
  const std::vector<double> x = {0.0, 0.1, 0.35, 0.4, 1.0, 1.2, 2.7, 3.0};
  const int n = static_cast<int>(x.size());
  std::vector<double> one(n, 4.0), quad, out(n);
  for (double v : x) quad.push_back(2 * v * v - v + 1);
  CumInt(x.data(), one.data(), n, out.data());
  for (int k = 0; k < n; ++k) EXPECT_NEAR(out[k], 4.0 * x[k], 1e-13) << k;
  CumInt(x.data(), quad.data(), n, out.data());
  auto Q = [](double v) { return 2 * v * v * v / 3 - v * v / 2 + v; };
  // Steps over indices 0, 2, 4 and 6, where a pair of intervals ends and the parabola through
  // three points is exact for a quadratic. The positions between are left out because a trapezoid
  // reaches them.
  for (int k = 0; k < n; k += 2) EXPECT_NEAR(out[k], Q(x[k]), 1e-13) << "position " << k + 1;
}

TEST(PlorineCumIntTest, TwoPointsATrapezoidThreePointsAParabola) {
  const double x2[2] = {1.0, 3.0}, y2[2] = {1.0, 9.0};
  double out2[2];
  CumInt(x2, y2, 2, out2);
  // The trapezoid gives 2 * (1 + 9) / 2 = 10, while the parabola through the three points of x^2
  // gives the true 26/3. The middle point still gets a trapezoid, 0.8125, against a true 0.7917.
  EXPECT_DOUBLE_EQ(out2[1], 10.0);
  const double x3[3] = {1.0, 1.5, 3.0}, y3[3] = {1.0, 2.25, 9.0};
  double out3[3];
  CumInt(x3, y3, 3, out3);
  EXPECT_NEAR(out3[2], 26.0 / 3.0, 1e-13);
  EXPECT_DOUBLE_EQ(out3[1], 0.5 * (1.0 + 2.25) / 2.0);
}

}  // namespace
}  // namespace qiro::plorine::test
