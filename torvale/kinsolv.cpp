#include "torvale/kinsolv.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "torvale/agewt.h"
#include "torvale/caseinput.h"
#include "torvale/decay_access.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

MachEps MACHEPS() {
  MachEps m;
  volatile double eps = 1.0;
  for (;;) {
    volatile double sum = 1.0 + eps;
    if (!(sum > 1.0)) break;
    eps = eps / 2.0;
  }
  m.eps = eps;
  m.sqeps = std::sqrt(m.eps);
  return m;
}

void Contents::clear() {
  for (auto& r : X) r.fill(0.0);
  for (auto& r : Q) r.fill(0.0);
  for (auto& r : QQ) r.fill(0.0f);
}

namespace {

// The four forms of the step formula, chosen by x = k dt.
enum class StepForm : unsigned char { none, small, large, full };

struct StepCoef {
  StepForm form = StepForm::none;
  double k = 0.0, x = 0.0, E = 0.0;
  double omE = 0.0;  // 1 - E
};

inline StepCoef step_coef(double k, double dt, double sqeps) {
  StepCoef c;
  c.k = k;
  c.x = k * dt;
  if (c.x == 0.0) {
    c.form = StepForm::none;
  } else if (c.x > 0.0 && c.x < sqeps) {
    c.form = StepForm::small;
    c.E = std::exp(-c.x);
  } else if (c.x > 50.0) {
    c.form = StepForm::large;
  } else {
    c.form = StepForm::full;
    c.E = std::exp(-c.x);
    c.omE = 1.0 - c.E;
  }
  return c;
}

inline void step_apply(const StepCoef& c, double A0, double R, double dt, double& A, double& Q) {
  switch (c.form) {
    case StepForm::none:
      A = A0 + R * dt;
      Q = (A0 + R * dt / 2.0) * dt;
      break;
    case StepForm::small: {
      const double f = (1.0 - c.x / 2.0) * dt;
      A = A0 * c.E + R * f;
      Q = R * (dt * dt) / 2.0 + A0 * f;
      break;
    }
    case StepForm::large:
      A = R / c.k;
      Q = (A0 + (c.x - 1.0) * R / c.k) / c.k;
      break;
    case StepForm::full: {
      const double Aeq = R / c.k;
      A = (A0 - Aeq) * c.E + Aeq;
      Q = ((A0 - Aeq) * c.omE + R * dt) / c.k;
      break;
    }
  }
  if (A < 1e-25) A = 0.0;
  if (Q < 1e-25) Q = 0.0;
}

bool is_excretion(const std::string& name) {
  return name.compare(0, 5, "feces") == 0 || name.compare(0, 5, "urine") == 0 ||
         name.compare(0, 7, "excreta") == 0;
}

// Everything of the model the step loop walks, laid out flat once per age.
struct Plan {
  int ncomp = 0, nB = 0, nstep = 0, nspec = 0, ntran = 0;
  // Inflows of compartment c: entries in_off[c] .. in_off[c+1]-1 of donor / transfer number.
  std::vector<int> in_off, in_donor, in_tran;
  std::vector<int> out_off, out_tran;
};

Plan make_plan(const ModelState& model, const Chain& chain, bool cpt) {
  Plan p;
  p.ncomp = model.ncomp;
  p.nspec = chain.nspec;
  p.ntran = model.ntran;
  for (int c = 1; c <= model.ncomp; ++c) {
    if (!is_excretion(model.compnam[c])) ++p.nB;
  }
  p.nstep = cpt ? model.ncomp : p.nB;
  p.in_off.assign(p.ncomp + 2, 0);
  p.out_off.assign(p.ncomp + 2, 0);
  for (int c = 1; c <= p.ncomp; ++c) {
    p.in_off[c] = static_cast<int>(p.in_donor.size());
    for (int d : model.flows.inflow[c]) {
      p.in_donor.push_back(d);
      p.in_tran.push_back(model.irmatrix[d][c]);
    }
    p.out_off[c] = static_cast<int>(p.out_tran.size());
    for (int t : model.flows.outflow[c]) p.out_tran.push_back(t);
  }
  p.in_off[p.ncomp + 1] = static_cast<int>(p.in_donor.size());
  p.out_off[p.ncomp + 1] = static_cast<int>(p.out_tran.size());
  return p;
}

struct ParentRow {
  const double* Q = nullptr;  // the parent's step integrals by compartment
  double B = 0.0;             // branching fraction to the member (single precision value)
};

// Members stepped together; see step_members.
constexpr int kLanes = 4;

// The working state of one age: the plan, the current rates and step coefficients, the sums of
// the step loop and what the blocks need. S = nspec + 1 rows of members (row 0 unused).
struct Solve {
  RunContext& ctx;
  const ModelState& model;
  const Chain& chain;
  const KinsolvInput& in;
  Contents& cont;
  ActivitySink& sink;

