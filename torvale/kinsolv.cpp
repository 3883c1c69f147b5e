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

// One member of a group stepped together.
constexpr int kLanes = 4;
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
  const StepTable& st = *in.steps;
  const OutputTimes& times = *in.times;
  const int ntimes = times.count();
  const int nspec = chain.nspec;
  const int nSOrg = model.nSOrg;

  if (nspec < 1 || nspec > kMaxMembers || model.ncomp < 0 || model.ncomp > kMaxComp || nSOrg < 0 ||
      nSOrg > kMaxModelSources)
    fatal(ctx, {ff::fmt("(A,I4,A,I4,A)", " **** FATAL ERROR in subr. KINSOLV: a model of", model.ncomp,
                        " compartments for", nspec, " members"),
                ff::fmt("(A,I3,A,I3,A)", "      exceeds the limits of", kMaxComp, " compartments and", kMaxMembers,
                        " members ****")});

  // Set-up.
  NumTim = 1;
  bool frozen = false;
  float age = static_cast<float>(in.ExpAge);
  std::vector<std::string> act_columns;
  for (int s = 1; s <= nSOrg; ++s) act_columns.push_back(model.csour[s]);
  act_columns.push_back("Retained");

  log_line(ctx, ff::fmt("(A,I3)", "Total number of transfers =", model.flows.ntransfers));
  const Plan p = make_plan(model, chain, in.cpt);
  // Integrals start afresh at every age (contents come from the initial conditions).
  for (int m = 0; m <= kMaxMembers; ++m) {
    cont.Q[m].fill(0.0);
    cont.QQ[m].fill(0.0f);
  }
  float S = 0.0f;
  for (int c = 1; c <= p.nB; ++c) S = static_cast<float>(S + cont.X[1][c]);

  const double lambda_thr = nt_threshold(ctx, in);
  bool nt_only = nspec >= 1;
  for (int m = 1; m <= nspec; ++m) {
    if (!(chain.lambda[m] >= lambda_thr)) nt_only = false;
  }
  if (nt_only) {
    NumTim = 100;
    log_line(ctx, "Short lived nt will be written");
  }

  double t = 0.0;
  if (!ctx.batch && ctx.console) {
    console_line(ctx, "");
    if (nt_only) console_line(ctx, "     Computations of nuclear transformations, only.");
    CurSave(ctx);
    console_line(ctx, "     Computations started; time post intake =" + ff::fmt("(F9.2)", t) + " d.");
    ctx.console->flush();
  }

  std::vector<std::string> comp_names;
  for (int c = 1; c <= model.ncomp; ++c) comp_names.push_back(model.compnam[c]);
  if (in.cpt) sink.cpt_heading(comp_names);
  sink.act_heading(act_columns);

  // Rows at t = 0.
  std::vector<double> row(model.ncomp);
  std::vector<double> vals(nSOrg + 1);
  for (int m = 1; m <= nspec; ++m) {
    if (in.cpt) {
      for (int c = 1; c <= model.ncomp; ++c) row[c - 1] = cont.X[m][c];
      sink.cpt_row(chain.name[m], 0.0, row, 0.0);
    }
    if (!nt_only) {
      for (int s = 1; s <= nSOrg; ++s) {
        double v = 0.0;
        if (m == 1) {
          for (int c : model.srcmap.comps[s]) v += cont.X[1][c];
        }
        vals[s - 1] = v;
      }
      vals[nSOrg] = m == 1 ? static_cast<double>(S) : 0.0;
      sink.act_row(chain.name[m], 0.0, vals);
    }
  }

  Clock100(clock);
  const std::span<const std::string> sources(model.csour);
  const int iOther = nSOrg > 0 ? INVECT(ctx, sources, "Other", nSOrg) : 0;
  // Index in csour of every region lumped into "Other" for each member.
  std::vector<std::vector<int>> oth_index(nspec + 1);
  if (in.KinOpt == 1 && iOther > 0) {
    for (int m = 1; m <= nspec; ++m) {
      for (int i = 1; i <= model.nothlist[m]; ++i)
        oth_index[m].push_back(INVECT(ctx, sources, model.othlist[m][i], nSOrg));
    }
  }

  // Current rates r[m][itran] and the step coefficients of every member and stepped compartment.
  const int rstride = p.ntran + 1;
  std::vector<float> r(static_cast<std::size_t>(nspec + 1) * rstride, 0.0f);
  std::vector<StepCoef> coef(static_cast<std::size_t>(nspec + 1) * (p.ncomp + 1));
  bool coef_valid = false;
  double coef_dt = 0.0;
  // Rate of every inflow entry (in the order of the inflow lists) per member.
  const int nin = static_cast<int>(p.in_donor.size());
  std::vector<double> inrate(static_cast<std::size_t>(nspec + 1) * std::max(nin, 1), 0.0);
  // Parents of each member with the rows of their step integrals.
  std::vector<std::vector<ParentRow>> ing_rows(nspec + 1);
  for (int m = 2; m <= nspec; ++m) {
    for (const auto& par : in.ingrowth[m]) {
      if (par.j < 1 || par.j >= m)
        fatal(ctx, {ff::fmt("(A,I3,A,I3,A)", " **** FATAL ERROR in subr. KINSOLV: member", m, " grows in from member",
                            par.j, ";"),
                    "      parents must come before their daughters in the chain ****"});
      ing_rows[m].push_back({cont.Q[par.j].data(), par.B});
    }
  }

  std::vector<double> body(nspec + 1, 0.0), colsum(nspec + 1, 0.0);
  float w2 = 1.0f;
  int j1 = 0, j2 = 0;
  bool oth_fixed = false;
  bool block_written = false;
  int ended_at = st.N[1] + 1;

  auto write_block = [&]() {
    if (!ctx.batch && ctx.console) {
      CurRest(ctx);
      console_line(ctx, "    Computations started; time post intake =" + ff::fmt("(F9.2)", t));
      ctx.console->flush();
    }
    if (in.KinOpt == 1 && !oth_fixed) {
      AGEWT(kStdAgeDays.data(), age, w2, kStdAges, j1, j2);
      if (j1 == kStdAges) oth_fixed = true;
    }
    for (int m = 1; m <= nspec; ++m) {
      if (in.cpt) {
        double err = 0.0;
        const double C = colsum[m];
        if (C != 0.0) {
          const float A = in.stable || !in.bateman ? 1.0f : static_cast<float>(in.bateman(m, t));
          err = 100.0 * std::fabs(static_cast<double>(S * A) - C) / C;
        }
        for (int c = 1; c <= model.ncomp; ++c) row[c - 1] = cont.X[m][c];
        sink.cpt_row(chain.name[m], t, row, err);
      }
      for (int s = 1; s <= nSOrg; ++s) {
        double v = 0.0;
        if (nt_only) {
          for (int c : model.srcmap.comps[s]) v += static_cast<double>(cont.QQ[m][c]) * 86400.0;
        } else {
          for (int c : model.srcmap.comps[s]) v += cont.X[m][c];
        }
        vals[s - 1] = v;
      }
      if (in.KinOpt == 1 && iOther > 0 && !oth_index[m].empty()) {
        const double vOther = vals[iOther - 1];
        double taken = 0.0;
        for (int i = 1; i <= model.nothlist[m]; ++i) {
          const int s = oth_index[m][i - 1];
          if (s <= 0) continue;  // a region the model does not hold keeps its share in "Other"
          const double f =
              (w2 * model.f_Oth[m][j1][i] + (1.0f - w2) * model.f_Oth[m][j2][i]) * vOther;
          vals[s - 1] += f;
          taken += f;
        }
        vals[iOther - 1] -= taken;
      }
      vals[nSOrg] = body[m];
      sink.act_row(chain.name[m], nt_only ? 0.0 : t, vals);
    }
    NumTim = nt_only ? 1 : NumTim + 1;
    block_written = true;
  };

  for (int i = 1; i <= st.N[1]; ++i) {
    const double dt = step_length(st, i);
    if (!(dt > 0.0))
      fatal(ctx, {ff::fmt("(A,I7,A)", " **** FATAL ERROR in subr. KINSOLV: step", i, " of the step table"),
                  "      has no positive length ****"});
    t = t + dt;
    if (!frozen) {
      float w = 1.0f;
      int i1 = 1, i2 = 1;
      if (model.nagegrid > 0) AGEWT(model.agegrid.data(), age, w, model.nagegrid, i1, i2);
      for (int m = 1; m <= nspec; ++m) {
        float* rm = &r[static_cast<std::size_t>(m) * rstride];
        for (int k = 1; k <= p.ntran; ++k) {
          rm[k] = model.nagegrid > 0 ? w * model.trate[k][i1][m] + (1.0f - w) * model.trate[k][i2][m] : 0.0f;
        }
      }
      coef_valid = false;
    }
    if (!coef_valid || dt != coef_dt) {
      for (int m = 1; m <= nspec; ++m) {
        const float* rmi = &r[static_cast<std::size_t>(m) * rstride];
        double* ir = &inrate[static_cast<std::size_t>(m) * nin];
        for (int e = 0; e < nin; ++e) ir[e] = rmi[p.in_tran[e]];
      }
      for (int m = 1; m <= nspec; ++m) {
        const float* rm = &r[static_cast<std::size_t>(m) * rstride];
        StepCoef* cm = &coef[static_cast<std::size_t>(m) * (p.ncomp + 1)];
        for (int c = 1; c <= p.nstep; ++c) {
          double k = chain.lambda[m];
          for (int e = p.out_off[c]; e < p.out_off[c + 1]; ++e) k += rm[p.out_tran[e]];
          cm[c] = step_coef(k, dt, in.eps.sqeps);
        }
      }
      coef_valid = true;
      coef_dt = dt;
    }

    // Members are stepped in groups, member l of a group one compartment behind member l - 1:
    // every value a cell reads (its parents' integrals of this step in the same compartment,
    // its own donors' integrals) is then already what the member-by-member, compartment-by-
    // compartment order gives, while the cells of a group do not wait for each other.
    double total = 0.0;
    for (int m0 = 1; m0 <= nspec; m0 += kLanes) {
      const int lanes = std::min(kLanes, nspec - m0 + 1);
      Lane lane[kLanes];
      for (int l = 0; l < lanes; ++l) {
        const int m = m0 + l;
        if (!nt_only || i == 1) {
          body[m] = 0.0;
          colsum[m] = 0.0;
        }
        Lane& L = lane[l];
        L.lambda = chain.lambda[m];
        L.rate = &inrate[static_cast<std::size_t>(m) * nin];
        L.coef = &coef[static_cast<std::size_t>(m) * (p.ncomp + 1)];
        L.X = cont.X[m].data();
        L.Q = cont.Q[m].data();
        L.QQ = cont.QQ[m].data();
        L.parents = m > 1 ? &ing_rows[m] : nullptr;
      }
      const int last = p.nstep + lanes - 1;
      for (int c = 1; c <= last; ++c) {
        for (int l = 0; l < lanes; ++l) {
          const int cc = c - l;
          if (cc < 1 || cc > p.nstep) continue;
          Lane& L = lane[l];
          const double A0 = L.X[cc];
          double R = 0.0;
          if (L.parents && !L.parents->empty()) {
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
        body[m0 + l] += lane[l].bsum;
        if (in.cpt) colsum[m0 + l] += lane[l].csum;
      }
    }

    if (!frozen && model.nagegrid > 0 && age >= static_cast<float>(model.agegrid[model.nagegrid])) frozen = true;
    age = static_cast<float>(age + dt);

    bool out = false;
    if (nt_only) {
      if (t >= 18250.0) total = 0.0;
      out = total == 0.0;
    } else {
      out = NumTim <= ntimes && t > static_cast<double>(times.T_out[NumTim] - 1e-5f);
    }
    if (!out) continue;
    write_block();
    if (total == 0.0) {
      log_line(ctx, " Compartments are exhausted, quit.");
      ended_at = i;
      break;
    }
    if (age > 36500.0f) {
      if (!ctx.batch) console_line(ctx, "     Attained age > 100 y; computations halted.");
      log_line(ctx, " Attained age > 100 y; computations halted.");
      ended_at = i;
      break;
    }
    if (!nt_only && NumTim > ntimes) {
      // Every output time has its block; later steps would have nothing to report.
      ended_at = i;
      break;
    }
  }
  if (nt_only && !block_written) {
    // The step table ended before the body was exhausted or 18250 d were reached: the
    // transformations counted so far are reported at the end of the table.
    log_line(ctx, " Step table ended before the compartments were exhausted;");
    log_line(ctx, "      transformations are reported at its end.");
    write_block();
  }

  log_line(ctx, ff::fmt("(A,I6,A)", "Calculations completed over", ended_at, " cycles."));
  log_line(ctx, ff::fmt("(A,I4,A)", "Data reported for", NumTim, " time steps."));
  const int hundredths = Clock100(clock);
  if (!ctx.batch && ctx.console) {
    console_line(ctx, ff::fmt("(A,I4,A,I4,A)", "     System of", model.ncomp * nspec,
                              " simultaneous differential equations solved in (100s) =", hundredths, "."));
    console_line(ctx, ff::fmt("(A,I6,A)", "     Calculations completed over", ended_at, " cycles."));
    ctx.console->flush();
  }
  log_line(ctx, ff::fmt("(A,I5,A)", "Computational time (100s) =", hundredths, "."));
}

}  // namespace qiro::torvale
