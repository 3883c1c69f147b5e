// One layout of a plot, shared by the SVG and PNG writers: the picture size, the plot frame,
// the axis ranges and ticks, every text with its place, and the curves in picture
// coordinates (origin top left, Y downwards).
#pragma once
#include <string>
#include <vector>

#include "platform/plot/plot.h"

namespace qiro::plot {

struct Colour {
  unsigned char r = 0, g = 0, b = 0;
};
// Colour of curve k (0-based), cycling through a palette of distinct colours.
Colour CurveColour(int k);

struct Axis {
  bool log = false;
  double lo = 0, hi = 1;            // data range shown (log axes: powers of ten)
  std::vector<double> major, minor;  // tick values
  std::vector<std::string> labels;   // one per major tick
};

struct Text {
  double x = 0, y = 0;  // anchor point (baseline)
  std::string text;
  double size = 12;
  enum class Anchor { start, middle, end } anchor = Anchor::start;
  bool vertical = false;  // rotated a quarter turn anticlockwise
  bool bold = false;
};

struct Segment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Colour colour;
  double width = 1;
  int line_type = 1;
};

struct CurveLayout {
  std::vector<double> px, py;  // the points kept, in picture coordinates
  Colour colour;
  int line_type = 1;
  int symbol = 0;
};

struct Layout {
  double width = 800, height = 600;
  double left = 0, top = 0, right = 0, bottom = 0;  // the plot frame
  Axis x, y;
  std::vector<Text> texts;        // title, caption, axis labels, tick labels, legends
  std::vector<Segment> segments;  // frame, ticks, grid, legend samples
  std::vector<CurveLayout> curves;  // one per curve of the plot, in order
  std::vector<CurveLayout> legend_marks;  // symbol of each legend entry
};

Layout MakeLayout(const Plot& plot, const Commands& commands);

// Dash pattern of a line type (lengths in pixels, empty for solid).
std::vector<double> Dashes(int line_type);

}  // namespace qiro::plot
