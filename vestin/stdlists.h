// RdStd: VESTIN's standard lists of source, target and age names from the standard names file.
#pragma once
#include "vestin/state.h"

namespace qiro::vestin {

// Locates "StdNames.txt" (work folder, else VESTIN.INI) and fills st.std.
void RdStd(State& st);

// Looks up the fixed regions of the computation (st.fx) in the standard lists; a missing name
// stops the run. The ICRP-66 regions are looked up only when the request names them.
void LookUpFixed(State& st);

}  // namespace qiro::vestin
