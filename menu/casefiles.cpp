/*
 * Formats what a batch hands on for each case: the records of "$casedat.inp" and the matching log
 * line. Both are built from the shared settings and one case in fixed columns, so a changed width
 * shifts the fields after it.
 */
#include "menu/casefiles.h"

#include "platform/fortran_format.h"
#include "support/text.h"

namespace qiro::menu {

namespace {

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::string I3(int v) { return ff::fmt("(I3)", v); }

}  // namespace

// Only letters change, so digits and hyphens pass through: "TC-99M" becomes "Tc-99m " and "I-131"
// stays as it is.
std::string NucName7(std::string_view name) {
  // Leading blanks would shift the letters the rules below look at.
  std::string n = trim(name);
  if (n.size() > 7) n.resize(7);
  if (!n.empty()) n[0] = to_upper(n[0]);
  if (n.size() > 1) n[1] = to_lower(n[1]);
  if (!n.empty()) n.back() = to_lower(n.back());
  return pad(n, 7);
}

std::vector<int> case_ages(const CaseGlobals& g, const CaseSpec& c) {
  std::vector<int> ages = g.ages;
  // The age count does not change: ages 100 and 7300 with AgeLast 9000 give 100 and 9000.
  if (!ages.empty() && c.AgeLast > ages.back()) ages.back() = c.AgeLast;
  return ages;
}

std::vector<std::string> casedat_records(const CaseGlobals& g, const CaseSpec& c) {
  const std::vector<int> ages = case_ages(g, c);
  std::vector<std::string> r(4);
  r[0] = pad(c.nuclide, 7) + " " + g.route + " " + g.dose + I3(c.ChnLen) + " " + c.KinOpt +
         I3(static_cast<int>(ages.size()));
  // A path of 32 columns and stems of 8 each keep a blank behind them.
  r[1] = pad(g.bio_path, 33) + pad(c.SpecBio, 9) + pad(c.SpecF1, 9) + g.f1_path;
  for (int a : ages) r[2] += ff::fmt("(I5)", a);
  r[3] = std::string(1, g.exposure) + " " + c.LungCls + ff::fmt("(1PE8.1)", c.AMAD) + " " + pad(c.SpecLng, 8);
  return r;
}

std::string CaseLine(int k, const CaseGlobals& g, const CaseSpec& c) {
  const int nexp = static_cast<int>(g.ages.size());
  return "Case =" + pad(" " + std::to_string(k), 6) + pad(c.nuclide, 7) + " " + g.route + " " + g.dose +
         I3(c.ChnLen) + " " + c.KinOpt + I3(nexp) + g.exposure + " " + c.LungCls + ff::fmt("(F6.3)", c.AMAD) + " " +
         pad(c.SpecLng, 8);
}

}  // namespace qiro::menu
