// KINSOLV on a large synthetic case: 30 members, 80 compartments, 100,000 steps; once for an
// adult intake (rates frozen from the first step) and once for an intake at 100 d (rates
// blended at every step until adulthood). Reports compartment-steps per second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "torvale/feeders.h"
#include "torvale/kinsolv.h"
#include "torvale/model_state.h"

namespace {

using namespace qiro::torvale;

// The headings do nothing and the row calls only count, so the timing holds no formatting or
// writing of output rows.
struct NullSink : ActivitySink {
  std::size_t rows = 0;
  void cpt_heading(const std::vector<std::string>&) override {}
  void act_heading(const std::vector<std::string>&) override {}
  void cpt_row(const std::string&, double, const std::vector<double>&, double) override { ++rows; }
  void act_row(const std::string&, double, const std::vector<double>&) override { ++rows; }
};

constexpr int kMembers = 30, kBody = 80, kSteps = 100000;

struct Synthetic {
  ModelState model;
  Chain chain;
  StepTable steps;
  OutputTimes times;
  RunContext ctx;

  Synthetic() {
    const int grid[] = {100, 365, 1825, 3650, 5475, 7300};
    // The model tables are filled from index 1, while grid starts at 0, hence grid[k - 1].
    model.nagegrid = 6;
    for (int k = 1; k <= 6; ++k) model.agegrid[k] = grid[k - 1];
    for (int c = 1; c <= kBody; ++c) model.compnam[c] = "c" + std::to_string(c);
    const int ex = kBody + 1;
    model.compnam[ex] = "excreta";
    model.ncomp = ex;
    // A zero in irmatrix means that the pair has no transfer yet, so a new pair takes the next
    // number and a repeated one would keep its number and get new rates. Rates rise with the age
    // index and fall with the member: base 0.5 at k = 1, m = 1 gives 0.5 × 1.1 / 1.01 = 0.545.
    auto add = [&](int from, int to, float base) {
      int& t = model.irmatrix[from][to];
      if (t == 0) t = ++model.ntran;
      for (int k = 1; k <= 6; ++k)
        for (int m = 1; m <= kMembers; ++m) model.trate[t][k][m] = base * (1.0f + 0.1f * k) / (1.0f + 0.01f * m);
    };
    for (int c = 1; c <= kBody; ++c) {
      if (c < kBody) add(c, c + 1, 0.5f);
      if (c > 3) add(c, c / 3, 0.05f);  // recycling to an earlier compartment
      if (c % 7 == 0) add(c, ex, 0.001f);
    }
    model.nSOrg = 8;
    // Deals the compartments out in turn, so that each lies in exactly one region: Reg1 gets 1, 9,
    // 17 and so on up to 73.
    for (int s = 1; s <= 8; ++s) {
      model.csour[s] = "Reg" + std::to_string(s);
      for (int c = s; c <= kBody; c += 8) model.srcmap.comps[s].push_back(c);
    }
    FEEDERS(ctx, model);
    chain.nspec = kMembers;
    for (int m = 1; m <= kMembers; ++m) {
      chain.name[m] = "Nu-" + std::to_string(100 + m);
      chain.lambda[m] = 1e-5 * (1 + m);
    }
    // The steps cover 0.1 × 100,000 = 10,000, and the last output time, 150 × 66 = 9,900, lies
    // within that.
    steps.D[1] = 0.1;
    steps.N[1] = kSteps;
    for (int k = 1; k <= 150; ++k) times.T_out.push_back(static_cast<float>(k * 66.0));
  }
};

void run_case(benchmark::State& state, int ExpAge) {
  Synthetic s;
  KinsolvInput in;
  in.times = &s.times;
  in.steps = &s.steps;
  in.eps = MACHEPS();
  in.ExpAge = ExpAge;
  in.ini_local = "/nonexistent/torvale.ini";
  in.ini_global = "/nonexistent/torvale.ini";
  // An unbranched chain: member m is fed by m - 1 alone, with fraction 1, and member 1 has no
  // entry.
  for (int m = 2; m <= kMembers; ++m) in.ingrowth[m] = {{m - 1, 1.0f}};
  Contents cont;
  Clock100State clock;
  for (auto _ : state) {
    // cont carries both the starting contents and the result, so each pass clears it and puts one
    // unit of member 1 back into compartment 1. Otherwise a pass would start from the end of the
    // one before.
    cont.clear();
    cont.X[1][1] = 1.0;
    NullSink sink;
    int NumTim = 0;
    KINSOLV(s.ctx, s.model, s.chain, in, cont, sink, clock, NumTim);
    benchmark::DoNotOptimize(cont.X[kMembers][kBody]);
  }
  // One pass counts 100,000 × 30 × 80 = 240 million compartment-steps.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSteps) * kMembers * kBody);
  state.counters["compartment_steps_per_s"] =
      benchmark::Counter(static_cast<double>(kSteps) * kMembers * kBody, benchmark::Counter::kIsIterationInvariantRate);
}

// 7300 is the last age of the synthetic grid and 100 the first, so the two cases start at its
// opposite ends.
void BM_KinsolvAdult(benchmark::State& state) { run_case(state, 7300); }
void BM_KinsolvFrom100Days(benchmark::State& state) { run_case(state, 100); }

BENCHMARK(BM_KinsolvAdult)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KinsolvFrom100Days)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
