/*
 * Drives an ANSI terminal and asks the operator for one-letter answers and input-file names. The
 * screen functions turn rows and counts into escape sequences on the Console they are given.
 * AskOpen loops over typed names and falls back on AskChoice when a file does not open, so the
 * operator types again or ends the run.
 */
#include "support/prompts.h"

#include <cstdio>
#include <vector>

#include "platform/paths.h"
#include "platform/stop.h"
#include "support/text.h"

namespace qiro {

namespace {

constexpr char kEsc = '\x1b';

std::string esc(std::string_view tail) { return std::string(1, kEsc) + std::string(tail); }

std::string two_digits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string position(int row, int column) { return esc("[" + two_digits(row) + ";" + two_digits(column) + "H"); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The shown form of an allowed letter: "[c]" for the default, the bare letter otherwise.
std::string bracket_text(char letter, char dflt) {
  return letter == dflt ? "[" + std::string(1, letter) + "]" : std::string(1, letter);
}

// End of the console input at a prompt: the run cannot go on.
[[noreturn]] void input_ended(Console& console, const std::string& routine) {
  console.write_line("");
  console.write_line(" **** FATAL ERROR in subr. " + routine + ": the console input ended");
  console.write_line("      before an answer was given ****");
  // Flushed before the stop so that the message is out when the run ends.
  console.flush();
  stop_run(1);
}

}  // namespace

void ClrScr(Console& console) { console.write_line(esc("[2J")); }

void CurPos(Console& console, int row, int& column) {
  if (column == 0) column = 1;
  console.write(position(row, column));
}

// With first_row 5 and count 3, rows 5 to 7 are blanked; a count of 0 or less only moves the
// cursor.
void EraseLines(Console& console, int first_row, int count) {
  for (int r = first_row; r <= first_row + count - 1; ++r) {
    console.write(esc("[" + two_digits(r) + ";00H"));
    console.write(esc("[K"));
  }
  console.write(esc("[" + two_digits(first_row) + ";00H"));
}

char AskChoice(Console& console, std::string_view question, char first, char second, char third, char dflt) {
  // Up two rows and down one by the line end; the position saved next is therefore one row above
  // the question, and the second line end returns to the starting row.
  console.write_line(esc("[2A"));
  console.write_line(esc("[s"));

  const bool two_letters = third == '#';
  std::string shown = rtrim(question) + " (" + bracket_text(first, dflt) + "/" + bracket_text(second, dflt);
  if (!two_letters) shown += "/" + bracket_text(third, dflt);
  shown += ")? " + std::string(1, dflt);

  while (true) {
    console.write(shown);
    // Back onto the shown default, so that a typed letter overwrites it.
    console.write(esc("[1D"));
    const auto line = console.read_line();
    if (!line) input_ended(console, "AskChoice");
    // The default passes the same test as a typed letter, so it must be one of the allowed
    // letters.
    char answer = (line->empty() || (*line)[0] == ' ') ? dflt : (*line)[0];
    answer = lower(answer);
    if (answer == first || answer == second || (!two_letters && answer == third)) {
      // Enter has moved the cursor below the question, where an earlier "Incorrect response" may
      // stand; that row is blanked.
      console.write_line(esc("[K"));
      console.write_line(esc("[2A"));
      return answer;
    }
    console.write_line(" Incorrect response, try again.");
    // Returns to the saved row; the line end then steps down to the question, which is written
    // over.
    console.write_line(esc("[u"));
  }
}

void AskOpen(Console& console, const FileOpener& open, std::string_view prompt, std::string& file_name,
             std::string& stem, std::string_view extension) {
  const bool as_typed = extension == "###";
  while (true) {
    console.write(rtrim(prompt) + " -> ");
    const auto line = console.read_line();
    if (!line) input_ended(console, "AskOpen");
    const std::string typed = line->substr(0, 12);

    if (as_typed) {
      file_name = rtrim(typed);
    } else {
      // Without a point, find gives npos and the whole text is the stem. "run1.dat" with extension
      // "inp" opens "run1.inp".
      const std::string typed_stem = rtrim(typed.substr(0, typed.find('.')));
      if (typed_stem.size() > 8) {
        console.write_line(" A file stem holds at most 8 characters, try again.");
        continue;
      }
      stem = typed_stem;
      file_name = stem + "." + rtrim(extension);
    }

    if (open(file_name)) {
      console.write_record("  ");
      return;
    }
    if (AskChoice(console, " Cannot open file -- [c]orrect input or (s)top", 'c', 's', '#', 'c') == 's')
      stop_with_code("1");
  }
}

void AskOpen(Console& console, TextReader& reader, std::string_view prompt, std::string& file_name,
             std::string& stem, std::string_view extension) {
  // The existence test comes first, so reader.open is tried only on a name that exists.
  AskOpen(
      console, [&reader](const std::string& name) { return fs::file_exists(name) && reader.open(name); }, prompt,
      file_name, stem, extension);
}

}  // namespace qiro
