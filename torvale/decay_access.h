// TORVALE's access to nuclear decay data and its text helpers: nuclide letter case, the
// half-life unit table, case stems, biokinetic file names and the name-list helpers that
// every model reader calls. The index itself is read through support/decaydata.h.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "support/decaychain.h"
#include "support/decaydata.h"
#include "support/text.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// Letter case of a nuclide name: first letter upper, second lower, the first upper-case
// letter of positions 4-7 lowered with the positions after it blanked. 7 characters out.
std::string NUCCASE(std::string_view name);

// Days per unit of a two-character half-life unit code (exact, case-sensitive); 0 for an
// unknown code. The shared table (support/decaychain.h).
using decay::unit_factor;

// Half-life in days of the 8-character text in the given unit. An unknown unit writes
// "Error in Timest; can not translate time units " + code and ends the run; a text that is
// blank, unreadable or not above zero ends the run with a message naming the nuclide (when
// given).
double Timest(RunContext& ctx, std::string_view HalfLife, std::string_view TUnit,
              std::string_view nuclide = {});
// TORVALE's message for a half-life fault of the shared table; ends the run.
[[noreturn]] void timest_failed(RunContext& ctx, const decay::ChainError& e);

// Case stem of one age at intake (8 characters).
std::string NUCFORM(std::string_view name, char C1, char C2, int AgeIdx);

// Systemic biokinetic file name of the nuclide's element, blank-padded to 12 (Sr.def, Sr_abc.def).
std::string DEFNAME(std::string_view name, std::string_view suffix);

// Name-list helpers. Lists are 1-based: entries List[1..N], slot 0 unused (the model's
// std::array<std::string, kMaxComp + 1> lists pass as they are).
// Index of Name among List[1..N] compared lower-cased on 10 characters, 0 when absent;
// N = 0 ends the run with " Error in invect,  no elements in array".
int INVECT(RunContext& ctx, std::span<const std::string> List, std::string_view Name, int N);
// Rows of names per member: List[Row][1..N], compared case-sensitively.
using NameRows = std::array<std::array<std::string, kMaxComp + 1>, kMaxMembers + 1>;
int INVECT2(RunContext& ctx, const NameRows& List, std::string_view Name, int Row, int N);
// Appends Name(1:Len) to List when INVECT does not find it (N in/out). A full list ends
// the run with a message (as does ADDROW).
void ADDNAME(RunContext& ctx, std::span<std::string> List, std::string_view Name, int Len, int& N);
// Appends Name(1:Len) to row Row when no entry of trimmed length Len equals it (case-sensitive).
void ADDROW(RunContext& ctx, NameRows& List, std::string_view Name, int Len, int Row, int& N);
std::string LCASE(std::string_view in);    // "A".."Z" lowered up to the last non-blank
std::string UCASE(std::string_view in);    // "a".."z" raised
std::string Blank2U(std::string_view in);  // inner blanks (before the last non-blank) to "_"
std::string U2Blank(std::string_view in);  // every "_" to a blank

// Trimmed text (without trailing blanks).
using qiro::rtrim;

}  // namespace qiro::torvale
