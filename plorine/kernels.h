// PLORINE's numerical kernels: a cubic spline (coefficients and evaluation), Simpson's rule
// with step halving, and a running integral of tabulated values.
//
// The spline is the one of Forsythe, Malcolm and Moler (Computer Methods for Mathematical
// Computations, 1977): not-a-knot-like end conditions that take the third derivative at each
// end from the cubic through the four end points, so a cubic is reproduced exactly. Arrays
// are indexed from 0; "point i" of the descriptions is element i - 1.
#pragma once
#include <cmath>

namespace qiro::plorine {

// Coefficients b, c, d of the spline through (x, y), n points, x strictly increasing:
// s(u) = y(i) + e (b(i) + e (c(i) + e d(i))), e = u - x(i). n < 2 leaves b, c, d as they are;
// n = 2 gives the straight line (c = d = 0).
void SplCoef(int n, const double* x, const double* y, double* b, double* c, double* d);

// The spline value at u. interval is the remembered interval (1-based) of the previous call,
// tried first and updated. Below x(1) the first cubic applies, above x(n) point n's.
double SplEval(int n, double u, const double* x, const double* y, const double* b, const double* c,
               const double* d, int& interval);

struct QuadResult {
  double value = 0.0;
  int iterations = 0;
  double rel = 0.0;  // last relative change
};

// Simpson's rule on [a, b] with halved steps until the relative change is below tol or maxit
// iterations are done. Each iteration evaluates only the new midpoints. An estimate of 0 ends
// the iteration (its relative change is undefined).
template <class F>
QuadResult QuadIt(double a, double b, double tol, int maxit, F&& f) {
  QuadResult q;
  const double fab = f(a) + f(b);
  long long m = 1;
  double h = b - a;
  double s2 = 0.0, last_mid = 0.0, p = 0.0;
  for (;;) {
    s2 += last_mid;
    double s4 = 0.0;
    for (long long k = 0; k < m; ++k) s4 += f(a + (static_cast<double>(k) + 0.5) * h);
    const double est = (fab + 4.0 * s4 + 2.0 * s2) * h / 6.0;
    ++q.iterations;
    q.value = est;
    if (est == 0.0) {
      q.rel = p == 0.0 ? 0.0 : 1.0;
      return q;
    }
    q.rel = std::fabs((p - est) / est);
    if (q.iterations >= maxit || q.rel < tol) return q;
    p = est;
    last_mid = s4;
    m *= 2;
    h /= 2.0;
  }
}

// Running integral of y over increasing x, n points: out(1) = 0; odd positions are composite
// three-point (parabolic) integrals from x(1), even positions add a trapezoid to the odd
// entry before them.
void CumInt(const double* x, const double* y, int n, double* out);

}  // namespace qiro::plorine
