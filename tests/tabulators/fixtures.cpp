/*
 * Builds the text of small activity and dose-rate files from fixture structs, so a test sets just
 * the values it cares about and still gets a complete file. Both writers emit a header, a counts
 * record and the intake record before the tables. The counts record takes its numbers of columns
 * and times from the fixture's vectors, so it agrees with the tables unless a test overrides the
 * number of times. Names are cut or blank-filled and numbers printed at a set width before they
 * are joined, because the fields have no separators.
 */
#include "tests/tabulators/fixtures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace qiro::tab::test {
namespace {

// Cuts or blank-fills s to exactly w columns.
std::string padded(const std::string& s, std::size_t w) {
  std::string o = s.substr(0, std::min(s.size(), w));
  o.resize(w, ' ');
  return o;
}

// f must hold one conversion for a double; the text is cut at 39 characters.
std::string e(const char* f, double v) {
  char b[40];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// Fortran-style 1PE10.3 (two-digit exponent).
std::string e10_3(double v) { return e("%10.3E", v); }

}  // namespace

std::string write_act(const std::string& path, const ActFixture& s) {
  // Binary mode keeps the "\r\n" written below as it is on every platform.
  std::ofstream out(path, std::ios::binary);
  const int nSOrg = static_cast<int>(s.columns.size());
  // Record length: 17 columns for nuclide and time plus 11 per value column, the last one
  // included, but at least 74. Two columns need 17 + 33 = 50 and so get 74; nine need 17 + 110 =
  // 127.
  const int L = s.compartment ? 74 : std::max(74, 17 + 11 * (nSOrg + 1));
  auto rec = [&](const std::string& text) {
    std::string r = text;
    // A short record is blank-filled and ends in '$' at column L; one of L columns or more goes
    // out unchanged.
    if (static_cast<int>(r.size()) < L) {
      r.resize(L, ' ');
      r[L - 1] = '$';
    }
    out << r << "\r\n";
  };
  rec("This is TORVALE activity file " + path);
  rec("TORVALE exe file was:              TORVALE.EXE    1298176 12-21-26   1:57p");
  rec("END DIRECTORY INFO ON TORVALE INPUT FILES");
  char counts[40];
  // nSOrg leaves out the last column. The default fixture gives "  1  2  1    3   7300 g".
  std::snprintf(counts, sizeof counts, "%3d%3d%3d%5d%7d %c", static_cast<int>(s.titles.size()), nSOrg,
                static_cast<int>(s.members.size()), s.writtenNumTim >= 0 ? s.writtenNumTim : (int)s.times.size(),
                s.expAge, s.mode);
  rec(counts);
  char ages[20];
  std::snprintf(ages, sizeof ages, "%5d%5d", 1, s.expAge);
  rec(ages);
  rec(s.intake);
  for (const auto& t : s.titles) rec(t);
  std::vector<std::string> fields;
  if (s.compartment) {
    for (const auto& c : s.columns) fields.push_back(" " + padded(c, 10));
    fields.push_back(" Error %   ");
  } else {
    for (const auto& c : s.columns) fields.push_back("   " + padded(c, 8));
    fields.push_back("   " + padded(s.lastName, 8));
  }
  auto wide = [&](std::string lead, const std::vector<std::string>& f) {
    if (!s.compartment) {
      for (const auto& x : f) lead += x;
      rec(lead);
      return;
    }
    std::string line = lead;
    for (std::size_t k = 0; k < f.size(); ++k) {
      // Starts a new line before fields 61, 121 and so on. Only the first line carries the lead,
      // and exactly 60 fields leave no empty line behind.
      if (k > 0 && k % 60 == 0) {
        out << line << "\r\n";
        line.clear();
      }
      line += f[k];
    }
    out << line << "\r\n";
  };
  wide(s.compartment ? "Nuclide  time      " : "Nuclide  time    ", fields);
  // One block per time, holding a row for each member in order.
  for (std::size_t k = 0; k < s.times.size(); ++k)
    for (std::size_t m = 0; m < s.members.size(); ++m) {
      std::vector<std::string> v;
      // j runs up to nSOrg inclusive, which is the index of the last column.
      for (int j = 0; j <= nSOrg; ++j) v.push_back(e("%11.4E", s.value((int)m, (int)k, j)));
      wide(padded(s.members[m], 7) + e10_3(s.times[k]), v);
    }
  return path;
}

std::string drt_heading(const std::string& organ, char letter, const std::string& quantity) {
  const bool eq = quantity == "equivalent dose";
  const std::string unit = eq ? "(Sv/d/Bq)" : "(Gy/d/Bq)";
  const std::string text = letter == 'h' ? " from High-LET radiations"
                           : letter == 't' ? " from Total radiations   "
                                           : " from Low-LET radiations ";
  // The three radiation texts are blank-filled to equal length, so the heading's length does not
  // depend on the letter. A letter other than 'h' or 't' counts as Low-LET.
  return padded(organ, 8) + ", " + letter + " = " + quantity + " rate " + unit + text;
}

std::string write_drt(const std::string& path, const DrtFixture& s) {
  std::ofstream out(path, std::ios::binary);
  auto line = [&](const std::string& l) { out << l << "\r\n"; };
  line("This is GUNDRA dose rate file " + path);
  line("<<  GUNDRA Ver. 8.3 (Jly 15, 2006) --- Run Dec 21, 2026, at 13:58 >>");
  line("... Following info is from file " + padded(path, 12) + ":");
  line("END DIRECTORY INFO ON TORVALE INPUT FILES");
  char counts[80];
  std::snprintf(counts, sizeof counts, "%3d%3d%3d%5d%7d %c  nTitle, nSOrg, nNuc, NumTim, ExpAge, InMode", 1,
                (int)s.sources.size(), 1, (int)s.times.size(), s.expAge, s.mode);
  line(counts);
  line("    1 7300");
  line(padded(s.nuclide, 7) + " " + s.halfLife + s.intakeTail);
  line("Test case");
  line(" 2 = number of source organs");
  line("... End of info from file " + padded(path, 12));
  line("END HEADER RECORDS " + std::string(55, '-'));
  char b[120];
  std::snprintf(b, sizeof b, "%7.1f d, or%6.2f y = exposure age (from activity file)", (double)s.expAge,
                s.expAge / 365.0);
  line(b);
  std::snprintf(b, sizeof b, "%3d = # of times (from activity file)", (int)s.times.size());
  line(b);
  line("Time array, in days (from activity file):");
  auto table = [&](const std::vector<double>& v) {
    std::string l;
    for (std::size_t k = 0; k < v.size(); ++k) {
      // Zero has its own 10-column layout instead of 0.000E+00.
      l += v[k] == 0.0 ? std::string(" 0.0      ") : e10_3(v[k]);
      // Eight values a line; the second condition flushes a shorter last line, so nine values give
      // lines of eight and one.
      if (k % 8 == 7 || k + 1 == v.size()) {
        line(l);
        l.clear();
      }
    }
  };
  table(s.times);
  std::snprintf(b, sizeof b, "%2d = # of source organs (from activity file; for info only). Source organs were:",
                (int)s.sources.size());
  line(b);
  std::string src;
  for (const auto& x : s.sources) src += padded(x, 8) + "  ";
  line(src);
  std::snprintf(b, sizeof b, "%2d = # of target organs (from SEE files)", s.nTgt);
  line(b);
  line(padded(s.kind, 15));
  line(s.quantity + " rates (Gy/d/Bq) at each time for each target organ follow:");
  for (const auto& bl : s.blocks) {
    line(bl.heading);
    table(bl.values);
    line("Committed Dose (Gy/Bq) =" + e10_3(bl.committed));
  }
  return path;
}

}  // namespace qiro::tab::test
