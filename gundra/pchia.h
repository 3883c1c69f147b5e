// Integration of a monotone piecewise cubic Hermite series over an arbitrary interval, with the
// error codes the dose routines test. Both routines are thin forms of the shared PCHIP core.
#pragma once

namespace qiro::gundra {

// Integral from A to B of the interpolant of (X, F, D). IERR: 0 both ends inside
// [X(1), X(N)]; 1 A outside; 2 B outside; 3 both (end cubics extended); -1 N < 2;
// -2 INCFD < 1; -3 X not strictly increasing; -4 CHFIV failed; -5 PCHID failed (result 0).
double PCHIA(int N, const double* X, const double* F, const double* D, int INCFD, bool& SKIP, double A,
             double B, int& IERR);

// Integral from A to B of the cubic with values F1, F2 and slopes D1, D2 at X1, X2.
// IERR -1 when X1 = X2 (result 0), else 0.
double CHFIV(double X1, double X2, double F1, double F2, double D1, double D2, double A, double B, int& IERR);

// Committed integral of a series over the times of an activity file: derivatives by PCHIM,
// then PCHIA from X(1) to tEnd when the last time lies beyond tEnd, else PCHID over all points.
// Negative codes are returned in ierrPchim / ierrInt for the caller to report.
struct SeriesIntegral {
  double value = 0.0;
  int ierrPchim = 0;
  int ierrInt = 0;
};
SeriesIntegral integrate_series(int N, const double* X, const double* F, double* D, double tEnd, bool& SKIP);

}  // namespace qiro::gundra
