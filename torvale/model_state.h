// The compartment model of a case: one list of compartments shared by every chain member,
// one numbering of transfers (donor-receiver pairs) and per member its own rate on each
// transfer at each age of the merged age grid. Created empty when the assembly starts and
// kept for every age at intake of the run. All indexes start at 1 (slot 0 unused).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "chain.h"
#include "support/limits.h"

namespace qiro::torvale {

constexpr int kMaxComp = 90;        // compartments
constexpr int kMaxTran = 240;       // transfers
constexpr int kMaxGridAges = 10;    // ages of the merged age grid
constexpr int kMaxModelSources = 90;  // source regions of the model files (names of 8 characters)

// Slots of the excretion names while the pass-1 readers run; they are counted in ncomp
// only when the source-region step appends them behind every other compartment.
constexpr int kSlotExcreta = 88;
constexpr int kSlotFeces = 89;
constexpr int kSlotUrine = 90;

constexpr int kMaxDepEntries = 12;  // deposition entries of a lung model
constexpr int kDepRows = 6;         // rows of the deposition table (100, 365, 1825, 3650, 5475, 7300 d)

// Source-region names of the standard names file with their "counted in Other" flag (STDNAM).
// Filled before the model is assembled; BIOMODEL keeps it.
struct StdSources {
  int count = 0;
  std::array<std::string, kMaxModelSources + 1> name{};  // as written in the file, [1..count]
  std::array<int, kMaxModelSources + 1> StdFlag{};       // 1 when column 10 holds "y"
};

// What COMPRAKE and READMS build from the closed compartment list.
struct SourceMap {
  std::array<std::vector<int>, kMaxModelSources + 1> comps{};  // compartment indexes of region s of csour
  int nflag = 0;                                          // regions whose standard name is flagged
  std::array<int, kMaxModelSources + 1> flagged{};             // their indexes in csour
  // mass[s][j]: mass in kg of region s of csour at standard age j (1..6).
  std::array<std::array<float, kStdAges + 1>, kMaxModelSources + 1> mass{};
  std::array<float, kStdAges + 1> BodyTis{}, HtCont{}, BoneVol{}, FlagSum{};
  bool BoneSurf = false;  // a region with "Bone-S" in characters 3-8
  bool BoneVolm = false;  // a region with "Bone-V" in characters 3-8
};

// What DATABIO keeps from call to call during a run.
struct BioCarry {
  std::array<int, kMaxModelSources + 1> regmem{};        // first member whose file named region s
  std::array<float, kStdAges + 1> OthMass1{};       // "Other" masses of member 1
};

// Deposition data of an inhalation case (DEP66, AMADPAR, the lung readers). Set up by the
// case input before the model is assembled; BIOMODEL keeps it.
struct LungDeposition {
  char LungModel = ' ';  // "a" ICRP-30, "b" ICRP-66, "c" special file; set by the case input
  int N = 0;             // compartment lines of the lung file
  int M = 0;             // deposition entries
  // table[row][entry]: rows 1..6 by standard age, entries 1..12 in lung-file order (single precision).
  std::array<std::array<float, kMaxDepEntries + 1>, kDepRows + 1> table{};
  float D1 = 0, D2 = 0, D3 = 0;  // ICRP-30 regional fractions
};

// Inflow and outflow lists of every compartment, built by FEEDERS from irmatrix once the
// model is assembled and walked by the solver at every step.
constexpr int mtran = 60;  // most inflows and most outflows of one compartment
struct FlowLists {
  std::array<std::vector<int>, kMaxComp + 1> outflow{};  // transfer numbers of (i, j), j increasing
  std::array<std::vector<int>, kMaxComp + 1> inflow{};   // donor compartments of (i, j), i increasing
  int ntransfers = 0;                                    // sum of the outflow counts
};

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
  std::array<std::string, kMaxModelSources + 1> csour{};
  // Per member: source regions lumped into "Other" and their mass fractions at the six
  // standard ages (f_Oth[m][j][0] = 1 minus the sum of the others at standard age j).
  std::array<int, kMaxMembers + 1> nothlist{};
  std::array<std::array<std::string, kMaxModelSources + 1>, kMaxMembers + 1> othlist{};
  std::array<std::array<std::array<float, kMaxModelSources + 1>, kStdAges + 1>, kMaxMembers + 1> f_Oth{};
  std::array<std::array<int, kMaxModelSources + 1>, kMaxMembers + 1> othsrc{};  // index in csour of othlist[m][k]

  // Kept across BIOMODEL (it resets ncomp and ntran only): filled before the assembly starts.
  StdSources stdsrc;
  LungDeposition dep;
  // Built by COMPRAKE/READMS and used by DATABIO and the solver.
  SourceMap srcmap;
  BioCarry biocarry;
  // Built by FEEDERS at the end of the assembly.
  FlowLists flows;
};

}  // namespace qiro::torvale
