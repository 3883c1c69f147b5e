// Reading the request file into the working request: ReqHead, ReqOpen, RdCalc, and the name
// look-ups CkDup, FIndex and IsReqS that the data-file readers share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "vestin/state.h"

namespace qiro::vestin {

// Menu run: request file name from the stem; the index path from the first 64 columns of line 2.
void ReqHead(State& st, std::string_view stem);
// Opens the request file (asking for its name in a stand-alone run), checks that it has a
// source section and sets the ICRP-66 region flag.
void ReqOpen(State& st, std::string_view stem);
// Reads the whole request into st.req (titles, nuclides, quantity, table type, ages, regions).
void RdCalc(State& st);

// 1 when the name (kind "s", "t" or "a") is already among the accepted indices, with the
// duplicate message; else 0.
int CkDup(State& st, std::string_view region, std::string_view age_name, char kind,
          const std::vector<int>& accepted);
// Position of the lower-cased name in the standard list of its kind; 99 (with a warning) for a
// request name or an age name that is not there; a data-file reader's or Main's miss stops the
// run. age_slot (0-based) names the data file of that requested age in messages.
int FIndex(State& st, std::string_view region, std::string_view age_name, char kind,
           std::string_view caller, int age_slot);
// 1 when the source is requested and not one of the contents, surfaces, blood and lymph names
// that never come off the mass of "other".
int IsReqS(const State& st, std::string_view source);

// Name of the data file of a family ("RegMass.", "PSAFTX66.", "ElAlphAF.") for an age slot.
std::string age_file_name(const State& st, std::string_view family, int age_slot);

}  // namespace qiro::vestin
