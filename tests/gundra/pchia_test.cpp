// PCHIA integrals of the piecewise cubic Hermite interpolant against independent values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gundra/dbout.h"
#include "gundra/dosrat.h"
#include "gundra/effdos.h"
#include "gundra/pchia.h"
#include "gundra/seein.h"
#include "gundra/ckages.h"
#include "support/pchip.h"

namespace qiro::gundra::test {
namespace {

// Data with slopes from PCHIM, ready for PCHIA. The size of d is taken from the member x, which
// must therefore stay declared before d; the argument x_ has been moved from by then.
struct Pchip {
  std::vector<double> x, f, d;
  Pchip(std::vector<double> x_, std::vector<double> f_) : x(std::move(x_)), f(std::move(f_)), d(x.size()) {
    int ierr = 0;
    PCHIM(static_cast<int>(x.size()), x.data(), f.data(), d.data(), 1, ierr);
  }
  double integral(double a, double b, int& ierr) const {
    // Starts as false on each call, so PCHIA checks the data every time.
    bool skip = false;
    return PCHIA(static_cast<int>(x.size()), x.data(), f.data(), d.data(), 1, skip, a, b, ierr);
  }
};

TEST(Pchia, LinearDataIntegrateExactly) {
  const std::vector<double> x{0, 1, 2, 3, 5}, f{0, 1, 2, 3, 5};
  // With f = x and all slopes 1 each cubic is the line itself, so the integral is (b² - a²) / 2.
  // From 0.5 to 4 that is (16 - 0.25) / 2 = 7.875, and it also holds where the end pieces are
  // extended.
  const std::vector<double> d(5, 1.0);
  struct Case {
    double a, b, want;
    // 1 marks A outside the data and 2 marks B outside; with both outside they add up to 3. The
    // integral is still returned.
    int ierr;
  } cases[] = {
      {0, 2, 2.0, 0},          // over data points
      {0.25, 0.75, 0.25, 0},   // inside the first piece
      {1.5, 1.75, 0.40625, 0}, // inside an interior piece
      {0.5, 4.0, 7.875, 0},    // partial pieces at both ends
      {3, 3, 0.0, 0},
      {-1, 1, 0.0, 1},         // A outside: the first cubic extended
      {4, 6, 10.0, 2},         // B outside
      {-1, 6, 17.5, 3},
  };
  for (const Case& c : cases) {
    bool skip = false;
    // Set to a value PCHIA doesn't return here, so a code left unwritten would show.
    int ierr = 99;
    const double v = PCHIA(5, x.data(), f.data(), d.data(), 1, skip, c.a, c.b, ierr);
    EXPECT_NEAR(v, c.want, 1e-14) << c.a << " " << c.b;
    EXPECT_EQ(ierr, c.ierr) << c.a << " " << c.b;
    // PCHIA sets skip once the data have passed its checks, so the reversed call below runs
    // without them.
    EXPECT_TRUE(skip);
    // Reversed limits give the negative.
    const double r = PCHIA(5, x.data(), f.data(), d.data(), 1, skip, c.b, c.a, ierr);
    EXPECT_NEAR(r, -c.want, 1e-14);
  }
}

TEST(Pchia, AdditiveOverAdjacentIntervals) {
  Pchip p({0.0, 0.7, 1.1, 2.0, 3.5, 4.0}, {1.0, 3.0, 2.5, 2.4, 0.3, 0.2});
  int e1, e2, e3;
  // 0.7 and 2.0 are data points, the others lie inside a piece.
  for (double mid : {0.3, 0.7, 1.6, 2.0, 3.9}) {
    const double whole = p.integral(0.2, 3.95, e1);
    const double left = p.integral(0.2, mid, e2), right = p.integral(mid, 3.95, e3);
    EXPECT_NEAR(left + right, whole, 1e-13) << mid;
    EXPECT_EQ(e1 + e2 + e3, 0);
  }
}

TEST(Pchia, AgreesWithIndependentInterpolator) {
  // Values from oracle_pchia.py (scipy PchipInterpolator.integrate).
  struct Case {
    std::vector<double> x, y;
    double a, b, want;
  } cases[] = {
#include "tests/gundra/pchia_cases.inc"
  };
  for (const Case& c : cases) {
    // The slopes come from PCHIM, so agreement depends on both routines.
    Pchip p(c.x, c.y);
    int ierr = 0;
    EXPECT_NEAR(p.integral(c.a, c.b, ierr), c.want, 1e-12);
    EXPECT_EQ(ierr, 0);
  }
}

TEST(Pchia, ExponentialDecayOnLogGrid) {
  const double lambda = std::log(2.0) / 8.02, T = 50.0;
  std::vector<double> x{0.0}, f;
  // A logarithmic grid can't reach zero, so 0 is put in front of its 61 points. The limit of 50 d
  // falls between two of them.
  for (int k = 0; k <= 60; ++k) x.push_back(0.01 * std::pow(10.0, 4.0 * k / 60.0));  // 0.01 to 100 d
  for (double t : x) f.push_back(std::exp(-lambda * t));
  Pchip p(x, f);
  int ierr = 0;
  const double want = (1.0 - std::exp(-lambda * T)) / lambda;
  // The exact value is about 11.42. The interpolant only approximates the exponential, hence a
  // relative tolerance of 1E-03.
  EXPECT_NEAR(p.integral(0.0, T, ierr) / want, 1.0, 1e-3);
  EXPECT_EQ(ierr, 0);
}

TEST(Pchia, ErrorCodes) {
  const double x[3] = {0, 1, 2}, bad[3] = {0, 2, 1}, twice[3] = {0, 0, 1}, f[3] = {1, 2, 3}, d[3] = {1, 1, 1};
  struct Case {
    int n, incfd;
    const double* x;
    bool skip;
    int want;
  } cases[] = {
      {1, 1, x, false, -1}, {3, 0, x, false, -2}, {3, 1, bad, false, -3},
  };
  for (const Case& c : cases) {
    bool skip = c.skip;
    int ierr = 0;
    // A refused call returns 0.0, so the code alone tells it from a true zero integral.
    EXPECT_EQ(PCHIA(c.n, c.x, f, d, c.incfd, skip, 0.1, 0.5, ierr), 0.0);
    EXPECT_EQ(ierr, c.want);
  }
  // Checks skipped on repeated abscissae: the first piece has no width and CHFIV fails.
  bool skip = true;
  int ierr = 0;
  EXPECT_EQ(PCHIA(3, twice, f, d, 1, skip, -0.5, -0.1, ierr), 0.0);
  EXPECT_EQ(ierr, -4);
  // Preset to 5 so that CHFIV has to write its own code, -1, for a piece without width.
  ierr = 5;
  EXPECT_EQ(CHFIV(1.0, 1.0, 1, 2, 0, 0, 0.5, 0.7, ierr), 0.0);
  EXPECT_EQ(ierr, -1);
  EXPECT_NEAR(CHFIV(0.0, 2.0, 0, 2, 1, 1, 0.0, 2.0, ierr), 2.0, 1e-15);
  EXPECT_EQ(ierr, 0);
}

}  // namespace
}  // namespace qiro::gundra::test
