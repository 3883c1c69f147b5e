// The elements of the periodic chart: names and symbols by atomic number, the element under
// a point of the chart picture (ChartCursor), and where each element sits on the chart.
#pragma once
#include <string>
#include <string_view>

namespace qiro::sornik {

constexpr int kElements = 103;

// Name of element Z (1..103), "Hydrogen" to "Lawrencium".
const std::string& ElementName(int Z);
// The two characters of element Z in the symbol string: "Sr", "H-" (one-letter symbols
// carry a "-", as the nuclide names of the index begin).
std::string Symbol(int Z);

// Atomic number of the element under the picture point (X, Y), 0 for none.
int ChartCursor(double X, double Y);

// Cell of the chart grid (column 1..18, row 1..9; rows 8 and 9 hold the lanthanides and
// actinides) of element Z.
struct ChartCell {
  int c = 0, r = 0;
};
ChartCell CellOf(int Z);
// The picture point at the centre of grid cell (c, r): the inverse of ChartCursor's rounding.
double CellX(int c);
double CellY(int r);

// The hover text of step 6: name + ": " + symbol + (16 - name length) blanks; 17 blanks for 0.
std::string HoverText(int Z);

}  // namespace qiro::sornik
