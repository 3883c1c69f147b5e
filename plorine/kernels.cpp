/*
 * Provides cubic spline fitting, spline evaluation and a running integral on plain arrays owned by
 * the caller. SplCoef must fill b, c and d before SplEval uses them with the same x and y.
 */
#include "plorine/kernels.h"

namespace qiro::plorine {

void SplCoef(int n, const double* x, const double* y, double* b, double* c, double* d) {
  if (n < 2) return;
  // 1-based views, as the method is written.
  const double* X = x - 1;
  const double* Y = y - 1;
  double* B = b - 1;
  double* C = c - 1;
  double* D = d - 1;
  if (n == 2) {
    B[1] = B[2] = (Y[2] - Y[1]) / (X[2] - X[1]);
    C[1] = C[2] = D[1] = D[2] = 0.0;
    return;
  }
  // D holds the interval widths, C the divided-difference right-hand sides.
  D[1] = X[2] - X[1];
  C[2] = (Y[2] - Y[1]) / D[1];
  for (int i = 2; i <= n - 1; ++i) {
    D[i] = X[i + 1] - X[i];
    B[i] = 2.0 * (D[i - 1] + D[i]);
    C[i + 1] = (Y[i + 1] - Y[i]) / D[i];
    C[i] = C[i + 1] - C[i];
  }
  // End conditions: third derivatives of the cubics through the four end points.
  B[1] = -D[1];
  B[n] = -D[n - 1];
  C[1] = 0.0;
  C[n] = 0.0;
  // With three points there are no four end points to take a cubic through, so both end terms stay
  // zero.
  if (n > 3) {
    C[1] = C[3] / (X[4] - X[2]) - C[2] / (X[3] - X[1]);
    C[n] = C[n - 1] / (X[n] - X[n - 2]) - C[n - 2] / (X[n - 1] - X[n - 3]);
    C[1] = C[1] * D[1] * D[1] / (X[4] - X[1]);
    C[n] = -C[n] * D[n - 1] * D[n - 1] / (X[n] - X[n - 3]);
  }
  // Elimination and back substitution of the tridiagonal system.
  for (int i = 2; i <= n; ++i) {
    const double t = D[i - 1] / B[i - 1];
    B[i] = B[i] - t * D[i - 1];
    C[i] = C[i] - t * C[i - 1];
  }
  C[n] = C[n] / B[n];
  for (int i = n - 1; i >= 1; --i) C[i] = (C[i] - D[i] * C[i + 1]) / B[i];
  // Polynomial coefficients.
  B[n] = (Y[n] - Y[n - 1]) / D[n - 1] + D[n - 1] * (C[n - 1] + 2.0 * C[n]);
  // The order matters: B needs the old width D[i], and D needs C[i] before it is multiplied by 3.
  for (int i = 1; i <= n - 1; ++i) {
    B[i] = (Y[i + 1] - Y[i]) / D[i] - D[i] * (C[i + 1] + 2.0 * C[i]);
    D[i] = (C[i + 1] - C[i]) / D[i];
    C[i] = 3.0 * C[i];
  }
  C[n] = 3.0 * C[n];
  D[n] = D[n - 1];
}

double SplEval(int n, double u, const double* x, const double* y, const double* b, const double* c,
               const double* d, int& interval) {
  if (n < 2) return n == 1 ? y[0] : 0.0;
  const double* X = x - 1;
  int i = interval;
  // The remembered interval may come from another, longer table, so one out of range falls back to
  // 1.
  if (i < 1 || i >= n) i = 1;
  if (!(X[i] <= u && u <= X[i + 1])) {
    i = 1;
    // Starting at n + 1 lets the search end at point n for u at or above X[n], while X[n + 1] is
    // never read.
    int j = n + 1;
    do {
      const int k = (i + j) / 2;
      if (u < X[k])
        j = k;
      else
        i = k;
    } while (j > i + 1);
  }
  interval = i;
  const double e = u - X[i];
  return y[i - 1] + e * (b[i - 1] + e * (c[i - 1] + e * d[i - 1]));
}

void CumInt(const double* x, const double* y, int n, double* out) {
  if (n < 1) return;
  const double* X = x - 1;
  const double* Y = y - 1;
  double* O = out - 1;
  O[1] = 0.0;
  for (int i = 2; i <= n; i += 2) {
    O[i] = O[i - 1] + (X[i] - X[i - 1]) * (Y[i] + Y[i - 1]) / 2.0;
    if (i < n) {
      const double h1 = X[i] - X[i - 1];
      const double h2 = X[i + 1] - X[i];
      const double H = h1 + h2;
      const double c1 = H * H * H / (6.0 * h1 * h2);
      const double c2 = H / 2.0 - H * H / (6.0 * h2);
      // Starts from O[i - 1], so the trapezoid at i does not enter. Equal steps h give the weights
      // h/3, 4h/3 and h/3 of Simpson's rule.
      O[i + 1] = O[i - 1] + (H - c1 - c2) * Y[i - 1] + c1 * Y[i] + c2 * Y[i + 1];
    }
  }
}

}  // namespace qiro::plorine
