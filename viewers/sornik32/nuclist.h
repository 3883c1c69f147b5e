// The nuclide list of one element (RdNdx) and the name taken from a chosen entry.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/decaydata.h"

namespace qiro::sornik {

constexpr int kMaxNuclides = 100;  // entries of one element's list

struct NuclideList {
  std::vector<std::string> entries;  // at most kMaxNuclides
  bool overflow = false;             // the set holds more nuclides of the element
};

// The entries of the element with the 2-character symbol S, in index order: the name (7) and
// a blank, a tab when the trimmed name has 5 characters or fewer, the decay mode (8), a tab,
// the half-life text (8) and the unit code (2). The element's records are contiguous (the
// index is sorted by name): the scan stops at the first record after them. Throws DecayError.
NuclideList RdNdx(decay::DecayIndex& index, std::string_view S);

// The nuclide name of an entry: its text up to and including the first blank, in the letter
// case of the shared nuclide name (symbol "Xx", a trailing metastable letter lower case),
// blank-padded to 7.
std::string EntryNuclide(std::string_view entry);

}  // namespace qiro::sornik
