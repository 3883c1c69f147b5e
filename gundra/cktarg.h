// Target-organ roles for the effective dose: every weighted and remainder organ should be a SEE
// target, and every SEE target should have a role. Gaps are warnings, never stops.
#pragma once
#include "gundra/state.h"

namespace qiro::gundra {

// Checks the SEE target list; switches LungFlag on when it holds respiratory-tract regions.
void CkTarg(State& st);

}  // namespace qiro::gundra
