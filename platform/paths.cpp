/*
 * Maps program paths, which ignore letter case and may use backslashes, onto a POSIX file system.
 * resolve is the centre: it walks a path component by component and swaps in stored spellings, and
 * calls such as file_exists, glob and rename_file go through it before they reach the system.
 * folder_names supplies the sorted listing that resolve, glob, list_dir and delete_pattern share.
 * Nothing is cached, so each call looks at the disk afresh, and relative paths follow the
 * process's current folder, which change_dir moves.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>

namespace qiro::fs {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can be.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Case-folded order, ties broken by the stored spelling so listings are stable.
bool iless(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const char x = lower(a[k]), y = lower(b[k]);
    if (x != y) return x < y;
  }
  // Equal up to the shorter length, so "dat" sorts before "data"; only names that differ in case
  // alone reach the byte comparison, where "DAT" precedes "dat".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Keeps empty parts, which resolve relies on: "/a" gives "" and "a" (absolute), "a/" gives "a" and
// "" (trailing separator), and an empty path gives one empty part.
std::vector<std::string> split_components(std::string_view path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// Names stored in a folder, without "." and "..".
std::vector<std::string> folder_names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  // A folder that cannot be opened looks the same as an empty one to the callers.
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(std::move(n));
  }
  ::closedir(d);
  // readdir returns names in no set order; sorting makes the choice between case twins in resolve
  // repeatable.
  std::sort(names.begin(), names.end(), iless);
  return names;
}

bool exists_any(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0;
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

struct SplitPattern {
  std::string folder;  // resolved, "" for the current folder
  std::string name;
};

// Only the folder is resolved; the last component may hold wildcards and is passed on untouched.
SplitPattern split_last(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  const auto slash = p.rfind('/');
  if (slash == std::string::npos) return {"", p};
  std::string folder = p.substr(0, slash);
  // The only separator was the leading one, as in "/x*", so the folder is the root and not the
  // current folder.
  if (folder.empty()) folder = "/";
  return {resolve(folder), p.substr(slash + 1)};
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool is_regular(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string resolve(std::string_view path) {
  const auto parts = split_components(path);
  std::string out;
  bool searching = true;  // false once a component is missing: nothing below it exists
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    // An empty first part followed by others means a leading separator; a wholly empty path has a
    // single part and comes back empty.
    if (k == 0 && part.empty() && parts.size() > 1) {
      out = "/";
      continue;
    }
    std::string name = part;
    if (searching && !part.empty() && part != "." && part != "..") {
      const std::string exact = join(out, part);
      // An exact spelling wins over any twin and spares the folder scan. With only "ini" on disk,
      // "..\INI" fails here and the scan of ".." turns it into "../ini".
      if (!exists_any(exact)) {
        std::string found;
        for (const auto& n : folder_names(out)) {
          if (iequals(n, part)) {
            found = n;
            break;
          }
        }
        if (found.empty()) {
          searching = false;
        } else {
          name = found;
        }
      }
    }
    if (k + 1 == parts.size() && part.empty() && !out.empty()) {
      if (out.back() != '/') out += '/';  // keep a trailing separator
      break;
    }
    // An empty part in the middle only adds the separator, which join does not double: "a//b" goes
    // "a", "a/", "a/b".
    out = (k == 0) ? name : join(out, name);
  }
  return out;
}

// resolve already matches the last component against the disk, so an existing twin is reused
// without further work.
std::string create_path(std::string_view path) { return resolve(path); }

bool file_exists(std::string_view path) {
  if (path.empty()) return false;
  return is_regular(resolve(path));
}

bool dir_exists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st{};
  return ::stat(resolve(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> glob(std::string_view pattern) {
  const SplitPattern sp = split_last(pattern);
  std::vector<std::string> out;
  for (const auto& n : folder_names(sp.folder)) {
    // The match runs on the bare name, but the file test needs the folder put back in front.
    if (wildcard_match(sp.name, n) && is_regular(join(sp.folder, n))) out.push_back(n);
  }
  return out;
}

std::vector<DirEntry> list_dir(std::string_view folder) {
  const std::string f = folder.empty() ? std::string() : resolve(folder);
  std::vector<DirEntry> out;
  for (const auto& n : folder_names(f)) {
    struct stat st{};
    // An entry whose stat fails, such as a dangling link, is still listed, as a non-folder.
    const bool dir = ::stat(join(f, n).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    out.push_back({n, dir});
  }
  return out;
}

int delete_pattern(std::string_view pattern) {
  // An empty pattern is refused too, and ".." is refused anywhere in the text, so "a..b" also
  // gives -1.
  if (pattern.empty() || pattern.find('/') != std::string_view::npos ||
      pattern.find('\\') != std::string_view::npos || pattern.find("..") != std::string_view::npos)
    return -1;
  int count = 0;
  // The listing is complete before the first unlink, so deleting does not disturb the walk. Files
  // that cannot be removed are left out of the count.
  for (const auto& n : folder_names("")) {
    if (wildcard_match(pattern, n) && is_regular(n) && ::unlink(n.c_str()) == 0) ++count;
  }
  return count;
}

bool remove_file(std::string_view path) {
  const std::string p = resolve(path);
  return is_regular(p) && ::unlink(p.c_str()) == 0;
}

bool rename_file(std::string_view from, std::string_view to) {
  const std::string f = resolve(from);
  const std::string t = create_path(to);
  return std::rename(f.c_str(), t.c_str()) == 0;
}

std::optional<FileInfo> file_info(std::string_view path) {
  int error = 0;
  return file_info(path, error);
}

std::optional<FileInfo> file_info(std::string_view path, int& error) {
  error = 0;
  struct stat st{};
  if (path.empty()) {
    error = ENOENT;
    return std::nullopt;
  }
  if (::stat(resolve(path).c_str(), &st) != 0) {
    error = errno;
    return std::nullopt;
  }
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  localtime_r(&t, &tm);
  FileInfo fi;
  fi.size = static_cast<std::uint64_t>(st.st_size);
  // tm_mon counts from 0 and tm_year from 1900, so 106 becomes 2006.
  fi.month = tm.tm_mon + 1;
  fi.day = tm.tm_mday;
  fi.year = tm.tm_year + 1900;
  fi.hour = tm.tm_hour;
  fi.minute = tm.tm_min;
  fi.second = tm.tm_sec;
  return fi;
}

std::string current_dir() {
  std::string buf(4096, '\0');
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    // Only a buffer that is too small is worth another try, with twice the size; any other error
    // falls back to ".".
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.c_str());
}

bool change_dir(std::string_view path) { return ::chdir(resolve(path).c_str()) == 0; }

// Creates the last component only; a missing parent makes it fail.
bool make_dir(std::string_view path) {
  const std::string p = create_path(path);
  if (::mkdir(p.c_str(), 0777) == 0) return true;
  // An existing folder counts as success, an existing file of that name does not. errno is tested
  // first because dir_exists makes system calls that may change it.
  return errno == EEXIST && dir_exists(p);
}

std::string executable_path(std::string_view program) {
  std::string p(program);
  std::replace(p.begin(), p.end(), '\\', '/');
  const auto slash = p.rfind('/');
  std::string folder = slash == std::string::npos ? "" : p.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  // The length test keeps a file named just ".exe" from ending up with an empty name.
  if (name.size() > 4 && iequals(std::string_view(name).substr(name.size() - 4), ".exe"))
    name.resize(name.size() - 4);
  // Only the file name is lowered; the folder part keeps its spelling for resolve to match.
  for (char& c : name) c = lower(c);
  return resolve(folder + name);
}

// A path that ends in a separator gives an empty name.
std::string base_name(std::string_view path) {
  const auto k = path.find_last_of("/\\");
  return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (lower(a[k]) != lower(b[k])) return false;
  return true;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // As on the original file system, "x.*" also names "x" without an extension ("*.*" is every file).
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos && wildcard_match(pattern.substr(0, pattern.size() - 2), name))
    return true;
  // Iterative match with one backtrack point for the last "*".
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  // Example: "*.see" against "a.b.see" first tries the "." at index 1, fails on "b", and backs up
  // until the "." at index 3 lets the rest match.
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // Retry from just after the last "*", which now swallows one more character. Earlier stars
      // need no retry, since the last one can absorb whatever they would.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up; it matches only if nothing but stars was left in the pattern.
  return p == pattern.size();
}

}  // namespace qiro::fs
