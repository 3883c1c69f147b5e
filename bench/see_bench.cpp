// Speed of the SEE computation of a heavy and an extreme request, built in memory: every
// nuclide's photons (log-log interpolation), betas, electrons and alphas for every requested
// pair and age. The photon sums are also formed the direct way (a fresh interpolant for every
// line of every pair) to show the gain, and both ways must agree to 1e-12.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "support/decaydata.h"
#include "vestin/alpdos.h"
#include "vestin/phodos.h"
#include "vestin/state.h"

namespace {

// The work grows with the product of the five counts: the heavy request has 15 × 300 × 40 × 30 × 6
// = 32.4 million combinations of line, pair and age, the extreme one 30 × 1,000 × 60 × 37 × 7 =
// 466.2 million.
struct Request {
  int nuclides, lines, sources, targets, ages;
};
constexpr Request kHeavy{15, 300, 40, 30, 6};
constexpr Request kExtreme{30, 1000, 60, 37, 7};

// The four vectors run in parallel: element n of each belongs to the same nuclide, so build must
// add to all of them together.
struct Case {
  qiro::vestin::State st;
  std::vector<qiro::vestin::RadGroup> photons, betas, alphas;
  std::vector<qiro::vestin::Nuclide> nuc;
};

std::unique_ptr<Case> build(const Request& r) {
  auto c = std::make_unique<Case>();
  auto& st = c->st;
  for (int s = 1; s <= r.sources; ++s) st.req.sources.push_back(s);
  for (int t = 1; t <= r.targets; ++t) st.req.targets.push_back(t);
  for (int a = 1; a <= r.ages; ++a) st.req.ages.push_back(a);
  for (int k = 0; k < r.ages; ++k) {
    // Masses are set for the whole tables, not only for the requested organs. They start at 0.15
    // and 0.25 and grow with the index, so none is zero.
    for (int t = 1; t <= qiro::kMaxTargets; ++t) st.mass.tgt[k][t] = 0.05 + 0.1 * t;
    for (int s = 1; s <= qiro::kMaxSources; ++s) st.mass.src[k][s] = 0.05 + 0.2 * s;
  }
  // The fixed seed gives the same lines on each run with the same C library, which keeps timings
  // comparable.
  std::srand(7);
  for (int n = 0; n < r.nuclides; ++n) {
    qiro::vestin::RadGroup p, b, a;
    for (int i = 0; i < r.lines; ++i) {
      p.code.push_back(1);
      p.y.push_back(0.001f + 0.01f * static_cast<float>(std::rand() % 100) / 100.0f);
      // Spreads the energies evenly in the logarithm over three decades, from 0.01 to just below
      // 10: a remainder of 5,000 gives 0.01 × 10^1.5 = 0.316.
      p.e.push_back(0.01f * std::pow(10.0f, 3.0f * static_cast<float>(std::rand() % 10000) / 10000.0f));
    }
    b.code = {4, 4};
    b.y = {0.6f, 0.4f};
    b.e = {0.1f, 0.4f};
    a.code = {8};
    a.y = {1.0f};
    a.e = {5.0f};
    qiro::vestin::Nuclide nuc;
    nuc.name = "Bm-" + std::to_string(200 + n);
    nuc.mass = 200.0f + n;
    c->photons.push_back(p);
    c->betas.push_back(b);
    c->alphas.push_back(a);
    c->nuc.push_back(nuc);
  }
  return c;
}

// Makes slot the current age and overwrites the fractions of the requested pairs. Photon values
// fall with the energy index k and with the slot, and start far higher where source and target are
// the same. Beta and alpha values are 1 / st.mt(t) on that diagonal and zero elsewhere. Note the
// index order: gsaf takes the source first, bsaf and asaf the target first.
void fill_safs(qiro::vestin::State& st, int slot) {
  st.slot = slot;
  st.age_index = slot + 1;
  for (int s : st.req.sources)
    for (int t : st.req.targets) {
      for (int k = 1; k <= qiro::vestin::kNSafE; ++k)
        st.saf.gsaf(s, t, k) = static_cast<float>((s == t ? 0.3 : 0.002) * std::exp(-0.1 * k) / (1.0 + 0.1 * slot));
      st.saf.bsaf(t, s) = s == t ? static_cast<float>(1.0 / st.mt(t)) : 0.0f;
      st.saf.asaf(t, s) = st.saf.bsaf(t, s);
    }
}

// The whole request: every age, every nuclide, every kind.
void compute(Case& c) {
  auto& st = c.st;
  qiro::decay::BetaFile bet;
  for (int k = 0; k < static_cast<int>(st.req.ages.size()); ++k) {
    fill_safs(st, k);
    for (std::size_t n = 0; n < c.nuc.size(); ++n) {
      // Cleared for each nuclide, so that no sums of the one before are left when the photon, beta
      // and alpha parts are added.
      st.see.clear();
      int counter = 0;
      qiro::vestin::PhoDosP(st, c.photons[n]);
      qiro::vestin::NpDos(st, bet, c.nuc[n], c.betas[n], 0.06, 0.16, 'b', counter);
      qiro::vestin::AlpDos(st, c.nuc[n], c.alphas[n], 5.0);
      benchmark::DoNotOptimize(st.see.acc.data());
    }
  }
}

// Forms the photon part only, with no betas or alphas. Its time against that of compute, which
// does all kinds, therefore gives a lower bound for the gain on photons.
void compute_direct(Case& c) {
  auto& st = c.st;
  for (int k = 0; k < static_cast<int>(st.req.ages.size()); ++k) {
    fill_safs(st, k);
    for (std::size_t n = 0; n < c.nuc.size(); ++n) {
      st.see.clear();
      qiro::vestin::PhoDosP_direct(st, c.photons[n]);
      benchmark::DoNotOptimize(st.see.acc.data());
    }
  }
}

// Largest relative difference between the two photon sums over every pair of the first age.
double check(Case& c) {
  auto& st = c.st;
  fill_safs(st, 0);
  double worst = 0.0;
  for (std::size_t n = 0; n < c.nuc.size(); ++n) {
    // The lines are prepared once per nuclide and shared by all its pairs; the direct sum gets the
    // raw group each time.
    auto lines = qiro::vestin::prepare_lines(c.photons[n]);
    for (int s : st.req.sources)
      for (int t : st.req.targets) {
        double a = qiro::vestin::photon_sum(st, s, t, lines), b = qiro::vestin::photon_sum_direct(st, s, t, c.photons[n]);
        worst = std::max(worst, std::fabs(a - b) / std::fabs(b));
      }
  }
  return worst;
}

void BM_Request(benchmark::State& state, Request r, bool direct) {
  auto c = build(r);
  if (!direct) {
    // The comparison runs before the timed loop and so costs no measured time. If it fails,
    // SkipWithError makes the loop below end without a pass, and no speed is reported for wrong
    // sums.
    double worst = check(*c);
    state.counters["max_rel_diff"] = worst;
    if (worst > 1e-12) state.SkipWithError("photon sums differ from the direct computation");
  }
  for (auto _ : state) direct ? compute_direct(*c) : compute(*c);
}

BENCHMARK_CAPTURE(BM_Request, heavy, kHeavy, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Request, heavy_direct_photons, kHeavy, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Request, extreme, kExtreme, false)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
