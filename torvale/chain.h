// The decay chain of a case: member 1 is the parent. Built by BLDCHN from the decay-data
// index and read by the model assembly, the solver and the file writers.
// (This struct may grow; the fields below keep their names and meaning.)
#pragma once
#include <array>
#include <string>

namespace qiro::torvale {

constexpr int kMaxMembers = 30;       // members computed
constexpr int kMaxBuildMembers = 50;  // members while the chain is built

struct Chain {
  int nspec = 0;                                         // number of decay members
  std::array<std::string, kMaxMembers + 1> name{};       // 7-character names, [1..nspec]
  std::array<double, kMaxMembers + 1> lambda{};          // decay constants in 1/d
  std::string parent_halflife;                           // 8-character half-life text of the parent
  std::string parent_unit;                               // 2-character unit code of the parent
};

}  // namespace qiro::torvale
