// Readers of the respiratory-tract model files (.lng): TIMELNG registers the compartments
// (and, for a special file, its deposition fractions), DATALNG the ICRP-30 class fractions
// and the transfer rates. The kind of file comes from model.dep.LungModel ("a" ICRP-30,
// "b" ICRP-66, "c" special), which the case input sets; when it is blank the file name decides.
#pragma once
#include <string>

#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

void TIMELNG(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& RouteFile);
void DATALNG(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& RouteFile);

}  // namespace qiro::torvale
