/*
 * Ties atomic numbers to names, symbols and places on the periodic chart. AtomicNumber alone holds
 * the layout of the grid: ChartCursor rounds a picture point to a cell and asks it, and CellOf
 * searches it backwards. ScreenToPicture turns a text cell into the centre of its grid cell, so
 * positions on the text screen can go through the same ChartCursor lookup.
 */
#include "viewers/sornik32/elements.h"

#include <array>
#include <cmath>

namespace qiro::sornik {

namespace {

const std::array<std::string, kElements> kNames = {
    "Hydrogen",     "Helium",      "Lithium",     "Beryllium",   "Boron",       "Carbon",       "Nitrogen",
    "Oxygen",       "Fluorine",    "Neon",        "Sodium",      "Magnesium",   "Aluminum",     "Silicon",
    "Phosphorus",   "Sulphur",     "Chlorine",    "Argon",       "Potassium",   "Calcium",      "Scandium",
    "Titanium",     "Vanadium",    "Chromium",    "Manganese",   "Iron",        "Cobalt",       "Nickel",
    "Copper",       "Zinc",        "Gallium",     "Germanium",   "Arsenic",     "Selenium",     "Bromine",
    "Krypton",      "Rubidium",    "Strontium",   "Yttrium",     "Zirconium",   "Niobium",      "Molybdenum",
    "Technetium",   "Ruthenium",   "Rhodium",     "Palladium",   "Silver",      "Cadmium",      "Indium",
    "Tin",          "Antimony",    "Tellurium",   "Iodine",      "Xenon",       "Cesium",       "Barium",
    "Lanthanum",    "Cerium",      "Praseodymium", "Neodymium",  "Promethium",  "Samarium",     "Europium",
    "Gadolinium",   "Terbium",     "Dysprosium",  "Holmium",     "Erbium",      "Thulium",      "Ytterbium",
    "Lutetium",     "Hafnium",     "Tantalum",    "Tungsten",    "Rhenium",     "Osmium",       "Iridium",
    "Platinum",     "Gold",        "Mercury",     "Thallium",    "Lead",        "Bismuth",      "Polonium",
    "Astatine",     "Radon",       "Francium",    "Radium",      "Actinium",    "Thorium",      "Protactinium",
    "Uranium",      "Neptunium",   "Plutonium",   "Americium",   "Curium",      "Berkelium",    "Californium",
    "Einsteinium",  "Fermium",     "Mendelevium", "Nobelium",    "Lawrencium"};

// Two characters an element, so element Z starts at 2 * (Z - 1): iron, 26, at offset 50. The
// assertion below catches a lost or added character, which would shift the symbols after it.
constexpr std::string_view kSymbols =
    "H-HeLiBeB-C-N-O-F-NeNaMgAlSiP-S-ClArK-CaScTiV-CrMnFeCoNiCuZnGaGeAsSeBrKrRbSrY-ZrNbMoTcRuRhPdAgCdInSnSbTeI-"
    "XeCsBaLaCePrNdPmSmEuGdTbDyHoErTmYbLuHfTaW-ReOsIrPtAuHgTlPbBiPoAtRnFrRaAcThPaU-NpPuAmCmBkCfEsFmMdNoLr";
static_assert(kSymbols.size() == 2 * kElements);

// Atomic number in grid cell (c, r), 0 for none.
int AtomicNumber(int c, int r) {
  if (r == 1) return c == 1 ? 1 : c == 18 ? 2 : 0;
  if (r == 2 || r == 3) {
    // Column 1 gives 3 in row 2 and 11 in row 3; columns 3 to 12 are empty in these rows.
    if (c >= 1 && c <= 2) return r == 2 ? c + 2 : c + 10;
    if (c >= 13 && c <= 18) return r == 2 ? c - 8 : c;
    return 0;
  }
  if ((r == 4 || r == 5) && c >= 1 && c <= 18) return 18 * (r - 4) + c + 18;
  // Column 3 gives 57 and column 4 jumps to 72, since 58 to 71 sit in row 8.
  if (r == 6) return c >= 1 && c <= 3 ? c + 54 : c >= 4 && c <= 18 ? c + 68 : 0;
  if (r == 7) return c >= 1 && c <= 3 ? c + 86 : 0;
  if (r == 8 && c >= 5 && c <= 18) return c + 53;
  if (r == 9 && c >= 5 && c <= 18) return c + 85;
  return 0;
}

}  // namespace

const std::string& ElementName(int Z) { return kNames.at(Z - 1); }

std::string Symbol(int Z) { return std::string(kSymbols.substr(2 * (Z - 1), 2)); }

int ChartCursor(double X, double Y) {
  // At the centre of row 1, Y = 67 + 46.5 * 0.6 = 94.9, the quotient 0.6 plus 0.4 gives 1; the row
  // reaches half a cell height either way.
  const double r = std::round((Y - 67.0) / 46.5 + 0.4);
  const double c = std::round((X - 11.0) / 55.4 + 0.4);
  // The range is tested on the doubles, before the casts, and the negated form also turns NaN
  // away.
  if (!(r >= 1 && r <= 9 && c >= 1 && c <= 18)) return 0;
  return AtomicNumber(static_cast<int>(c), static_cast<int>(r));
}

ChartCell CellOf(int Z) {
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 18; ++c)
      if (AtomicNumber(c, r) == Z) return {c, r};
  return {};
}

double CellX(int c) { return 11.0 + 55.4 * (c - 0.4); }
double CellY(int r) { return 67.0 + 46.5 * (r - 0.4); }

int CellTop(int r) { return r <= 7 ? 2 + 3 * (r - 1) : 24 + 3 * (r - 8); }
int CellLeft(int c) { return 5 + 4 * (c - 1); }

bool ScreenToPicture(int row, int col, double& X, double& Y) {
  if (row < kAreaTop || row > kAreaBottom || col < kAreaLeft || col > kAreaRight) return false;
  const int c = col >= 5 ? (col - 5) / 4 + 1 : 0;  // 0 left of the grid, 19 right of it
  const int r = row <= 22 ? (row - 2) / 3 + 1 : row == 23 ? 0 : row <= 26 ? 8 : 9;
  X = CellX(c);
  Y = CellY(r);
  return true;
}

std::string HoverText(int Z) {
  // The longest names have 12 letters, so name, colon, blank and symbol take at most 16 columns,
  // and 17 blanks wipe the text shown before.
  if (Z < 1 || Z > kElements) return std::string(17, ' ');
  const std::string& name = ElementName(Z);
  return name + ": " + Symbol(Z) + std::string(16 - std::min<std::size_t>(16, name.size()), ' ');
}

}  // namespace qiro::sornik
