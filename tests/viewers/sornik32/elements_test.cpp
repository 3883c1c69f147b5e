// The periodic chart: the element under a picture point, the hover text, and the cells.
#include <gtest/gtest.h>

#include <set>

#include "viewers/sornik32/elements.h"

namespace qiro::sornik::test {
namespace {

// Goes from Z to its cell with CellOf and back from the cell's picture point with ChartCursor; the
// two must be inverse for each element.
TEST(Chart, EveryCellCentreGivesItsElement) {
  std::set<std::pair<int, int>> cells;
  for (int Z = 1; Z <= kElements; ++Z) {
    const ChartCell cell = CellOf(Z);
    // Column 0 means that the element has no cell; the test stops here, before a point outside the
    // chart is probed.
    ASSERT_NE(cell.c, 0) << Z;
    EXPECT_EQ(ChartCursor(CellX(cell.c), CellY(cell.r)), Z);
    // Anywhere inside the cell rounds to it.
    EXPECT_EQ(ChartCursor(CellX(cell.c) + 27.0, CellY(cell.r) - 23.0), Z);
    cells.insert({cell.c, cell.r});
  }
  // A set drops duplicates, so 103 entries mean that no two elements share a cell.
  EXPECT_EQ(cells.size(), 103u);
  struct Probe {
    int c, r, Z;
  };
  // Fixed positions catch an error that CellOf and ChartCursor share, which the round trip above
  // would miss. In row 8 Z is the column plus 53 (5 gives 58, 18 gives 71), in row 9 the column
  // plus 85.
  for (const Probe& p : {Probe{1, 1, 1}, Probe{18, 1, 2}, Probe{2, 3, 12}, Probe{13, 2, 5}, Probe{18, 3, 18},
                         Probe{2, 5, 38}, Probe{8, 4, 26}, Probe{3, 6, 57}, Probe{4, 6, 72}, Probe{3, 7, 89},
                         Probe{5, 8, 58}, Probe{18, 8, 71}, Probe{5, 9, 90}, Probe{18, 9, 103}})
    EXPECT_EQ(ChartCursor(CellX(p.c), CellY(p.r)), p.Z) << p.c << "," << p.r;
}

// The empty cells inside the 18 by 9 grid number 16 + 20 + 8 + 15 = 59, and 162 - 59 leaves the
// 103 elements.
TEST(Chart, GapsGiveNothing) {
  std::vector<std::pair<int, int>> gaps;
  for (int c = 2; c <= 17; ++c) gaps.push_back({c, 1});
  for (int r = 2; r <= 3; ++r)
    for (int c = 3; c <= 12; ++c) gaps.push_back({c, r});
  for (int r = 8; r <= 9; ++r)
    for (int c = 1; c <= 4; ++c) gaps.push_back({c, r});
  for (int c = 4; c <= 18; ++c) gaps.push_back({c, 7});
  // Rows 0 and 10 and columns 0 and 19 form a ring just outside the grid, where rounding must not
  // pull a point back into an edge cell.
  for (int c = 0; c <= 19; ++c) gaps.push_back({c, 0}), gaps.push_back({c, 10});
  for (int r = 0; r <= 10; ++r) gaps.push_back({0, r}), gaps.push_back({19, r});
  for (const auto& [c, r] : gaps) EXPECT_EQ(ChartCursor(CellX(c), CellY(r)), 0) << c << "," << r;
  EXPECT_EQ(ChartCursor(-5000.0, 1e6), 0);
}

TEST(Chart, NamesSymbolsAndHoverText) {
  EXPECT_EQ(ElementName(1), "Hydrogen");
  EXPECT_EQ(ElementName(103), "Lawrencium");
  EXPECT_EQ(ElementName(13), "Aluminum");
  EXPECT_EQ(ElementName(16), "Sulphur");
  EXPECT_EQ(ElementName(55), "Cesium");
  EXPECT_EQ(Symbol(1), "H-");
  EXPECT_EQ(Symbol(38), "Sr");
  EXPECT_EQ(Symbol(92), "U-");
  EXPECT_EQ(Symbol(103), "Lr");
  EXPECT_EQ(HoverText(38), "Strontium: Sr" + std::string(7, ' '));
  EXPECT_EQ(HoverText(1), "Hydrogen: H-" + std::string(8, ' '));
  EXPECT_EQ(HoverText(59), "Praseodymium: Pr    ");
  EXPECT_EQ(HoverText(0), std::string(17, ' '));
  // The fixed width lets a short name fully cover a longer one written before it at the same
  // place.
  for (int Z = 1; Z <= kElements; ++Z) EXPECT_EQ(HoverText(Z).size(), 20u) << Z;
}

}  // namespace
}  // namespace qiro::sornik::test
