/*
 * Splits words, searches substrings and reshapes blank-padded texts for HALBERN, and looks a
 * nuclide up in the decay index. Positions handed out count from 1, while the strings inside count
 * from 0. NextP changes its caller's line, so repeated calls walk through the words.
 */
#include "halbern/textsub.h"

#include "halbern/state.h"
#include "platform/fortran_format.h"
#include "platform/recordfile.h"

namespace qiro::halbern {

std::string NextP(State& st, std::string& Line, std::size_t width) {
  std::size_t len = rtrim(Line).size();
  std::size_t lead = 0;
  while (lead < len && (Line[lead] == ' ' || Line[lead] == '-')) ++lead;
  if (lead >= len) {
    fatal(st, " Function NextP called with zero length string");
  }
  const std::size_t size = Line.size();
  Line = pad(Line.substr(lead), size);
  len -= lead;
  std::string Word;
  const auto blank = Line.find(' ');
  // Splits when text follows the blank: "  AB CD" has lead 2 and len 5, giving "AB" and leaving "
  // CD"; for "AB" the else branch takes the whole text and keeps Line.
  if (blank != std::string::npos && blank > 0 && blank + 1 < len) {
    Word = Line.substr(0, blank);
    Line = pad(Line.substr(blank), size);
  } else {
    Word = Line.substr(0, len);
  }
  return Word.substr(0, std::min(width, Word.size()));
}

int FindSub(int Start, std::string_view Text, std::string_view Sub) {
  const int Ls = static_cast<int>(rtrim(Text).size());
  const std::string trimmed = rtrim(Sub);
  const std::string sub = trimmed.empty() ? std::string(1, ' ') : trimmed;
  const int Lu = static_cast<int>(sub.size());
  if (Ls == 0) return -1;
  // With Text "ABCAB", Sub "AB" and Start 2 the last possible position is 5 - 2 + 1 = 4, where the
  // match is found.
  if (Ls < Lu || Ls - Lu + 1 < Start) return 0;
  for (int i = std::max(Start, 1); i <= Ls - Lu + 1; ++i)
    if (Text.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(Lu)) == sub) return i;
  return 0;
}

std::string LJust(std::string_view In, std::size_t width) {
  return pad(trim(In), width);
}

std::string ToLow(std::string_view In) { return lower(In); }

std::string Blank2U(std::string_view In) { return underscore_blanks(In); }

int NucFind(decay::DecayIndex& Index, std::string_view Name) {
  // An index whose first name record lies after its last holds no names: nothing is read.
  RecordFile file;
  // An index that cannot be opened gives 0 too, the same answer as an absent name.
  if (!file.open(Index.path(), RecordFile::Mode::read)) return 0;
  const auto head = file.read(1);
  if (!head) return 0;
  try {
    if (ff::read_int_field(col(*head, 1, 4)) > ff::read_int_field(col(*head, 5, 4))) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  return Index.NucFind(pad(Name, 7));
}

}  // namespace qiro::halbern
