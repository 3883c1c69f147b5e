/*
 * Holds the small rules that the readers and GraphMain share: which reader a file name leads to,
 * what command text goes with a plot, and how the pick list moves on. The functions keep no state,
 * so they can be called in any order.
 */
#include "viewers/telmar32/plotset.h"

#include "support/text.h"
#include "utilsupport/nextword.h"

namespace qiro::telmar {

FileKind KindOf(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return FileKind::none;
  // Only three characters count, so "run.acts" is also ACT, and a name ending in its first point
  // gives an empty text and no kind.
  const std::string ext = upper(name.substr(dot + 1, 3));
  if (ext == "ACT") return FileKind::ACT;
  if (ext == "HRT") return FileKind::HRT;
  if (ext == "DRT") return FileKind::DRT;
  if (ext == "EUD") return FileKind::EUD;
  if (ext == "RSK") return FileKind::RSK;
  return FileKind::none;
}

std::string CommandText(FileKind kind, std::string_view series) {
  std::string s = kind == FileKind::ACT ? "[AutoScale()][NumTicks(1,10,10)]" : "[AutoScale()][NumTicks(0,4,4)]";
  s += "[Caption(\" " + std::string(series) + "\")]";
  s += "[DocMaximize()][ClearEditFlag()]";
  return s;
}

int NextHighlight(FileKind kind, int i, int n) {
  if (kind == FileKind::RSK) return i;
  // With n = 3, entry 2 leads to 3 and entry 3 back to 1.
  return i >= n ? 1 : i + 1;
}

std::string Filter(std::string_view case_stem) {
  if (!case_stem.empty())
    return "Current QIRO Case|" + std::string(case_stem) + ".*|All Files|*.ACT;*.DRT;*.HRT;*.RSK;*.EUD";
  return std::string("Activity (*.ACT)|*.ACT|Equivalent Dose (*.HRT)|*.HRT") +
         "|Absorbed Dose |*.DRT|Risk Table (*.RSK)|*.rsk" + "|Bioassay Tables (*.EUD)|*.EUD" + "|All Files|*.*";
}

std::vector<std::string> Credits() {
  const std::string line = "QIRO's TELMAR32 module";
  // The line has 22 characters, so (80 - 22) / 2 - 1 = 28 blanks go before it.
  return {"", std::string((80 - line.size()) / 2 - 1, ' ') + line, ""};
}

std::vector<std::string> Words(std::string_view text) {
  // NextWord shortens the text it is given, so it works on a copy; the loop ends when that is used
  // up.
  std::string rest(text);
  std::vector<std::string> out;
  while (!rest.empty()) {
    std::string word = util::NextWord(rest);
    if (!word.empty()) out.push_back(std::move(word));
  }
  return out;
}

}  // namespace qiro::telmar
