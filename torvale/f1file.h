// The f1 files (.gf1): TIMEF1 adds their ages to the age grid (and offers to create a missing
// file at the console), DATAF1 sets f1age and the "si_cont" to "blood" rate of a member.
#pragma once
#include <string>

#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// F1File: the 12-character f1 file name for member 1 (blank: the element's own file);
// other members pass a blank name. LungCls: the case's lung class/type letter or blank.
void TIMEF1(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& F1File, int m,
            char LungCls);
void DATAF1(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& F1File, int m,
            char LungCls);

// Path of member m's f1 file by the rule of both readers (first choice, then the plain file).
std::string f1_path(const RunContext& ctx, const Chain& chain, const std::string& F1File, int m, char LungCls);

}  // namespace qiro::torvale
