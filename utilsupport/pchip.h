// Monotone piecewise cubic Hermite interpolation and integration in the form the tabulators
// call: one value per point in F and D (no stride), SKIP an integer flag (0: check N and X
// first; set to 1 after a successful check), IERR set by every routine, never a message.
// These are thin forms of the one implementation in support/pchip.h, so the values are
// those of the computational programs bit for bit. Point indices (IA, IB, FIRST) count from 1.
#pragma once

namespace qiro::util {

// Derivatives D(1..N). IERR 0; > 0 the number of changes of monotonicity; -1 N < 2; -3 X not
// strictly increasing.
void PCHIM(int N, const double* X, const double* F, double* D, int& IERR);

// FE(1..NE) = the interpolant at XE(1..NE). IERR 0; > 0 the number of extrapolated points;
// -1; -3; -4 NE < 1; -5 an error from CHFEV.
void DPCHFE(int N, const double* X, const double* F, const double* D, int& SKIP, int NE, const double* XE,
            double* FE, int& IERR);

// Integral from X(IA) to X(IB). IERR 0; -1; -3; -4 IA or IB outside 1..N. 0 on error.
double PCHID(int N, const double* X, const double* F, const double* D, int& SKIP, int IA, int IB, int& IERR);

// Integral from A to B. IERR 0; 1 A outside [X(1), X(N)]; 2 B outside; 3 both (the integral
// is still computed, the end cubics extended); -1; -3; -5 an error reported by PCHID. 0 when
// IERR < 0.
double PCHIA(int N, const double* X, const double* F, const double* D, int& SKIP, double A, double B, int& IERR);

// The cubic of one interval at XE(FIRST..FIRST+NE-1) into FE(FIRST..FIRST+NE-1); NEXT[0] and
// NEXT[1] count the points left and right of [X1, X2]. IERR 0; -1 NE < 1; -2 X1 = X2.
void CHFEV(double X1, double X2, double F1, double F2, double D1, double D2, int FIRST, int NE, const double* XE,
           double* FE, int NEXT[2], int& IERR);

// Integral from A to B of the cubic of one interval. IERR 0.
double CHFIV(double X1, double X2, double F1, double F2, double D1, double D2, double A, double B, int& IERR);

// sign(A) x sign(B): -1, 0 or 1 (0 when either is 0).
double PCHST(double A, double B);

// The magnitude of A with the sign of B; B = 0 counts as positive.
double DSIGN(double A, double B);

}  // namespace qiro::util
