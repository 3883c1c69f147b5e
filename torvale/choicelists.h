// The model choice lists of a biokinetic folder: $BIODEF.DAT (BIODEF) names the systemic
// file of a parent, $F1DEF.DAT (F1DEF) the f1 file to use with a systemic file.
#pragma once
#include <string>

#include "platform/textfile.h"
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// The parent is chain.name[1]; InMode the route letter. list is the open list file, read
// from its start. DefFile / F1File (12 characters) are replaced when an entry matches.
void BIODEF(RunContext& ctx, ModelState& model, const Chain& chain, char InMode, TextReader& list,
            std::string& DefFile);
void F1DEF(RunContext& ctx, ModelState& model, const Chain& chain, char InMode, TextReader& list,
           const std::string& DefFile, std::string& F1File);

}  // namespace qiro::torvale
