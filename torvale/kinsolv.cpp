#include "torvale/kinsolv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

#include "torvale/exp_table.inc"

constexpr double kExpShift = 0x1.8p52;  // adding it rounds to an integer, held in the low bits
constexpr std::uint64_t kExpShiftBits = 0x4338000000000000ull;
// Taylor coefficients of exp(r) - 1 beyond r: for |r| <= ln 2 / 256 the first term left out,
// r^6 / 720, is below 2^-60 of the result.
constexpr double kExpC2 = 0.5, kExpC3 = 1.0 / 6.0, kExpC4 = 1.0 / 24.0, kExpC5 = 1.0 / 120.0;

using v4d = double __attribute__((vector_size(4 * sizeof(double))));
using v4f = float __attribute__((vector_size(4 * sizeof(float))));
using v4i = std::int64_t __attribute__((vector_size(4 * sizeof(std::int64_t))));
using v4u = std::uint64_t __attribute__((vector_size(4 * sizeof(std::uint64_t))));

// exp_ieee of four values, operation for operation as the scalar exp_ieee.
__attribute__((always_inline)) inline void exp_ieee4(const v4d& x, v4d& y) {
  const v4d kd = x * kExpInvLn2N + kExpShift;
  const v4d kn = kd - kExpShift;
  const v4d r = (x - kn * kExpLn2hiN) - kn * kExpLn2loN;
  const v4i k = (v4i)((v4u)kd - kExpShiftBits);
  const v4i j = k & 127;
  const v4i e = k >> 7;
  const v4d tail = {kExp2Tail[j[0]], kExp2Tail[j[1]], kExp2Tail[j[2]], kExp2Tail[j[3]]};
  const v4u bits = {kExp2Bits[j[0]], kExp2Bits[j[1]], kExp2Bits[j[2]], kExp2Bits[j[3]]};
  const v4d r2 = r * r;
  const v4d tmp = tail + r + r2 * (kExpC2 + r * kExpC3) + r2 * r2 * (kExpC4 + r * kExpC5);
  const v4d scale = (v4d)(bits + ((v4u)e << 52));
  y = scale + scale * tmp;
}

}  // namespace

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

double exp_ieee(double x) {
  const double kd = x * kExpInvLn2N + kExpShift;
  const double kn = kd - kExpShift;
  const double r = (x - kn * kExpLn2hiN) - kn * kExpLn2loN;
  std::uint64_t kbits;
  std::memcpy(&kbits, &kd, sizeof kbits);
  const auto k = static_cast<std::int64_t>(kbits - kExpShiftBits);
  const std::int64_t j = k & 127;
  const std::int64_t e = k >> 7;
  const double r2 = r * r;
  const double tmp = kExp2Tail[j] + r + r2 * (kExpC2 + r * kExpC3) + r2 * r2 * (kExpC4 + r * kExpC5);
  const std::uint64_t sbits = kExp2Bits[j] + (static_cast<std::uint64_t>(e) << 52);
  double scale;
  std::memcpy(&scale, &sbits, sizeof scale);
  return scale + scale * tmp;
}

void exp_ieee(const double* x, double* y, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    v4d v, w;
    std::memcpy(&v, x + i, sizeof v);
    exp_ieee4(v, w);
    std::memcpy(y + i, &w, sizeof w);
  }
  for (; i < n; ++i) y[i] = exp_ieee(x[i]);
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

inline StepForm step_form(double x, double sqeps) {
  if (x == 0.0) return StepForm::none;
  if (x > 0.0 && x < sqeps) return StepForm::small;
  if (x > 50.0) return StepForm::large;
  return StepForm::full;
}

// The coefficient of removal rate k with E = exp(-x) already computed (only the small and full
// forms keep it).
inline StepCoef step_coef_of(double k, double x, double E, double sqeps) {
  StepCoef c;
  c.k = k;
  c.x = x;
  c.form = step_form(x, sqeps);
  if (c.form == StepForm::small || c.form == StepForm::full) c.E = E;
  if (c.form == StepForm::full) c.omE = 1.0 - c.E;
  return c;
}

