// Menu-run check: whether the program runs as a step of a case that TORVALE left in the
// work folder, and the program's header in the case log.
#pragma once
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/textfile.h"

namespace qiro {

// Upper-cases program in place. Without "$StemNam.dir" in the current folder: menu_flag 0
// and nothing else. Otherwise menu_flag 1, stem = the first 8 characters of the case
// list's first line (trailing blanks dropped), log_name = stem + ".log" and, for VESTIN,
// input_name = stem + ".req". A missing log (or request file) is reported on the console;
// after both checks the run stops with exit status 1. Then the log is opened on log for
// appending and gets the header: 79 "-", "This is <program> log file <log name>", the
// banner and an empty line.
void MenuRun(std::string& program, Console& console, TextWriter& log, std::string_view banner, int& menu_flag,
             std::string& stem, std::string& log_name, std::string& input_name);

}  // namespace qiro
