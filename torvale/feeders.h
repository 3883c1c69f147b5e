// Flow lists and rate dump of the assembled compartment model: FEEDERS turns the transfer
// index table into an outflow list (transfer numbers) and an inflow list (donor compartments)
// per compartment, DUMPRATE writes every member's transfer rates to the case log.
#pragma once
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// Fills model.flows for compartments 1..ncomp; a list longer than mtran ends the run.
void FEEDERS(RunContext& ctx, ModelState& model);

// Rate table of every member from the grid age that brackets the age at intake (days) on.
void DUMPRATE(RunContext& ctx, const ModelState& model, const Chain& chain, int age);

// Grid column (1-based) where DUMPRATE starts for an age at intake.
int dump_start_column(const ModelState& model, int age);

}  // namespace qiro::torvale
