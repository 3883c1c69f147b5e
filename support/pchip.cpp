#include "support/pchip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qiro {

namespace {

// Element of point i (1-based) of an array stored with stride incfd.
inline double at(const double* v, int i, int incfd) { return v[static_cast<std::int64_t>(i - 1) * incfd]; }
inline double& at(double* v, int i, int incfd) { return v[static_cast<std::int64_t>(i - 1) * incfd]; }

// End derivative by the non-centred three-point formula, made shape preserving: zero when
// its sign differs from the end slope, limited to three times the end slope where the
// slopes change sign.
double end_derivative(double h1, double h2, double del1, double del2) {
  const double hsum = h1 + h2;
  const double w1 = (h1 + hsum) / hsum;
  const double w2 = -h1 / hsum;
  double d = w1 * del1 + w2 * del2;
  if (PCHST(d, del1) <= 0.0) {
    d = 0.0;
  } else if (PCHST(del1, del2) < 0.0) {
    const double dmax = 3.0 * del1;
    if (std::fabs(d) > std::fabs(dmax)) d = dmax;
  }
  return d;
}

// Brodlie's weighted harmonic mean of two slopes of the same sign.
double brodlie_mean(double h1, double h2, double del1, double del2) {
  const double hsum = h1 + h2;
  const double hsumt3 = hsum + hsum + hsum;
  const double w1 = (hsum + h1) / hsumt3;
  const double w2 = (hsum + h2) / hsumt3;
  const double dmax = std::max(std::fabs(del1), std::fabs(del2));
  const double dmin = std::min(std::fabs(del1), std::fabs(del2));
  const double drat1 = del1 / dmax;
  const double drat2 = del2 / dmax;
  return dmin / (w1 * drat1 + w2 * drat2);
}

// Evaluation points outside [X(1), X(N)]. Counted once at the end: when points out of order
// send the interval walk back, a point may be evaluated twice, but it is one point.
int count_outside(int N, const double* X, int NE, const double* XE) {
  int count = 0;
  for (int i = 0; i < NE; ++i)
    if (XE[i] < X[0] || XE[i] > X[N - 1]) ++count;
  return count;
}

}  // namespace

double PCHST(double A, double B) {
  if (A == 0.0 || B == 0.0) return 0.0;
  return std::copysign(1.0, A) * std::copysign(1.0, B);
}

namespace pchip {

int check_data(int N, const double* X, int INCFD) {
  if (N < 2) return -1;
  if (INCFD < 1) return -2;
  for (int i = 1; i < N; ++i)
    if (!(X[i] > X[i - 1])) return -3;
  return 0;
}

}  // namespace pchip

void PCHIM(int N, const double* X, const double* F, double* D, int INCFD, int& IERR) {
  IERR = pchip::check_data(N, X, INCFD);
  if (IERR < 0) return;

  double h1 = X[1] - X[0];
  double del1 = (at(F, 2, INCFD) - at(F, 1, INCFD)) / h1;
  double dsave = del1;

  // Two points: the line through them.
  if (N == 2) {
    at(D, 1, INCFD) = del1;
    at(D, N, INCFD) = del1;
    return;
  }

  double h2 = X[2] - X[1];
  double del2 = (at(F, 3, INCFD) - at(F, 2, INCFD)) / h2;
  at(D, 1, INCFD) = end_derivative(h1, h2, del1, del2);

  for (int i = 2; i <= N - 1; ++i) {
    if (i > 2) {
      h1 = h2;
      h2 = X[i] - X[i - 1];
      del1 = del2;
      del2 = (at(F, i + 1, INCFD) - at(F, i, INCFD)) / h2;
    }
    // Zero unless the data are strictly monotone here; count every change of direction.
    at(D, i, INCFD) = 0.0;
    const double s = PCHST(del1, del2);
    if (s < 0.0) {
      ++IERR;
      dsave = del2;
    } else if (s == 0.0) {
      if (del2 != 0.0) {
        if (PCHST(dsave, del2) < 0.0) ++IERR;
        dsave = del2;
      }
    } else {
      at(D, i, INCFD) = brodlie_mean(h1, h2, del1, del2);
    }
  }

  at(D, N, INCFD) = end_derivative(h2, h1, del2, del1);
}

