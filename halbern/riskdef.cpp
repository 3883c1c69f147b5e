/*
 * Turns the text of the risk definitions into the 1-based site and thyroid tables of the state.
 * DefUse fills the site tables with defaults, then RdDef overwrites them line by line and hands
 * the equation text to DECODE. CkCan looks up the tissue names in TgtName, so the target names
 * have to be loaded before it runs. It marks a discarded site by setting NTis to 0 and leaves it
 * in place, so a loop to nCan has to skip such sites, as ListSites does.
 */
#include "halbern/riskdef.h"

#include <cctype>

#include "halbern/state.h"
#include "halbern/textsub.h"
#include "platform/fortran_format.h"
#include "platform/stop.h"

namespace qiro::halbern {
namespace {

// The text has to be exactly three characters, since three characters of the line are compared
// with the whole of it. A shorter or empty line simply does not match.
bool begins(const std::string& line, const char* text) { return line.compare(0, 3, text) == 0; }

[[noreturn]] void def_error(State& st, const std::string& what) {
  fatal(st, " **** FATAL ERROR in subr. RdDef: " + what + "\n      Check HALBERN.DAT data file. ****");
}

// A lone tissue is shown without its weight. Several go out as pairs on one record, for which the
// format has room for five.
std::string spec_line(const State& st, int k) {
  std::vector<ff::Item> items;
  if (st.NTisRead[k] == 1) return ff::fmt("(5X,'Specification: ',A8)", pad(st.TisName[k][1], 8));
  for (int m = 1; m <= st.NTisRead[k]; ++m) {
    items.emplace_back(pad(st.TisName[k][m], 8));
    items.emplace_back(st.TisW[k][m]);
  }
  return ff::write_records("(5X,'Specification: ',5(A8,1P,E9.2,1X))", items).front();
}

}  // namespace

void DefUse(State& st) {
  st.RnSwitch = {0, 1, 0, 1};
  st.nCan = MaxCan;
  for (int k = 1; k <= MaxCan; ++k) {
    st.CanName[k] = std::string(9, ' ');
    st.LetFactor[k] = 8.0f;
    st.Lethality[k] = 0.0f;
    st.NTis[k] = 1;
    st.NTisRead[k] = 1;
    st.TisW[k].fill(0.0f);
    st.TisW[k][1] = 1.0f;
    st.TisIdx[k].fill(0);
    st.TisName[k].fill(std::string(8, ' '));
  }
}

Equation DECODE(State& st, const std::string& equation) {
  Equation e;
  e.weights.push_back(1.0f);
  const std::string eq = rtrim(equation);
  if (eq.empty()) {
    screen(st, " Decode called with a blank equation.");
    screen(st, " Check HALBERN.DAT data file.");
    stop_with_code("1");
  }
  // A text that does not start with a digit is taken whole as one tissue of weight 1, so a weight
  // has to be written 0.5 and not .5.
  if (!std::isdigit(static_cast<unsigned char>(eq[0]))) {
    e.count = 1;
    e.names.push_back(pad(equation, 8));
    return e;
  }
  e.weights.clear();
  const int len = static_cast<int>(eq.size());
  // Positions count from 1. For "0.5*Lung + 0.5*Liver" the first pass finds the star at 4, the
  // weight 0.5, the blank at 9 and so the name in 5 to 8; the plus at 10 sets p to 11. The second
  // pass finds the star at 15 and no blank after it, so the name runs from 16 to the end at 20 and
  // the loop stops.
  int p = 1;
  for (;;) {
    ++e.count;
    if (e.count > kMaxTis) {
      screen(st, " Error in DECODE.");
      to_log(st, "Error in DECODE: cancer with > 5 terms");
      stop_with_code("1");
    }
    const int star = FindSub(p, eq, "*");
    if (star <= 0) {
      screen(st, " Error in DECODE.");
      to_log(st, "Error in DECODE: term without \"*\" in equation " + eq);
      stop_with_code("1");
    }
    std::string wtext = rtrim(eq.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(star - p)));
    if (wtext.size() > 10) wtext = wtext.substr(0, 10);
    float w = 0.0f;
    try {
      w = static_cast<float>(ff::read_real_field(std::string(10 - wtext.size(), ' ') + wtext));
    } catch (const std::exception&) {
      screen(st, " Error in DECODE.");
      to_log(st, "Error in DECODE: weight \"" + wtext + "\" cannot be read in equation " + eq);
      stop_with_code("1");
    }
    e.weights.push_back(w);
    // The name runs from after the "*" to the next blank or the end of the text.
    const int from = star + 1;
    // A blank has to stand between a name and the next "+", because the name runs on to the first
    // blank.
    int blank = from <= len ? FindSub(from, eq, " ") : 0;
    const int end = blank > 0 ? blank - 1 : len;  // last character of the name
    const std::string name =
        end >= from ? eq.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(end - from + 1)) : "";
    e.names.push_back(LJust(name, 8));
    const int plus = end + 1 <= len ? FindSub(std::max(end, from), eq, "+") : 0;
    if (plus <= 0) break;
    p = plus + 1;
    if (p > len) break;
  }
  return e;
}

