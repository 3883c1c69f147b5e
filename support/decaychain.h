// Decay chain of a parent nuclide, built from the daughter fields of the decay-data index:
// the members in decay order, their branching fractions and decay constants, and the
// Bateman sums of the activity of any member over every decay path from the parent.
// One builder serves the biokinetic program and the chain viewer; it writes nothing and
// reports every fault as a ChainError (index read failures pass through as DecayError), so
// that each program keeps its own messages.
//
// The build follows one line of first daughters at a time (NucLook); the second and third
// daughters wait on a stack and are taken last first (DauWalk). A daughter already in the
// chain only gains the branching fraction (fields naming one daughter twice add up), so a
// member reached along two paths appears once. A spontaneous-fission daughter (record 9999)
// is always followed last and stands for the one member "Sf". When a branch was met, SortOrd
// moves every parent before its daughters.
//
// Bateman sums: along one path the activity of the last member is the classical sum of
// exponentials with coefficients prod c / prod (lambda_p - lambda_j). When two decay
// constants of a path are equal or close, those divisors vanish and the sum cancels
// catastrophically. Such a path, and any path whose sum loses more than six digits to
// cancellation, is computed instead from the matrix exponential of the path's own decay
// matrix (in activity variables, with one more row that accumulates the integral). That
// matrix is lower bidiagonal with non-negative off-diagonal entries, so after shifting its
// diagonal by the largest decay constant every Taylor term and every squaring adds
// non-negative numbers: no cancellation, equal decay constants included.
#pragma once
#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/decaydata.h"

namespace qiro::decay {

constexpr int kMaxChainMembers = 50;                      // members of a chain
constexpr int kMaxPendingBranches = 2 * kMaxChainMembers;  // each member pushes at most two
constexpr double kLn2 = 0.693147181;                     // decay constant = kLn2 / half-life
constexpr double kMachEps = 0x1p-53;                     // below it ExpInt takes its series

struct ChainError : std::runtime_error {
  enum class Kind {
    too_many_members,   // more than kMaxChainMembers (count = the limit)
    too_many_branches,  // more than kMaxPendingBranches waiting (count = the limit)
    order_not_settled,  // SortOrd gave up (count = the passes made, 4 x members + 1)
    unknown_unit,       // a half-life unit code not in the table (text = the code)
    bad_halflife,       // a half-life text that is blank, unreadable or not above zero (text)
  };
  Kind kind;
  std::string nuclide;  // trimmed: the parent for the limits and the order, else the member
  std::string text;
  std::string unit;  // the half-life faults: the unit code
  int count = 0;
  ChainError(Kind k, std::string what, std::string nuclide_, std::string text_ = {}, int count_ = 0);
};

// What a record whose only daughter is spontaneous fission adds: the biokinetic program
// links it to the member "Sf"; the viewer ends the line there, adding nothing.
enum class FissionOnly { sf_member, nothing };

struct ChainRules {
  NameCompare lookup = NameCompare::exact;  // how the parent is looked up
  FissionOnly fission_only = FissionOnly::sf_member;
};

// The chain table. Arrays are numbered from 1 (slot 0 unused) and sized for
// kMaxChainMembers; n is the number of members (0 when the parent is not in the index).
struct DecayChain {
  DecayChain();
  int n = 0;
  std::vector<std::string> name;      // 7 characters; "Sf" stands for spontaneous fission
  std::vector<std::string> HalfLife;  // 8 characters as in the index (blank for Sf)
  std::vector<std::string> TUnit;     // 2 characters (blank for Sf)
  std::vector<double> Ealpha, Ebeta, Egamma;  // MeV per decay (Sf: 0)
  std::vector<double> lambda;                 // per day (Sf: 0)
  // B[i][j], j != i: fraction of the decays of member i that produce member j; the diagonal
  // holds the initial activity relative to the parent's: B[1][1] = 1, every other 0.
  std::vector<std::vector<double>> B;
  // PARENTS: per member the members i < m with B[i][m] not 0, increasing.
  std::vector<std::vector<int>> parents;
  bool branched = false;  // a pending branch was taken, so SortOrd ran

  bool is_sf(int m) const { return name[m].compare(0, 2, "Sf") == 0; }
};

// Builds the chain of parent (7 characters, letter case set) from the open index: NucLook
// and DauWalk until the stack is empty, SortOrd when a branch was met, the decay constants
// (Timest) and PARENTS. Throws ChainError; index faults throw DecayError. TORVALE's NUCREC (a
// member's index record) and DAUGHTR (its daughters and branches) are the NucLook step here.
DecayChain BuildChain(DecayIndex& index, std::string_view parent, const ChainRules& rules = {});

// Moves every parent before its daughters: at most 4 n passes, each moving the first member
// with a daughter before it to that daughter's place. False when the passes ran out; passes
// then holds 4 n + 1.
bool SortOrd(DecayChain& c, int& passes);

// Fills c.parents from B.
void PARENTS(DecayChain& c);

// Days per unit of a two-character half-life unit code, compared exactly (lower-case codes
// "ys" ... "yy" and the mixed-case "My" ... "Yy" alike); 0 for an unknown code.
double unit_factor(std::string_view TUnit);
// Half-life in days of an 8-character text in the given unit. Throws ChainError unknown_unit
// or bad_halflife (nuclide names the member in the error).
double Timest(std::string_view HalfLife, std::string_view TUnit, std::string_view nuclide = {});

// (1 - e^(-lambda T)) / lambda, the integral of e^(-lambda t) over 0..T; below lambda T = eps
// the series T (1 - x/2 (1 - x/3 (1 - x/4))).
double ExpInt(double lambda, double T, double eps = kMachEps);
// e^X, or 0 for X below -180.
double SafeExp(double X);

struct Activity {
  double A = 0;  // activity of the member at T relative to the parent's initial activity
  double I = 0;  // its integral over 0..T, in days
};
// The activity of member m at T (days) and its integral, summed over every decay path from
// the parent to m (each weighted by its product of branching fractions). Needs c.parents.
Activity BATEMAN(const DecayChain& c, double T, int m, double eps = kMachEps);

// Truncation member from cumulative energies S[1..n] (alpha, electron, photon): for each
// array with S[n] > 0 the member after the last one below 99 % of S[n] (1 when none), 0 for
// an array with S[n] <= 0; the largest of the three.
template <class Real>
int TRUNCIX(std::span<const Real> Salpha, std::span<const Real> Sbeta, std::span<const Real> Sgamma, int n) {
  int best = 0;
  for (const std::span<const Real>& S : {Salpha, Sbeta, Sgamma}) {
    int index = 0;
    if (n >= 1 && S[n] > Real(0)) {
      const Real limit = Real(0.99) * S[n];
      index = 1;
      for (int k = n - 1; k >= 1; --k)
        if (S[k] < limit) {
          index = k + 1;
          break;
        }
    }
    best = std::max(best, index);
  }
  return best;
}

}  // namespace qiro::decay
