// PEXU32: committed dose coefficients of one case by age at intake, one column per age (one
// dose-rate file each), one row per target organ, into the table file <first stem>.hef.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tabulators/screen.h"

namespace qiro::pexu {

inline constexpr const char* kTitle = "PEXU32  Ver 8.4  (Aug 23, 2006)";
inline constexpr int kMaxAges = 10;

// One block of a dose-rate file: its name and committed dose per LET part.
struct DoseBlock {
  std::string name;
  double dose[2] = {0.0, 0.0};
};

// One dose-rate file as an age column.
struct AgeColumn {
  std::string file;
  double age = 0.0;  // days
  char intake = ' ';
  std::string nuclide, f1Text, lungLetters;
  double amad = 0.0;
  int kind = 0;  // 0 equivalent dose, 1 low LET only, 2 high LET only, 3 both
  std::vector<DoseBlock> blocks;
};

struct State {
  explicit State(tab::Screen& s);
  tab::Screen& scr;
  std::function<std::string(std::string_view)> banner;  // run banner of the table file
  std::string extension;  // ".DRT" or ".HRT", fixed by the first stem
  bool regionalLung = false;
  std::vector<AgeColumn> columns;
};

// Reads one dose-rate file into an age column; false when it cannot be read (why says so).
bool AgeDose(const std::string& file, AgeColumn& col, std::string& why);

// The number text of an f1 written in exponent form: "1.0E+00" 1.0, "2.5E-01" 0.25,
// "1.0E-02" 0.01; exponents below -3 and other texts stay as read.
std::string NumText(const std::string& text);
// The text centred in a field of width columns (cut to width).
std::string CenterFld(const std::string& text, int width);
// The age label of a column heading (8 columns): " 1 Year ", " 10 Year", "  3 m   ".
std::string AgeLabel(double ageDays);

// The two-choice prompt: returns the choice made (first or second), the default for an
// empty answer; nullopt at end of input.
std::optional<std::string> Choose2(tab::Screen& scr, const std::string& prompt, const std::string& first,
                                   const std::string& second, const std::string& dflt);

// The lines of the table file; nullopt (why says so) when the columns cannot form one table.
std::optional<std::vector<std::string>> TableLines(State& st, const std::string& tableName, std::string& why);

// The program. Returns the exit status.
int TabMain(State& st);

}  // namespace qiro::pexu
