// What the plotting program takes from a result file: the series offered in the pick list
// and, per series, the plot and its command text; the lines the reader prints; the file
// kinds, the file-choice filters, the credits and the highlight of the pick list.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/plot/plot.h"

namespace qiro::telmar {

enum class FileKind { none, ACT, HRT, DRT, EUD, RSK };

// The kind of a file name: the three characters after its first ".", compared without
// regard to case (the programs write .act, .drt, .rsk).
FileKind KindOf(std::string_view name);

struct PlotSet {
  FileKind kind = FileKind::none;
  std::string name;                  // the file name without its folder
  std::vector<std::string> printed;  // lines the reader shows on the console
  std::string prompt, list_title;
  std::vector<std::string> series;   // the pick list
  std::vector<plot::Plot> plots;     // one per series
  std::vector<std::string> commands; // one per series
};

// How a reader ends: a set to plot, or a message after which the program ends or offers the
// file choice again.
struct ReadResult {
  enum class Outcome { plot, end_program, choose_again } outcome = Outcome::plot;
  PlotSet set;
  std::vector<std::string> message;  // shown, then a key is awaited
};

// The command text of a plot of the given kind and series name.
std::string CommandText(FileKind kind, std::string_view series);

// The entry highlighted after a plot of entry i (1-based) of n: the next one, the first
// after the last; a risk file keeps its highlight.
int NextHighlight(FileKind kind, int i, int n);

// The file-choice filter: the current case's files first when the case list names a stem
// (empty stem: the five kinds).
std::string Filter(std::string_view case_stem);

// The credits: a blank line, the program line centred, a blank line.
std::vector<std::string> Credits();

// Words of a text separated by blanks, taken one by one with NextWord.
std::vector<std::string> Words(std::string_view text);

}  // namespace qiro::telmar
