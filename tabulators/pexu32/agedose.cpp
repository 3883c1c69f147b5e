/*
 * Turns one dose-rate file into an age column of named dose blocks, and formats the texts that
 * head the table's columns. AgeDose copies the case data from the file's head, then walks the
 * blocks in file order, taking one or two of them per organ as the file's kind text says. Sign and
 * position in a DoseBlock carry meaning that TableLines relies on later.
 */
#include <cmath>

#include "platform/fortran_format.h"
#include "support/drtread.h"
#include "support/text.h"
#include "tabulators/drt_fault.h"
#include "tabulators/pexu32/pexu.h"

namespace qiro::pexu {
namespace {

// The block name of a heading: the text before a comma within columns 1-9, else columns 1-9,
// trimmed, its first "_" a blank.
std::string block_name(const std::string& heading) {
  const auto comma = heading.find(',');
  std::string n = trim(comma != std::string::npos && comma < 9 ? heading.substr(0, comma) : cols(heading, 0, 9));
  const auto u = n.find('_');
  if (u != std::string::npos) n[u] = ' ';
  return n;
}

// The committed dose of a block: the 10 columns after the first "=" of its "Committed" line,
// in double precision.
double committed_dose(const drtfile::Block& b) {
  const auto eq = b.doseLine.find('=');
  if (eq == std::string::npos) return b.committed;
  try {
    // Without an "=", or with a field that cannot be read, the value drtfile::read already put in
    // the block is used.
    return ff::read_real_field(cols(b.doseLine, eq + 1, 10));
  } catch (const ff::FormatError&) {
    return b.committed;
  }
}

}  // namespace

bool AgeDose(const std::string& file, AgeColumn& col, std::string& why) {
  drtfile::File f;
  try {
    f = drtfile::read(file);
  } catch (const drtfile::DrtError& e) {
    why = tab::drt_fault_text(e);
    return false;
  }
  // The column is reset only after the read succeeded, so a failed read leaves the caller's column
  // as it was.
  col = {};
  col.file = file;
  col.age = f.head.counts.ExpAge;
  col.intake = f.head.counts.InMode;
  col.nuclide = trim(f.head.intake.nuclide);
  const std::string& il = f.head.intakeLine;
  // An empty text for intake j makes TableLines leave out the f_1 line.
  col.f1Text = col.intake == 'j' ? "" : trim(cols(il, 19, 8));
  if (col.intake == 'h') {
    col.amad = f.head.intake.amad;
    col.lungLetters = trim(cols(il, 35, 4));
  }
  const std::string kind = trim(f.body.kind);
  const int parts = cols(kind, 0, 8) == "BOTH LET" ? 2 : 1;
  col.kind = cols(kind, 0, 8) == "BOTH LET" ? 3 : cols(kind, 0, 7) == "LOW LET" ? 1 : cols(kind, 0, 8) == "HIGH LET" ? 2 : 0;
  const auto& b = f.body.blocks;
  std::size_t i = 0;
  while (i < b.size()) {
    DoseBlock d;
    d.name = block_name(b[i].heading);
    // These two blocks occur once even in a "BOTH LET" file, where each other organ takes two
    // successive blocks.
    const bool one = d.name.rfind("Remain", 0) == 0 || d.name.rfind("Effect", 0) == 0;
    double sign = 1.0;
    // A negative remainder dose is a mark, not a value: TableLines prints its magnitude followed
    // by "*".
    if (d.name.rfind("Remain", 0) == 0) sign = cols(b[i].heading, 29, 6) == "Normal" ? 1.0 : -1.0;
    const int n = one ? 1 : parts;
    // The inner loop advances i. When the file ends after an organ's first part, dose[1] stays
    // 0.0.
    for (int p = 0; p < n && i < b.size(); ++p, ++i) d.dose[p] = sign * committed_dose(b[i]);
    col.blocks.push_back(d);
  }
  return true;
}

std::string NumText(const std::string& text) {
  const auto e = text.find('E');
  // Only a text ending in "E" and exactly three more characters is rewritten.
  if (e == std::string::npos || e + 4 != text.size()) return text;
  const std::string mantissa = text.substr(0, e);
  const std::string exponent = text.substr(e + 1);
  if (exponent == "+00") return mantissa;
  if (exponent[0] != '-' || exponent[1] != '0' || exponent[2] < '1' || exponent[2] > '3') return text;
  std::string digits;
  for (char c : mantissa)
    if (c >= '0' && c <= '9') digits += c;
    else if (c != '.') return text;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The digits are taken to have one place before the point: "2.50E-03" gives digits "25" and two
  // zeros, so "0.0025".
  return "0." + std::string(static_cast<std::size_t>(exponent[2] - '1'), '0') + digits;
}

std::string CenterFld(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text.substr(0, static_cast<std::size_t>(width));
  // An odd blank goes to the right: "0.01" in 7 columns gets one blank before it and two after.
  const std::size_t left = static_cast<std::size_t>((width - static_cast<int>(text.size())) / 2);
  return pad(std::string(left, ' ') + text, static_cast<std::size_t>(width));
}

std::string AgeLabel(double ageDays) {
  // Whole years and 30-day months, both cut down: 100 days gives 3 m, 3650 days gives 10 Year.
  const long age = std::lround(ageDays);
  if (age >= 365) {
    const std::string y = std::to_string(age / 365);
    return " " + y + (y.size() == 1 ? " Year " : " Year");
  }
  return pad("  " + std::to_string(age / 30) + " m  ", 8);
}

}  // namespace qiro::pexu
