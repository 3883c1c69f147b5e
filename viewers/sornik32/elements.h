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

// The chart drawn as text in the screen's graphics area (columns 2-79, rows 2-29): grid
// cells of 4 columns by 3 rows, columns 1-18 from screen column 5, periods 1-7 from row 2,
// the lanthanides and actinides (grid rows 8 and 9) from row 24.
constexpr int kAreaTop = 2, kAreaLeft = 2, kAreaBottom = 29, kAreaRight = 79;
int CellTop(int r);   // screen row of the top of grid row r
int CellLeft(int c);  // screen column of the left of grid column c

// The picture point of a screen cell inside the area: the centre of its grid cell (a cell
// outside the grid gives a point ChartCursor maps to 0). False outside the area.
bool ScreenToPicture(int row, int col, double& X, double& Y);

// The hover text of step 6: name + ": " + symbol + (16 - name length) blanks; 17 blanks for 0.
std::string HoverText(int Z);

}  // namespace qiro::sornik
