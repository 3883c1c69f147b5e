// A plot as the plotting program describes it: title, axis labels and curves of points with
// their legends, line types and symbols, over time (logarithmic axes) or by age (risk plots,
// linear axes), and the command text that sets how it is drawn.
//
// Command text: commands in square brackets, each a name and its arguments in parentheses,
// numbers or texts in double quotes, e.g. [AutoScale()][NumTicks(0,4,4)][Caption(" Blood")].
//   AutoScale()          the axis ranges are fitted to the data; without it a linear Y axis
//                        also reaches 0 (logarithmic axes always span the data's decades).
//   NumTicks(m, nx, ny)  at most nx major ticks on the X axis and ny on the Y axis; with m
//                        above 0 minor ticks between them (the 2 to 9 of each decade on a
//                        logarithmic axis, m per interval on a linear one).
//   Caption("text")      a caption line above the plot, the text as given.
//   DocMaximize()        the picture at its large size (1200 x 900 instead of 800 x 600).
//   ClearEditFlag()      marks the plot as not edited; it changes nothing in the picture.
// Names compare without regard to case; an unknown command or a malformed one is reported
// by the parser and leaves the rest in force.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qiro::plot {

enum class Kind {
  over_time,  // logarithmic X and Y; points at X = 0 or with Y <= 0 are left out
  risk,       // linear X and Y
};

struct Curve {
  std::vector<double> x, y;
  std::string legend;  // empty: no legend entry
  int line_type = 1;   // 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 long dashes (cycling)
  int symbol = 0;      // 0 none, 1 circle, 2 square, 3 triangle, 4 diamond, 5 cross (cycling)
};

struct Plot {
  Kind kind = Kind::over_time;
  std::string title, x_label, y_label;
  std::vector<Curve> curves;
};

struct Commands {
  bool auto_scale = false;
  int minor_ticks = 0;
  int major_x = 5, major_y = 5;
  std::string caption;
  bool maximize = false;
  bool edit_flag_cleared = false;
  std::vector<std::string> errors;  // one message per unknown or malformed command
};

Commands ParseCommands(std::string_view text);

}  // namespace qiro::plot
