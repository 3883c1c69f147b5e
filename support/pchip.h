// Monotone piecewise cubic Hermite interpolation and integration.
//
// The routines follow the double-precision routines of the published PCHIP package
// (Fritsch and Carlson, "Monotone piecewise cubic interpolation", SIAM J. Numer. Anal. 17
// (1980); Fritsch and Butland, SIAM J. Sci. Stat. Comput. 5 (1984)): interval slopes,
// a shape-preserving three-point formula at the two ends, and Brodlie's weighted harmonic
// mean of the adjacent slopes at interior points, zero where the data change direction.
// The interpolant therefore never overshoots data that rise or fall.
//
// They never print and never stop the run: every error is reported through IERR only and
// the caller decides what to do. Arrays are plain C arrays indexed from 0 here; F and D are
// read with the stride INCFD (point i of 1..N is element (i-1)*INCFD). Point indices IA, IB
// are 1-based, as callers know them from their tables.
//
// This is the one implementation of the method. The forms that other parts of the system
// call (the arbitrary-interval integral with its own error codes, the stride-free forms of
// the utilities) are thin wrappers around the routines below and the core integrals in
// namespace pchip.
#pragma once

namespace qiro {

// Sign product of A and B: -1, 0 or +1 (0 when either is 0).
double PCHST(double A, double B);

// Derivatives D at the N points so that the interpolant through (X, F) is monotone where
// the data are.
// IERR  0 normal; > 0 the number of changes of direction of monotonicity in the data (D is
// still set); -1 N < 2; -2 INCFD < 1; -3 X not strictly increasing (D then left unset).
void PCHIM(int N, const double* X, const double* F, double* D, int INCFD, int& IERR);

// The single cubic with values F1, F2 and slopes D1, D2 at X1, X2, evaluated at the NE
// points XE into FE. NEXT[0] counts the points left of the interval, NEXT[1] those right of it.
// IERR 0 normal; -1 NE < 1; -2 X1 = X2.
void CHFEV(double X1, double X2, double F1, double F2, double D1, double D2, int NE, const double* XE,
           double* FE, int NEXT[2], int& IERR);

// The interpolant evaluated at the NE points XE (any order) into FE. With SKIP false the
// checks of N, INCFD and X are made first (codes -1, -2, -3 as for PCHIM); SKIP is true on
// return from a call that passed them.
// IERR 0 normal; > 0 the number of points outside [X(1), X(N)], extrapolated with the end
// cubics; -4 NE < 1; -5 internal consistency error (never for valid data).
void DPCHFE(int N, const double* X, const double* F, const double* D, int INCFD, bool& SKIP, int NE,
            const double* XE, double* FE, int& IERR);

// Integral of the interpolant from X(IA) to X(IB) (1-based point indices): negative when
// IA > IB, 0 when IA = IB. SKIP and codes -1..-3 as for DPCHFE; -4 IA or IB outside 1..N.
// The result is 0 on every error.
double PCHID(int N, const double* X, const double* F, const double* D, int INCFD, bool& SKIP, int IA, int IB,
             int& IERR);

namespace pchip {

// Integral from A to B of the single cubic with values F1, F2 and slopes D1, D2 at X1, X2
// (A and B may lie outside [X1, X2]: the cubic is extended).
// IERR 0 normal; -1 X1 = X2 (result 0).
double piece_integral(double X1, double X2, double F1, double F2, double D1, double D2, double A, double B,
                      int& IERR);

// Integral of the interpolant from any A to any B; outside [X(1), X(N)] the end cubics are
// extended. SKIP as for DPCHFE.
// IERR 0 both A and B inside [X(1), X(N)]; 1 A outside; 2 B outside; 3 both outside (the
// integral is still computed); -1 N < 2; -2 INCFD < 1; -3 X not strictly increasing;
// -4 the piece integral reported an error; -5 PCHID reported an error. Result 0 when IERR < 0.
double interval_integral(int N, const double* X, const double* F, const double* D, int INCFD, bool& SKIP,
                         double A, double B, int& IERR);

// The data checks shared by the routines: 0, -1 (N < 2), -2 (INCFD < 1) or -3 (X not
// strictly increasing), tested in that order.
int check_data(int N, const double* X, int INCFD);

}  // namespace pchip
}  // namespace qiro
