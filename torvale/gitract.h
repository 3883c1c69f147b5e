// Readers of the GI-tract model file (.git): TIMEGIT (ingestion) and TIMEGITX (injection)
// register ages and compartments, DATAGIT reads the rates for every chain member.
#pragma once
#include <string>

#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

void TIMEGIT(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& RouteFile);
void TIMEGITX(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& RouteFile);
void DATAGIT(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& RouteFile);

}  // namespace qiro::torvale