inline StepCoef step_coef(double k, double dt, double sqeps) {
  const double x = k * dt;
  const StepForm f = step_form(x, sqeps);
  return step_coef_of(k, x, f == StepForm::small || f == StepForm::full ? exp_ieee(-x) : 0.0, sqeps);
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

// The step loop walks the cells of the model along wavefronts: the cell of member m and
// compartment cc reads this step's integrals of its parents in compartment cc and of its own
// donors before cc, so the cells of one wavefront cc + m are independent of each other. The
// contents, integrals and coefficients are held skewed, cell (m, cc) in row cc + m - 1 + kPad,
// column m - 1 of a table of M columns: a wavefront is one row. Members are stepped in groups
// of kLanes columns that walk the rows one after the other; rows outside the model stay
// empty (zero content, no inflow, a neutral coefficient) and step to zero.
constexpr int kLanes = 8;
constexpr int kPad = kLanes;

// Where the lanes of an iteration find what they read. In iteration c (1 .. nstep + kLanes - 1)
// lane l of a group steps compartment c - l. Reads are offsets from the lane's own cell; a slot
// whose lanes share one offset is read as one contiguous vector.
struct LaneLayout {
  int G = 0;     // groups; columns past the last member stay empty
  int M = 0;     // G * kLanes columns
  int nrow = 0;  // rows of the table
  // Inflow slots of iteration c: slot_off[c] .. slot_off[c + 1] - 1; per slot the donors'
  // offsets, one shared (slot_shared) or one per lane (slot_donor[s * kLanes + l]), and where
  // each lane's rate is in the rates from the group's first column on (row 0, all zero, for an
  // empty slot, which reads a cell of the table at rate 0).
  std::vector<int> slot_off, slot_rate;
  std::vector<std::ptrdiff_t> slot_donor;
  std::vector<unsigned char> slot_shared;
  // Outflow slots of iteration c: out_off[c] .. out_off[c + 1] - 1; per slot and lane where the
  // rate is in the rates from the group's first column on (row 0, all zero, for an empty slot).
  std::vector<int> out_off, out_rate;
  // [c * kLanes + l]: 1 where compartment c - l is a compartment of the body (in_body), is
  // stepped (in_model), else 0; [m - 1]: 1 for the columns of members (is_member).
  std::vector<double> in_body, in_model, is_member;
  // Parent slots of group g: par_first[g] .. par_first[g + 1] - 1; per slot and lane the offset
  // of the parent's cell of the same compartment and the branching fraction (0 when empty).
  std::vector<int> par_first;
  std::vector<std::ptrdiff_t> par_off;
  std::vector<unsigned char> par_shared;
  std::vector<double> par_B;
  std::vector<double> lambda;  // [M] decay constants, 0 in empty columns

  std::size_t cell(int m, int cc) const {
    return static_cast<std::size_t>(cc + m - 1 + kPad) * M + (m - 1);
  }
  // The row group g steps in iteration c.
  std::size_t row(int g, int c) const { return static_cast<std::size_t>(c + g * kLanes + kPad); }
};

// The working state of one age: the plan, the current rates and step coefficients, the skewed
// contents of the step loop, its sums and what the blocks need.
struct Solve {
  RunContext& ctx;
  const ModelState& model;
  const Chain& chain;
  const KinsolvInput& in;
  Contents& cont;
  ActivitySink& sink;

  Plan p;
  LaneLayout lay;
  int nspec = 0, nSOrg = 0, ntimes = 0;
  bool nt_only = false;
  float S_parent = 0.0f;  // the parent's content at time 0 in the compartments of the body
  double t = 0.0;
  float age = 0.0f;
  bool frozen = false;
  int NumTim = 1;

  // Rates r[itran * M + m - 1] (single precision): the members of one transfer side by side.
  std::vector<float> r;
  // Step coefficients by cell (k, E, 1 - E) and a flag per row and four columns where some lane
  // needs a form other than the full one; valid for steps of length coef_dt at the current rates.
  std::vector<double> k, E, omE;
  std::vector<unsigned char> other_form;
  bool coef_valid = false;
  double coef_dt = 0.0;
  // Per cell whether E is the C library's exp of its x; whether every kept E is.
  std::vector<unsigned char> E_lib;
  bool coef_settled = false;
  // Skewed contents X, step integrals Q and integrals since intake QQ.
  std::vector<double> X, Q;
  std::vector<float> QQ;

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

// Appends one slot: the offsets of the used lanes (a shared one where they agree; empty lanes
// then take it too, reading some cell of the table at a zero factor) or one per lane.
void push_slot(const std::ptrdiff_t (&off)[kLanes], const bool (&used)[kLanes], std::vector<std::ptrdiff_t>& offs,
               std::vector<unsigned char>& shared) {
  bool first = true, same = true;
  std::ptrdiff_t common = 0;
  for (int l = 0; l < kLanes; ++l) {
    if (!used[l]) continue;
    if (first) common = off[l];
    same = same && off[l] == common;
    first = false;
  }
  shared.push_back(same ? 1 : 0);
  for (int l = 0; l < kLanes; ++l) offs.push_back(same ? common : used[l] ? off[l] : 0);
}

// The outflow slots of iteration c: lane l takes the outflow transfers of compartment c - l in
// plan order, lanes with fewer are padded with empty slots.
void lay_outflow_slots(const Plan& p, int c, LaneLayout& lay) {
  lay.out_off[c] = static_cast<int>(lay.out_rate.size()) / kLanes;
  int slots = 0;
  for (int l = 0; l < kLanes; ++l) {
    const int cc = c - l;
    if (cc >= 1 && cc <= p.nstep) slots = std::max(slots, p.out_off[cc + 1] - p.out_off[cc]);
  }
  for (int s = 0; s < slots; ++s) {
    for (int l = 0; l < kLanes; ++l) {
      const int cc = c - l;
      const bool used = cc >= 1 && cc <= p.nstep && s < p.out_off[cc + 1] - p.out_off[cc];
      lay.out_rate.push_back((used ? p.out_tran[p.out_off[cc] + s] * lay.M : 0) + l);
    }
  }
  lay.out_off[c + 1] = static_cast<int>(lay.out_rate.size()) / kLanes;
}

// What every iteration reads: the inflow slots (lane l takes the inflow entries of compartment
// c - l in plan order, lanes with fewer entries are padded with empty slots), the outflow slots,
// and which lanes hold compartments of the model and of the body.
void lay_iterations(const Plan& p, LaneLayout& lay) {
  const int last = p.nstep + kLanes - 1;
  lay.slot_off.assign(last + 2, 0);
  lay.out_off.assign(last + 2, 0);
  lay.in_body.assign(static_cast<std::size_t>(last + 1) * kLanes, 0.0);
  lay.in_model.assign(static_cast<std::size_t>(last + 1) * kLanes, 0.0);
  for (int c = 1; c <= last; ++c) {
    lay.slot_off[c] = static_cast<int>(lay.slot_shared.size());
    int slots = 0;
    for (int l = 0; l < kLanes; ++l) {
      const int cc = c - l;
      if (cc >= 1 && cc <= p.nstep) slots = std::max(slots, p.in_off[cc + 1] - p.in_off[cc]);
      lay.in_body[static_cast<std::size_t>(c) * kLanes + l] = cc >= 1 && cc <= p.nB ? 1.0 : 0.0;
      lay.in_model[static_cast<std::size_t>(c) * kLanes + l] = cc >= 1 && cc <= p.nstep ? 1.0 : 0.0;
    }
    lay_outflow_slots(p, c, lay);
    for (int s = 0; s < slots; ++s) {
      std::ptrdiff_t off[kLanes] = {};
      bool used[kLanes] = {};
      for (int l = 0; l < kLanes; ++l) {
        const int cc = c - l;
        used[l] = cc >= 1 && cc <= p.nstep && s < p.in_off[cc + 1] - p.in_off[cc];
        const int e = used[l] ? p.in_off[cc] + s : -1;
        // The donor's cell lies (d - cc) rows off in the same column.
        off[l] = used[l] ? static_cast<std::ptrdiff_t>(p.in_donor[e] - cc) * lay.M : 0;
        lay.slot_rate.push_back((used[l] ? p.in_tran[e] * lay.M : 0) + l);
      }
      push_slot(off, used, lay.slot_donor, lay.slot_shared);
    }
  }
  lay.slot_off[last + 1] = static_cast<int>(lay.slot_shared.size());
}

// The parent slots of every group: lane l takes the ingrowth parents of its member in order,
// padded with empty slots.
void lay_parent_slots(Solve& sv) {
  LaneLayout& lay = sv.lay;
  lay.par_first.assign(lay.G + 1, 0);
  for (int g = 0; g < lay.G; ++g) {
    lay.par_first[g] = static_cast<int>(lay.par_shared.size());
    std::size_t slots = 0;
    for (int l = 0; l < kLanes; ++l) {
      const int m = g * kLanes + l + 1;
      if (m >= 2 && m <= sv.nspec) slots = std::max(slots, sv.in.ingrowth[m].size());
    }
    for (std::size_t s = 0; s < slots; ++s) {
      std::ptrdiff_t off[kLanes] = {};
      bool used[kLanes] = {};
      for (int l = 0; l < kLanes; ++l) {
        const int m = g * kLanes + l + 1;
        used[l] = m >= 2 && m <= sv.nspec && s < sv.in.ingrowth[m].size();
        // Member j's cell of the same compartment lies (j - m) rows and columns off.
        off[l] = used[l] ? static_cast<std::ptrdiff_t>(sv.in.ingrowth[m][s].j - m) * (lay.M + 1) : 0;
        lay.par_B.push_back(used[l] ? static_cast<double>(sv.in.ingrowth[m][s].B) : 0.0);
      }
      push_slot(off, used, lay.par_off, lay.par_shared);
    }
  }
  lay.par_first[lay.G] = static_cast<int>(lay.par_shared.size());
}

// The skewed arrays of the step loop, every cell empty and with the neutral coefficient
// (full form, k = 1, E = 0), which steps an empty cell to zero.
void lay_lanes(Solve& sv) {
  LaneLayout& lay = sv.lay;
  lay.G = (sv.nspec + kLanes - 1) / kLanes;
  lay.M = lay.G * kLanes;
  lay.nrow = sv.p.ncomp + lay.M + 2 * kPad + 1;
  lay_iterations(sv.p, lay);
  lay_parent_slots(sv);
  lay.lambda.assign(lay.M, 0.0);
  lay.is_member.assign(lay.M, 0.0);
  for (int m = 1; m <= sv.nspec; ++m) {
    lay.lambda[m - 1] = sv.chain.lambda[m];
    lay.is_member[m - 1] = 1.0;
  }

  const std::size_t cells = static_cast<std::size_t>(lay.nrow) * lay.M;
  sv.r.assign(static_cast<std::size_t>(sv.p.ntran + 1) * lay.M, 0.0f);
  sv.k.assign(cells, 1.0);
  sv.E.assign(cells, 0.0);
  sv.omE.assign(cells, 1.0);
  sv.E_lib.assign(cells, 0);
  sv.other_form.assign(static_cast<std::size_t>(lay.nrow) * lay.M / 4, 0);
  sv.X.assign(cells, 0.0);
  sv.Q.assign(cells, 0.0);
  sv.QQ.assign(cells, 0.0f);
}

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

  for (int m = 2; m <= sv.nspec; ++m) {
    for (const auto& par : sv.in.ingrowth[m]) {
      if (par.j < 1 || par.j >= m)
        fatal(sv.ctx, {ff::fmt("(A,I3,A,I3,A)", " **** FATAL ERROR in subr. KINSOLV: member", m,
                               " grows in from member", par.j, ";"),
                       "      parents must come before their daughters in the chain ****"});
    }
  }
  lay_lanes(sv);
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

// Rates at the attained age: the grid rates blended between the two grid ages about it, in
// single precision, four members at a time.
void blend_rates(Solve& sv) {
  const ModelState& model = sv.model;
  const int M = sv.lay.M;
  if (model.nagegrid <= 0) {
    std::fill(sv.r.begin(), sv.r.end(), 0.0f);
    sv.coef_valid = false;
    return;
  }
  float w = 1.0f;
  int i1 = 1, i2 = 1;
  AGEWT(model.agegrid.data(), sv.age, w, model.nagegrid, i1, i2);
  const float w1 = 1.0f - w;
  const int full = sv.nspec / 4 * 4;
  for (int t = 1; t <= sv.p.ntran; ++t) {
    const float* a = &model.trate[t][i1][1];
    const float* b = &model.trate[t][i2][1];
    float* rt = &sv.r[static_cast<std::size_t>(t) * M];
    for (int m = 0; m < full; m += 4) {
      v4f va, vb;
      std::memcpy(&va, a + m, sizeof va);
      std::memcpy(&vb, b + m, sizeof vb);
      const v4f v = w * va + w1 * vb;
      std::memcpy(rt + m, &v, sizeof v);
    }
    for (int m = full; m < sv.nspec; ++m) rt[m] = w * a[m] + w1 * b[m];
  }
  sv.coef_valid = false;
}

// What step_group reads and writes for one group.
struct GroupStep {
  const LaneLayout* lay = nullptr;
  int g = 0, last = 0;  // iterations 1 .. last
  double dt = 0.0;
  bool nt_only = false;
  double sqeps = 0.0;
  double *k = nullptr, *E = nullptr, *omE = nullptr;
  unsigned char* E_lib = nullptr;  // per cell: E is the library's exp of the cell's x
  bool same_dt = false;            // the step before had this length
  const float* r = nullptr;  // the rates from the group's first column on
  unsigned char* other_form = nullptr;
  double *X = nullptr, *Q = nullptr;
  float* QQ = nullptr;
  // Out: per lane the sums over the body and over every stepped compartment (content, or
  // transformations in the transformations-only mode); the content of the body.
  double bsum[kLanes] = {}, csum[kLanes] = {};
  double total = 0.0;
};

// Reads four lanes of a slot: the cells at the lanes' offsets from the lanes' own cells at o.
__attribute__((always_inline)) inline void read_slot(const double* Q, std::size_t o, const std::ptrdiff_t* off,
                                                     bool shared, v4d& v) {
  if (shared) {
    std::memcpy(&v, Q + o + off[0], sizeof v);
  } else {
    v = v4d{Q[o + off[0]], Q[o + 1 + off[1]], Q[o + 2 + off[2]], Q[o + 3 + off[3]]};
  }
}

// E of the lanes at o whose removal rate and step length are those of the step before: the C
// library's exp of their x, computed once and then kept. A coefficient used unchanged over many
// steps would otherwise carry exp_ieee's last-bit difference into every step, a difference
// that grows with their number; a coefficient that changes every step spreads no such drift.
__attribute__((always_inline)) inline void keep_library_exp(const GroupStep& a, std::size_t o, const v4d& k,
                                                            const v4d& x, const v4i& in, v4d& E) {
  v4d k_prev, E_prev;
  std::memcpy(&k_prev, a.k + o, sizeof k_prev);
  std::memcpy(&E_prev, a.E + o, sizeof E_prev);
  const v4i same = (k == k_prev) & in;
  if (!a.same_dt || (same[0] | same[1] | same[2] | same[3]) == 0) {
    std::uint32_t flags;
    std::memcpy(&flags, a.E_lib + o, sizeof flags);
    if (flags != 0) std::memset(a.E_lib + o, 0, sizeof flags);
    return;
  }
  for (int l = 0; l < 4; ++l) {
    unsigned char& lib = a.E_lib[o + l];
    if (!same[l]) {
      lib = 0;
      continue;
    }
    E[l] = lib ? E_prev[l] : std::exp(-x[l]);
    lib = 1;
  }
}

// Step coefficients of four lanes at o, as step_coef: removal rate k = decay constant + outflow
// rates, E = exp(-k dt) kept by the small and full forms, 1 - E by the full form. Cells outside
// the model get the neutral coefficient. Returns whether some lane needs another form than the
// full one.
__attribute__((always_inline)) inline bool lane_coefficients(const LaneLayout& lay, const GroupStep& a, int c, int h,
                                                             std::size_t o, const v4d& lambda, const v4d& used,
                                                             v4d& k, v4d& E, v4d& omE) {
  k = lambda;
  for (int s = lay.out_off[c]; s < lay.out_off[c + 1]; ++s) {
    const int* ri = &lay.out_rate[static_cast<std::size_t>(s) * kLanes + 4 * h];
    k += v4d{a.r[ri[0]], a.r[ri[1]], a.r[ri[2]], a.r[ri[3]]};
  }
  const v4d x = k * a.dt;
  exp_ieee4(-x, E);
  const v4i in = used != 0.0;
  keep_library_exp(a, o, k, x, in, E);
  const auto none_or_large = (x == 0.0) | (x > 50.0);
  const auto other = (none_or_large | ((x > 0.0) & (x < a.sqeps))) & in;
  E = none_or_large ? 0.0 : E;
  omE = other ? 0.0 : 1.0 - E;
  k = in ? k : 1.0;
  E = in ? E : 0.0;
  omE = in ? omE : 1.0;
  return (other[0] | other[1] | other[2] | other[3]) != 0;
}

// One step of the members of a group, row by row: the lanes of a row are independent and are
// stepped four at a time as one vector, each lane with the very operations of step_apply in its
// order (four lanes of which some need another form than the full one are stepped lane by lane
// with step_apply itself). At fresh rates the coefficients are computed on the way, off the
// path that carries one row's integrals to the next.
template <bool fresh>
__attribute__((always_inline)) inline void step_group(GroupStep& a) {
  const LaneLayout& lay = *a.lay;
  constexpr int kQuads = kLanes / 4;
  const v4d zero = {0.0, 0.0, 0.0, 0.0};
  const v4d dt = zero + a.dt;
  const v4d cut = zero + 1e-25;
  v4d lambda[kQuads], member[kQuads], bsum[kQuads], csum[kQuads], total[kQuads];
  for (int h = 0; h < kQuads; ++h) {
    std::memcpy(&lambda[h], &lay.lambda[static_cast<std::size_t>(a.g) * kLanes + 4 * h], sizeof(v4d));
    std::memcpy(&member[h], &lay.is_member[static_cast<std::size_t>(a.g) * kLanes + 4 * h], sizeof(v4d));
    bsum[h] = csum[h] = total[h] = zero;
  }
  const int p0 = lay.par_first[a.g], p1 = lay.par_first[a.g + 1];
  for (int c = 1; c <= a.last; ++c) {
    const std::size_t row = lay.row(a.g, c);
    for (int h = 0; h < kQuads; ++h) {
      const std::size_t o = row * lay.M + static_cast<std::size_t>(a.g) * kLanes + 4 * h;
      unsigned char& other = a.other_form[o / 4];
      v4d k, E, omE;
      if constexpr (fresh) {
        v4d model;
        std::memcpy(&model, &lay.in_model[static_cast<std::size_t>(c) * kLanes + 4 * h], sizeof model);
        other = lane_coefficients(lay, a, c, h, o, lambda[h], model * member[h], k, E, omE);
        std::memcpy(a.k + o, &k, sizeof k);
        std::memcpy(a.E + o, &E, sizeof E);
        std::memcpy(a.omE + o, &omE, sizeof omE);
      } else {
        std::memcpy(&k, a.k + o, sizeof k);
        std::memcpy(&E, a.E + o, sizeof E);
        std::memcpy(&omE, a.omE + o, sizeof omE);
      }
      // Mean inflow rate: ingrowth from the parents, then the donors in plan order.
      v4d gsum = zero;
      for (int s = p0; s < p1; ++s) {
        const std::size_t i = static_cast<std::size_t>(s) * kLanes + 4 * h;
        v4d B, q;
        std::memcpy(&B, &lay.par_B[i], sizeof B);
        read_slot(a.Q, o, &lay.par_off[i], lay.par_shared[s], q);
        gsum += B * q;
      }
      v4d R = lambda[h] * gsum;
      for (int s = lay.slot_off[c]; s < lay.slot_off[c + 1]; ++s) {
        const std::size_t i = static_cast<std::size_t>(s) * kLanes + 4 * h;
        const int* ri = &lay.slot_rate[i];
        const v4d rate = {a.r[ri[0]], a.r[ri[1]], a.r[ri[2]], a.r[ri[3]]};
        v4d q;
        read_slot(a.Q, o, &lay.slot_donor[i], lay.slot_shared[s], q);
        R += rate * q;
      }
      R = R / dt;

      v4d A0, A, Qn;
      std::memcpy(&A0, a.X + o, sizeof A0);
      if (!other) {
        const v4d Aeq = R / k;
        A = (A0 - Aeq) * E + Aeq;
        Qn = ((A0 - Aeq) * omE + R * dt) / k;
      } else {
        for (int l = 0; l < 4; ++l) {
          StepCoef cf;
          cf.k = k[l];
          cf.x = cf.k * a.dt;
          cf.form = step_form(cf.x, a.sqeps);
          cf.E = E[l];
          cf.omE = omE[l];
          double Al = 0.0, Ql = 0.0;
          if (A0[l] != 0.0 || R[l] != 0.0) step_apply(cf, A0[l], R[l], a.dt, Al, Ql);
          A[l] = Al;
          Qn[l] = Ql;
        }
      }
      A = A < cut ? zero : A;
      Qn = Qn < cut ? zero : Qn;
      std::memcpy(a.X + o, &A, sizeof A);
      std::memcpy(a.Q + o, &Qn, sizeof Qn);
      v4f qq;
      std::memcpy(&qq, a.QQ + o, sizeof qq);
      qq = __builtin_convertvector(__builtin_convertvector(qq, v4d) + Qn, v4f);
      std::memcpy(a.QQ + o, &qq, sizeof qq);

      const v4d add = a.nt_only ? Qn * 86400.0 : A;
      v4d body;
      std::memcpy(&body, &lay.in_body[static_cast<std::size_t>(c) * kLanes + 4 * h], sizeof body);
      bsum[h] += body != zero ? add : zero;
      total[h] += body != zero ? A : zero;
      csum[h] += add;
    }
  }
  for (int l = 0; l < kLanes; ++l) {
    a.bsum[l] = bsum[l / 4][l % 4];
    a.csum[l] = csum[l / 4][l % 4];
    a.total += total[l / 4][l % 4];
  }
}

// The step of a group at fresh rates and at the rates of the step before, on x86-64 each
// compiled for the vector units the processor has (no fused multiply-add: the same bits).
#if defined(__x86_64__)
#define KINSOLV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KINSOLV_VECTOR_CLONES
#endif
KINSOLV_VECTOR_CLONES void step_group_fresh(GroupStep& a) { step_group<true>(a); }
KINSOLV_VECTOR_CLONES void step_group_kept(GroupStep& a) { step_group<false>(a); }

// One step of every member, group by group. Returns the content of the body summed over the
// members (only its being zero matters).
double step_members(Solve& sv, int i, double dt, bool fresh) {
  const LaneLayout& lay = sv.lay;
  double total = 0.0;
  for (int g = 0; g < lay.G; ++g) {
    GroupStep a;
    a.lay = &lay;
    a.g = g;
    a.last = sv.p.nstep > 0 ? sv.p.nstep + kLanes - 1 : 0;
    a.dt = dt;
    a.nt_only = sv.nt_only;
    a.sqeps = sv.in.eps.sqeps;
    a.k = sv.k.data();
    a.E = sv.E.data();
    a.omE = sv.omE.data();
    a.E_lib = sv.E_lib.data();
    a.same_dt = dt == sv.coef_dt;
    a.other_form = sv.other_form.data();
    a.r = &sv.r[static_cast<std::size_t>(g) * kLanes];
    a.X = sv.X.data();
    a.Q = sv.Q.data();
    a.QQ = sv.QQ.data();
    if (fresh)
      step_group_fresh(a);
    else
      step_group_kept(a);
    for (int l = 0; l < kLanes; ++l) {
      const int m = g * kLanes + l + 1;
      if (m > sv.nspec) break;
      if (!sv.nt_only || i == 1) {
        sv.body[m] = 0.0;
        sv.colsum[m] = 0.0;
      }
      sv.body[m] += a.bsum[l];
      if (sv.in.cpt) sv.colsum[m] += a.csum[l];
    }
    total += a.total;
  }
  return total;
}

// The contents of the stepped compartments into the skewed arrays (the integrals are zero at
// the start of an age) and back for the blocks and the caller.
void load_lanes(Solve& sv) {
  for (int m = 1; m <= sv.nspec; ++m) {
    for (int cc = 1; cc <= sv.p.nstep; ++cc) {
      const std::size_t i = sv.lay.cell(m, cc);
      sv.X[i] = sv.cont.X[m][cc];
      sv.Q[i] = sv.cont.Q[m][cc];
      sv.QQ[i] = sv.cont.QQ[m][cc];
    }
  }
}

void store_lanes(Solve& sv) {
  for (int m = 1; m <= sv.nspec; ++m) {
    for (int cc = 1; cc <= sv.p.nstep; ++cc) {
      const std::size_t i = sv.lay.cell(m, cc);
      sv.cont.X[m][cc] = sv.X[i];
      sv.cont.Q[m][cc] = sv.Q[i];
      sv.cont.QQ[m][cc] = sv.QQ[i];
    }
  }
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

// Before coefficients are kept for the steps that follow: every E the library's exp of its
// cell's x (see keep_library_exp), and 1 - E with it. Cells without E (outside the model, or
// the forms for x = 0 and x > 50) keep theirs.
void settle_coefficients(Solve& sv, double dt) {
  for (std::size_t i = 0; i < sv.E.size(); ++i) {
    if (sv.E[i] == 0.0 || sv.E_lib[i]) continue;
    const double x = sv.k[i] * dt;
    sv.E[i] = std::exp(-x);
    if (sv.omE[i] != 0.0) sv.omE[i] = 1.0 - sv.E[i];
    sv.E_lib[i] = 1;
  }
  sv.coef_settled = true;
}

// Stepping over the step table until the last output time, an empty body or an attained age
// of 100 years; returns the number of steps taken.
int step_loop(Solve& sv) {
  const StepTable& st = *sv.in.steps;
  const OutputTimes& times = *sv.in.times;
  for (int i = 1; i <= st.N[1]; ++i) {
    const double dt = step_length(st, i);
    if (!(dt > 0.0))
      fatal(sv.ctx, {ff::fmt("(A,I7,A)", " **** FATAL ERROR in subr. KINSOLV: step", i, " of the step table"),
                     "      has no positive length ****"});
    sv.t = sv.t + dt;
    if (!sv.frozen) blend_rates(sv);
    const bool fresh = !sv.coef_valid || dt != sv.coef_dt;
    if (!fresh && !sv.coef_settled) settle_coefficients(sv, dt);
    double total = step_members(sv, i, dt, fresh);
    sv.coef_valid = true;
    sv.coef_dt = dt;
    if (fresh) sv.coef_settled = false;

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
    store_lanes(sv);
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
    store_lanes(sv);
    write_block(sv);
  }
  return st.N[1] + 1;
}

// The step loop over the skewed contents, which hold the contents between the blocks.
int step_table(Solve& sv) {
  load_lanes(sv);
  const int ended_at = step_loop(sv);
  store_lanes(sv);
  return ended_at;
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
