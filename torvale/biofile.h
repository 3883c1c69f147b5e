// Readers of the systemic biokinetic files (.def): the first pass registers ages and
// compartments (TIMEBIO, IODINX1), the second pass reads the rates onto the age grid
// (DATABIO, IODINX2). OTHMASS forms the mass of the remainder tissue "Other".
#pragma once
#include <array>
#include <string>
#include <vector>

#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// file: the 12-character .def file name (looked for in BioDir); m: chain member (1 = parent).
void TIMEBIO(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m);
void IODINX1(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m);
void DATABIO(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m);
void IODINX2(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m);

// The six "Other" masses (index 1..6, kg) for the regions a file names as receivers.
std::array<float, kStdAges + 1> OTHMASS(const ModelState& model, const std::vector<std::string>& defsour,
                                        bool surface, bool volume);

}  // namespace qiro::torvale
