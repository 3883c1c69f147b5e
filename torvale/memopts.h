// Member kinetics options: kinetics given by rule to a decay member that has no model of its
// own. Each rule changes only the rates of member m, except that PROMPTEX, NOBLEGAS and
// LUNGCLR may register the compartment "excreta" and new transfers, which all members share.
#pragma once
#include <string>

#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// Member m takes member j's rate on every transfer at every grid age; requires j < m.
void COPEM(RunContext& ctx, ModelState& model, int m, int j);
// Member m stays where it is formed in the parent's systemic compartments (1.0E-10 per day).
void NOREMOV(RunContext& ctx, ModelState& model, int m);
// Member m leaves every compartment for "excreta" at 1000 per day.
void PROMPTEX(RunContext& ctx, ModelState& model, int m);
// Noble-gas removal by the first two characters of the 7-character member name.
void NOBLEGAS(RunContext& ctx, ModelState& model, int m, const std::string& name);
// Clearance of a noble-gas member from the respiratory-tract compartments (100 per day).
void LUNGCLR(RunContext& ctx, ModelState& model, int m);

// The member-by-member dialog: option a, b or c for members 2..nspec.
void member_dialog(RunContext& ctx, ModelState& model, const Chain& chain);

}  // namespace qiro::torvale
