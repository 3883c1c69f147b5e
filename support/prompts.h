// Console screen control (ANSI escape sequences) and the two prompts of the computational
// programs: a one-letter question with a default, and an input-file name with correction.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/textfile.h"

namespace qiro {

// Clears the screen: ESC "[2J" and a line end.
void ClrScr(Console& console);

// Cursor to row, column: ESC "[rr;ccH" without a line end. A column of 0 is first set to 1
// in the caller's variable.
void CurPos(Console& console, int row, int& column);

// Blanks count rows from first_row and leaves the cursor at the start of first_row.
void EraseLines(Console& console, int first_row, int count);

// Asks question with the allowed letters first, second, third (lower case; third '#' when
// only two are allowed) and the default letter, until an allowed letter or an empty answer
// (the default) is given; returns the letter in lower case. End of the console input stops
// the run with a message.
char AskChoice(Console& console, std::string_view question, char first, char second, char third, char dflt);

// Tries to open an existing file by the name given; true on success.
using FileOpener = std::function<bool(const std::string& file_name)>;

// Asks for an input file by prompt and opens it with open. Unless extension is "###", the
// stem is the typed text before its first "." (at most 8 characters, else asked again) and
// the file name the stem + "." + extension; with "###" the typed name is used as it is and
// stem is left unchanged. A file that cannot be opened offers correction or stop (stop
// code 1). End of the console input stops the run with a message.
void AskOpen(Console& console, const FileOpener& open, std::string_view prompt, std::string& file_name,
             std::string& stem, std::string_view extension);
// Same, opening the file for reading on reader.
void AskOpen(Console& console, TextReader& reader, std::string_view prompt, std::string& file_name,
             std::string& stem, std::string_view extension);

}  // namespace qiro