void CHFEV(double X1, double X2, double F1, double F2, double D1, double D2, int NE, const double* XE,
           double* FE, int NEXT[2], int& IERR) {
  if (NE < 1) {
    IERR = -1;
    return;
  }
  const double h = X2 - X1;
  if (h == 0.0) {
    IERR = -2;
    return;
  }
  IERR = 0;
  NEXT[0] = 0;
  NEXT[1] = 0;
  const double xmi = std::min(0.0, h);
  const double xma = std::max(0.0, h);

  // Cubic coefficients in powers of (x - X1).
  const double delta = (F2 - F1) / h;
  const double del1 = (D1 - delta) / h;
  const double del2 = (D2 - delta) / h;
  const double c2 = -(del1 + del1 + del2);
  const double c3 = (del1 + del2) / h;

  for (int i = 0; i < NE; ++i) {
    const double x = XE[i] - X1;
    if (x < xmi) ++NEXT[0];
    if (x > xma) ++NEXT[1];
    FE[i] = F1 + x * (D1 + x * (c2 + x * c3));
  }
}

void DPCHFE(int N, const double* X, const double* F, const double* D, int INCFD, bool& SKIP, int NE,
            const double* XE, double* FE, int& IERR) {
  if (!SKIP) {
    IERR = pchip::check_data(N, X, INCFD);
    if (IERR < 0) return;
  }
  if (NE < 1) {
    IERR = -4;
    return;
  }
  IERR = 0;
  SKIP = true;

  // Walk the intervals; each pass evaluates the run of points from jfirst that fall before
  // X(ir). Points out of order send the walk back to their interval. The pass count is
  // bounded so that data that break the checks skipped by SKIP cannot make the walk endless.
  const std::int64_t max_passes = (static_cast<std::int64_t>(NE) + 2) * (static_cast<std::int64_t>(N) + 2) * 2;
  std::int64_t passes = 0;
  int jfirst = 1;
  int ir = 2;
  while (ir <= N) {
    if (jfirst > NE) break;
    if (++passes > max_passes) {
      IERR = -5;
      return;
    }
    // First point at or beyond X(ir); the last interval takes every remaining point.
    int j = jfirst;
    while (j <= NE && !(XE[j - 1] >= X[ir - 1])) ++j;
    if (j <= NE && ir == N) j = NE + 1;

    const int nj = j - jfirst;
    if (nj > 0) {
      int next[2] = {0, 0};
      int ierc = 0;
      CHFEV(X[ir - 2], X[ir - 1], at(F, ir - 1, INCFD), at(F, ir, INCFD), at(D, ir - 1, INCFD),
            at(D, ir, INCFD), nj, XE + (jfirst - 1), FE + (jfirst - 1), next, ierc);
      if (ierc < 0) {
        IERR = -5;
        return;
      }
      // Points right of X(ir) can only be extrapolation points of the last interval.
      if (next[1] != 0 && ir < N) {
        IERR = -5;
        return;
      }
      if (next[0] != 0) {
        if (ir > 2) {
          // XE is not ordered relative to X: restart at the first point left of X(ir-1),
          // in the interval that holds it.
          int i = jfirst;
          while (i <= j - 1 && !(XE[i - 1] < X[ir - 2])) ++i;
          if (i > j - 1) {
            IERR = -5;
            return;
          }
          j = i;
          int k = 1;
          while (k <= ir - 1 && !(XE[j - 1] < X[k - 1])) ++k;
          if (k > ir - 1) {
            IERR = -5;
            return;
          }
          ir = std::max(1, k - 1);
        }
      }
      jfirst = j;
    }
    ++ir;
  }
  IERR = count_outside(N, X, NE, XE);
}

double PCHID(int N, const double* X, const double* F, const double* D, int INCFD, bool& SKIP, int IA, int IB,
             int& IERR) {
  if (!SKIP) {
    IERR = pchip::check_data(N, X, INCFD);
    if (IERR < 0) return 0.0;
  }
  SKIP = true;
  if (IA < 1 || IA > N || IB < 1 || IB > N) {
    IERR = -4;
    return 0.0;
  }
  IERR = 0;
  if (IA == IB) return 0.0;

  const int low = std::min(IA, IB);
  const int iup = std::max(IA, IB) - 1;
  double sum = 0.0;
  for (int i = low; i <= iup; ++i) {
    const double h = X[i] - X[i - 1];
    sum += h * ((at(F, i, INCFD) + at(F, i + 1, INCFD)) + (at(D, i, INCFD) - at(D, i + 1, INCFD)) * (h / 6.0));
  }
  const double value = 0.5 * sum;
  return IA > IB ? -value : value;
}