  Plan p;
  int nspec = 0, nSOrg = 0, ntimes = 0, S = 0, nin = 0;
  bool nt_only = false;
  float S_parent = 0.0f;  // the parent's content at time 0 in the compartments of the body
  double t = 0.0;
  float age = 0.0f;
  bool frozen = false;
  int NumTim = 1;

  // Rates r[m * (ntran + 1) + itran] (single precision), the rate of every inflow entry
  // rin[m * nin + e] and the step coefficients coef[m * (ncomp + 1) + c]: a member's row is
  // contiguous, as the stepping walks it.
  std::vector<float> r;
  std::vector<double> rin;
  std::vector<StepCoef> coef;
  bool coef_valid = false;
  double coef_dt = 0.0;
  std::vector<std::vector<ParentRow>> ing_rows;

  // Output: the columns of the blocks, "Other" apportioned per member in independent kinetics.
  std::vector<double> row, vals, body, colsum;
  int iOther = 0;
  std::vector<std::vector<int>> oth_index;
  float w2 = 1.0f;
  int j1 = 0, j2 = 0;
  bool oth_fixed = false;
  bool block_written = false;

  Solve(RunContext& ctx_, const ModelState& model_, const Chain& chain_, const KinsolvInput& in_, Contents& cont_,
        ActivitySink& sink_)
      : ctx(ctx_), model(model_), chain(chain_), in(in_), cont(cont_), sink(sink_) {}
};

// Set-up: the limits, the plan, fresh integrals, the parent's content and the mode of the run.
void set_up(Solve& sv) {
  const ModelState& model = sv.model;
  sv.nspec = sv.chain.nspec;
  sv.nSOrg = model.nSOrg;
  sv.ntimes = sv.in.times->count();
  if (sv.nspec < 1 || sv.nspec > kMaxMembers || model.ncomp < 0 || model.ncomp > kMaxComp || sv.nSOrg < 0 ||
      sv.nSOrg > kMaxModelSources)
    fatal(sv.ctx, {ff::fmt("(A,I4,A,I4,A)", " **** FATAL ERROR in subr. KINSOLV: a model of", model.ncomp,
                           " compartments for", sv.nspec, " members"),
                   ff::fmt("(A,I3,A,I3,A)", "      exceeds the limits of", kMaxComp, " compartments and", kMaxMembers,
                           " members ****")});
  sv.age = static_cast<float>(sv.in.ExpAge);
  log_line(sv.ctx, ff::fmt("(A,I3)", "Total number of transfers =", model.flows.ntransfers));
  sv.p = make_plan(model, sv.chain, sv.in.cpt);
  // Integrals start afresh at every age (contents come from the initial conditions).
  for (int m = 0; m <= kMaxMembers; ++m) {
    sv.cont.Q[m].fill(0.0);
    sv.cont.QQ[m].fill(0.0f);
  }
  for (int c = 1; c <= sv.p.nB; ++c) sv.S_parent = static_cast<float>(sv.S_parent + sv.cont.X[1][c]);

  const double lambda_thr = nt_threshold(sv.ctx, sv.in);
  sv.nt_only = sv.nspec >= 1;
  for (int m = 1; m <= sv.nspec; ++m) {
    if (!(sv.chain.lambda[m] >= lambda_thr)) sv.nt_only = false;
  }
  if (sv.nt_only) {
    sv.NumTim = 100;
    log_line(sv.ctx, "Short lived nt will be written");
  }
  if (!sv.ctx.batch && sv.ctx.console) {
    console_line(sv.ctx, "");
    if (sv.nt_only) console_line(sv.ctx, "     Computations of nuclear transformations, only.");
    CurSave(sv.ctx);
    console_line(sv.ctx, "     Computations started; time post intake =" + ff::fmt("(F9.2)", sv.t) + " d.");
    sv.ctx.console->flush();
  }

  sv.S = sv.nspec + 1;
  sv.nin = static_cast<int>(sv.p.in_donor.size());
  sv.r.assign(static_cast<std::size_t>(sv.p.ntran + 1) * sv.S, 0.0f);
  sv.rin.assign(static_cast<std::size_t>(std::max(sv.nin, 1)) * sv.S, 0.0);
  sv.coef.assign(static_cast<std::size_t>(sv.p.ncomp + 1) * sv.S, StepCoef{});
  sv.ing_rows.assign(sv.nspec + 1, {});
  for (int m = 2; m <= sv.nspec; ++m) {
    for (const auto& par : sv.in.ingrowth[m]) {
      if (par.j < 1 || par.j >= m)
        fatal(sv.ctx, {ff::fmt("(A,I3,A,I3,A)", " **** FATAL ERROR in subr. KINSOLV: member", m,
                               " grows in from member", par.j, ";"),
                       "      parents must come before their daughters in the chain ****"});
      sv.ing_rows[m].push_back({sv.cont.Q[par.j].data(), par.B});
    }
  }
  sv.row.assign(model.ncomp, 0.0);
  sv.vals.assign(sv.nSOrg + 1, 0.0);
  sv.body.assign(sv.nspec + 1, 0.0);
  sv.colsum.assign(sv.nspec + 1, 0.0);
}

// The headings and the rows at time 0.
void write_time0_rows(Solve& sv) {
  const ModelState& model = sv.model;
  std::vector<std::string> act_columns;
  for (int s = 1; s <= sv.nSOrg; ++s) act_columns.push_back(model.csour[s]);
  act_columns.push_back("Retained");
  std::vector<std::string> comp_names;
  for (int c = 1; c <= model.ncomp; ++c) comp_names.push_back(model.compnam[c]);
  if (sv.in.cpt) sv.sink.cpt_heading(comp_names);
  sv.sink.act_heading(act_columns);

  for (int m = 1; m <= sv.nspec; ++m) {
    if (sv.in.cpt) {
      for (int c = 1; c <= model.ncomp; ++c) sv.row[c - 1] = sv.cont.X[m][c];
      sv.sink.cpt_row(sv.chain.name[m], 0.0, sv.row, 0.0);
    }
    if (!sv.nt_only) {
      for (int s = 1; s <= sv.nSOrg; ++s) {
        double v = 0.0;
        if (m == 1) {
          for (int c : model.srcmap.comps[s]) v += sv.cont.X[1][c];
        }
        sv.vals[s - 1] = v;
      }
      sv.vals[sv.nSOrg] = m == 1 ? static_cast<double>(sv.S_parent) : 0.0;
      sv.sink.act_row(sv.chain.name[m], 0.0, sv.vals);
    }
  }
}

// The regions lumped into "Other" for each member (independent kinetics).
void find_other_regions(Solve& sv) {
  const ModelState& model = sv.model;
  const std::span<const std::string> sources(model.csour);
  sv.iOther = sv.nSOrg > 0 ? INVECT(sv.ctx, sources, "Other", sv.nSOrg) : 0;
  sv.oth_index.assign(sv.nspec + 1, {});
  if (sv.in.KinOpt == 1 && sv.iOther > 0) {
    for (int m = 1; m <= sv.nspec; ++m) {
      for (int i = 1; i <= model.nothlist[m]; ++i)
        sv.oth_index[m].push_back(INVECT(sv.ctx, sources, model.othlist[m][i], sv.nSOrg));
    }
  }
}

// Rates at the attained age: the grid rates blended between the two grid ages about it.
void blend_rates(Solve& sv) {
  const ModelState& model = sv.model;
  float w = 1.0f;
  int i1 = 1, i2 = 1;
  if (model.nagegrid > 0) AGEWT(model.agegrid.data(), sv.age, w, model.nagegrid, i1, i2);
  for (int m = 1; m <= sv.nspec; ++m) {
    float* rm = &sv.r[static_cast<std::size_t>(m) * (sv.p.ntran + 1)];
    for (int k = 1; k <= sv.p.ntran; ++k)
      rm[k] = model.nagegrid > 0 ? w * model.trate[k][i1][m] + (1.0f - w) * model.trate[k][i2][m] : 0.0f;
  }
  sv.coef_valid = false;
}

// Step coefficients of every member and stepped compartment for a step of length dt: removal
// rate k = decay constant + outflow rates, and the form of the step formula for k dt.
void step_coefficients(Solve& sv, double dt) {
  const Plan& p = sv.p;
  for (int m = 1; m <= sv.nspec; ++m) {
    const float* rm = &sv.r[static_cast<std::size_t>(m) * (p.ntran + 1)];
    double* ir = &sv.rin[static_cast<std::size_t>(m) * sv.nin];
    for (int e = 0; e < sv.nin; ++e) ir[e] = rm[p.in_tran[e]];
    StepCoef* cm = &sv.coef[static_cast<std::size_t>(m) * (p.ncomp + 1)];
    for (int c = 1; c <= p.nstep; ++c) {
      double k = sv.chain.lambda[m];
      for (int e = p.out_off[c]; e < p.out_off[c + 1]; ++e) k += rm[p.out_tran[e]];
      cm[c] = step_coef(k, dt, sv.in.eps.sqeps);
    }
  }
  sv.coef_valid = true;
  sv.coef_dt = dt;
}

// One step of every member. Members are stepped in groups, member l of a group one
// compartment behind member l - 1: every value a cell reads (its parents' integrals of this
// step in the same compartment, its own donors' integrals) is then already what the
// member-by-member, compartment-by-compartment order gives, while the cells of a group do not
// wait for each other. Returns the content of the body summed over the members.
double step_members(Solve& sv, int i, double dt) {
  const Plan& p = sv.p;
  const bool nt_only = sv.nt_only;
  struct Lane {
    double lambda = 0.0;
    const double* rate = nullptr;  // single-precision rates held exactly in double
    const StepCoef* coef = nullptr;
    double* X = nullptr;
    double* Q = nullptr;
    float* QQ = nullptr;
    const std::vector<ParentRow>* parents = nullptr;
    double bsum = 0.0, csum = 0.0;
  };
  double total = 0.0;
  for (int m0 = 1; m0 <= sv.nspec; m0 += kLanes) {
    const int lanes = std::min(kLanes, sv.nspec - m0 + 1);
    Lane lane[kLanes];
    for (int l = 0; l < lanes; ++l) {
      const int m = m0 + l;
      if (!nt_only || i == 1) {
        sv.body[m] = 0.0;
        sv.colsum[m] = 0.0;
      }
      Lane& L = lane[l];
      L.lambda = sv.chain.lambda[m];
      L.rate = &sv.rin[static_cast<std::size_t>(m) * sv.nin];
      L.coef = &sv.coef[static_cast<std::size_t>(m) * (p.ncomp + 1)];
      L.X = sv.cont.X[m].data();
      L.Q = sv.cont.Q[m].data();
      L.QQ = sv.cont.QQ[m].data();
      L.parents = m > 1 && !sv.ing_rows[m].empty() ? &sv.ing_rows[m] : nullptr;
    }
    const int last = p.nstep + lanes - 1;
    for (int c = 1; c <= last; ++c) {
      for (int l = 0; l < lanes; ++l) {
        const int cc = c - l;
        if (cc < 1 || cc > p.nstep) continue;
        Lane& L = lane[l];
        const double A0 = L.X[cc];
        double R = 0.0;
        if (L.parents) {
          double g = 0.0;
          for (const auto& par : *L.parents) g += par.B * par.Q[cc];
          R = L.lambda * g;
        }
        for (int e = p.in_off[cc]; e < p.in_off[cc + 1]; ++e) R += L.rate[e] * L.Q[p.in_donor[e]];
        R = R / dt;
        double A = 0.0, Q = 0.0;
        if (A0 != 0.0 || R != 0.0) step_apply(L.coef[cc], A0, R, dt, A, Q);
        L.X[cc] = A;
        L.Q[cc] = Q;
        L.QQ[cc] = static_cast<float>(L.QQ[cc] + Q);
        const double add = nt_only ? Q * 86400.0 : A;  // (a select, no branch)
        if (cc <= p.nB) {
          total += A;
          L.bsum += add;
        }
        L.csum += add;
      }
    }
    for (int l = 0; l < lanes; ++l) {
      sv.body[m0 + l] += lane[l].bsum;
      if (sv.in.cpt) sv.colsum[m0 + l] += lane[l].csum;
    }
  }
  return total;
}

// The block of one output time (the one block of the transformations-only mode).
void write_block(Solve& sv) {
  const ModelState& model = sv.model;
  if (!sv.ctx.batch && sv.ctx.console) {
    CurRest(sv.ctx);
    console_line(sv.ctx, "    Computations started; time post intake =" + ff::fmt("(F9.2)", sv.t));
    sv.ctx.console->flush();
  }
  if (sv.in.KinOpt == 1 && !sv.oth_fixed) {
    AGEWT(kStdAgeDays.data(), sv.age, sv.w2, kStdAges, sv.j1, sv.j2);
    if (sv.j1 == kStdAges) sv.oth_fixed = true;
  }
  for (int m = 1; m <= sv.nspec; ++m) {
    if (sv.in.cpt) {
      double err = 0.0;
      const double C = sv.colsum[m];
      if (C != 0.0) {
        const float A = sv.in.stable || !sv.in.bateman ? 1.0f : static_cast<float>(sv.in.bateman(m, sv.t));
        err = 100.0 * std::fabs(static_cast<double>(sv.S_parent * A) - C) / C;
      }
      for (int c = 1; c <= model.ncomp; ++c) sv.row[c - 1] = sv.cont.X[m][c];
      sv.sink.cpt_row(sv.chain.name[m], sv.t, sv.row, err);
    }
    for (int s = 1; s <= sv.nSOrg; ++s) {
      double v = 0.0;
      if (sv.nt_only) {
        for (int c : model.srcmap.comps[s]) v += static_cast<double>(sv.cont.QQ[m][c]) * 86400.0;
      } else {
        for (int c : model.srcmap.comps[s]) v += sv.cont.X[m][c];
      }
      sv.vals[s - 1] = v;
    }
    if (sv.in.KinOpt == 1 && sv.iOther > 0 && !sv.oth_index[m].empty()) {
      const double vOther = sv.vals[sv.iOther - 1];
      double taken = 0.0;
      for (int i = 1; i <= model.nothlist[m]; ++i) {
        const int s = sv.oth_index[m][i - 1];
        if (s <= 0) continue;  // a region the model does not hold keeps its share in "Other"
        const double f = (sv.w2 * model.f_Oth[m][sv.j1][i] + (1.0f - sv.w2) * model.f_Oth[m][sv.j2][i]) * vOther;
        sv.vals[s - 1] += f;
        taken += f;
      }
      sv.vals[sv.iOther - 1] -= taken;
    }
    sv.vals[sv.nSOrg] = sv.body[m];
    sv.sink.act_row(sv.chain.name[m], sv.nt_only ? 0.0 : sv.t, sv.vals);
  }
  sv.NumTim = sv.nt_only ? 1 : sv.NumTim + 1;
  sv.block_written = true;
}

// Stepping over the step table until the last output time, an empty body or an attained age
// of 100 years; returns the number of steps taken.
int step_table(Solve& sv) {
  const StepTable& st = *sv.in.steps;
  const OutputTimes& times = *sv.in.times;
  for (int i = 1; i <= st.N[1]; ++i) {
    const double dt = step_length(st, i);
    if (!(dt > 0.0))
      fatal(sv.ctx, {ff::fmt("(A,I7,A)", " **** FATAL ERROR in subr. KINSOLV: step", i, " of the step table"),
                     "      has no positive length ****"});
    sv.t = sv.t + dt;
    if (!sv.frozen) blend_rates(sv);
    if (!sv.coef_valid || dt != sv.coef_dt) step_coefficients(sv, dt);
    double total = step_members(sv, i, dt);

    const ModelState& model = sv.model;
    if (!sv.frozen && model.nagegrid > 0 && sv.age >= static_cast<float>(model.agegrid[model.nagegrid]))
      sv.frozen = true;
    sv.age = static_cast<float>(sv.age + dt);

    bool out = false;
    if (sv.nt_only) {
      if (sv.t >= 18250.0) total = 0.0;
      out = total == 0.0;
    } else {
      out = sv.NumTim <= sv.ntimes && sv.t > static_cast<double>(times.T_out[sv.NumTim] - 1e-5f);
    }
    if (!out) continue;
    write_block(sv);
    if (total == 0.0) {
      log_line(sv.ctx, " Compartments are exhausted, quit.");
      return i;
    }
    if (sv.age > 36500.0f) {
      if (!sv.ctx.batch) console_line(sv.ctx, "     Attained age > 100 y; computations halted.");
      log_line(sv.ctx, " Attained age > 100 y; computations halted.");
      return i;
    }
    // Every output time has its block; later steps would have nothing to report.
    if (!sv.nt_only && sv.NumTim > sv.ntimes) return i;
  }
  if (sv.nt_only && !sv.block_written) {
    // The step table ended before the body was exhausted or 18250 d were reached: the
    // transformations counted so far are reported at the end of the table.
    log_line(sv.ctx, " Step table ended before the compartments were exhausted;");
    log_line(sv.ctx, "      transformations are reported at its end.");
    write_block(sv);
  }
  return st.N[1] + 1;
}

// The closing report: steps, blocks and the computing time.
void closing_report(Solve& sv, int ended_at, Clock100State& clock) {
  log_line(sv.ctx, ff::fmt("(A,I6,A)", "Calculations completed over", ended_at, " cycles."));
  log_line(sv.ctx, ff::fmt("(A,I4,A)", "Data reported for", sv.NumTim, " time steps."));
  const int hundredths = Clock100(clock);
  if (!sv.ctx.batch && sv.ctx.console) {
    console_line(sv.ctx, ff::fmt("(A,I4,A,I4,A)", "     System of", sv.model.ncomp * sv.nspec,
                                 " simultaneous differential equations solved in (100s) =", hundredths, "."));
    console_line(sv.ctx, ff::fmt("(A,I6,A)", "     Calculations completed over", ended_at, " cycles."));
    sv.ctx.console->flush();
  }
  log_line(sv.ctx, ff::fmt("(A,I5,A)", "Computational time (100s) =", hundredths, "."));
}

}  // namespace

