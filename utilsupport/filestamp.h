// File size and date text of the provenance lines in the tabulators' output files.
#pragma once
#include <string>
#include <string_view>

namespace qiro::util {

// 27 characters: the size in KB rounded up, " " + number + "KB" right-justified in 12 columns,
// a blank, the last-write date mm-dd-yy, a blank and hh:mm (24-hour clock, local time). A
// wildcard path stands for its first match; a path that matches no file gives
// "         0KB 00-00-00 00:00"; an empty path gives 21 "-".
std::string FileStamp(std::string_view path);

}  // namespace qiro::util
