// Files and paths as the programs see them: names compare without regard to case,
// "\" and "/" both separate folders, and names come back as they are stored on disk.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qiro::fs {

// Turns a program path ("..\..\INI\torvale.ini") into the path to hand to the system:
// "\" becomes "/", and every component that exists on disk in another letter case is
// replaced by its stored spelling (the first match in a case-insensitive sorted listing).
// Components that do not exist are kept as given (so a new file keeps the caller's spelling,
// unless create_path below finds an existing twin).
std::string resolve(std::string_view path);

// Path for creating a file: like resolve, but when the last component already exists in
// another case, that existing name is reused so that no twins appear.
std::string create_path(std::string_view path);

// True for an existing regular file (not a folder).
bool file_exists(std::string_view path);
bool dir_exists(std::string_view path);

// Names (as stored, without folder) of regular files in the folder of the pattern whose
// names match the pattern's last component; "*" and "?" wildcards, without regard to case.
// Sorted without regard to case. The folder part may be empty (current folder).
std::vector<std::string> glob(std::string_view pattern);

// Names of the entries of a folder (files and folders), sorted without regard to case.
struct DirEntry {
  std::string name;
  bool is_dir = false;
};
std::vector<DirEntry> list_dir(std::string_view folder);

// Deletes the regular files of the current folder that match a bare pattern ("*.SEE").
// A pattern with a folder separator or ".." deletes nothing and returns -1.
// Returns the number of files deleted.
int delete_pattern(std::string_view pattern);

// Deletes one regular file; true when it existed and was removed.
bool remove_file(std::string_view path);
// Renames a file, replacing the target (used to publish a file written under a temporary name).
bool rename_file(std::string_view from, std::string_view to);

// Size and modification time of a file, time as local calendar values.
struct FileInfo {
  std::uint64_t size = 0;
  int month = 0, day = 0, year = 0;  // year with century (2006)
  int hour = 0, minute = 0, second = 0;
};
std::optional<FileInfo> file_info(std::string_view path);
// Same; on failure error receives the system's error number (2: no such file).
std::optional<FileInfo> file_info(std::string_view path, int& error);

std::string current_dir();
bool change_dir(std::string_view path);
bool make_dir(std::string_view path);

// The executable a program file name stands for: "..\..\bin\torvale.exe", "TORVALE.EXE" and
// "torvale" all name the lower-case file without extension, resolved like any path.
std::string executable_path(std::string_view program);

// Last component of a path ("\" or "/" separators).
std::string base_name(std::string_view path);

// Case-insensitive text comparison helpers used for file names.
bool iequals(std::string_view a, std::string_view b);
// Wildcard match ("*", "?") without regard to case; "x.*" also matches "x" ("*.*" matches every name).
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace qiro::fs
