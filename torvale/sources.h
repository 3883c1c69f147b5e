// Source regions of the compartment model: STDNAM reads the standard source names,
// COMPRAKE appends the excretion sinks and maps compartments to source regions, READMS
// reads the region masses at the six standard ages and forms the mass of "Other".
#pragma once
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// Fills model.stdsrc; called once before the model is assembled.
void STDNAM(RunContext& ctx, ModelState& model);
// Fills csour, nSOrg and model.srcmap; calls READMS last.
void COMPRAKE(RunContext& ctx, ModelState& model, const Chain& chain);
void READMS(RunContext& ctx, ModelState& model);

}  // namespace qiro::torvale
