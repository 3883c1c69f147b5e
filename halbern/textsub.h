// HALBERN's text and search routines: a word splitter, a substring search, three text
// transformations and the search of a nuclide in a sorted direct-access index. Texts are
// fixed-length and blank-padded; the length of a text means its length without trailing
// blanks.
#pragma once
#include <string>
#include <string_view>

#include "support/decaydata.h"

namespace qiro::halbern {

struct State;

// Next word of Line (its words separated by blanks; leading blanks and hyphens dropped): Word
// is cut to width characters. Line keeps its length: the rest from the blank after the word
// moves to its start. A line of one word is left unchanged, so the next call gives the same
// word. A line of blanks and hyphens only writes "Function NextP called with zero length
// string" and stops the run.
std::string NextP(State& st, std::string& Line, std::size_t width);

// First position (1-based) from Start of Sub in Text (lengths without trailing blanks; a blank
// Sub searches one blank): 0 when absent or when Start lies beyond the last possible position,
// -1 for a blank Text.
int FindSub(int Start, std::string_view Text, std::string_view Sub);

// In without its leading blanks, in width columns.
std::string LJust(std::string_view In, std::size_t width);
// In with the letters A-Z lowered.
std::string ToLow(std::string_view In);
// In with every blank before its last non-blank character as "_".
std::string Blank2U(std::string_view In);

// Record number of Name (7 characters, letter case as given) in the sorted index; 0 when absent.
int NucFind(decay::DecayIndex& Index, std::string_view Name);

}  // namespace qiro::halbern
