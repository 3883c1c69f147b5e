// A time plot of two curves over four decades for the layout, SVG and PNG tests.
#pragma once
#include "platform/plot/plot.h"

namespace qiro::plot::test {

inline Plot time_plot() {
  Plot p;
  p.kind = Kind::over_time;
  p.title = "Sr-90Ag_.act: Blood & <bone>";
  p.x_label = "Time (d)";
  p.y_label = "Activity (Bq)";
  p.curves.push_back({{0, 1, 10, 100, 1000}, {0.5, 0.2, 0.02, 0.0, 1e-4}, "Sr-90", 1, 1});
  p.curves.push_back({{0, 1, 10, 100, 1000}, {0, 0.1, 0.01, 1e-3, -1}, "Y-90", 2, 2});
  return p;
}

}  // namespace qiro::plot::test
