// The help program: a topic menu of four help files, the organ-mass tables and the end.
#pragma once
#include <string>

#include "platform/terminal.h"

namespace qiro::qirohlp {

struct HelpState {
  term::Screen& screen;
  std::string help_folder = "..\\..\\hlp\\";      // the help pages <stem>.hpp
  std::string mass_folder = "..\\..\\dat\\saf\\";  // the region-mass files
};

// Page height of a help file window.
inline constexpr int kPageHeight = 17;
// Rows of a mass table shown at a time.
inline constexpr int kMassRows = 15;

// Screen cleared in bright white on blue, the framed banner in rows 1-4 from column 19.
void HlpBanner(term::Screen& screen);

// The records of a help file (74 bytes each: 72 characters and CR LF), by record number from 1;
// false when the file cannot be opened.
bool read_help_file(const std::string& path, std::vector<std::string>& records);

// The scrolling table of a mass block until Esc or Enter.
void MassTable(term::Screen& screen, const std::vector<std::string>& rows, const std::string& title);

// The topic loop until Esc or the quit row.
void HelpMain(HelpState& state);

}  // namespace qiro::qirohlp
