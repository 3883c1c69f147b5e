/*
 * Keeps the menu's biokinetic and work folders: finds the program root, builds both paths from it,
 * makes missing folders, and reads and writes the defaults in the ini file. The choices live in
 * MenuState. SetFolders must set st.root before bio_path or work_path is used, and it ends by
 * changing the current folder, on which the relative paths here depend.
 */
#include "menu/folders.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::menu {

namespace {

// The same folder, whatever the spelling of the path.
bool same_folder(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  // Device and inode must both agree; if either folder cannot be examined the answer is false.
  return ::stat(fs::resolve(a).c_str(), &sa) == 0 && ::stat(fs::resolve(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::string RootOf(std::string_view current, std::string_view start) {
  std::string p(current);
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  // For "C:\qiro\wrk\demo" the parent is "C:\qiro\wrk"; its last part is "wrk", so the root is
  // "C:\qiro". With another parent the start folder is used.
  const auto last = p.find_last_of("/\\");
  if (last != std::string::npos && last > 0) {
    const std::string parent = p.substr(0, last);
    const auto before = parent.find_last_of("/\\");
    if (before != std::string::npos && fs::iequals(parent.substr(before + 1), "wrk"))
      return parent.substr(0, before);
  }
  return std::string(start);
}

std::string work_path(const MenuState& st) { return st.root + st.WorkFolder; }
std::string bio_path(const MenuState& st) { return st.root + "\\dat" + st.BioFolder; }

bool SetFolders(MenuState& st) {
  st.root = RootOf(fs::current_dir(), st.start_dir);
  const std::string bio = bio_path(st), work = work_path(st);
  if (!fs::dir_exists(bio)) fs::make_dir(bio);
  if (!fs::dir_exists(work) && !fs::make_dir(work)) return false;
  return fs::change_dir(work);
}

bool in_work_folder(const MenuState& st) { return same_folder(fs::current_dir(), work_path(st)); }

std::vector<std::string> menu_ini_items(const std::vector<std::string>& lines) {
  std::vector<std::string> items;
  for (const auto& line : lines) {
    std::size_t pos = 0;
    for (bool more = true; more;) {
      while (pos < line.size() && line[pos] == ' ') ++pos;
      std::size_t end = pos;  // where the item's text ends
      if (pos < line.size() && line[pos] == '"') {
        // A comma inside quotes does not split the item, since the search for the next comma
        // starts after the closing quote.
        const auto close = line.find('"', pos + 1);
        items.push_back(line.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1));
        end = close == std::string::npos ? line.size() : close + 1;
      } else {
        end = std::min(line.find(',', pos), line.size());
        items.push_back(rtrim(line.substr(pos, end - pos)));
      }
      // Items may share a line or stand on lines of their own; an empty line counts as an empty
      // item.
      if (items.size() == 3) return items;
      const auto comma = line.find(',', end);
      more = comma != std::string::npos;
      pos = more ? comma + 1 : line.size();
    }
  }
  return items;
}

IniStatus ReadMenuIni(std::string_view path, MenuState& st) {
  if (!fs::file_exists(path)) return IniStatus::missing;
  const auto lines = read_all_lines(path);
  if (!lines) return IniStatus::missing;
  const auto items = menu_ini_items(*lines);
  // Checked before st is touched, so a bad file leaves the settings as they were. The first item
  // is only a label.
  if (items.size() < 3 || trim(items[1]).empty() || trim(items[2]).empty()) return IniStatus::unreadable;
  st.BioFolder = trim(items[1]);
  st.WorkFolder = trim(items[2]);
  // Relative to the current folder, which must therefore lie two levels below the root.
  st.bio_list = folder_list("..\\..\\dat\\bio\\", "\\bio\\");
  st.work_list = folder_list("..\\..\\wrk\\", "\\wrk\\");
  return IniStatus::ok;
}

bool WriteMenuIni(std::string_view path, const MenuState& st) {
  AtomicTextWriter out(path);
  if (!out.is_open()) return false;
  out.write_line("Default Folders");
  out.write_line(st.BioFolder);
  out.write_line(st.WorkFolder);
  return out.commit();
}

std::vector<std::string> folder_list(std::string_view folder, std::string_view prefix) {
  std::vector<std::string> list;
  for (const auto& e : fs::list_dir(folder)) {
    if (static_cast<int>(list.size()) == kMaxFolders) break;
    if (!e.is_dir || e.name == "." || e.name == ".." || e.name.size() >= 9) continue;
    list.push_back(std::string(prefix) + lower(e.name));
  }
  // A full list has no room for this entry, so no folder can then be created from it.
  if (static_cast<int>(list.size()) < kMaxFolders) list.push_back("Create Folder");
  return list;
}

// The limit of 8 matches folder_list, which passes over longer names. Without dots or separators a
// name stays one plain path part.
bool valid_folder_name(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace qiro::menu
