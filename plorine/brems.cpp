/*
 * Builds the photon spectrum that a beta spectrum gives off as bremsstrahlung and folds it with
 * the organ responses. Bremsstrahlung picks the photon energies, integrates BrmFun over the
 * electron energies above each one and hands the spectrum to BremD. The steps pass data through
 * State, so BrK must be set before each integration, and BrE, BrI and nBrem before BremD runs.
 */
#include "plorine/brems.h"

#include <cmath>

#include "platform/fortran_format.h"
#include "plorine/kernels.h"
#include "plorine/messages.h"
#include "plorine/photon.h"

namespace qiro::plorine {

double EIntp(State& st, double r, double z) {
  if (z != st.EIntpZ) {
    st.EIntpZ = z;
    const BremTable& t = st.brm;
    // Column 0 holds the energies, column j the values, and columns 12 + j, 24 + j and 36 + j
    // their spline coefficients; for j = 1 these are 13, 25 and 37.
    for (int j = 1; j <= kBrmK; ++j)
      st.EIntpG[j - 1] = SplEval(kBrmE, z, t.col[0].data(), t.col[j].data(), t.col[12 + j].data(),
                                 t.col[24 + j].data(), t.col[36 + j].data(), st.SplInterval);
    // The value at the last fraction is fixed at zero, not read from the table.
    st.EIntpG[kBrmR - 1] = 0.0;
    SplCoef(kBrmR, BrmR.data(), st.EIntpG.data(), st.EIntpB.data(), st.EIntpC.data(), st.EIntpD.data());
  }
  return SplEval(kBrmR, r, BrmR.data(), st.EIntpG.data(), st.EIntpB.data(), st.EIntpC.data(), st.EIntpD.data(),
                 st.SplInterval);
}

double BrmFun(State& st, double E) {
  ++st.BrmCalls;
  const double s = SplEval(st.BetPts, E, st.BetE.data(), st.BetY.data(), st.BetB.data(), st.BetC.data(),
                           st.BetD.data(), st.SplInterval);
  const double r = st.BrK / E;
  const double z = 1000.0 * E;
  return s * EIntp(st, r, z) / (100.0 * r);
}

void BremD(State& st, std::array<double, kOrgSlots>& out) {
  out.fill(0.0);
  const int n = st.nBrem;
  std::array<double, kGrid> lnE{}, resp{}, w{}, cum{};
  for (int m = 0; m < n; ++m) {
    if (st.BrE[m] == 0.0) say(st, ff::fmt("('Error: t1(',I3,') = 0.0')", m + 1));
    lnE[m] = std::log(st.BrE[m]);
  }
  for (int i = 0; i < kOrg; ++i) {
    for (int j = 0; j < kRespE; ++j)
      if (st.rsp.Resp[i][j] == 0.0) say(st, ff::fmt("('Error: resp(',I2,',',I2,') = 0.0')", i + 1, j + 1));
    const int ierr = loglog_response(st, i, n, lnE.data(), resp.data());
    if (ierr < 0)
      fatal(st, {ff::fmt("(' In BremD ierr =',I6)", ierr), ff::fmt("(' Number of photons = ',I6)", n),
                 ff::fmt("(' Emax = ',1PE12.4)", n > 0 ? st.BrE[n - 1] : 0.0)});
    for (int m = 0; m < n; ++m) w[m] = resp[m] * st.BrI[m];
    CumInt(st.BrE.data(), w.data(), n, cum.data());
    out[i] = n > 0 ? cum[n - 1] : 0.0;
  }
}

void Bremsstrahlung(State& st, std::array<double, kOrgSlots>& out, double tol, int maxit) {
  st.BrE.fill(0.0);
  st.BrI.fill(0.0);
  int m = 0;
  for (int k = 0; k < st.BetPts; ++k)
    if (st.BetE[k] >= 0.01) st.BrE[m++] = st.BetE[k];
  st.nBrem = m;
  // The integral from the top energy to itself is empty, so the loop below stops one point short.
  if (m > 0) st.BrI[m - 1] = 0.0;
  for (int j = 0; j < m - 1; ++j) {
    st.BrK = st.BrE[j];
    st.BrI[j] = QuadIt(st.BrE[j], st.BrE[m - 1], tol, maxit, [&st](double E) { return BrmFun(st, E); }).value;
  }
  BremD(st, out);
}

}  // namespace qiro::plorine
