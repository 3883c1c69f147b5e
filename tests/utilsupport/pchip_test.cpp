// The tabulators' PCHIP forms: the same values as the shared core, bit for bit, on the
// oracle data of the core's tests, and each form's own result codes.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/pchip.h"
#include "tests/support/pchip_oracle.h"
#include "utilsupport/pchip.h"

namespace qiro::util::test {
namespace {

using Vec = std::vector<double>;

using qiro::pchip::test::OracleSet;
using qiro::pchip::test::read_oracle;

// Compares the utility forms of the PCHIP routines with the shared core and with stored oracle
// values, then checks their result codes and the small cubic and sign helpers. Slopes from PCHIM
// feed the evaluation, derivative and integral calls, so an error there shows in all later
// results. Core and utility values must be exactly equal, while oracle values go through this
// helper, which allows a relative difference of 1e-12 and demands an exact zero where zero is
// expected.
bool close(double got, double want) {
  return want == 0.0 ? got == 0.0 : std::fabs(got - want) <= 1e-12 * std::fabs(want);
}

TEST(UtilPchip, FormsEqualTheCoreOnTheOracleSets) {
  const auto sets = read_oracle();
  ASSERT_GE(sets.size(), 2000u);
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const auto& o = sets[k];
    SCOPED_TRACE("data set " + std::to_string(k + 1));
    Vec d(o.x.size()), core_d(o.x.size());
    // The start value -9 is none of the expected codes, so a call that leaves its code unset shows
    // up.
    int ierr = -9, core_ierr = -9;
    qiro::util::PCHIM(o.n, o.x.data(), o.f.data(), d.data(), ierr);
    // The core forms take an extra 1, the spacing of the values in the arrays, which the utility
    // forms do not have.
    qiro::PCHIM(o.n, o.x.data(), o.f.data(), core_d.data(), 1, core_ierr);
    EXPECT_EQ(ierr, o.changes);
    EXPECT_EQ(d, core_d);
    for (int i = 0; i < o.n; ++i) EXPECT_TRUE(close(d[i], o.d[i])) << i;

    // With skip at 0 the routine checks the data first and sets skip to 1 once they pass. The
    // utility forms keep this flag as an int, the core as a bool.
    int skip = 0;
    bool core_skip = false;
    Vec fe(4), core_fe(4);
    qiro::util::DPCHFE(o.n, o.x.data(), o.f.data(), d.data(), skip, 4, o.xe.data(), fe.data(), ierr);
    qiro::DPCHFE(o.n, o.x.data(), o.f.data(), d.data(), 1, core_skip, 4, o.xe.data(), core_fe.data(), core_ierr);
    EXPECT_EQ(skip, 1);
    EXPECT_EQ(ierr, core_ierr);
    EXPECT_EQ(fe, core_fe);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(close(fe[i], o.fe[i])) << i;

    const double v = qiro::util::PCHID(o.n, o.x.data(), o.f.data(), d.data(), skip, o.ia, o.ib, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(v, qiro::PCHID(o.n, o.x.data(), o.f.data(), d.data(), 1, core_skip, o.ia, o.ib, core_ierr));
    EXPECT_TRUE(close(v, o.pchid));

    // Back to 0, so that PCHIA checks the data itself and does not rely on the DPCHFE call.
    skip = 0;
    const double w = qiro::util::PCHIA(o.n, o.x.data(), o.f.data(), d.data(), skip, o.a, o.b, ierr);
    EXPECT_EQ(w, qiro::pchip::interval_integral(o.n, o.x.data(), o.f.data(), d.data(), 1, core_skip, o.a, o.b,
                                                core_ierr));
    EXPECT_EQ(ierr, core_ierr);
    EXPECT_TRUE(close(w, o.integral));
  }
}

TEST(UtilPchip, ResultCodes) {
  const Vec x = {0, 1, 2, 3}, f = {0, 1, 4, 9}, bad_x = {0, 1, 1, 3};
  Vec d(4), fe(4);
  int ierr = 0, skip = 0;
  qiro::util::PCHIM(1, x.data(), f.data(), d.data(), ierr);
  EXPECT_EQ(ierr, -1);
  qiro::util::PCHIM(4, bad_x.data(), f.data(), d.data(), ierr);
  EXPECT_EQ(ierr, -3);
  qiro::util::PCHIM(4, x.data(), f.data(), d.data(), ierr);
  ASSERT_EQ(ierr, 0);

  qiro::util::DPCHFE(4, x.data(), f.data(), d.data(), skip, 0, x.data(), fe.data(), ierr);
  EXPECT_EQ(ierr, -4);
  // The -3 for the repeated abscissa in bad_x appears only if the check runs, so skip must be 0
  // here. A failed check leaves it at 0.
  skip = 0;
  qiro::util::DPCHFE(4, bad_x.data(), f.data(), d.data(), skip, 1, x.data(), fe.data(), ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(skip, 0);

  skip = 0;
  // Indices count from 1 to n, so 0 here and 5 below are out of range. The result is then 0.0 with
  // code -4.
  EXPECT_EQ(qiro::util::PCHID(4, x.data(), f.data(), d.data(), skip, 0, 2, ierr), 0.0);
  EXPECT_EQ(ierr, -4);
  EXPECT_EQ(qiro::util::PCHID(4, x.data(), f.data(), d.data(), skip, 1, 5, ierr), 0.0);
  EXPECT_EQ(ierr, -4);

  // PCHIA: inside 0; A outside 1; B outside 2; both 3, the integral still computed by
  // extending the end cubics; A = B 0; A > B the negative.
  skip = 0;
  const double inside = qiro::util::PCHIA(4, x.data(), f.data(), d.data(), skip, 0.5, 2.5, ierr);
  EXPECT_EQ(ierr, 0);
  // The code adds 1 for A outside the data and 2 for B outside, so the reversed limits 4 and -1
  // also give 3.
  const struct { double a, b; int ierr; } cases[] = {{-1, 2, 1}, {1, 4, 2}, {-1, 4, 3}, {4, -1, 3}};
  for (const auto& c : cases) {
    const double v = qiro::util::PCHIA(4, x.data(), f.data(), d.data(), skip, c.a, c.b, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.a << " " << c.b;
    // The sum of the three cubics' own integrals over their parts of [lo, hi], the end ones
    // extended beyond the data.
    const double lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    // The limits are cut at the inner points 1 and 2 only, so the first and last pieces can reach
    // beyond the data. For -1 to 2 the pieces are -1 to 1, 1 to 2 and an empty 2 to 2, which the
    // loop leaves out.
    const double from[3] = {lo, std::max(lo, 1.0), std::max(lo, 2.0)};
    const double to[3] = {std::min(hi, 1.0), std::min(hi, 2.0), hi};
    double want = 0.0;
    for (int p = 0; p < 3; ++p) {
      int piece = 0;
      if (from[p] < to[p])
        want += qiro::util::CHFIV(x[p], x[p + 1], f[p], f[p + 1], d[p], d[p + 1], from[p], to[p], piece);
    }
    EXPECT_NEAR(v, c.a < c.b ? want : -want, 1e-12 * std::fabs(want));
  }
  EXPECT_EQ(qiro::util::PCHIA(4, x.data(), f.data(), d.data(), skip, 1.5, 1.5, ierr), 0.0);
  EXPECT_EQ(ierr, 0);
  // Swapped limits must give exactly the negative of the earlier integral, with no tolerance.
  EXPECT_EQ(qiro::util::PCHIA(4, x.data(), f.data(), d.data(), skip, 2.5, 0.5, ierr), -inside);
  skip = 0;
  EXPECT_EQ(qiro::util::PCHIA(4, bad_x.data(), f.data(), d.data(), skip, 0.5, 1.5, ierr), 0.0);
  EXPECT_EQ(ierr, -3);
}

TEST(UtilPchip, ChfevEvaluatesFromFirstAndCountsPointsOutside) {
  // The cubic through (1, 1) and (3, 5) with slopes 2 and 2 is the line 2x - 1.
  const Vec xe = {99, 0, 2, 4, 3};
  // The value -7 marks slots that were not written. Evaluation starts at the second point and
  // covers four, so the abscissa 99 is neither evaluated nor counted.
  Vec fe = {-7, -7, -7, -7, -7};
  int next[2] = {9, 9}, ierr = 9;
  qiro::util::CHFEV(1, 3, 1, 5, 2, 2, 2, 4, xe.data(), fe.data(), next, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(fe, (Vec{-7, -1, 3, 7, 5}));  // FE(1) untouched
  // The point 0 lies left of the interval 1 to 3 and the point 4 right of it. Both are still
  // evaluated, and 3 on the end itself is not counted.
  EXPECT_EQ(next[0], 1);
  EXPECT_EQ(next[1], 1);
  qiro::util::CHFEV(1, 3, 1, 5, 2, 2, 1, 0, xe.data(), fe.data(), next, ierr);
  EXPECT_EQ(ierr, -1);
  // An interval of zero length gives -2; the call before it has no points and gives -1.
  qiro::util::CHFEV(2, 2, 1, 5, 2, 2, 1, 1, xe.data(), fe.data(), next, ierr);
  EXPECT_EQ(ierr, -2);
}

// PCHST gives the sign of the product, 0 if either argument is 0. DSIGN gives the size of a with
// the sign of b, and a zero b counts as positive: -2 and 0 give 2.
TEST(UtilPchip, SignTests) {
  const struct { double a, b, pchst, dsign; } cases[] = {
      {-2, 0, 0, 2}, {-2, -3, 1, -2}, {2, -3, -1, -2}, {0, 5, 0, 0}, {3, 4, 1, 3}, {-3, 4, -1, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qiro::util::PCHST(c.a, c.b), c.pchst) << c.a << " " << c.b;
    EXPECT_EQ(qiro::util::DSIGN(c.a, c.b), c.dsign) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace qiro::util::test
