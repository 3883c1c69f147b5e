// Data-file location through the program's INI file, and the directory line that records
// every data file a run uses.
//
// An INI file <PROGRAM>.INI holds records of three free-form fields: a key (the generic file
// name, compared on 12 characters without regard to case), a value (the full path of the
// file) and an integer (the record length of a fixed-record file). Only the first 40
// records take part in a lookup; the first match wins. The INI file is opened and closed
// within each lookup.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/textfile.h"

namespace qiro {

// An output channel: where a routine's lines go (the case log, a directory-block scratch
// file, a SEE file, a list the caller keeps). An empty channel writes nothing.
using LineChannel = std::function<void(const std::string&)>;
// A channel that writes each line to a text file (when it is open).
LineChannel channel_to(TextWriter& file);

// Looks key up in the INI file of program ("TORVALE"): program + ".INI" in the current
// folder, else in "..\..\INI\", else in "..\INI\". Sets value (the path, whole, without
// trailing blanks) and ival (the record's integer). A missing INI file or key writes its
// message to msg and the console and stops the run with stop code 1.
void FileIni(std::string_view key, const LineChannel& msg, Console& console, std::string_view program, int& ival,
             std::string& value);

// The file name in a full path: the 12 columns after the last "\" or "/", blank-padded.
// A path without a separator writes its message to msg and the console and stops the run.
std::string StripPath(std::string_view path, const LineChannel& msg, Console& console);

// Size and stamp of a file: stamp = month 1-12, day, year - 1900, hour 0-23, minute,
// second (local time). error 0, or the system's error number with size and stamp all 0.
void filinf(std::string_view path, std::uint64_t& size, std::array<int, 6>& stamp, int& error);

// The 27-column size and date text of a directory line: size (I10), month-day-year,
// two blanks and the 12-hour time ("      1234 05-17-06   3:07p").
std::string SizeDateText(std::uint64_t size, const std::array<int, 6>& stamp);

// Locates a data file and writes its directory line (label in 34 columns, a blank, the
// name in 12 columns, the size and date text: 74 columns).
//  - A file named name in the current folder is used from there: path = name, ival = 0.
//  - Else by kind: "ini" (first three characters) looks name up in the program's INI file
//    (path and ival from the record, name from the path); "path" takes the path the caller
//    set and the name from it; any other kind uses the name as the path.
// On return name is the bare file name in upper case (12 columns, trailing blanks dropped),
// program is upper case, path is the path to open and ival the INI record's integer (0 for
// a file of the current folder: a caller that needs a record length takes it from the file,
// see DataRecordLength).
// With show non-zero the line goes to msg and then to out. When program is VESTIN, out gets
// the 80-column form (blanks to column 79, "." in column 80) whatever show is, and msg
// gets the 74-column line only with show set. Returns the 74-column line.
std::string GetDir(std::string& name, std::string& path, const LineChannel& msg, int show, const LineChannel& out,
                   Console& console, std::string_view label, std::string_view kind, std::string& program,
                   int& ival);

// Record length for opening a fixed-record data file: the INI integer when it is positive,
// else the length of the file's first line (0 when the file cannot be read).
int DataRecordLength(std::string_view path, int ival);

}  // namespace qiro
