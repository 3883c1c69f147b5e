// The decay-chain viewer's screen program (WINMAIN): the data set, the periodic chart, the
// nuclide list of an element and the chain report.
#pragma once
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace qiro::sornik {

constexpr int kRows = 33, kCols = 80;

// The program on an open 80 x 33 screen; returns the exit status.
int WINMAIN(term::Screen& screen);

// The names of the data sets ("*.ndx" in the nuclear data folder "..\..\dat\nuc\"), the
// current folder restored.
std::vector<std::string> ListSets();

// Draws the chart over the area; the element Z (when not 0) marked as selected.
void DrawChart(term::Screen& screen, int selected);

// The yes/no box on top ("SORNIK32 Module" when the caption is empty).
bool MsgBox(term::Screen& screen, const std::string& text, const std::string& caption = "");

}  // namespace qiro::sornik
