// The compartment kinetics solver. For one age at intake KINSOLV advances the content of
// every chain member in every compartment over the step table, with decay, age-dependent
// transfer rates and ingrowth from parent members, and hands the rows of the activity file
// (.ACT) and the compartment activity file (.CPT) to an ActivitySink at the output times.
//
// Method: no matrix is formed. Each compartment is advanced over a step in closed form
// (ONESTEP) as a single first-order pool with constant removal rate k and a constant mean
// inflow rate R, where R is taken from step integrals already known: the parents' integrals
// of this step (parents come first in chain order) and the donors' integrals (this step's for
// donors earlier in the model order, the previous step's for later ones). The scheme is exact
// for a single draining pool, second-order accurate in the step length where every donor
// precedes its receivers, and first-order where a donor follows its receiver (recycling).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/clock100.h"
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"
#include "torvale/timegrid.h"

namespace qiro::torvale {

// Machine epsilon of double precision and its square root (MACHEPS), computed once a run.
struct MachEps {
  double eps = 0.0;
  double sqeps = 0.0;
};
MachEps MACHEPS();

// The elapsed-time clock lives in the support library.
using qiro::Clock100;
using qiro::Clock100State;

// exp(x) in plain IEEE double arithmetic, without the C library: 2^(k/128) from a table times a
// polynomial of the remainder, so the bits are the same on every machine, scalar or vectorised
// (exp_ieee over an array). Within 0.52 ulp for |x| <= 350; no overflow or underflow handling.
double exp_ieee(double x);
void exp_ieee(const double* x, double* y, int n);

// ONESTEP: one compartment over one step. A0 content at the start, R mean inflow rate,
// k removal rate, dt step length; A content at the end, Q integral of the content over the step.
void ONESTEP(double A0, double R, double k, double dt, double sqeps, double& A, double& Q);

// Contents of one age: X content, Q step integral of the last step, QQ integral since intake
// (single precision), each [member 1..30][compartment 1..90]. The main program clears them
// and INITCOND sets X of the parent before KINSOLV.
struct Contents {
  using Row = std::array<double, kMaxComp + 1>;
  std::vector<Row> X = std::vector<Row>(kMaxMembers + 1, Row{});
  std::vector<Row> Q = std::vector<Row>(kMaxMembers + 1, Row{});
  std::vector<std::array<float, kMaxComp + 1>> QQ =
      std::vector<std::array<float, kMaxComp + 1>>(kMaxMembers + 1, std::array<float, kMaxComp + 1>{});
  void clear();  // every content and integral to 0
};

// Where the solver's rows go (the activity-file writer implements it; tests record them).
// Rows come in file order: the headings, the time-0 block, then one block per output time
// with the members in chain order.
class ActivitySink {
 public:
  virtual ~ActivitySink() = default;
  // .CPT column heading: the compartment names compnam[1..ncomp] (10 characters each).
  virtual void cpt_heading(const std::vector<std::string>& compartments) = 0;
  // .ACT column heading: the source regions csour[1..nSOrg] and "Retained" (8 characters each).
  virtual void act_heading(const std::vector<std::string>& columns) = 0;
  // One .CPT row: member name, time in days, contents of compartments 1..ncomp, error in %.
  virtual void cpt_row(const std::string& member, double t, const std::vector<double>& contents,
                       double error_percent) = 0;
  // One .ACT row: member name, time field in days (0 in the transformations-only variant),
  // values of the nSOrg source regions and last "Retained".
  virtual void act_row(const std::string& member, double t, const std::vector<double>& values) = 0;
};

// Activity ratio A_m(t)/A_1(0) of the pure-parent decay chain (the BATEMAN routine), for the
// error column of the .CPT. The main program passes the chain's BATEMAN.
using BatemanRatio = std::function<double(int m, double t)>;

// The ingrowth sources of member m: parents j (chain order) with their branching fraction B(j, m).
struct IngrowthParent {
  int j = 0;
  float B = 0.0f;
};
using IngrowthLists = std::array<std::vector<IngrowthParent>, kMaxMembers + 1>;

// Everything one call of KINSOLV reads besides the model and the chain.
struct KinsolvInput {
  const OutputTimes* times = nullptr;  // T_out[1..count]
  const StepTable* steps = nullptr;
  MachEps eps;
  int ExpAge = 0;          // age at intake in days
  int KinOpt = 0;          // 0 shared, 1 independent, 2 member by member
  bool cpt = false;        // compartment activity wanted
  bool stable = false;     // stable-element run
  IngrowthLists ingrowth;  // per member m >= 2
  BatemanRatio bateman;    // needed when cpt is set and the run is not a stable-element run
  // Threshold files of the transformations-only mode: the first that exists is read.
  std::string ini_local = "torvale.ini";
  std::string ini_global = "..\\..\\ini\\torvale.ini";
};

// Decay constant threshold of the transformations-only mode from the "ThalfDays" record of the
// local or global torvale.ini: 0.693147 / T, or 0.6931471 (1 day) without a usable record.
double nt_threshold(RunContext& ctx, const KinsolvInput& in);

// Solves one age. NumTim: on return the number of time blocks written.
void KINSOLV(RunContext& ctx, const ModelState& model, const Chain& chain, const KinsolvInput& in,
             Contents& cont, ActivitySink& sink, Clock100State& clock, int& NumTim);

}  // namespace qiro::torvale
