/*
 * Folds photon lines with the geometry's photon response, organ by organ. Both dose routines turn
 * energies in MeV into logarithms, let loglog_response interpolate one organ's response at them,
 * and sum yield times response. GammaD overwrites its result from the current nuclide's lines,
 * while GammaSF adds two fixed spectra to doses already present. RedRsp must have filled st.rsp
 * first, and a negative interpolation status ends the run.
 */
#include "plorine/photon.h"

#include <cmath>
#include <vector>

#include "platform/fortran_format.h"
#include "plorine/messages.h"
#include "support/pchip.h"

namespace qiro::plorine {

namespace {

struct Line {
  float E, Y;  // MeV, per fission
};

// Prompt fission photons (spectrum 1) and delayed ones (spectrum 2, scaled by W).
constexpr Line kSpectrum1[] = {
    {0.0148f, 0.0947f}, {0.0314f, 0.247f}, {0.0453f, 0.00716f}, {0.0553f, 0.0102f}, {0.0753f, 0.0208f},
    {0.0853f, 0.0295f}, {0.0953f, 0.0421f}, {0.11f, 0.14f},     {0.13f, 0.14f},     {0.15f, 0.14f},
    {0.17f, 0.14f},     {0.19f, 0.14f},     {0.225f, 0.351f},   {0.275f, 0.351f},   {0.325f, 0.351f},
    {0.375f, 0.351f},   {0.425f, 0.351f},   {0.475f, 0.351f},   {0.525f, 0.351f},   {0.575f, 0.351f},
    {0.649f, 0.676f},   {0.749f, 0.565f},   {0.849f, 0.474f},   {0.949f, 0.396f},   {1.049f, 0.332f},
    {1.149f, 0.277f},   {1.25f, 0.232f},    {1.35f, 0.194f},    {1.45f, 0.162f},    {1.73f, 0.575f},
    {2.23f, 0.334f},    {2.73f, 0.193f},    {3.23f, 0.112f},    {3.73f, 0.065f},    {4.23f, 0.0377f},
    {4.73f, 0.0218f},   {5.23f, 0.0127f},   {5.91f, 0.0116f},   {6.91f, 0.0039f},   {7.91f, 0.0013f},
    {8.91f, 0.00044f},  {9.91f, 0.00015f},
};
constexpr Line kSpectrum2[] = {
    {0.03f, 0.11f},  {0.05f, 0.11f},  {0.07f, 0.11f},  {0.09f, 0.11f},   {0.11f, 0.11f},  {0.13f, 0.11f},
    {0.15f, 0.11f},  {0.17f, 0.11f},  {0.19f, 0.11f},  {0.225f, 0.27f},  {0.275f, 0.27f}, {0.325f, 0.27f},
    {0.375f, 0.27f}, {0.44f, 0.76f},  {0.54f, 0.59f},  {0.64f, 0.46f},   {0.74f, 0.36f},  {0.84f, 0.28f},
    {1.1f, 1.18f},   {1.56f, 0.72f},  {2.0f, 0.38f},   {2.4f, 0.28f},    {2.8f, 0.16f},   {3.25f, 0.12f},
    {3.75f, 0.086f}, {4.25f, 0.042f}, {4.75f, 0.02f},  {5.25f, 0.0095f},
};

// Callers pass the energy of the last line as emax; both fixed spectra ascend, so there it is the
// highest.
[[noreturn]] void failed(State& st, int ierr, int n, double emax) {
  fatal(st, {ff::fmt("(' In GammaD ierr =',I6)", ierr), ff::fmt("(' Number of gamma = ',I6)", n),
             ff::fmt("(' Emax = ',1PE12.4)", emax)});
}

template <std::size_t N>
void add_spectrum(State& st, const Line (&lines)[N], double scale, std::array<double, kOrgSlots>& OrgDose) {
  // N comes from the table itself, so the buffers fit either spectrum; the logarithms are taken
  // once and serve every organ.
  std::array<double, N> lnE{}, resp{};
  for (std::size_t k = 0; k < N; ++k) lnE[k] = std::log(static_cast<double>(lines[k].E));
  for (int i = 0; i < kOrg; ++i) {
    const int ierr = loglog_response(st, i, static_cast<int>(N), lnE.data(), resp.data());
    if (ierr < 0) failed(st, ierr, static_cast<int>(N), lines[N - 1].E);
    double sum = 0.0;
    for (std::size_t k = 0; k < N; ++k) sum += static_cast<double>(lines[k].Y) * resp[k];
    OrgDose[i] += scale * sum;
  }
}

}  // namespace

// DPCHFE first leaves ln(response) in resp, which is then exponentiated in place: a tabulated
// response of 2 is stored as 0.693 and comes back as 2.
int loglog_response(const State& st, int organ, int n, const double* lnE, double* resp) {
  bool skip = true;  // the table was checked when it was read
  int ierr = 0;
  DPCHFE(kRespE, st.rsp.RespLE.data(), st.rsp.RespL[organ].data(), st.rsp.RespD[organ].data(), 1, skip, n, lnE,
         resp, ierr);
  // After a negative status resp is not converted, so callers must test the status before using
  // it.
  if (ierr >= 0)
    for (int k = 0; k < n; ++k) resp[k] = std::exp(resp[k]);
  return ierr;
}

// PhE must hold MeV on entry, and a second call needs freshly filled energies, since the first
// leaves logarithms there. Without lines the result is all zeros.
void GammaD(State& st, std::array<double, kOrgSlots>& out) {
  out.fill(0.0);
  const int n = static_cast<int>(st.PhE.size());
  if (n == 0) return;
  for (double& e : st.PhE) e = std::log(e);
  std::vector<double> resp(static_cast<std::size_t>(n));
  for (int i = 0; i < kOrg; ++i) {
    const int ierr = loglog_response(st, i, n, st.PhE.data(), resp.data());
    // PhE already holds logarithms here, so exp restores the energy for the message.
    if (ierr < 0) failed(st, ierr, n, std::exp(st.PhE[n - 1]));
    double sum = 0.0;
    for (int k = 0; k < n; ++k) sum += st.PhY[k] * resp[k];
    out[i] = sum;
  }
}

// With GeoFac 1, yield 0.5 and W 2, the first spectrum is scaled by 0.5 and the second by 1.0.
void GammaSF(State& st, std::array<double, kOrgSlots>& OrgDose, double yield, double GeoFac,
             const decay::FissionParams& fp) {
  const double W = fp.P;
  add_spectrum(st, kSpectrum1, GeoFac * yield, OrgDose);
  add_spectrum(st, kSpectrum2, GeoFac * W * yield, OrgDose);
}

}  // namespace qiro::plorine
