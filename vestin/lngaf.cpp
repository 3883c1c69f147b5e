/*
 * Loads the respiratory-tract absorbed fraction tables and integrates beta spectra over them.
 * EGrid must run before BetSpec, which takes its energies from st.grid, and LngAFIn before LngPair
 * can find a pair. LngPair copies one table column into the shared st.it, and LngInteg
 * interpolates it at the spectrum energies, then reuses st.it for the integrand. The spectrum
 * stays in st.bet_e and st.bet_y between calls and is reloaded only when the counter is 1.
 */
#include "vestin/lngaf.h"

#include <cmath>

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "vestin/runio.h"
#include "vestin/text.h"

namespace qiro::vestin {
namespace {

const std::string dq = "\"", six = "      ";

// A value rounded to 5 decimals through its F8.5 text.
float round5(float v) {
  // For example, 0.0123456 becomes 0.01235.
  std::string text = qiro::ff::fmt("(F8.5)", v);
  return static_cast<float>(qiro::ff::read_real_field(text, 5));
}

}  // namespace

void EGrid(State& st) {
  static constexpr float base[27] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.8f, 2.0f,
                                     2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f, 3.6f, 4.0f, 4.5f,
                                     5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f};
  st.grid[1] = 0.0f;
  // Points 2 to 28 span 0.0001 to 0.0009 and are the pattern for the later decades, each 27 points
  // long.
  for (int j = 2; j <= 28; ++j) st.grid[j] = base[j - 2] * 1.0e-4f;
  float power = 1.0f;
  for (int i = 1; i <= 5; ++i) {
    power *= 10.0f;
    for (int j = 2; j <= 28; ++j) {
      // i = 1, j = 2 gives point 29 at 0.001; the last point, 150, comes from i = 5, j = 15 and is
      // 30.
      int p = 27 * i + j;
      if (p > kGridPts) break;
      st.grid[p] = power * st.grid[j];
    }
  }
}

LngTable read_lng_table(State& st, std::string_view key, int max_pairs, int max_energies) {
  std::string path = data_path(st, key);
  std::string name = pad(key, 12);
  auto fail = [&](const std::string& first, const std::string& second) {
    st.msg.fatal({"", " **** FATAL ERROR in standard input file " + name + ": " + first, six + second + " ****", ""});
  };
  qiro::TextReader in;
  if (!in.open(path)) fail("file could not be opened", "path " + dq + path + dq);
  LngTable tb;
  // The dereference after fail counts on fatal not returning.
  auto line = [&](const char* what) {
    auto l = in.next();
    if (!l) fail("unexpected end of data", std::string("while reading ") + what);
    return *l;
  };
  std::string head = line("the table size");
  int n = 0, m = 0;
  try {
    if (qiro::ff::read_list_from(head, n, m) < 2) fail("table size could not be read", "line 1 was " + dq + head + dq);
  } catch (const qiro::ff::FormatError&) {
    fail("table size could not be read", "line 1 was " + dq + head + dq);
  }
  // Two energies are the least an interpolation can work with.
  if (n < 1 || m < 2 || n > max_pairs || m > max_energies)
    fail("table size N =" + qiro::ff::fmt("(I4)", n) + ", M =" + qiro::ff::fmt("(I4)", m) + " is out of range;",
         "the table holds 1 to" + qiro::ff::fmt("(I3)", max_pairs) + " pairs and 2 to" +
             qiro::ff::fmt("(I3)", max_energies) + " energies");
  tb.n = n;
  tb.m = m;
  std::string srcs = line("the source names"), tgts = line("the target names");
  for (int j = 0; j < n; ++j) {
    // Names sit in fixed 8-wide columns, one position to the right of the number columns: for j =
    // 2 the name starts at offset 23, the number at 22. They are stored in lower case for the
    // comparison in LngPair.
    tb.src.push_back(lower(cols(srcs, 7 + 8 * j, 8)));
    tb.tgt.push_back(lower(cols(tgts, 7 + 8 * j, 8)));
  }
  for (int i = 0; i < m; ++i) {
    std::string row = line("the absorbed fractions");
    std::vector<float> v(n);
    float e = 0.0f;
    try {
      e = static_cast<float>(qiro::ff::read_real_field(cols(row, 0, 6), 3));
      for (int j = 0; j < n; ++j) v[j] = static_cast<float>(qiro::ff::read_real_field(cols(row, 6 + 8 * j, 8), 3));
    } catch (const qiro::ff::FormatError&) {
      fail("a number could not be read in the line", dq + row + dq);
    }
    // The interpolation needs strictly increasing energies; written this way, the test also
    // rejects a NaN.
    if (i > 0 && !(e > tb.e.back()))
      fail("energies do not increase;", "energy" + qiro::ff::fmt("(1PE10.3)", e) + " follows" +
                                            qiro::ff::fmt("(1PE10.3)", tb.e.back()) + " MeV");
    tb.e.push_back(e);
    tb.af.push_back(std::move(v));
  }
  tb.loaded = true;
  return tb;
}

