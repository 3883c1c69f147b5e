/*
 * Supplies the pieces of a file listing: it collects the names that match a pattern, puts them in
 * order, and words a file's size and time and a folder's heading. Sorting goes through sort_key,
 * which splits a name, and padded_less, which compares the parts.
 */
#include "viewers/qirosys/listing.h"

#include <algorithm>
#include <cstdio>

#include "platform/paths.h"

namespace qiro::qirosys {
namespace {

// Extension and stem of a name as the listing orders them, blank-padded so that a shorter
// text compares as the same text padded with blanks.
struct SortKey {
  std::string extension, stem;
};

SortKey sort_key(const std::string& name) {
  // The split is at the first dot: "a.b.c" gives stem "a" and extension "b.c", and "notes.html"
  // keeps just "htm".
  const auto dot = name.find('.');
  std::string extension = dot == std::string::npos ? name.substr(0, 3) : name.substr(dot + 1, 3);
  std::string stem = dot == std::string::npos ? std::string() : name.substr(0, dot);
  extension.resize(3, ' ');
  return {extension, stem};
}

bool padded_less(const std::string& a, const std::string& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned values put codes above 127 after the ASCII ones; a plain char may be negative.
    const unsigned char ca = i < a.size() ? a[i] : ' ', cb = i < b.size() ? b[i] : ' ';
    if (ca != cb) return ca < cb;
  }
  return false;
}

}  // namespace

std::vector<std::string> CountFiles2(std::string_view pattern) {
  std::vector<std::string> names;
  for (std::string& name : fs::glob(pattern))
    if (!name.empty() && name[0] != '.') names.push_back(std::move(name));
  return names;
}

void SortExt(std::vector<std::string>& names) {
  // Exchanges of neighbours until none is left: a stable order by extension, then stem.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const SortKey ka = sort_key(a), kb = sort_key(b);
    if (ka.extension != kb.extension) return padded_less(ka.extension, kb.extension);
    return padded_less(ka.stem, kb.stem);
  });
}

std::string FileStampAP(std::string_view name) {
  if (name.empty()) return std::string(21, '-');
  const auto info = fs::file_info(name);
  // 1025 bytes count as 2 KB, and an empty file as 0.
  const unsigned long long kb = info ? (info->size + 1023) / 1024 : 0;
  char text[24], size[32], stamp[64];
  std::snprintf(text, sizeof text, "%lluKB", kb);
  std::snprintf(size, sizeof size, "%6s", text);
  int hour = info ? info->hour : 0;
  // The half of the day is taken before hour is reduced: 13 gives PM and 01, 0 gives AM and 12.
  const char* half = hour < 12 ? "AM" : "PM";
  hour %= 12;
  if (hour == 0) hour = 12;
  std::snprintf(stamp, sizeof stamp, "%-9s%02d-%02d-%04d %02d:%02d %s", size, info ? info->month : 0,
                info ? info->day : 0, info ? info->year : 0, hour, info ? info->minute : 0, half);
  return stamp;
}

std::string folder_line(std::string_view path, int count, bool is_root) {
  // A count of 0 takes the plural.
  const char* word = (count == 1 && !is_root) ? "file." : "files.";
  return "Folder: " + std::string(path) + " contains " + std::to_string(count) + " " + word;
}

}  // namespace qiro::qirosys
