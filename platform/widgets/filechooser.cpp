/*
 * Lets the user walk through folders and pick a file. ChooseFile turns the filter text into
 * pattern lists, then loops: ListFolder reads the current folder, RunList shows it, and the result
 * changes the filter, changes the folder or ends the loop. The folder is read anew on each round,
 * and the shown lines keep the order of the entries so that an index leads back to its entry.
 */
#include <algorithm>
#include <filesystem>

#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/widgets.h"

namespace qiro::widgets {

using namespace detail;

// "Text|*.txt; *.log|All|*" is cut at the bars into four parts and gives two filters, the first
// with the patterns "*.txt" and "*.log".
std::vector<FileFilter> ParseFilter(std::string_view text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = text.find('|', start);
    parts.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::vector<FileFilter> out;
  // Parts are taken in pairs, so a last label without patterns is dropped. Empty text yields one
  // part and hence no filter, which ChooseFile replaces with its default.
  for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
    FileFilter f;
    f.label = parts[k];
    const std::string& p = parts[k + 1];
    for (std::size_t start = 0;;) {
      const std::size_t semi = p.find(';', start);
      std::string one = p.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      // For a piece of blanks only, find_first_not_of gives npos and the erase empties it; it is
      // then skipped.
      one.erase(0, one.find_first_not_of(' '));
      while (!one.empty() && one.back() == ' ') one.pop_back();
      if (!one.empty()) f.patterns.push_back(one);
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<FolderEntry> ListFolder(const std::string& folder, const FileFilter& filter) {
  std::vector<FolderEntry> dirs, files;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty loop instead of an exception, and the
  // user still gets ".." to leave by.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    std::error_code ec2;
    // An entry whose type cannot be determined, such as a dangling link, fails both tests and is
    // left out.
    if (e.is_directory(ec2)) {
      dirs.push_back({name, true});
    } else if (e.is_regular_file(ec2)) {
      for (const std::string& p : filter.patterns)
        if (fs::wildcard_match(p, name)) {
          files.push_back({name, false});
          // A file that matches several patterns is listed once.
          break;
        }
    }
  }
  auto by_name = [](const FolderEntry& a, const FolderEntry& b) {
    const std::string la = fs::base_name(a.name), lb = fs::base_name(b.name);
    std::string x, y;
    for (char c : la) x += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char c : lb) y += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The original spelling decides only between names equal in lower case, which gives them a
    // fixed order.
    return x != y ? x < y : la < lb;
  };
  std::sort(dirs.begin(), dirs.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  std::vector<FolderEntry> out;
  if (std::filesystem::path(folder).has_relative_path()) out.push_back({"..", true});
  out.insert(out.end(), dirs.begin(), dirs.end());
  out.insert(out.end(), files.begin(), files.end());
  return out;
}

std::string ChooseFile(term::Screen& screen, const FileChooser& chooser) {
  std::vector<FileFilter> filters = ParseFilter(chooser.filter);
  // Guarantees at least one filter, which the indexing and the modulo below rely on.
  if (filters.empty())
    filters.push_back({chooser.default_pattern.empty() ? "All Files" : chooser.default_pattern,
                       {chooser.default_pattern.empty() ? "*" : chooser.default_pattern}});
  std::size_t current = 0;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(
      chooser.folder.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(chooser.folder), ec);
  folder = folder.lexically_normal();
  int start = 1;
  while (true) {
    std::string dir = folder.string();
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const std::vector<FolderEntry> entries = ListFolder(dir, filters[current]);
    ListBox box;
    box.title = chooser.title;
    box.prompt = dir;
    for (const FolderEntry& e : entries) box.entries.push_back(e.is_dir ? "[" + e.name + "]" : e.name);
    box.start = start;
    const std::string footer = filters[current].label + "  (F2: next file type)";
    const ListResult r = RunList(screen, box, {key::F2}, footer);
    if (r.what == ListResult::cancelled) return "";
    if (r.what == ListResult::extra_key) {
      // Wraps around: with two filters the index goes 0, 1, 0. The list changes with the filter,
      // so the highlight returns to the top.
      current = (current + 1) % filters.size();
      start = 1;
      continue;
    }
    if (r.index < 1 || r.index > static_cast<int>(entries.size())) continue;
    // The index is 1-based and was checked above. The entry's own name is used, without the
    // brackets added for display.
    const FolderEntry& e = entries[r.index - 1];
    if (e.is_dir) {
      folder = (e.name == ".." ? folder.parent_path() : folder / e.name).lexically_normal();
      start = 1;
      continue;
    }
    return (folder / e.name).string();
  }
}

}  // namespace qiro::widgets