void RdDef(State& st, const std::vector<std::string>& lines) {
  std::size_t pos = 0;
  // The search goes on from pos and stops behind the marker, so the two sections have to come in
  // this order.
  auto next_sta = [&](const char* what) {
    while (pos < lines.size() && !begins(lines[pos], "STA")) ++pos;
    if (pos >= lines.size()) def_error(st, std::string("no \"STA\" line before the ") + what + ".");
    ++pos;
  };
  next_sta("cancer sites");
  int count = 0;
  for (;;) {
    if (pos >= lines.size()) def_error(st, "no \"END\" line after the cancer sites.");
    const std::string line = pad(lines[pos++], 150);
    if (begins(line, "END")) break;
    ++count;
    if (count > MaxCan) fatal(st, ff::fmt("(' Cancers in definition file exceeds MaxCan',I3)", MaxCan));
    st.CanName[count] = col(line, 1, 9);
    try {
      // F5.3 field: digits without a decimal point take three decimals, so "  800" means 0.800.
      st.LetFactor[count] = static_cast<float>(ff::read_real_field(col(line, 13, 5), 3));
      st.Lethality[count] = static_cast<float>(ff::read_real_field(col(line, 18, 5), 3));
    } catch (const std::exception&) {
      def_error(st, "the factors of cancer " + rtrim(st.CanName[count]) + " cannot be read.");
    }
    if (st.Lethality[count] <= 0.0f)
      def_error(st, "cancer " + rtrim(st.CanName[count]) + " has a lethality of 0 or less.");
    const Equation e = DECODE(st, col(line, 24, 120));
    st.NTis[count] = e.count;
    st.NTisRead[count] = e.count;
    for (int m = 1; m <= e.count; ++m) {
      st.TisW[count][m] = e.weights[static_cast<std::size_t>(m - 1)];
      st.TisName[count][m] = Blank2U(pad(e.names[static_cast<std::size_t>(m - 1)], 8));
    }
  }
  // An empty section passes here with nCan 0; CkCan then finds no site kept and stops the run.
  st.nCan = count;

  next_sta("thyroid factors");
  st.nThy = 0;
  for (;;) {
    if (pos >= lines.size()) def_error(st, "no \"END\" line after the thyroid factors.");
    const std::string line = pad(lines[pos++], 150);
    if (begins(line, "END")) break;
    if (st.nThy == kMaxThy) def_error(st, "more than 5 thyroid factors.");
    ++st.nThy;
    st.ThyNuc[st.nThy] = col(line, 1, 8);
    float f = 0.0f;
    try {
      f = static_cast<float>(ff::read_real_field(col(line, 9, 10)));
    } catch (const std::exception&) {
      def_error(st, "the thyroid factor of " + rtrim(st.ThyNuc[st.nThy]) + " cannot be read.");
    }
    // The thyroid risk is divided by this factor, so 0 cannot be let through.
    if (f <= 0.0f) def_error(st, "the thyroid factor of " + rtrim(st.ThyNuc[st.nThy]) + " is 0 or less.");
    st.ThyFac[st.nThy] = f;
  }
}

void CkCan(State& st) {
  for (int k = 1; k <= st.nCan; ++k) {
    for (int m = 1; m <= st.NTis[k]; ++m) {
      const std::string want = lower(pad(st.TisName[k][m], 8));
      int found = 0;
      for (int t = 1; t <= st.nTgt && found == 0; ++t)
        if (lower(pad(st.TgtName[t], 8)) == want) found = t;
      if (found == 0) {
        to_log(st, " The cancer " + rtrim(st.CanName[k]) + " specified below was not found:");
        to_log(st, spec_line(st, k));
        st.NTis[k] = 0;
        break;
      }
      st.TisIdx[k][m] = found;
    }
  }
  // Duplicates are sought after the tissue check, so a site already discarded does not displace a
  // later one of the same name. Unlike the tissues, site names are compared with their letter
  // case.
  for (int k = 1; k <= st.nCan; ++k)
    for (int k2 = k + 1; k2 <= st.nCan; ++k2)
      if (st.NTis[k] != 0 && st.NTis[k2] != 0 && pad(st.CanName[k], 9) == pad(st.CanName[k2], 9)) {
        to_log(st, " The cancer " + rtrim(st.CanName[k2]) + " specified below was discarded:");
        to_log(st, spec_line(st, k2));
        st.NTis[k2] = 0;
      }
  bool kept = false;
  for (int k = 1; k <= st.nCan; ++k) kept = kept || st.NTis[k] != 0;
  if (!kept) {
    screen(st, "  run terminated due to input errors");
    stop_with_code("1");
  }
}

void ListSites(State& st) {
  to_log(st, "");
  to_log(st, "Cancer/Target tissue definitions.");
  to_log(st, "Cancer-> Dosimetry Target Tissues");
  for (int k = 1; k <= st.nCan; ++k) {
    if (st.NTis[k] == 0) continue;
    std::vector<ff::Item> items{pad(st.CanName[k], 9), st.NTis[k]};
    for (int m = 1; m <= st.NTis[k]; ++m) {
      items.emplace_back(pad(st.TisName[k][m], 8));
      items.emplace_back(st.TisW[k][m]);
    }
    to_log(st, ff::write_records("(A9,I3,5(A9,1P,E9.2,1X))", items).front());
  }
}

}  // namespace qiro::halbern
