// Organ masses of the help program: the target-region and source-region masses of the seven
// age and sex groups, one row per region, as texts of 8 columns taken from the region-mass
// files' own columns.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qiro::qirohlp {

// Age and sex groups in the order of the table's columns.
inline constexpr const char* kMassFiles[7] = {"regmass.a00", "regmass.a01", "regmass.a05", "regmass.a10",
                                              "regmass.a15", "regmass.af",  "regmass.am"};
inline constexpr int kMaxMassRows = 100;

// A row: the region name (10 columns) then, per file, a mass text of 8 columns and a blank.
struct MassTables {
  std::vector<std::string> targets;
  std::vector<std::string> sources;
};

// Why the tables could not be read. `ends_program` is set for a region named differently in
// two files, which ends the help program; the other faults return to the topic menu.
struct MassFault {
  std::string message;
  bool ends_program = false;
};

// Mass text of a target row: with the exponent letter in column 16, columns 11-14 and 16-19
// (three significant digits); otherwise columns 11-18. A text whose exponent would be cut by
// the 8 columns keeps three significant digits of its mantissa ("1.4000E-02" gives "1.40E-02").
std::string target_mass_text(std::string_view line);

// Mass text of a source row: columns 11-18 trimmed, cut as above when the exponent does not fit.
// The whole-body row ("Body_T...") uses columns 11-20: in the first file their first 6
// characters, in the others the fixed-point form of a mantissa with exponent E+00 or E+01.
std::string source_mass_text(std::string_view line, bool first_file);

// Reads the seven files of the folder ("..\..\dat\saf\"). Returns false with the fault set.
bool OrganMass(std::string_view folder, MassTables& tables, MassFault& fault);

}  // namespace qiro::qirohlp
