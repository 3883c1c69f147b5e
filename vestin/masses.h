// Region masses of the requested age groups (MassIn), the masses of "other" and "bt-soft",
// and the header test CkHead that the per-age data readers share.
#pragma once
#include <string>
#include <string_view>

#include "vestin/state.h"

namespace qiro::vestin {

// Lower-cases the age text and the label read from a data file's header and stops the run
// when the label is not the expected one (12 columns). Returns the lower-cased age text.
std::string CkHead(State& st, int age_slot, std::string_view age_text, std::string_view label,
                   std::string_view caller, std::string_view expected);

// Reads the region-mass file of the requested age slot and forms the masses of "other" and
// "bt-soft" for it.
void MassIn(State& st, int age_slot);

}  // namespace qiro::vestin
