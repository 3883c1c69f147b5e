/*
 * Picks the integration intervals out of the INI lines, taking the first two words of each line
 * between the START and END markers as times.
 */
#include <cstdlib>

#include "support/text.h"
#include "utilsupport/nextword.h"
#include "tabulators/wolmar32/wolmar.h"

namespace qiro::wolmar {
namespace {

// The whole word must be a number: "1e3" passes, "10d" does not.
bool number(const std::string& w, double& v) {
  if (w.empty()) return false;
  char* end = nullptr;
  v = std::strtod(w.c_str(), &end);
  return end == w.c_str() + w.size();
}

}  // namespace

std::vector<Interval> RdIntervals(tab::Screen& scr, const std::vector<std::string>& lines) {
  std::vector<Interval> out;
  std::size_t k = 0;
  while (k < lines.size() && cols(lines[k], 0, 5) != "START") ++k;
  bool full = false;
  // Steps past the START line; without one, k is already at the end and the list stays empty.
  for (++k; k < lines.size(); ++k) {
    if (cols(lines[k], 0, 3) == "END") break;
    std::string text = trim(lines[k]);
    const std::string w1 = util::NextWord(text);
    const std::string w2 = util::NextWord(text);
    Interval iv;
    const std::string where = "WOLMAR.INI line " + std::to_string(k + 1) + ": ";
    if (!number(w1, iv.T1) || !number(w2, iv.T2)) {
      scr.line(where + "the times \"" + trim(lines[k]) + "\" cannot be read; the line is passed over.");
    } else if (iv.T1 < 0.0 || iv.T2 < iv.T1) {
      scr.line(where + "T1 = " + w1 + ", T2 = " + w2 + " is no interval; the line is passed over.");
    } else if (static_cast<int>(out.size()) >= kMaxIntervals) {
      // Reported once; reading goes on, so later unreadable lines are still named.
      if (!full) scr.line(where + "more than 500 intervals; the rest are passed over.");
      full = true;
    } else {
      out.push_back(iv);
    }
  }
  return out;
}

}  // namespace qiro::wolmar
