// The data-file listing DEDORERU.TXT: one folder line per folder of the installation tree
// that holds files, one line per file with its size and last-write time, and the total.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qiro::qirosys {

// Folders listed below the root, in their order (upper-cased before use). The shipped tree
// holds its biokinetic models in dat\bio\demo, listed after the two standard sets.
inline constexpr const char* kFolders[] = {"bin",     "ini",     "hlp",     "man",         "dat\\nuc",
                                           "dat\\saf", "dat\\ext", "dat\\mis", "dat\\rsk",   "dat\\bio\\i68",
                                           "dat\\bio\\f13", "dat\\bio\\demo"};

// Names of the plain files of the current folder that match the pattern, as the directory
// search gives them; folders and hidden files (a leading ".") are not matched.
std::vector<std::string> CountFiles2(std::string_view pattern);

// Orders names by extension (the 3 characters after the first ".", or the first 3 of a name
// without one), then by stem (the text before the first "."), by character code.
void SortExt(std::vector<std::string>& names);

// The 28-character stamp of a file: size in KB rounded up ("1KB") right-aligned in 6 columns
// and padded to 9, then MM-DD-YYYY hh:mm AM/PM of its last write in local time. A name no file
// matches gives "0KB", "00-00-0000 12:00 AM"; an empty name 21 "-".
std::string FileStampAP(std::string_view name);

// "Folder: " + path + " contains" + count + "files." ("file." for one, except for the root).
std::string folder_line(std::string_view path, int count, bool is_root);

}  // namespace qiro::qirosys
