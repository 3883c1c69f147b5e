// The dose-type switch of the active-case view: the case's request file and the case list
// "$StemNam.DIR" turned from absorbed to equivalent dose or back, so that VESTIN and GUNDRA
// can be run again without TORVALE. Both files are checked before either is written, and each
// is written under a temporary name and renamed.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qiro::menu {

inline constexpr const char* kCaseList = "$StemNam.DIR";

// One line of a text file with the line end it had ("\r\n", "\n" or none on the last line).
struct RawLine {
  std::string text;
  std::string end;
};
// The lines of a file as stored; nullopt when it cannot be read.
std::optional<std::vector<RawLine>> read_raw_lines(const std::string& path);

// The line that ends the stems of a case list ("End List", compared on 8 characters without
// regard to case), as GUNDRA finds it; -1 when there is none.
int end_list_index(const std::vector<RawLine>& lines);

struct SwitchResult {
  enum class Outcome {
    switched,        // both files rewritten
    no_request,      // no request file: three beeps
    not_located,     // "Unable to locate dose type specification": a key, nothing written
    unknown_dose,    // a dose record that is neither: the message, the menu ends
    no_quantity,     // the case list has no line after "End List": a message, nothing written
    write_failed,    // a file could not be written: a message, both files as they were
  } outcome = Outcome::not_located;
  std::string quantity;   // the new dose quantity, 15 characters
  int quantity_line = 0;  // 1-based line of the case list that now holds it
};

// Switches the case of the current folder whose list is "$StemNam.DIR".
SwitchResult SwitchDoseType();

}  // namespace qiro::menu
