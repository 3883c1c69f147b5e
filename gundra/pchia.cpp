/*
 * Integrates a monotone cubic series, or one piece of it, through the shared pchip core;
 * integrate_series picks the integral by whether the data run past tEnd.
 */
#include "gundra/pchia.h"

#include "support/pchip.h"

namespace qiro::gundra {

double PCHIA(int N, const double* X, const double* F, const double* D, int INCFD, bool& SKIP, double A,
             double B, int& IERR) {
  return pchip::interval_integral(N, X, F, D, INCFD, SKIP, A, B, IERR);
}

double CHFIV(double X1, double X2, double F1, double F2, double D1, double D2, double A, double B, int& IERR) {
  return pchip::piece_integral(X1, X2, F1, F2, D1, D2, A, B, IERR);
}

SeriesIntegral integrate_series(int N, const double* X, const double* F, double* D, double tEnd, bool& SKIP) {
  SeriesIntegral r;
  // PCHIM goes first, since it fills the slopes D that both integrals read.
  PCHIM(N, X, F, D, 1, r.ierrPchim);
  if (X[N - 1] > tEnd)
    r.value = PCHIA(N, X, F, D, 1, SKIP, X[0], tEnd, r.ierrInt);
  else
    r.value = PCHID(N, X, F, D, 1, SKIP, 1, N, r.ierrInt);
  return r;
}

}  // namespace qiro::gundra
