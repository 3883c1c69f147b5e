#include "utilsupport/filestamp.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/paths.h"

namespace qiro::util {

namespace {

// The file a path names; a wildcard path names its first match (nullopt when none).
std::optional<std::string> named_file(std::string_view path) {
  if (path.find_first_of("*?") == std::string_view::npos) return std::string(path);
  const auto cut = path.find_last_of("\\/");
  const std::string folder = cut == std::string_view::npos ? "" : std::string(path.substr(0, cut + 1));
  const auto names = fs::glob(path);
  if (names.empty()) return std::nullopt;
  return folder + names.front();
}

}  // namespace

std::string FileStamp(std::string_view path) {
  if (path.empty()) return std::string(21, '-');
  fs::FileInfo info;  // a missing file: 0 KB and a zero date
  if (auto file = named_file(path)) {
    if (auto found = fs::file_info(*file)) info = *found;
  }
  const std::uint64_t kb = (info.size + 1023) / 1024;
  std::string size = " " + std::to_string(kb) + "KB";
  if (size.size() < 12) size.insert(0, 12 - size.size(), ' ');
  char when[32];
  std::snprintf(when, sizeof when, " %02d-%02d-%02d %02d:%02d", info.month % 100, info.day % 100, info.year % 100,
                info.hour % 100, info.minute % 100);
  return size + when;
}

}  // namespace qiro::util
