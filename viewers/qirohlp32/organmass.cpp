/*
 * Builds the target and source mass tables by walking seven region-mass files in the order of the
 * table's columns. The first file lays down the region names, and each file then appends one mass
 * text per row, so a row grows from left to right. Row counts and names must agree with the first
 * file, because rows are matched by position. The masses stay text throughout and are cut, not
 * rounded.
 */
#include "viewers/qirohlp32/organmass.h"

#include "support/regmass.h"
#include "support/text.h"

namespace qiro::qirohlp {
namespace {

// Columns first..last (1-based) of a line, blank-filled past its end.
std::string columns(std::string_view line, std::size_t first, std::size_t last) {
  std::string out(last - first + 1, ' ');
  for (std::size_t c = first; c <= last && c <= line.size(); ++c) out[c - first] = line[c - 1];
  return out;
}

// A mass written with more mantissa digits than 8 columns hold beside its exponent: the
// mantissa cut to three significant digits, then the exponent ("1.4000E-02" -> "1.40E-02").
// Texts that fit, or hold no exponent, come back unchanged.
std::string fit_exponent(const std::string& text) {
  if (text.size() <= 8) return text;
  const auto e = text.find_first_of("Ee");
  if (e == std::string::npos) return text;
  // A leading sign does not use up a digit place, and the min keeps a short mantissa from running
  // into the exponent.
  const std::size_t sign = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const std::size_t mantissa = std::min(e, sign + 4);  // sign, d.dd
  return text.substr(0, mantissa) + text.substr(e);
}

std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

bool upper_starts(std::string_view line, std::string_view prefix) {
  return upper(columns(line, 1, prefix.size())) == prefix;
}

}  // namespace

std::string target_mass_text(std::string_view line) {
  // With the letter in column 16, the digit in column 15 is dropped: "1.234E+01" gives "1.23E+01".
  if (columns(line, 16, 16) == "E") return columns(line, 11, 14) + columns(line, 16, 19);
  const std::string field = trim(columns(line, 11, 20));
  if (field.size() > 8 && field.find_first_of("Ee") != std::string::npos) return fit_exponent(field);
  return columns(line, 11, 18);
}

std::string source_mass_text(std::string_view line, bool first_file) {
  if (columns(line, 1, 6) == "Body_T") {
    const std::string text = trim(columns(line, 11, 20));
    if (first_file) return text.substr(0, 6);
    // Padding to 10 keeps substr in range when the text is shorter than 6 characters.
    const std::string exponent = padded(text, 10).substr(6, 4);
    if (exponent == "E+00") return text.substr(0, 6);
    // "7.3000E+01" becomes "73.000": the digit after the point moves in front of it.
    if (exponent == "E+01") return text.substr(0, 1) + text.substr(2, 1) + "." + text.substr(3, 3);
    return fit_exponent(text);
  }
  const std::string field = trim(columns(line, 11, 20));
  if (field.size() > 8 && field.find_first_of("Ee") != std::string::npos) return fit_exponent(field);
  return trim(columns(line, 11, 18));
}

bool OrganMass(std::string_view folder, MassTables& tables, MassFault& fault) {
  // A false return can leave rows of the files already read, so the tables count only after true.
  tables = {};
  for (int f = 0; f < 7; ++f) {
    const std::string name = std::string(folder) + kMassFiles[f];
    RegMass masses;
    try {
      masses = read_region_masses(name);
    } catch (const RegMassError&) {
      fault = {"Error - unable to read the region masses of " + name, false};
      return false;
    }
    if (!upper_starts(masses.targets.label, "MASS TARG") ||
        !upper_starts(masses.sources.label, "MASS SOUR")) {
      fault = {"Error - unable to read the region masses of " + name, false};
      return false;
    }
    const bool first = f == 0;
    struct Block {
      const std::vector<RegMassRow>& rows;
      std::vector<std::string>& table;
      bool source;
    };
    for (const Block& block : {Block{masses.targets.rows, tables.targets, false},
                               Block{masses.sources.rows, tables.sources, true}}) {
      if (block.rows.size() > static_cast<std::size_t>(kMaxMassRows)) {
        fault = {"Error - more than 100 regions in a block of " + name, false};
        return false;
      }
      // Checked before the row loop, which indexes table[k] for each row of this file.
      if (!first && block.rows.size() != block.table.size()) {
        fault = {"Error - file " + name, true};
        return false;
      }
      for (std::size_t k = 0; k < block.rows.size(); ++k) {
        const std::string& line = block.rows[k].text;
        const std::string region = columns(line, 1, 10);
        // Later files compare just the first 10 characters, since the masses of earlier files
        // already follow the name.
        if (first) {
          block.table.push_back(region);
        } else if (block.table[k].substr(0, 10) != region) {
          fault = {"Error - file " + name, true};
          return false;
        }
        const std::string mass = block.source ? source_mass_text(line, first) : target_mass_text(line);
        // With masses of 8 characters, a finished row is 10 + 7 * 9 = 73 long; MassTable sizes its
        // frame from the first row.
        block.table[k] += padded(mass, 8) + " ";
      }
    }
  }
  return true;
}

}  // namespace qiro::qirohlp
