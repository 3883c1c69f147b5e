// Monotone cubic Hermite routines: hand-worked tables of derivatives, evaluation and
// integrals with their error codes, and a randomised comparison with an independent
// implementation (expected values made by oracle_pchip.py).
#include "support/pchip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pchip_oracle.h"

namespace qiro::test {
namespace {

using Vec = std::vector<double>;

// One row of the table: the points, the expected code and the expected derivatives d. A code above
// 0 counts the changes of direction in the data.
struct DerivativeCase {
  const char* what;
  Vec x, f;
  int ierr;
  Vec d;
};

TEST(Pchim, DerivativeTable) {
  // In the third row the slopes are 1 and 4. Inside, the harmonic mean is 2*1*4/(1+4) = 1.6. The
  // left end formula gives (3*1-4)/2 = -0.5, against the sign of the slope, so it becomes 0; the
  // right end gives (3*4-1)/2 = 5.5. In the fifth row the left end would be (3+10)/2 = 6.5 and is
  // limited to 3*1 = 3. With unequal intervals the mean is weighted: 0.5/(4/9 + 5/18) = 9/13.
  const std::vector<DerivativeCase> cases = {
      {"two points: the secant", {0, 2}, {1, 3}, 0, {1, 1}},
      {"linear data", {0, 1, 2}, {0, 1, 2}, 0, {1, 1, 1}},
      {"end formula reset to zero, Brodlie mean inside", {0, 1, 2}, {0, 1, 5}, 0, {0, 1.6, 5.5}},
      {"one peak: zero there, ends within the limit", {0, 1, 2}, {0, 1, 0}, 1, {2, 0, -2}},
      {"one peak: end limited to three times the slope", {0, 1, 2}, {0, 1, -9}, 1, {3, 0, -15.5}},
      {"flat top counts one change", {0, 1, 2, 3}, {0, 1, 1, 0}, 1, {1.5, 0, 0, -1.5}},
      {"three changes", {0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}, 3, {2, 0, 0, 0, -2}},
      {"flat then rising: no change", {0, 1, 2, 3}, {1, 1, 2, 3}, 0, {0, 0, 1, 1}},
      {"unequal intervals", {0, 1, 3}, {0, 1, 2}, 0, {7.0 / 6.0, 9.0 / 13.0, 1.0 / 6.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fill value makes a derivative that was not written stand out.
    Vec d(c.x.size(), -99.0);
    int ierr = -99;
    PCHIM(static_cast<int>(c.x.size()), c.x.data(), c.f.data(), d.data(), 1, ierr);
    EXPECT_EQ(ierr, c.ierr);
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], c.d[i], 1e-15) << "point " << i + 1;
  }
}

TEST(Pchim, ErrorCodesInOrderAndStride) {
  const Vec x = {0, 1, 1, 2}, f = {0, 1, 2, 3};
  Vec d(8, -7.0);
  int ierr = 0;
  // Several arguments are wrong at once in these calls, which fixes the order of the tests: N,
  // then INCFD, then X. The second call also has equal neighbours in X but must report -2.
  PCHIM(1, x.data(), f.data(), d.data(), 0, ierr);
  EXPECT_EQ(ierr, -1);  // N tested before INCFD
  PCHIM(4, x.data(), f.data(), d.data(), 0, ierr);
  EXPECT_EQ(ierr, -2);
  PCHIM(4, x.data(), f.data(), d.data(), 1, ierr);
  EXPECT_EQ(ierr, -3);  // equal neighbours
  EXPECT_EQ(d[0], -7.0);  // left unset

  // Stride 2: values and derivatives at every other element.
  const Vec xs = {0, 1, 2}, fs = {0, 99, 1, 99, 0, 99};
  Vec ds(6, 42.0);
  // Elements 0, 2 and 4 of fs are 0, 1, 0, the plain peak of the table above. Reading a 99 would
  // change the result, and the 42 left in ds[1] shows that the gaps are not written.
  PCHIM(3, xs.data(), fs.data(), ds.data(), 2, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(ds[0], 2.0);
  EXPECT_EQ(ds[2], 0.0);
  EXPECT_EQ(ds[4], -2.0);
  EXPECT_EQ(ds[1], 42.0);
}

// The result is the sign of the product as -1, 0 or 1. A zero on either side gives 0, and a
// negative zero counts as zero.
TEST(Pchst, SignProducts) {
  const struct { double a, b, s; } cases[] = {
      {2, 3, 1}, {-2, 3, -1}, {2, -3, -1}, {-2, -3, 1}, {0, 3, 0}, {3, 0, 0}, {-0.0, -1, 0}};
  for (const auto& c : cases) EXPECT_EQ(PCHST(c.a, c.b), c.s) << c.a << " " << c.b;
}

TEST(Chfev, ValuesCountsAndErrors) {
  // Cubic with F(0) = 0, F(2) = 8 and slopes 0 and 12: that is x^3.
  const Vec xe = {-1, 0, 1, 2, 3};
  Vec fe(5);
  int next[2] = {-1, -1};
  int ierr = -9;
  // The points -1 and 3 lie outside [0, 2]. They are still evaluated, by extending the same cubic
  // to -1 and 27, and are counted: next[0] on the left, next[1] on the right.
  CHFEV(0, 2, 0, 8, 0, 12, 5, xe.data(), fe.data(), next, ierr);
  EXPECT_EQ(ierr, 0);
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(fe[i], xe[i] * xe[i] * xe[i]);
  EXPECT_EQ(next[0], 1);
  EXPECT_EQ(next[1], 1);
  // No points to evaluate gives -1; an interval of zero length, in the next call, gives -2.
  CHFEV(0, 2, 0, 8, 0, 12, 0, xe.data(), fe.data(), next, ierr);
  EXPECT_EQ(ierr, -1);
  CHFEV(2, 2, 0, 8, 0, 12, 5, xe.data(), fe.data(), next, ierr);
  EXPECT_EQ(ierr, -2);
}

TEST(Dpchfe, EvaluationExtrapolationAndCodes) {
  // x^2 on 0, 1, 2 with its exact slopes is reproduced by the cubics.
  const Vec x = {0, 1, 2}, f = {0, 1, 4}, d = {0, 2, 4};
  const Vec xe = {1.5, -1, 0.5, 1, 3, 2};  // unsorted, two outside
  Vec fe(xe.size());
  bool skip = false;
  int ierr = -9;
  // The positive code is the number of points outside the data, here -1 and 3; the end cubics are
  // extended to them. skip turns true once X has been found in order, so later calls with the same
  // X can leave out that check.
  DPCHFE(3, x.data(), f.data(), d.data(), 1, skip, 6, xe.data(), fe.data(), ierr);
  EXPECT_EQ(ierr, 2);
  EXPECT_TRUE(skip);
  for (std::size_t i = 0; i < xe.size(); ++i) EXPECT_NEAR(fe[i], xe[i] * xe[i], 1e-14) << xe[i];

  DPCHFE(3, x.data(), f.data(), d.data(), 1, skip, 0, xe.data(), fe.data(), ierr);
  EXPECT_EQ(ierr, -4);

  const Vec bad = {0, 2, 1};
  // skip must go back to false for a new X. Left true from the first call, it would suppress the
  // very check that this call is about.
  skip = false;
  DPCHFE(3, bad.data(), f.data(), d.data(), 1, skip, 6, xe.data(), fe.data(), ierr);
  EXPECT_EQ(ierr, -3);
  // X did not pass, so skip must stay false; otherwise the next call would take the bad points as
  // checked.
  EXPECT_FALSE(skip);
  DPCHFE(1, x.data(), f.data(), d.data(), 1, skip, 6, xe.data(), fe.data(), ierr);
  EXPECT_EQ(ierr, -1);
  DPCHFE(3, x.data(), f.data(), d.data(), 0, skip, 6, xe.data(), fe.data(), ierr);
  EXPECT_EQ(ierr, -2);

  // With SKIP true the unsorted X goes unnoticed: no -3, and the call returns.
  skip = true;
  DPCHFE(3, bad.data(), f.data(), d.data(), 1, skip, 6, xe.data(), fe.data(), ierr);
  EXPECT_NE(ierr, -3);
  const Vec nan_x = {0, std::nan(""), 1};
  // Comparisons with NaN are false, which could keep a search for the interval from ending;
  // reaching the next line shows that the call returns.
  DPCHFE(3, nan_x.data(), f.data(), d.data(), 1, skip, 6, xe.data(), fe.data(), ierr);
  EXPECT_NE(ierr, -3);
}

TEST(Pchid, IntegralsBetweenPoints) {
  const Vec x = {0, 1, 2, 4}, f = {0, 1, 4, 16}, d = {0, 2, 4, 8};  // x^2, exact
  // The points are counted from 1. From 1 to 4 the integral of x^2 is 4^3/3 = 64/3, swapped limits
  // change the sign, and equal ones give 0. An index outside 1 to 4 gives -4 and the value 0.
  const struct { int ia, ib, ierr; double value; } cases[] = {
      {1, 4, 0, 64.0 / 3}, {4, 1, 0, -64.0 / 3}, {2, 3, 0, 7.0 / 3}, {3, 3, 0, 0}, {0, 3, -4, 0}, {1, 5, -4, 0}};
  for (const auto& c : cases) {
    bool skip = false;
    int ierr = -9;
    const double v = PCHID(4, x.data(), f.data(), d.data(), 1, skip, c.ia, c.ib, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.ia << " " << c.ib;
    EXPECT_NEAR(v, c.value, 1e-13) << c.ia << " " << c.ib;
    // This holds for the -4 rows too: X is checked before the indices.
    EXPECT_TRUE(skip);
  }
  bool skip = false;
  int ierr = 0;
  const Vec bad = {0, 1, 1, 4};
  EXPECT_EQ(PCHID(4, bad.data(), f.data(), d.data(), 1, skip, 1, 4, ierr), 0.0);
  EXPECT_EQ(ierr, -3);
}

TEST(IntervalIntegral, ArbitraryLimits) {
  const Vec x = {0, 1, 2, 4}, f = {0, 1, 4, 16}, d = {0, 2, 4, 8};  // x^2 on every piece
  auto exact = [](double a, double b) { return (b * b * b - a * a * a) / 3.0; };
  // The code adds 1 when A is outside the data and 2 when B is, so 3 means both. The value is
  // still computed by extending the end cubics: from -1 to 5 it is (125+1)/3 = 42.
  const struct { const char* what; double a, b; int ierr; } cases[] = {
      {"A = B inside", 1.5, 1.5, 0},
      {"A = B outside", 5, 5, 3},
      {"from X(1) to between X(3) and X(4)", 0, 3, 0},
      {"inside one interior interval", 1.2, 1.7, 0},
      {"inside the first piece", 0.2, 0.7, 0},
      {"inside the last piece", 2.5, 3.5, 0},
      {"across all pieces", 0.5, 3.5, 0},
      {"reversed", 3.5, 0.5, 0},
      {"B beyond X(N)", 1, 5, 2},
      {"A before X(1)", -1, 3, 1},
      {"both outside", -1, 5, 3},
      {"both left of X(1)", -2, -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool skip = false;
    int ierr = -9;
    const double v = pchip::interval_integral(4, x.data(), f.data(), d.data(), 1, skip, c.a, c.b, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_NEAR(v, exact(c.a, c.b), 1e-12);
    // X is checked even when A equals B, so skip is true after each of the rows.
    EXPECT_TRUE(skip);
  }
  // Linear data with consistent slopes integrate exactly.
  const Vec xl = {0, 1, 2}, fl = {0, 1, 2}, dl = {1, 1, 1};
  bool skip = false;
  int ierr = 0;
  EXPECT_EQ(pchip::interval_integral(3, xl.data(), fl.data(), dl.data(), 1, skip, 0, 2, ierr), 2.0);
  // Argument errors give 0.
  skip = false;
  EXPECT_EQ(pchip::interval_integral(1, xl.data(), fl.data(), dl.data(), 1, skip, 0, 2, ierr), 0.0);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(pchip::interval_integral(3, xl.data(), fl.data(), dl.data(), 0, skip, 0, 2, ierr), 0.0);
  EXPECT_EQ(ierr, -2);
  const Vec bad = {0, 1, 0.5};
  // This call can report -3 only because the two failed calls before it left skip false.
  EXPECT_EQ(pchip::interval_integral(3, bad.data(), fl.data(), dl.data(), 1, skip, 0, 2, ierr), 0.0);
  EXPECT_EQ(ierr, -3);
}

TEST(IntervalIntegral, PieceIntegral) {
  int ierr = -9;
  // x^3 on [0, 2] integrated from 1 to 3 (extended beyond X2).
  EXPECT_NEAR(pchip::piece_integral(0, 2, 0, 8, 0, 12, 1, 3, ierr), 20.0, 1e-13);
  EXPECT_EQ(ierr, 0);
  // A piece of zero length has no cubic: the value is 0 and the code -1.
  EXPECT_EQ(pchip::piece_integral(1, 1, 0, 8, 0, 12, 1, 3, ierr), 0.0);
  EXPECT_EQ(ierr, -1);
}

using pchip::test::OracleSet;
using pchip::test::read_oracle;

// Relative difference; an expected 0 must be met exactly.
double rel(double got, double want) {
  // A ratio to 0 is undefined, so anything but an exact 0 returns 1, far above the limit of 1e-12
  // used below.
  if (want == 0.0) return got == 0.0 ? 0.0 : 1.0;
  return std::fabs(got - want) / std::fabs(want);
}

TEST(PchipOracle, RandomMonotoneAndPeakedSets) {
  const auto sets = read_oracle();
  // read_oracle returns an empty list when the file cannot be opened and leaves out lines it
  // cannot read in full, so this also catches a missing or cut file.
  ASSERT_GE(sets.size(), 2000u);
  double worst = 0.0;
  int monotone_checked = 0;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const auto& o = sets[k];
    SCOPED_TRACE("data set " + std::to_string(k + 1));
    Vec d(o.x.size());
    int ierr = -9;
    PCHIM(o.n, o.x.data(), o.f.data(), d.data(), 1, ierr);
    EXPECT_EQ(ierr, o.changes);
    double f_scale = 0.0;
    for (double v : o.f) f_scale = std::max(f_scale, std::fabs(v));
    for (int i = 0; i < o.n; ++i) {
      const double r = rel(d[i], o.d[i]);
      worst = std::max(worst, r);
      EXPECT_LE(r, 1e-12) << "derivative " << i + 1 << ": " << d[i] << " vs " << o.d[i];
    }

    Vec fe(4);
    bool skip = false;
    // The derivatives just computed are used, not the stored ones, so the values and integrals
    // test the whole chain.
    DPCHFE(o.n, o.x.data(), o.f.data(), d.data(), 1, skip, 4, o.xe.data(), fe.data(), ierr);
    // Only the fourth point is allowed for as lying outside the data; the expected code is
    // therefore 1 or 0.
    const int outside = (o.xe[3] < o.x.front() || o.xe[3] > o.x.back()) ? 1 : 0;
    EXPECT_EQ(ierr, outside);
    for (int i = 0; i < 4; ++i) {
      const double r = rel(fe[i], o.fe[i]);
      worst = std::max(worst, r);
      EXPECT_LE(r, 1e-12) << "value at " << o.xe[i] << ": " << fe[i] << " vs " << o.fe[i];
    }

    const double v = PCHID(o.n, o.x.data(), o.f.data(), d.data(), 1, skip, o.ia, o.ib, ierr);
    EXPECT_EQ(ierr, 0);
    double r = rel(v, o.pchid);
    worst = std::max(worst, r);
    EXPECT_LE(r, 1e-12) << "integral of points " << o.ia << " to " << o.ib;

    const double w = pchip::interval_integral(o.n, o.x.data(), o.f.data(), d.data(), 1, skip, o.a, o.b, ierr);
    // The same sum as in the table of arbitrary limits: 1 for A outside, 2 for B outside.
    const int code = ((o.a < o.x.front() || o.a > o.x.back()) ? 1 : 0) + ((o.b < o.x.front() || o.b > o.x.back()) ? 2 : 0);
    EXPECT_EQ(ierr, code);
    r = rel(w, o.integral);
    worst = std::max(worst, r);
    EXPECT_LE(r, 1e-12) << "integral from " << o.a << " to " << o.b;

    // Monotone data: the interpolant stays within every data interval's values.
    if (o.kind <= 1) {
      ++monotone_checked;
      Vec probe, pv(64);
      // 64 evenly spaced points from the first X to the last, both included, so DPCHFE does not
      // extrapolate.
      for (int i = 0; i < 64; ++i) probe.push_back(o.x.front() + (o.x.back() - o.x.front()) * i / 63.0);
      DPCHFE(o.n, o.x.data(), o.f.data(), d.data(), 1, skip, 64, probe.data(), pv.data(), ierr);
      for (int i = 1; i < 64; ++i) {
        const double step = pv[i] - pv[i - 1];
        // Kind 0 must not fall and kind 1 must not rise. The allowance for rounding grows with the
        // largest value of the set, since a fixed one would be too strict for large data.
        if (o.kind == 0) {
          EXPECT_GE(step, -1e-12 * f_scale);
        } else {
          EXPECT_LE(step, 1e-12 * f_scale);
        }
      }
    }
  }
  // Without this the monotone check could pass by having had no sets of kind 0 or 1 to look at.
  EXPECT_GT(monotone_checked, 1000);
  RecordProperty("worst_relative_difference", std::to_string(worst));
  std::printf("worst relative difference: %.3g\n", worst);
}

}  // namespace
}  // namespace qiro::test
