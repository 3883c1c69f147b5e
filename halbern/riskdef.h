// The risk definition file HALBERN.DAT: which cancer sites are computed, the two factors of
// each and its equation of at most five weighted tissues, and the nuclides whose thyroid risk
// is divided by a factor.
//
// Layout (lines of 150 characters): lines skipped up to the first beginning "STA"; one line a
// site (A9,3X,2F5.3,1X,A120: name, LetFactor, Lethality, equation from column 24); a line
// beginning "END"; lines skipped up to the next "STA"; one line a nuclide (A8,E10.0: name and
// thyroid factor); a line beginning "END".
#pragma once
#include <string>
#include <vector>

#include "platform/textfile.h"

namespace qiro::halbern {

struct State;

// The defaults of the cancer table and the option switches.
void DefUse(State& st);

// Reads the definitions from the lines of HALBERN.DAT.
void RdDef(State& st, const std::vector<std::string>& lines);

// One equation: its tissues (names cut to 8 characters) and weights.
struct Equation {
  int count = 0;
  std::vector<float> weights;
  std::vector<std::string> names;
};
Equation DECODE(State& st, const std::string& equation);

// Matches the tissues of every site against TgtName (without regard to letter case) and
// discards the sites with an unmatched tissue and the later of two sites of one name. Stops
// the run when no site is left.
void CkCan(State& st);

// The site list written to the run log after CkCan: "Cancer/Target tissue definitions." ...
void ListSites(State& st);

}  // namespace qiro::halbern
