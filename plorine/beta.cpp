#include "plorine/beta.h"

#include <algorithm>
#include <vector>

#include "platform/fortran_format.h"
#include "plorine/kernels.h"
#include "plorine/messages.h"
#include "support/pchip.h"
#include "support/text.h"

namespace qiro::plorine {

void EGrid(State& st) {
  static constexpr std::array<double, 28> kFirst = {
      0.0,    1.0E-4, 1.1E-4, 1.2E-4, 1.3E-4, 1.4E-4, 1.5E-4, 1.6E-4, 1.8E-4, 2.0E-4,
      2.2E-4, 2.4E-4, 2.6E-4, 2.8E-4, 3.0E-4, 3.2E-4, 3.6E-4, 4.0E-4, 4.5E-4, 5.0E-4,
      5.5E-4, 6.0E-4, 6.5E-4, 7.0E-4, 7.5E-4, 8.0E-4, 8.5E-4, 9.0E-4};
  for (int j = 1; j <= 28; ++j) st.EG[j - 1] = kFirst[j - 1];
  double decade = 1.0;
  for (int i = 1; i <= 5; ++i) {
    decade *= 10.0;
    for (int j = 2; j <= 28 && 27 * i + j <= kGrid; ++j) st.EG[27 * i + j - 1] = decade * kFirst[j - 1];
  }
}

double Elect(State& st) {
  const SkinTable& s = st.skn;
  const int n = static_cast<int>(st.ElE.size());
  if (n == 0) return 0.0;
  // No evaluation when no electron reaches the first response energy (the lines are not in
  // energy order: an Auger electron may come last).
  if (*std::max_element(st.ElE.begin(), st.ElE.end()) < s.SknE[0]) return 0.0;
  std::vector<double> resp(static_cast<std::size_t>(n));
  bool skip = false;
  int ierr = 0;
  DPCHFE(s.nSkn, s.SknE.data(), s.SknR.data(), s.SknD.data(), 1, skip, n, st.ElE.data(), resp.data(), ierr);
  if (ierr < 0) fatal(st, {ff::fmt("('Elect: Ierr ne 0, Ierr =',I4)", ierr)});
  double sum = 0.0;
  for (int k = 0; k < n; ++k)
    if (st.ElE[k] >= s.SknE[0]) sum += st.ElY[k] * resp[k];
  return sum;
}

void BetaSp(State& st, double& skin, int& status) {
  skin = 0.0;
  status = 0;
  st.BetE.fill(0.0);
  st.BetY.fill(0.0);
  st.BetB.fill(0.0);
  st.BetC.fill(0.0);
  st.BetD.fill(0.0);
  const int BetPtr = st.rec.BetRec;
  st.BetPts = st.rec.BetPts;
  if (st.BetPts < 2 || st.BetPts > kGrid)
    fatal(st, {fatal_in("BetaSp", "the beta spectrum of ") + rtrim(st.NucNam) + " has " +
                   std::to_string(st.BetPts) + " points;",
               "      2 to " + std::to_string(kGrid) + " are allowed ****"});

  // Step 1: the endpoint and the first BetPts - 1 values, on the grid.
  const decay::BetaSpectrum spec = st.bet.spectrum(BetPtr, st.BetPts - 1);
  if (spec.name != st.NucNam)
    fatal(st, {fatal_in("BetaSp", "record") + ff::fmt("(I7)", BetPtr) +
                   " of the beta spectrum file names \"" + spec.name + "\",",
               "      not the nuclide " + rtrim(st.NucNam) + " ****"});
  for (int k = 1; k <= st.BetPts - 1; ++k) {
    st.BetE[k - 1] = st.EG[k - 1];
    st.BetY[k - 1] = spec.Y[k - 1];
  }
  // Step 2: an endpoint within 1.0E-5 MeV above the last grid point read ends the spectrum there.
  if (spec.Emax - st.BetE[st.BetPts - 2] < 1.0E-5) {
    st.BetPts -= 1;
  } else {
    st.BetE[st.BetPts - 1] = spec.Emax;
    st.BetY[st.BetPts - 1] = 0.0;
  }
  const int n = st.BetPts;
  const SkinTable& s = st.skn;

  // Steps 3-6: the skin integral over the part of the spectrum at or above SknE(1).
  if (st.BetE[n - 1] >= s.SknE[0]) {
    std::array<double, kGrid> resp{}, w{}, dw{};
    bool skip = false;
    int ierr = 0;
    DPCHFE(s.nSkn, s.SknE.data(), s.SknR.data(), s.SknD.data(), 1, skip, n, st.BetE.data(), resp.data(), ierr);
    if (ierr < 0) {
      status = ierr;
      return;
    }
    for (int k = 0; k < n; ++k) w[k] = st.BetE[k] >= s.SknE[0] ? st.BetY[k] * resp[k] : 0.0;
    PCHIM(n, st.BetE.data(), w.data(), dw.data(), 1, ierr);
    if (ierr < 0) {
      status = ierr;
      return;
    }
    skip = true;
    skin = PCHID(n, st.BetE.data(), w.data(), dw.data(), 1, skip, 1, n, ierr);
    status = ierr;
  }
  // Step 7: the spectrum spline for the bremsstrahlung integrand.
  SplCoef(n, st.BetE.data(), st.BetY.data(), st.BetB.data(), st.BetC.data(), st.BetD.data());
}

}  // namespace qiro::plorine