void LngAFIn(State& st, bool any_alpha) {
  // When no nuclide emits alphas the table stays unloaded, which SfDos checks before using it for
  // fragments.
  if (any_alpha) st.lng_alpha = read_lng_table(st, "AF_Alpha.lng", 17, 28);
  st.lng_elec = read_lng_table(st, "AF_Elec.lng", 19, 49);
}

int LngPair(State& st, std::string_view source, std::string_view target, char kind) {
  const LngTable& tb = kind == 'a' ? st.lng_alpha : st.lng_elec;
  // n is set even if the pair is not found, while x and f then keep the previous pair. d is never
  // filled here, so the caller runs pchim before evaluating.
  st.it.n = tb.m;
  std::string s = pad(source, 8), t = pad(target, 8);
  for (int j = 0; j < tb.n; ++j) {
    if (tb.src[j] == s && tb.tgt[j] == t) {
      st.it.x.assign(tb.m, 0.0);
      st.it.f.assign(tb.m, 0.0);
      for (int i = 0; i < tb.m; ++i) {
        st.it.x[i] = tb.e[i];
        st.it.f[i] = tb.af[i][j];
      }
      return 0;
    }
  }
  return 1;
}

void BetSpec(State& st, qiro::decay::BetaFile& bet, const Nuclide& nuc) {
  int n = nuc.BetPts;
  if (n < 2 || n > kGridPts)
    st.msg.fatal({"", " **** FATAL ERROR while reading beta spectra: nuclide " + nuc.name + " has" +
                          qiro::ff::fmt("(I5)", n) + " spectrum values;",
                  six + "a spectrum needs 2 to 150 values ****", ""});
  qiro::decay::BetaSpectrum sp;
  try {
    sp = bet.spectrum(nuc.BetRec, n);
  } catch (const qiro::decay::DecayError& e) {
    st.msg.fatal({"", " **** FATAL ERROR while reading beta spectra: " + std::string(e.what()) + " ****", ""});
  }
  // Padding both names to 7 makes trailing blanks irrelevant; a mismatch means that BetRec points
  // at another nuclide's spectrum.
  if (qiro::decay::pad(sp.name, 7) != qiro::decay::pad(nuc.name, 7)) {
    std::vector<std::string> lines{"", " **** FATAL ERROR while reading beta spectra: nuclide name read",
                                   six + "was " + sp.name + "; expected nuclide to be " + nuc.name + ". ****"};
    st.msg.fatal(lines);
  }
  st.bet_e.assign(n, 0.0f);
  st.bet_y.assign(n, 0.0f);
  for (int i = 1; i <= n; ++i) {
    st.bet_y[i - 1] = static_cast<float>(sp.Y[i - 1]);
    st.bet_e[i - 1] = st.grid[i];
  }
  // The last spectrum value belongs to the end energy, not to a grid point. It must stay above its
  // neighbour: with 29 values the neighbour is 0.0009, so an Emax of 0.00095 is kept, but 0.0009
  // becomes 0.00091.
  float below = round5(st.grid[n - 1]);
  float emax = round5(static_cast<float>(sp.Emax));
  st.bet_e[n - 1] = emax > below ? emax : below + 0.00001f;
}

double LngInteg(State& st, std::string_view source, std::string_view target, qiro::decay::BetaFile& bet,
                double target_mass, int& counter, const Nuclide& nuc) {
  if (LngPair(st, source, target, 'e') == 1) {
    // Takes this pair out of the count. A caller that adds 1 before each call thus still arrives
    // with 1 at the first pair found, which triggers the spectrum load or the warning.
    counter -= 1;
    return 0.0;
  }
  if (nuc.BetRec == 0) {
    // Beta records without a spectrum: the respiratory-tract beta part cannot be formed.
    if (counter == 1)
      st.msg.to_log(" **** WARNING: nuclide " + nuc.name +
                    " has beta records but no beta spectrum; its respiratory-tract beta SEEs are 0 ****");
    return 0.0;
  }
  if (counter == 1) BetSpec(st, bet, nuc);
  InterpTable& it = st.it;
  pchim(it.x, it.f, it.d);
  const int n = static_cast<int>(st.bet_e.size());
  std::vector<double> e(n), af;
  for (int i = 0; i < n; ++i) e[i] = st.bet_e[i];
  pchfe(it.x, it.f, it.d, e, af);
  std::vector<double> g(n);
  // The integrand is energy x spectrum value x absorbed fraction. Spectrum energies outside the
  // table extend the end cubics, which can go negative, hence the floor at 0.
  for (int i = 0; i < n; ++i) g[i] = e[i] * st.bet_y[i] * std::max(af[i], 0.0);
  // From here st.it holds the integrand and the table column is gone; another use of the pair
  // needs a new LngPair call. The slopes must be derived again before pchid.
  it.x = e;
  it.f = g;
  it.n = n;
  pchim(it.x, it.f, it.d);
  return pchid(it.x, it.f, it.d) / target_mass;
}

}  // namespace qiro::vestin
