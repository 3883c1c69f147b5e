// KINSOLV and ONESTEP against closed forms and against the matrix exponential of the same
// models (oracle_expm.py, values stored below).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/stop.h"
#include "tests/torvale/solver_fixture.h"
#include "torvale/agewt.h"
#include "torvale/kinsolv.h"

namespace qiro::torvale::test {
namespace {

struct Case {
  ModelBuilder b;
  Chain chain;
  StepTable st;
  OutputTimes times;
  KinsolvInput in;
  Contents cont;
  RecordingSink sink;
  Clock100State clock;
  int NumTim = 0;

  explicit Case(std::vector<int> grid = {0}) : b(std::move(grid)) {
    chain.nspec = 1;
    chain.name[1] = "Tr-1   ";
    clock.source = [] { return qiro::ClockReading{}; };
    in.eps = MACHEPS();
    in.ini_local = "/nonexistent/torvale.ini";
    in.ini_global = "/nonexistent/global.ini";
  }
  void steps(double dt, int n) {
    st = StepTable{};
    st.D[1] = dt;
    st.N[1] = n;
  }
  void out_times(std::vector<float> t) {
    times.T_out = {0.0f};
    times.T_out.insert(times.T_out.end(), t.begin(), t.end());
  }
  void member(int m, const std::string& name, double lambda) {
    chain.nspec = std::max(chain.nspec, m);
    chain.name[m] = name;
    chain.lambda[m] = lambda;
  }
  void solve(RunContext& ctx) {
    FEEDERS(ctx, b.model);
    in.times = &times;
    in.steps = &st;
    KINSOLV(ctx, b.model, chain, in, cont, sink, clock, NumTim);
  }
  // .CPT rows of member m, one per block.
  std::vector<Row> cpt_of(int m) const {
    std::vector<Row> r;
    for (std::size_t k = m - 1; k < sink.cpt.size(); k += chain.nspec) r.push_back(sink.cpt[k]);
    return r;
  }
};

double rel(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

TEST(Onestep, EachBranchAgainstItsClosedForm) {
  const MachEps e = MACHEPS();
  EXPECT_EQ(e.eps, std::ldexp(1.0, -53));
  struct C {
    const char* what;
    double A0, R, k, dt;
  };
  const C cases[] = {
      {"x = 0", 0.7, 0.2, 0.0, 3.0},
      {"x below sqrt(eps)", 0.7, 0.2, 1e-12, 2.0},
      {"x above 50", 0.7, 0.2, 60.0, 1.0},
      {"otherwise", 0.7, 0.2, 0.3, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double A = -1, Q = -1;
    ONESTEP(c.A0, c.R, c.k, c.dt, e.sqeps, A, Q);
    double eA, eQ;
    if (c.k == 0.0) {
      eA = c.A0 + c.R * c.dt;
      eQ = c.A0 * c.dt + c.R * c.dt * c.dt / 2;
    } else if (c.k * c.dt > 50) {
      // Equilibrium within the step: the decaying start is negligible.
      eA = c.R / c.k;
      eQ = c.A0 / c.k + c.R / c.k * (c.dt - 1 / c.k);
    } else if (c.k * c.dt < 1e-6) {
      // Series of the exact solution in x = k dt.
      const double x = c.k * c.dt;
      eA = c.A0 * std::exp(-x) + c.R * c.dt * (1 - x / 2 + x * x / 6);
      eQ = c.A0 * c.dt * (1 - x / 2 + x * x / 6) + c.R * c.dt * c.dt / 2 * (1 - x / 3);
    } else {
      const double E = std::exp(-c.k * c.dt);
      eA = c.A0 * E + c.R / c.k * (1 - E);
      eQ = c.A0 * (1 - E) / c.k + c.R / c.k * (c.dt - (1 - E) / c.k);
    }
    EXPECT_LT(rel(A, eA), 1e-10);
    EXPECT_LT(rel(Q, eQ), 1e-10);
  }
  // Values below 1e-25 are cleared, negative ones included.
  double A = 1, Q = 1;
  ONESTEP(1e-26, 0.0, 0.1, 1.0, e.sqeps, A, Q);
  EXPECT_EQ(A, 0.0);
  EXPECT_EQ(Q, 0.0);
  ONESTEP(-1.0, 0.0, 0.1, 1.0, e.sqeps, A, Q);
  EXPECT_EQ(A, 0.0);
  EXPECT_EQ(Q, 0.0);
}

TEST(Kinsolv, SingleDrainingCompartmentIsExactForAnyStepLength) {
  for (double dt : {0.05, 1.0, 7.0}) {
    SCOPED_TRACE(dt);
    TempRun run("drain");
    Case c;
    const int blood = c.b.comp("blood"), ex = c.b.comp("excreta", 0);
    c.b.rate(blood, ex, 0.3f);
    c.b.regions_per_compartment(1);
    c.member(1, "Tr-1   ", 0.01);
    c.steps(dt, static_cast<int>(std::lround(70.0 / dt)));
    c.out_times({14.0f, 28.0f, 70.0f});
    c.cont.X[1][blood] = 1.0;
    c.solve(run.ctx);
    ASSERT_EQ(c.NumTim, 4);
    ASSERT_EQ(c.sink.act.size(), 4u);
    const double k = 0.01 + static_cast<double>(0.3f);
    for (const auto& row : c.sink.act) {
      ASSERT_EQ(row.values.size(), 2u);
      EXPECT_LT(rel(row.values[0], std::exp(-k * row.t)), 1e-11) << row.t;
      EXPECT_LT(rel(row.values[1], std::exp(-k * row.t)), 1e-11) << row.t;  // Retained
    }
    EXPECT_NEAR(c.sink.act[3].t, 70.0, 1e-9);
  }
}

// Contents at t = 1, 5, 20 d from scipy.linalg.expm (oracle_expm.py).
struct Reference {
  double t;
  double x[3];
};
const Reference kSeries[] = {
#include "tests/torvale/expm_series.inc"
};
const Reference kRecycling[] = {
#include "tests/torvale/expm_recycling.inc"
};

struct Pair {
  const char* name;
  bool recycling;
  double lambda;
  const Reference* ref;
  double order;  // error ratio expected when the step is halved
};

// Largest absolute error over the compartments and the reference times for one step length.
double max_error(const Pair& p, double dt) {
  TempRun run(p.name);
  Case c;
  const int a = c.b.comp("a"), b = c.b.comp("b"), ex = c.b.comp("excreta", 0);
  if (p.recycling) {
    c.b.rate(a, b, 0.7f);
    c.b.rate(b, a, 0.3f);
    c.b.rate(b, ex, 0.05f);
  } else {
    c.b.rate(a, b, 0.5f);
    c.b.rate(b, ex, 0.1f);
  }
  c.b.regions_per_compartment(2);
  c.member(1, "Tr-1   ", p.lambda);
  c.in.cpt = true;
  c.in.stable = true;
  c.steps(dt, static_cast<int>(std::lround(20.0 / dt)));
  c.out_times({1.0f, 5.0f, 20.0f});
  c.cont.X[1][a] = 1.0;
  c.solve(run.ctx);
  const auto rows = c.cpt_of(1);
  EXPECT_EQ(rows.size(), 4u);
  double err = 0;
  for (int k = 0; k < 3 && k + 1 < static_cast<int>(rows.size()); ++k) {
    EXPECT_NEAR(rows[k + 1].t, p.ref[k].t, 1e-6);
    for (int i = 0; i < 3; ++i) err = std::max(err, std::fabs(rows[k + 1].values[i] - p.ref[k].x[i]));
  }
  return err;
}

// Feed-forward donors give their integral of the same step (second order); a donor later in
// the model order gives the previous step's (first order).
TEST(Kinsolv, SeriesAndRecyclingAgainstMatrixExponentialConvergeAtTheirOrder) {
  const Pair pairs[] = {{"series", false, 0.01, kSeries, 4.0}, {"recycling", true, 0.02, kRecycling, 2.0}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.name);
    std::vector<double> err;
    for (double dt : {0.2, 0.1, 0.05, 0.025}) err.push_back(max_error(p, dt));
    for (std::size_t k = 1; k < err.size(); ++k) {
      const double ratio = err[k - 1] / err[k];
      EXPECT_GT(ratio, 0.9 * p.order) << k;
      EXPECT_LT(ratio, 1.1 * p.order) << k;
    }
    EXPECT_LT(err.back(), p.order == 4.0 ? 1e-5 : 3e-3);
  }
}

TEST(Kinsolv, ParentAndDaughterSharingOneCompartmentFollowTheIngrowthFormula) {
  TempRun run("ingrowth");
  Case c;
  const int blood = c.b.comp("blood"), ex = c.b.comp("excreta", 0);
  c.b.rate(blood, ex, 0.2f, 1);
  c.b.rate(blood, ex, 0.2f, 2);
  c.b.regions_per_compartment(1);
  c.member(1, "Pa-1   ", 0.1);
  c.member(2, "Da-1   ", 0.5);
  c.in.ingrowth[2] = {{1, 1.0f}};
  c.steps(0.001, 20000);
  c.out_times({1.0f, 5.0f, 20.0f});
  c.cont.X[1][blood] = 1.0;
  c.solve(run.ctx);
  // Closed form of oracle_expm.py: l2/(l2-l1) (exp(-(l1+r)t) - exp(-(l2+r)t)).
  const double expected[] = {
#include "tests/torvale/expm_ingrowth.inc"
  };
  ASSERT_EQ(c.sink.act.size(), 8u);
  for (int k = 0; k < 3; ++k) {
    const Row& d = c.sink.act[2 * (k + 1) + 1];
    EXPECT_EQ(d.member, "Da-1   ");
    EXPECT_LT(rel(d.values[0], expected[k]), 2e-3) << d.t;
  }
  // At time 0 the daughter has nothing and "Retained" holds S for the parent only.
  EXPECT_EQ(c.sink.act[0].values[1], 1.0);
  EXPECT_EQ(c.sink.act[1].values[1], 0.0);
}

TEST(Kinsolv, StableTracerKeepsItsMassIncludingSinks) {
  TempRun run("mass");
  Case c;
  const int blood = c.b.comp("blood"), liver = c.b.comp("liver"), bone = c.b.comp("bone");
  const int urine = c.b.comp("urine", 0), feces = c.b.comp("feces", 0);
  c.b.rate(blood, liver, 0.9f);
  c.b.rate(blood, bone, 0.4f);
  c.b.rate(blood, urine, 1.3f);
  c.b.rate(liver, bone, 0.05f);
  c.b.rate(liver, feces, 0.02f);
  c.b.rate(bone, urine, 0.001f);
  c.b.regions_per_compartment(3);
  c.member(1, "H      ", 0.0);
  c.in.cpt = true;
  c.in.stable = true;
  c.steps(0.5, 400);
  c.out_times({1.0f, 10.0f, 100.0f, 200.0f});
  c.cont.X[1][blood] = 1.0;
  c.solve(run.ctx);
  ASSERT_EQ(c.sink.cpt.size(), 5u);
  for (const auto& row : c.sink.cpt) {
    double sum = 0;
    for (double v : row.values) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-12) << row.t;
    EXPECT_LT(row.error, 1e-9) << row.t;
  }
  EXPECT_EQ(c.sink.cpt_names, (std::vector<std::string>{"blood", "liver", "bone", "urine", "feces"}));
  EXPECT_EQ(c.sink.act_names, (std::vector<std::string>{"blood", "liver", "bone", "Retained"}));
}

TEST(Kinsolv, ErrorColumnComparesTheMemberTotalWithTheChainActivity) {
  struct C {
    double scale;  // factor on the true activity ratio given as BATEMAN
    double error;  // expected error in %
  };
  for (const C k : {C{1.0, 0.0}, C{1.5, 50.0}}) {
    TempRun run("error");
    Case c;
    const int blood = c.b.comp("blood"), ex = c.b.comp("excreta", 0);
    c.b.rate(blood, ex, 0.5f);
    c.b.regions_per_compartment(1);
    c.member(1, "Tr-1   ", 0.05);
    c.in.cpt = true;
    c.in.bateman = [&](int m, double t) { return m == 1 ? k.scale * std::exp(-0.05 * t) : 0.0; };
    c.steps(0.01, 2000);  // the sink's share of the error falls with the step
    c.out_times({5.0f, 20.0f});
    c.cont.X[1][blood] = 1.0;
    c.solve(run.ctx);
    ASSERT_EQ(c.sink.cpt.size(), 3u);
    EXPECT_EQ(c.sink.cpt[0].error, 0.0);
    for (std::size_t b = 1; b < 3; ++b) EXPECT_NEAR(c.sink.cpt[b].error, k.error, 1e-3) << b;
  }
}

TEST(Kinsolv, ShortLivedChainWritesOneBlockOfTransformations) {
  TempRun run("ntonly");
  Case c;
  const int blood = c.b.comp("blood"), ex = c.b.comp("excreta", 0);
  c.b.rate(blood, ex, 1.0f);
  c.b.regions_per_compartment(1);
  c.member(1, "Sh-1   ", 10.0);
  c.steps(0.5, 40000);
  c.out_times({1.0f, 2.0f});
  c.cont.X[1][blood] = 1.0;
  c.solve(run.ctx);
  EXPECT_EQ(c.NumTim, 1);
  ASSERT_EQ(c.sink.act.size(), 1u);  // no block at time 0
  EXPECT_EQ(c.sink.act[0].t, 0.0);
  // Transformations since intake: 86400 / (lambda + r) Bq s per Bq.
  EXPECT_LT(rel(c.sink.act[0].values[0], 86400.0 / 11.0), 1e-6);
  EXPECT_LT(rel(c.sink.act[0].values[1], 86400.0 / 11.0), 1e-9);
  const std::string log = run.log_text();
  EXPECT_NE(log.find("Short lived nt will be written\r\n"), std::string::npos);
  EXPECT_NE(log.find(" Compartments are exhausted, quit.\r\n"), std::string::npos);
  EXPECT_NE(log.find("Data reported for   1 time steps.\r\n"), std::string::npos);
}

TEST(Kinsolv, ShortLivedChainWhoseStepTableEndsEarlyStillReportsItsBlock) {
  TempRun run("ntshort");
  Case c;
  const int blood = c.b.comp("blood"), ex = c.b.comp("excreta", 0);
  c.b.rate(blood, ex, 1.0f);
  c.b.regions_per_compartment(1);
  c.member(1, "Sh-1   ", 10.0);
  c.steps(0.5, 4);  // ends at 2 d, body not yet exhausted
  c.out_times({1.0f});
  c.cont.X[1][blood] = 1.0;
  c.solve(run.ctx);
  EXPECT_EQ(c.NumTim, 1);
  ASSERT_EQ(c.sink.act.size(), 1u);
  EXPECT_LT(rel(c.sink.act[0].values[1], 86400.0 / 11.0 * (1 - std::exp(-22.0))), 1e-9);
  EXPECT_NE(run.log_text().find("Calculations completed over     5 cycles.\r\n"), std::string::npos);
}

// The progress lines of an interactive run, in their columns (the console drops the control
// column of every record; the cursor save and restore codes come before the first and each block line).
TEST(Kinsolv, InteractiveRunShowsItsProgressInTheColumnsOfTheScreen) {
  struct C {
    const char* what;
    double lambda;
    float rate;
    double dt;
    int steps, expage;
    std::vector<float> times;
    const char* screen;
  };
  const C cases[] = {
      // Lines from column 5, the block line from column 4.
      {"transformations only", 10.0, 1.0f, 0.5, 4, 0, {1.0f},
       "\n    Computations of nuclear transformations, only.\n"
       "\x1b[s    Computations started; time post intake =     0.00 d.\n"
       "\x1b[u   Computations started; time post intake =     2.00\n"
       "    System of   2 simultaneous differential equations solved in (100s) =   0.\n"
       "    Calculations completed over     5 cycles.\n"},
      // The first output time is met only within single precision, so the block comes a step later.
      {"age above 100 y", 1e-6, 1e-4f, 1000.0, 5, 36000, {1000.0f, 2000.0f},
       "\n\x1b[s    Computations started; time post intake =     0.00 d.\n"
       "\x1b[u   Computations started; time post intake =  2000.00\n"
       "    Attained age > 100 y; computations halted.\n"
       "    System of   2 simultaneous differential equations solved in (100s) =   0.\n"
       "    Calculations completed over     2 cycles.\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TempRun run("screen");
    run.ctx.batch = false;
    Case c;
    const int blood = c.b.comp("blood"), ex = c.b.comp("excreta", 0);
    c.b.rate(blood, ex, k.rate);
    c.b.regions_per_compartment(1);
    c.member(1, "Sc-1   ", k.lambda);
    c.in.ExpAge = k.expage;
    c.steps(k.dt, k.steps);
    c.out_times(k.times);
    c.cont.X[1][blood] = 1.0;
    c.solve(run.ctx);
    EXPECT_EQ(run.out.str(), k.screen);
  }
}

TEST(Kinsolv, OutputTimesDecideTheBlocksAndTheEnd) {
  struct C {
    const char* what;
    double dt;
    int steps, expage;
    std::vector<float> times;
    int blocks;
    const char* log_line;
  };
  const C cases[] = {
      // No block after the last output time, and the loop ends there.
      {"past the last time", 1.0, 10, 0, {1.0f, 2.0f}, 3, "Calculations completed over     2 cycles.\r\n"},
      // A time reached only within 1e-5 d still gets its block.
      {"within 1e-5", 0.1, 40, 0, {3.0f}, 2, "Calculations completed over    30 cycles.\r\n"},
      // The step table runs out first.
      {"table ends", 1.0, 3, 0, {1.0f, 2.0f, 50.0f}, 3, "Calculations completed over     4 cycles.\r\n"},
      // An attained age above 36500 d at an output time ends the loop.
      {"age above 100 y", 1000.0, 5, 36000, {1000.0f, 2000.0f}, 2, " Attained age > 100 y; computations halted.\r\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    TempRun run("times");
    Case c;
    const int blood = c.b.comp("blood"), ex = c.b.comp("excreta", 0);
    c.b.rate(blood, ex, 1e-4f);
    c.b.regions_per_compartment(1);
    c.member(1, "Lo-1   ", 1e-6);
    c.in.ExpAge = k.expage;
    c.steps(k.dt, k.steps);
    c.out_times(k.times);
    c.cont.X[1][blood] = 1.0;
    c.solve(run.ctx);
    EXPECT_EQ(c.NumTim, k.blocks);
    EXPECT_EQ(static_cast<int>(c.sink.act.size()), k.blocks);
    EXPECT_NE(run.log_text().find(k.log_line), std::string::npos) << run.log_text();
  }
}

TEST(Kinsolv, ThresholdComesFromThalfDaysOrFallsBackToOneDay) {
  struct C {
    const char* ini;  // nullptr: no file
    double lambda;
    bool warned;
  };
  const C cases[] = {
      {nullptr, 0.6931472, false},
      {"ThalfDays   2.0   0\r\n", 0.693147f / 2.0f, false},
      {"other  x  0\r\nThalfDays   0.0   0\r\n", 0.6931471f, true},
      {"ThalfDays   abc   0\r\n", 0.6931471f, true},
      {"thalfdays   2.0   0\r\n", 0.6931471f, false},  // the key compares exactly
  };
  for (const auto& k : cases) {
    TempRun run("thr");
    KinsolvInput in;
    in.ini_local = run.path("torvale.ini");
    in.ini_global = run.path("global.ini");
    if (k.ini) run.write_file("torvale.ini", k.ini);
    EXPECT_FLOAT_EQ(static_cast<float>(nt_threshold(run.ctx, in)), static_cast<float>(k.lambda));
    EXPECT_EQ(run.log_text().find("ThalfDays of") != std::string::npos, k.warned);
  }
}

TEST(Kinsolv, EveryAgeStartsFromItsInitialContentsAlone) {
  TempRun run("ages");
  Case c;
  const int a = c.b.comp("a"), b = c.b.comp("b"), ex = c.b.comp("excreta", 0);
  c.b.rate(b, a, 0.3f);  // b feeds a, a donor later in the model order
  c.b.rate(a, b, 0.6f);
  c.b.rate(b, ex, 0.1f);
  c.b.regions_per_compartment(2);
  c.member(1, "Tr-1   ", 0.01);
  c.steps(1.0, 30);
  c.out_times({10.0f, 30.0f});
  c.cont.X[1][a] = 1.0;
  c.solve(run.ctx);
  const auto first = c.sink.act;
  // Next age: the main program clears the contents and sets the initial ones again; the
  // integrals of the previous age must not leak into the first step.
  for (auto& r : c.cont.X) r.fill(0.0);
  c.cont.X[1][a] = 1.0;
  c.sink = RecordingSink{};
  c.solve(run.ctx);
  ASSERT_EQ(c.sink.act.size(), first.size());
  for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(c.sink.act[k].values, first[k].values);
}

TEST(Kinsolv, IndependentKineticsApportionsOtherByMassFractions) {
  TempRun run("other");
  Case c;
  const int blood = c.b.comp("blood"), liver = c.b.comp("liver"), other = c.b.comp("other");
  const int ex = c.b.comp("excreta", 0);
  c.b.rate(blood, other, 1.0f);
  c.b.rate(other, ex, 0.01f);
  c.b.rate(liver, ex, 0.01f);
  c.b.model.nSOrg = 3;
  c.b.model.csour[1] = "Blood";
  c.b.model.csour[2] = "Liver";
  c.b.model.csour[3] = "Other";
  c.b.model.srcmap.comps[1] = {blood};
  c.b.model.srcmap.comps[2] = {liver};
  c.b.model.srcmap.comps[3] = {other};
  c.b.model.nothlist[1] = 1;
  c.b.model.othlist[1][1] = "Liver";
  for (int j = 1; j <= qiro::kStdAges; ++j) c.b.model.f_Oth[1][j][1] = 0.25f;
  c.member(1, "Tr-1   ", 0.0);
  c.in.KinOpt = 1;
  c.steps(1.0, 10);
  c.out_times({10.0f});
  c.cont.X[1][blood] = 1.0;
  c.solve(run.ctx);
  ASSERT_EQ(c.sink.act.size(), 2u);
  const auto& v = c.sink.act[1].values;
  const double vother = c.cont.X[1][other];
  EXPECT_DOUBLE_EQ(v[1], 0.25 * vother);
  EXPECT_DOUBLE_EQ(v[2], vother - 0.25 * vother);
  EXPECT_DOUBLE_EQ(v[0] + v[1] + v[2], v[3]);  // the regions still add up to "Retained"
}

TEST(Kinsolv, RatesFollowTheAttainedAgeUntilTheLastGridAge) {
  TempRun run("frozen");
  Case c({0, 10});
  const int blood = c.b.comp("blood"), ex = c.b.comp("excreta", 0);
  const int t = c.b.transfer(blood, ex);
  c.b.model.trate[t][1][1] = 0.1f;
  c.b.model.trate[t][2][1] = 0.3f;
  c.b.regions_per_compartment(1);
  c.member(1, "Tr-1   ", 0.0);
  c.steps(1.0, 20);
  c.out_times({20.0f});
  c.cont.X[1][blood] = 1.0;
  c.solve(run.ctx);
  // Step i uses the rate at the age at its start, i - 1 d: 0.1 + 0.02 (i - 1) up to 10 d, then 0.3.
  double expected = 1.0;
  for (int i = 1; i <= 20; ++i) {
    const float w = (10.0f - static_cast<float>(std::min(i - 1, 10))) / 10.0f;
    const float r = w * 0.1f + (1.0f - w) * 0.3f;
    expected *= std::exp(-static_cast<double>(r));
  }
  EXPECT_LT(rel(c.sink.act[1].values[0], expected), 1e-12);
}


// One cell's step: the content A and step integral Q from A0, the mean inflow rate R and the
// removal rate k over a step dt.
using CellStep = void (*)(double A0, double R, double k, double dt, double sqeps, double& A, double& Q);

// The step loop evaluated directly, one member and one compartment at a time, with freshly
// blended rates at every step until the last grid age, each cell stepped by step.
void direct_steps(const ModelState& model, const Chain& chain, const KinsolvInput& in, int nsteps,
                  std::vector<std::array<double, kMaxComp + 1>>& X, CellStep step) {
  std::vector<std::array<double, kMaxComp + 1>> Q(chain.nspec + 1, std::array<double, kMaxComp + 1>{});
  float age = static_cast<float>(in.ExpAge);
  bool frozen = false;
  std::vector<std::vector<float>> r(chain.nspec + 1, std::vector<float>(model.ntran + 1));
  for (int i = 1; i <= nsteps; ++i) {
    const double dt = step_length(*in.steps, i);
    if (!frozen) {
      float w;
      int i1, i2;
      AGEWT(model.agegrid.data(), age, w, model.nagegrid, i1, i2);
      for (int m = 1; m <= chain.nspec; ++m)
        for (int k = 1; k <= model.ntran; ++k)
          r[m][k] = w * model.trate[k][i1][m] + (1.0f - w) * model.trate[k][i2][m];
    }
    for (int m = 1; m <= chain.nspec; ++m) {
      for (int c = 1; c <= model.ncomp; ++c) {
        const double A0 = X[m][c];
        double R = 0;
        if (m > 1 && !in.ingrowth[m].empty()) {
          double g = 0;
          for (const auto& p : in.ingrowth[m]) g += p.B * Q[p.j][c];
          R = chain.lambda[m] * g;
        }
        for (int d : model.flows.inflow[c]) R += r[m][model.irmatrix[d][c]] * Q[m][d];
        R = R / dt;
        double A = 0, q = 0;
        if (A0 != 0 || R != 0) {
          double k = chain.lambda[m];
          for (int t : model.flows.outflow[c]) k += r[m][t];
          step(A0, R, k, dt, in.eps.sqeps, A, q);
        }
        X[m][c] = A;
        Q[m][c] = q;
      }
    }
    if (age >= static_cast<float>(model.agegrid[model.nagegrid])) frozen = true;
    age = static_cast<float>(age + dt);
  }
}

TEST(Kinsolv, CachedAndGroupedStepsEqualTheDirectEvaluation) {
  for (int expage : {0, 400}) {
    SCOPED_TRACE(expage);
    TempRun run("direct");
    Case c({0, 100, 365});
    const int nc = 9;
    for (int k = 1; k < nc; ++k) c.b.comp("c" + std::to_string(k));
    const int ex = c.b.comp("excreta", 0);
    for (int m = 1; m <= 6; ++m) {
      for (int k = 1; k < nc; ++k) {
        const int to = k + 1 < nc ? k + 1 : ex;
        const int t = c.b.transfer(k, to);
        for (int g = 1; g <= 3; ++g) c.b.model.trate[t][g][m] = 0.3f * g / (k + m);
        if (k > 2) {
          const int back = c.b.transfer(k, k - 2);
          for (int g = 1; g <= 3; ++g) c.b.model.trate[back][g][m] = 0.05f * g + 0.01f * m;
        }
      }
      c.member(m, "Nu-" + std::to_string(m) + "  ", 0.001 * m * m);
      if (m > 1) c.in.ingrowth[m] = {{m - 1, 0.9f}};
    }
    c.in.ingrowth[6].push_back({2, 0.1f});
    c.b.regions_per_compartment(nc - 1);
    c.in.cpt = true;
    c.in.stable = true;
    c.in.ExpAge = expage;
    c.st.D = {0, 0, 0.25, 1.0, 2.5, 10.0, 50.0};
    c.st.N = {0, 120, 20, 40, 60, 90};
    c.out_times({10.0f, 1875.0f});  // the last block at the end of the table
    c.cont.X[1][1] = 1.0;
    std::vector<std::array<double, kMaxComp + 1>> X(c.chain.nspec + 1, std::array<double, kMaxComp + 1>{});
    X[1][1] = 1.0;
    c.solve(run.ctx);
    direct_steps(c.b.model, c.chain, c.in, 120, X, ONESTEP);
    for (int m = 1; m <= c.chain.nspec; ++m)
      for (int k = 1; k <= c.b.model.ncomp; ++k) EXPECT_EQ(c.cont.X[m][k], X[m][k]) << m << " " << k;
  }
}


// The step formulas written out with the C library's exp and plain divisions: the reference
// the solver's own exp, its coefficient caching and its vectorised stepping must stay within
// rounding of.
void library_formulas(double A0, double R, double k, double dt, double sqeps, double& A, double& q) {
  const double x = k * dt;
  if (x == 0) {
    A = A0 + R * dt;
    q = (A0 + R * dt / 2) * dt;
  } else if (x > 0 && x < sqeps) {
    const double f = (1 - x / 2) * dt;
    A = A0 * std::exp(-x) + R * f;
    q = R * (dt * dt) / 2 + A0 * f;
  } else if (x > 50) {
    A = R / k;
    q = (A0 + (x - 1) * R / k) / k;
  } else {
    const double E = std::exp(-x), Aeq = R / k;
    A = (A0 - Aeq) * E + Aeq;
    q = ((A0 - Aeq) * (1 - E) + R * dt) / k;
  }
  if (A < 1e-25) A = 0.0;
  if (q < 1e-25) q = 0.0;
}

void reference_steps(const ModelState& model, const Chain& chain, const KinsolvInput& in, int nsteps,
                     std::vector<std::array<double, kMaxComp + 1>>& X) {
  direct_steps(model, chain, in, nsteps, X, library_formulas);
}

// Largest relative difference of two content tables; a value below the cut-off must be zero in both.
double largest_relative_difference(const Contents& cont, const std::vector<std::array<double, kMaxComp + 1>>& X,
                                   int nspec, int ncomp) {
  double worst = 0;
  for (int m = 1; m <= nspec; ++m) {
    for (int c = 1; c <= ncomp; ++c) {
      const double a = cont.X[m][c], b = X[m][c];
      if (a == b) continue;
      worst = std::max(worst, b == 0 ? 1.0 : std::fabs(a - b) / std::fabs(b));
    }
  }
  return worst;
}

TEST(Kinsolv, LongAgingAndFrozenRunsStayWithinRoundingOfTheDirectFormulas) {
  for (int expage : {100, 7300}) {
    SCOPED_TRACE(expage);
    TempRun run("long");
    Case c({100, 365, 1825, 3650, 5475, 7300});
    const int nc = 12, members = 9;
    for (int k = 1; k <= nc; ++k) c.b.comp("c" + std::to_string(k));
    const int ex = c.b.comp("excreta", 0);
    auto add = [&](int from, int to, float base) {
      const int t = c.b.transfer(from, to);
      for (int g = 1; g <= 6; ++g)
        for (int m = 1; m <= members; ++m) c.b.model.trate[t][g][m] = base * (1.0f + 0.1f * g) / (1.0f + 0.01f * m);
    };
    for (int k = 1; k <= nc; ++k) {
      if (k < nc) add(k, k + 1, k == 6 ? 2e-4f : 0.5f);  // compartment 6 holds on for years
      if (k > 3) add(k, k / 3, 0.05f);                    // recycling to an earlier compartment
      if (k % 5 == 0) add(k, ex, 0.001f);
    }
    for (int m = 1; m <= members; ++m) {
      c.member(m, "Nu-" + std::to_string(m) + "  ", 1e-5 * (1 + m));
      if (m > 1) c.in.ingrowth[m] = {{m - 1, 0.9f}};
    }
    c.in.ingrowth[members].push_back({2, 0.1f});
    c.b.regions_per_compartment(nc);
    c.in.cpt = true;
    c.in.stable = true;
    c.in.ExpAge = expage;
    const int nsteps = 100000;
    c.steps(0.1, nsteps);
    c.out_times({10000.0f});
    c.cont.X[1][1] = 1.0;
    std::vector<std::array<double, kMaxComp + 1>> X(c.chain.nspec + 1, std::array<double, kMaxComp + 1>{});
    X[1][1] = 1.0;
    c.solve(run.ctx);
    reference_steps(c.b.model, c.chain, c.in, nsteps, X);
    EXPECT_GT(X[members][6], 1e-10);  // the last member still fills the slow compartment
    EXPECT_LT(largest_relative_difference(c.cont, X, c.chain.nspec, c.b.model.ncomp), 1e-14);
  }
}

// A removal coefficient that stays the same over thousands of steps, at an x where the solver's
// own exp and the C library's differ in the last bit: the solver keeps the library's value for
// such a coefficient, so the contents do not drift from the formulas by a bit a step.
TEST(Kinsolv, ConstantCoefficientsKeepTheLibraryExpOverManySteps) {
  volatile double held = 0.050008880000000006;  // the library's exp at run time, not the compiler's
  const double lambda = held, dt = 0.1;
  ASSERT_NE(exp_ieee(-(lambda * dt)), std::exp(-(lambda * dt)));  // the case shows a difference
  for (int expage : {100, 7300}) {
    SCOPED_TRACE(expage);
    TempRun run("constant");
    Case c({100, 365, 1825, 3650, 5475, 7300});
    const int pool = c.b.comp("pool");
    const int ex = c.b.comp("excreta", 0);
    c.b.transfer(pool, ex);  // a rate of zero at every age: k is the decay constant alone
    c.member(1, "Nu-1   ", lambda);
    c.b.regions_per_compartment(1);
    c.in.ExpAge = expage;
    const int nsteps = 5000;
    c.steps(dt, nsteps);
    c.out_times({500.0f});
    c.cont.X[1][pool] = 1.0;
    std::vector<std::array<double, kMaxComp + 1>> X(c.chain.nspec + 1, std::array<double, kMaxComp + 1>{});
    X[1][pool] = 1.0;
    c.solve(run.ctx);
    reference_steps(c.b.model, c.chain, c.in, nsteps, X);
    EXPECT_GT(X[1][pool], 1e-12);
    EXPECT_LT(largest_relative_difference(c.cont, X, c.chain.nspec, c.b.model.ncomp), 1e-14);
  }
}


// Distance in units in the last place between two positive doubles.
double ulps_apart(double a, double b) {
  return std::fabs(a - b) / (std::nextafter(b, INFINITY) - b);
}

TEST(ExpIeee, WithinOneUlpOfTheLibraryAndTheSameBitsScalarAndVectorised) {
  // The arguments the solver takes, -x for x in [sqrt(eps), 50], its edges and the points
  // where the table index wraps (multiples of ln 2 / 128 and their neighbours).
  std::vector<double> x = {0.0, -0x1p-27, -1.0536712127723509e-08, -1e-6, -0.5, -1.0, -std::log(2.0), -10.0,
                           -49.999999999999993, -50.0, 1e-3, 1.0, 20.0};
  for (int j = 1; j <= 1000; ++j) {
    const double at = -j * std::log(2.0) / 128.0;
    x.insert(x.end(), {at, std::nextafter(at, 0.0), std::nextafter(at, -1.0)});
  }
  for (int i = 0; i < 20000; ++i) x.push_back(-50.0 * (i + 0.5) / 20000.0);  // spread over the range
  for (int i = 0; i < 2000; ++i) x.push_back(-std::exp(std::log(1.05e-8) * (i + 0.5) / 2000.0));
  std::vector<double> vec(x.size());
  exp_ieee(x.data(), vec.data(), static_cast<int>(x.size()));
  int differ = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double s = exp_ieee(x[i]), lib = std::exp(x[i]);
    EXPECT_EQ(std::memcmp(&s, &vec[i], sizeof s), 0) << x[i];
    EXPECT_LE(ulps_apart(s, lib), 1.0) << x[i];
    differ += s != lib;
  }
  EXPECT_EQ(exp_ieee(0.0), 1.0);
  EXPECT_EQ(exp_ieee(-0x1p-60), 1.0);
  EXPECT_LT(differ, static_cast<int>(x.size()) / 200);  // the last bit agrees nearly always
}

}  // namespace
}  // namespace qiro::torvale::test
