// The compartment model of a case: one list of compartments shared by every chain member,
// one numbering of transfers (donor-receiver pairs) and per member its own rate on each
// transfer at each age of the merged age grid. Created empty when the assembly starts and
// kept for every age at intake of the run. All indexes start at 1 (slot 0 unused).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "chain.h"

namespace qiro::torvale {

constexpr int kMaxComp = 90;        // compartments
constexpr int kMaxTran = 240;       // transfers
constexpr int kMaxGridAges = 10;    // ages of the merged age grid
constexpr int kMaxSources = 90;     // source regions (names of 8 characters)
constexpr int kStdAges = 6;         // standard ages of the "Other" mass fractions

// Slots of the excretion names while the pass-1 readers run; they are counted in ncomp
// only when the source-region step appends them behind every other compartment.
constexpr int kSlotExcreta = 88;
constexpr int kSlotFeces = 89;
constexpr int kSlotUrine = 90;

struct ModelState {
  int ncomp = 0;                                          // compartments in compnam
  std::array<std::string, kMaxComp + 1> compnam{};        // 10-character normalised names
  std::array<int, kMaxComp + 1> compown{};                // owner member, 0 = none
  std::vector<std::array<int, kMaxComp + 1>> irmatrix =   // irmatrix[donor][receiver] = itran
      std::vector<std::array<int, kMaxComp + 1>>(kMaxComp + 1);
  int ntran = 0;                                          // transfers numbered so far
  // trate[itran][k][m]: rate in 1/d of transfer itran at grid age k for member m (single precision).
  std::vector<std::array<std::array<float, kMaxMembers + 1>, kMaxGridAges + 1>> trate =
      std::vector<std::array<std::array<float, kMaxMembers + 1>, kMaxGridAges + 1>>(kMaxTran + 1);
  int nagegrid = 0;
  std::array<int, kMaxGridAges + 1> agegrid{};            // merged age grid in days
  // f1age[k][m]: f1 of member m at grid age k.
  std::array<std::array<float, kMaxMembers + 1>, kMaxGridAges + 1> f1age{};
  // Systemic compartments of each member as its own .def file names them.
  std::array<std::array<std::string, kMaxComp + 1>, kMaxMembers + 1> memcomp{};
  std::array<int, kMaxMembers + 1> nmemcomp{};
  // Source regions.
  int nSOrg = 0;
  std::array<std::string, kMaxSources + 1> csour{};
  // Per member: source regions lumped into "Other" and their mass fractions at the six
  // standard ages (f_Oth[m][j][0] = 1 minus the sum of the others at standard age j).
  std::array<int, kMaxMembers + 1> nothlist{};
  std::array<std::array<std::string, kMaxSources + 1>, kMaxMembers + 1> othlist{};
  std::array<std::array<std::array<float, kMaxSources + 1>, kStdAges + 1>, kMaxMembers + 1> f_Oth{};
};

}  // namespace qiro::torvale