namespace pchip {

namespace {

// Integrals of the cubic Hermite basis from an end of an interval to a point at normalised
// distance t from it: phi = t^3 (2 - t) for the value, psi = t^3 (3t - 4) for the derivative.
struct HermiteBasis {
  double phi, psi;
};

HermiteBasis basis_integral(double t) {
  const double u = t * t * t;
  return {u * (2.0 - t), u * (3.0 * t - 4.0)};
}

}  // namespace

double piece_integral(double X1, double X2, double F1, double F2, double D1, double D2, double A, double B,
                      int& IERR) {
  if (X1 == X2) {
    IERR = -1;
    return 0.0;
  }
  IERR = 0;
  const double h = X2 - X1;
  const double ta1 = (A - X1) / h;
  const double ta2 = (X2 - A) / h;
  const double tb1 = (B - X1) / h;
  const double tb2 = (X2 - B) / h;

  const HermiteBasis a1 = basis_integral(ta1), a2 = basis_integral(ta2);
  const HermiteBasis b1 = basis_integral(tb1), b2 = basis_integral(tb2);

  // The psi terms of the right end enter with the opposite sign.
  const double fterm = F1 * (a2.phi - b2.phi) + F2 * (b1.phi - a1.phi);
  const double dterm = (D1 * (b2.psi - a2.psi) + D2 * (b1.psi - a1.psi)) * (h / 6.0);
  return (0.5 * h) * (fterm + dterm);
}

double interval_integral(int N, const double* X, const double* F, const double* D, int INCFD, bool& SKIP,
                         double A, double B, int& IERR) {
  if (!SKIP) {
    IERR = check_data(N, X, INCFD);
    if (IERR < 0) return 0.0;
  }
  SKIP = true;
  IERR = 0;
  if (A < X[0] || A > X[N - 1]) IERR += 1;
  if (B < X[0] || B > X[N - 1]) IERR += 2;
  if (A == B) return 0.0;

  auto f = [&](int i) { return at(F, i, INCFD); };
  auto d = [&](int i) { return at(D, i, INCFD); };
  // Integral of the piece il..il+1 from a to b; false when the piece reports an error.
  auto piece = [&](int il, double a, double b, double& out) {
    int ierv = 0;
    out = piece_integral(X[il - 1], X[il], f(il), f(il + 1), d(il), d(il + 1), a, b, ierv);
    return ierv >= 0;
  };

  const double xa = std::min(A, B);
  const double xb = std::max(A, B);
  double value = 0.0;

  if (xb <= X[1]) {
    // Within (or left of) the first piece.
    if (!piece(1, A, B, value)) return IERR = -4, 0.0;
    return value;
  }
  if (xa >= X[N - 2]) {
    // Within (or right of) the last piece.
    if (!piece(N - 1, A, B, value)) return IERR = -4, 0.0;
    return value;
  }

  // X(ia-1) < xa <= X(ia) <= X(ib) <= xb < X(ib+1).
  int ia = 1;
  for (int i = 1; i <= N - 1; ++i)
    if (xa > X[i - 1]) ia = i + 1;
  int ib = N;
  for (int i = N; i >= ia; --i)
    if (xb < X[i - 1]) ib = i - 1;

  if (ib < ia) {
    // Both ends inside one data interval.
    int ierv = 0;
    value = piece_integral(X[ib - 1], X[ia - 1], f(ib), f(ia), d(ib), d(ia), A, B, ierv);
    if (ierv < 0) return IERR = -4, 0.0;
    return value;
  }

  if (ib > ia) {
    int ierd = 0;
    value = PCHID(N, X, F, D, INCFD, SKIP, ia, ib, ierd);
    if (ierd < 0) return IERR = -5, 0.0;
  }
  if (xa < X[ia - 1]) {
    const int il = std::max(1, ia - 1);
    double part = 0.0;
    if (!piece(il, xa, X[ia - 1], part)) return IERR = -4, 0.0;
    value += part;
  }
  if (xb > X[ib - 1]) {
    const int ir = std::min(ib + 1, N);
    double part = 0.0;
    if (!piece(ir - 1, X[ib - 1], xb, part)) return IERR = -4, 0.0;
    value += part;
  }
  return A > B ? -value : value;
}

}  // namespace pchip
}  // namespace qiro
