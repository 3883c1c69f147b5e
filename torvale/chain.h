// The decay chain of a case: member 1 is the parent. Built by BLDCHN through the shared chain
// builder (support/decaychain.h) and read by the model assembly, the solver and the writers.
// (This struct may grow; the fields below keep their names and meaning.)
#pragma once
#include <array>
#include <string>
#include <vector>

#include "support/decaychain.h"
#include "torvale/context.h"
#include "support/limits.h"

namespace qiro::torvale {

constexpr int kMaxMembers = kMaxChainMembers;  // members computed
constexpr int kMaxBuildMembers = 50;  // members while the chain is built

template <class T>
using MemberArray = std::array<T, kMaxBuildMembers + 1>;  // [1..nspec], slot 0 unused

struct Chain {
  int nspec = 0;                                         // number of decay members
  MemberArray<std::string> name{};                       // 7-character names, [1..nspec]
  MemberArray<double> lambda{};                          // decay constants in 1/d
  std::string parent_halflife;                           // 8-character half-life text of the parent
  std::string parent_unit;                               // 2-character unit code of the parent

  // Per member, from the index record.
  MemberArray<std::string> HalfLife{};  // 8 characters (blank for Sf)
  MemberArray<std::string> TUnit{};     // 2 characters (blank for Sf)
  MemberArray<float> Ealpha{}, Ebeta{}, Egamma{};  // MeV per decay
  // Branching: B[i][j] = fraction of decays of member i that produce member j; B[1][1] = 1.
  std::array<MemberArray<float>, kMaxBuildMembers + 1> B{};
  // Decay-path parents (PARENTS): members i < j with B[i][j] not 0, increasing.
  MemberArray<int> npath{};
  std::array<MemberArray<int>, kMaxBuildMembers + 1> ipath{};  // ipath[j][1..npath[j]]
  // Ingrowth parents (for the solver): members i, not Sf, with B[i][j] > 1e-6, increasing.
  std::array<std::vector<int>, kMaxBuildMembers + 1> ingrowth{};  // ingrowth[j], j >= 2
  // Cumulative energies at 100 years (alpha, electron, photon), MeV per Bq-day of intake.
  MemberArray<float> CumAlpha{}, CumBeta{}, CumGamma{};
  std::string IndexPath;  // the index file opened, as given (the request file keeps 64 characters)

  bool is_sf(int m) const { return name[m].compare(0, 2, "Sf") == 0; }
};

// Builds the chain of the parent chain.name[1] (letter case set) from the index at IndexPath.
// Trunc on entry: negative for a stable-element run (only B[1][1] = 1 and lambda[1] = 0 are
// set, nspec stays as the caller set it). Otherwise on return the default truncation index;
// nspec = 0 when the parent is not in the index. Interactive runs show and log the chain and
// the 100-year table.
void BLDCHN(RunContext& ctx, Chain& chain, int& Trunc, const std::string& IndexPath);

// Routines of BLDCHN, callable on their own.
void PARENTS(Chain& chain);
void CHNLIST(RunContext& ctx, const Chain& chain);
void ingrowth_parents(Chain& chain);
// The 100-year table: cumulative energies of every member (shown and logged when show).
void table_100y(RunContext& ctx, Chain& chain, bool show);

// Machine epsilon of the series branch of EXPINT (what MACHEPS finds: 2^-53).
constexpr double kMachEps = decay::kMachEps;
// Activity ratio A_m(t)/A_1(0) and its integral over 0..t (days), summed over every decay path.
// Stays finite and exact when members of a path have equal or close decay constants.
void BATEMAN(const Chain& chain, float& A, float& AI, double t, int m, double eps = kMachEps);
// (1 - e^(-k t)) / k (t (1 - k t / 2) when k t < eps), and e^x or 0 below -180.
double EXPINT(double k, double t, double eps = kMachEps);
double EXPSAFE(double x);

// Default truncation index from the cumulative energies of members 1..n.
int TRUNCIX(const MemberArray<float>& CumAlpha, const MemberArray<float>& CumBeta,
            const MemberArray<float>& CumGamma, int n);

// Truncation and kinetics dialog (console runs, nspec > 1): nspec in/out, KinOpt out
// (1 independent, 0 shared, 2 member by member). Ends the run above 30 members.
// SpecSuffix: the case's special-file suffix of DEFNAME, for PREDEF.
void CHNOPT(RunContext& ctx, Chain& chain, int Trunc, int& KinOpt, const std::string& SpecSuffix = "   ");
// The members kept: count clamped to 1..nspec; above 30 the limit message ends the run.
int members_kept(RunContext& ctx, const Chain& chain, int count);
[[noreturn]] void chain_too_long(RunContext& ctx, const Chain& chain, int count);
// Members kept in a batch run: ChnLen when not 0, else Trunc; clamped to the chain built,
// never below 1; above 30 members ends the run with the limit message.
void batch_chain_length(RunContext& ctx, Chain& chain, int Trunc, int ChnLen);
// True when every daughter has its predefined f1 and systemic files (folders from ctx).
bool PREDEF(const RunContext& ctx, const Chain& chain, const std::string& SpecSuffix);

}  // namespace qiro::torvale