void ONESTEP(double A0, double R, double k, double dt, double sqeps, double& A, double& Q) {
  step_apply(step_coef(k, dt, sqeps), A0, R, dt, A, Q);
}

double nt_threshold(RunContext& ctx, const KinsolvInput& in) {
  const float dflt = 0.6931471f;
  const std::string path = fs::file_exists(in.ini_local) ? in.ini_local : in.ini_global;
  TextReader ini;
  if (!fs::file_exists(path) || !ini.open(path)) return dflt;
  std::string line;
  for (int rec = 0; rec < 1000 && ini.read_line(line); ++rec) {
    std::string key, value;
    try {
      if (ff::read_list_from(line, key, value) < 1) continue;
    } catch (const ff::FormatError&) {
      continue;
    }
    key.resize(12, ' ');
    if (key != "ThalfDays   ") continue;
    value.resize(64, ' ');
    float T = 0.0f;
    bool ok = true;
    try {
      T = static_cast<float>(ff::read_real_field(value.substr(0, 10)));
    } catch (const ff::FormatError&) {
      ok = false;
    }
    if (!ok || !(T > 0.0f) || !std::isfinite(0.693147f / T)) {
      log_line(ctx, " ThalfDays of " + path + " is not a positive number of days;");
      log_line(ctx, "      a threshold half-life of 1 day is used.");
      return dflt;
    }
    return 0.693147f / T;
  }
  return dflt;
}

void KINSOLV(RunContext& ctx, const ModelState& model, const Chain& chain, const KinsolvInput& in,
             Contents& cont, ActivitySink& sink, Clock100State& clock, int& NumTim) {
  Solve sv(ctx, model, chain, in, cont, sink);
  set_up(sv);
  write_time0_rows(sv);
  Clock100(clock);
  find_other_regions(sv);
  const int ended_at = step_table(sv);
  closing_report(sv, ended_at, clock);
  NumTim = sv.NumTim;
}

}  // namespace qiro::torvale
