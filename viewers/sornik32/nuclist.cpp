/*
 * Builds the display entries for the nuclides of one element and turns a chosen entry back into a
 * nuclide name. RdNdx starts an entry with the name and a blank, and EntryNuclide cuts at the
 * first blank. The two must therefore change together.
 */
#include "viewers/sornik32/nuclist.h"

#include "support/text.h"

namespace qiro::sornik {

NuclideList RdNdx(decay::DecayIndex& index, std::string_view S) {
  NuclideList list;
  const decay::NdxHead head = index.head();
  bool matched = false;
  for (int rec = head.first; rec <= head.last; ++rec) {
    const std::string name = index.name_at(rec);
    if (name.compare(0, 2, S) != 0) {
      if (matched) break;
      continue;
    }
    matched = true;
    // The limit is tested on a further match, so exactly 100 nuclides do not set overflow, and a
    // 101st does.
    if (static_cast<int>(list.entries.size()) == kMaxNuclides) {
      list.overflow = true;
      break;
    }
    const decay::NdxRec r = index.record(rec, decay::RecordPart::chain);
    std::string entry = pad(r.NucNam, 7) + " ";
    if (rtrim(r.NucNam).size() <= 5) entry += '\t';
    entry += pad(r.DecMode, 8) + "\t" + pad(r.HalfLife, 8) + pad(r.TUnit, 2);
    list.entries.push_back(entry);
  }
  return list;
}

std::string EntryNuclide(std::string_view entry) {
  const std::size_t blank = entry.find(' ');
  std::string name(entry.substr(0, blank == std::string_view::npos ? entry.size() : blank + 1));
  auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
  auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
  if (!name.empty()) name[0] = upper(name[0]);
  if (name.size() > 1) name[1] = lower(name[1]);
  const std::size_t last = rtrim(name).size();
  // TC-99M becomes Tc-99m; a digit in last place passes through lower unchanged.
  if (last > 2) name[last - 1] = lower(name[last - 1]);
  return pad(name, 7);
}

}  // namespace qiro::sornik
