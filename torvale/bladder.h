// Readers of the urinary bladder model file icrp67.bld: TIMEBLD registers its ages, the
// bladder contents and the urine sink; BLADDAT sets the emptying rate of one member.
#pragma once
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

void TIMEBLD(RunContext& ctx, ModelState& model, const Chain& chain);
void BLADDAT(RunContext& ctx, ModelState& model, const Chain& chain, int m);

}  // namespace qiro::torvale
