/*
 * Adapts the tabulators' calls to the shared Hermite routines: the stride is fixed at 1, and the
 * integer SKIP is turned into a bool for the call and back afterwards.
 */
#include "utilsupport/pchip.h"

#include <cmath>

#include "support/pchip.h"

namespace qiro::util {

namespace {
// The core keeps SKIP as a truth value; the tabulators pass 0 or 1.
struct SkipFlag {
  explicit SkipFlag(int& skip) : skip_(skip), value(skip != 0) {}
  // Writes the flag back as 0 or 1 when the wrapper returns, after the core call has finished;
  // PCHID and PCHIA can therefore return the core's result directly.
  ~SkipFlag() { skip_ = value ? 1 : 0; }
  SkipFlag(const SkipFlag&) = delete;
  SkipFlag& operator=(const SkipFlag&) = delete;
  int& skip_;
  bool value;
};
}  // namespace

void PCHIM(int N, const double* X, const double* F, double* D, int& IERR) { qiro::PCHIM(N, X, F, D, 1, IERR); }

void DPCHFE(int N, const double* X, const double* F, const double* D, int& SKIP, int NE, const double* XE,
            double* FE, int& IERR) {
  SkipFlag skip(SKIP);
  qiro::DPCHFE(N, X, F, D, 1, skip.value, NE, XE, FE, IERR);
}

double PCHID(int N, const double* X, const double* F, const double* D, int& SKIP, int IA, int IB, int& IERR) {
  SkipFlag skip(SKIP);
  return qiro::PCHID(N, X, F, D, 1, skip.value, IA, IB, IERR);
}

double PCHIA(int N, const double* X, const double* F, const double* D, int& SKIP, double A, double B, int& IERR) {
  SkipFlag skip(SKIP);
  return pchip::interval_integral(N, X, F, D, 1, skip.value, A, B, IERR);
}

void CHFEV(double X1, double X2, double F1, double F2, double D1, double D2, int FIRST, int NE, const double* XE,
           double* FE, int NEXT[2], int& IERR) {
  // Moves both arrays to the 1-based FIRST: 3 skips two elements, and 0 or less acts as 1. NE
  // counts from there.
  const int offset = FIRST > 0 ? FIRST - 1 : 0;
  qiro::CHFEV(X1, X2, F1, F2, D1, D2, NE, XE + offset, FE + offset, NEXT, IERR);
}

double CHFIV(double X1, double X2, double F1, double F2, double D1, double D2, double A, double B, int& IERR) {
  return pchip::piece_integral(X1, X2, F1, F2, D1, D2, A, B, IERR);
}

double PCHST(double A, double B) { return qiro::PCHST(A, B); }

// A negative zero in B passes the test and gives a positive result, unlike std::copysign.
double DSIGN(double A, double B) { return B >= 0.0 ? std::fabs(A) : -std::fabs(A); }

}  // namespace qiro::util
