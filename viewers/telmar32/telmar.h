// The plotting program (GraphMain): the file choice, the series pick list and the plots,
// written as SVG and PNG files into a private folder of the run and opened on a desktop.
#pragma once
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "viewers/telmar32/plotset.h"

namespace qiro::telmar {

// The pictures of one plot.
struct PlotFiles {
  std::string svg, png;              // absolute paths; empty when not written
  bool opened = false;               // the PNG was handed to the desktop's opener
  std::vector<std::string> errors;   // commands not understood, files not written
};

// The run's private folder (made on first use in the temporary folder, mode 0700, kept at
// the end): plot k (0-based) of a set is written as <kind>-<nn>.svg and .png (nn = k + 1).
// With DISPLAY or WAYLAND_DISPLAY set the PNG is opened with the desktop's opener.
class PlotOutput {
 public:
  PlotFiles Write(const PlotSet& set, int k);
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

// True when DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool HasDisplay();

// The program on an open 80 x 25 screen; returns the exit status.
int GraphMain(term::Screen& screen);

}  // namespace qiro::telmar
