/*
 * Turns small specs into activity and SEE files with fixed columns, and sets up a scratch
 * installation in which whole runs can find them. Both writers collect complete records in a
 * vector, in the order of the file layout, and write them in one go; the callbacks of the spec
 * supply the table values through 1-based indices. Tree builds its folders and the lung file on
 * construction. Its enter changes the current folder of the whole process, which the destructor
 * puts back before the scratch folder goes.
 */
#include "tests/gundra/files_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fortran_format.h"

namespace qiro::gundra::test {
namespace {

namespace ff = qiro::ff;

using qiro::testing::pad_field;

// A record of an activity file: text padded to 74 with "." or the given column 74, "$" in column L.
std::string act_rec(std::string text, int L, char col74 = ' ', bool dollar = true) {
  // Padding to 74 comes first so that column 74 exists to be set. When L is 74 the "$" takes that
  // column and replaces the "."; in a longer record the "." stays in column 74 and the "$" follows
  // in column L.
  text = pad_field(text, 74);
  if (col74 != ' ') text[73] = col74;
  if (L == 74) {
    if (dollar) text[73] = '$';
    return text;
  }
  text = pad_field(text, L - 1);
  return text + (dollar ? "$" : " ");
}

// The fields fill 74 columns exactly: 34 + 1 + 12 for label and name, then 27 for size, date and
// time. The date and time are fixed, so the output is the same on every run.
std::string dir_line(const std::string& label, const std::string& name, int size) {
  return pad_field(label, 34) + " " + pad_field(name, 12) +
         ff::fmt("(I10,1X,I2.2,'-',I2.2,'-',I2.2,2X,I2,':',I2.2,A1)", size, 5, 17, 6, 3, 7, std::string("p"));
}

}  // namespace

// A table row takes 7 columns for the nuclide, 10 for the time and 11 for each source plus
// Retained. Three sources need 61 and still get 74; five need 83.
int act_record_length(int nSOrg) { return std::max(74, 17 + 11 * (nSOrg + 1)); }

// The nuclide list must not be empty, since the first one fills the nuclide record. The counts
// record is taken from the sizes of the spec's lists, so it agrees with the titles, columns and
// rows written after it.
std::string write_act(const std::string& dir, const ActSpec& s) {
  const int nS = static_cast<int>(s.sources.size());
  const int L = act_record_length(nS);
  std::vector<std::string> recs;
  recs.push_back(act_rec("This is TORVALE activity file " + s.stem + ".act", L, '.'));
  recs.push_back(act_rec("<<  TORVALE Ver. 8.3 (Jly 15, 2006) --- Run Mar 05, 2007, at 09:04 >>", L, '.'));
  recs.push_back(act_rec(dir_line("TORVALE exe file was:", "TORVALE.EXE", 123456), L));
  recs.push_back(act_rec(dir_line("DEF file (biokinetic model):", "SR.DEF", 2048), L));
  for (int k = 0; k < s.extraDirLines; ++k)
    recs.push_back(act_rec(dir_line("Data file was:", "DATA" + std::to_string(k) + ".DAT", 100 + k), L));
  if (s.withDelimiter) recs.push_back(act_rec("END DIRECTORY INFO ON TORVALE INPUT FILES", L, '.'));
  const int nT = static_cast<int>(s.times.size());
  const int nN = static_cast<int>(s.nuclides.size());
  recs.push_back(act_rec(ff::fmt("(3I3,I5,I7,1X,A1)", static_cast<int>(s.titles.size()), nS, nN, nT, s.expAge,
                                 std::string(1, s.mode)),
                         L));
  // The braces make a list holding one item, the number of ages; parentheses would ask for that
  // many items. Only the first record of the format is used, so the count and at most ten ages
  // fit.
  std::vector<ff::Item> ages{static_cast<int>(s.ages.size())};
  for (int a : s.ages) ages.emplace_back(a);
  recs.push_back(act_rec(ff::write_records("(11I5)", ages)[0], L, '.'));
  const std::string nuc = pad_field(s.nuclides[0], 7);
  // The mode decides how far the record goes: "g" adds f1, "h" adds f1, AMAD, lung and group
  // letters, and any other mode stops after the half-life. The half-life is the same fixed text
  // for every nuclide.
  if (s.mode == 'g')
    recs.push_back(act_rec(ff::fmt("(A7,1X,A8,1X,A2,1P,E8.1)", nuc, "28.79", "y", s.f1), L));
  else if (s.mode == 'h')
    recs.push_back(act_rec(ff::fmt("(A7,1X,A8,1X,A2,1P,2E8.1,2(1X,A1))", nuc, "28.79", "y", s.f1, s.amad,
                                   std::string(1, s.lung), std::string(1, s.group)),
                           L));
  else
    recs.push_back(act_rec(ff::fmt("(A7,1X,A8,1X,A2)", nuc, "28.79", "y"), L));
  for (const auto& t : s.titles) recs.push_back(act_rec(t, L, '.'));
  // This text is 17 characters long and each name takes 3 blanks plus 8, so the headings stand
  // over the 17 + 11 n columns of the rows.
  std::string head = "Nuclide  time    ";
  for (const auto& n : s.sources) head += "   " + pad_field(n, 8);
  head += "   Retained";
  // Up to four sources (72 columns) the table lines are padded and closed with "$" like the other
  // records. From five sources on (83 columns) they end with their last field and carry no "$".
  const bool narrow = 17 + 11 * (nS + 1) < 74;
  recs.push_back(narrow ? act_rec(head, L, ' ', true) : head);
  for (int i = 1; i <= nT; ++i)
    for (int m = 1; m <= nN; ++m) {
      // All nuclides of one time come before the next time. timeOf can give a member a time that
      // differs from the common list.
      const double t = s.timeOf ? s.timeOf(m, i) : s.times[i - 1];
      std::string row = pad_field(s.nuclides[m - 1], 7) + ff::fmt("(1P,E10.3)", t);
      for (int j = 1; j <= nS + 1; ++j) row += ff::fmt("(1P,E11.4)", s.value(m, i, j));
      recs.push_back(narrow ? act_rec(row, L, ' ', true) : row);
    }
  const std::string path = dir + "/" + s.stem + ".act";
  qiro::testing::write_file(path, recs);
  return path;
}

// Flags 0 to 3 (photons, beta, electrons) give low LET rows and flag 4 (alpha) high LET rows; flag
// 5 (spontaneous fission) counts as both. The default flags give "l"; adding alpha gives "lht".
// With no flag set the string is empty and write_see writes no target rows.
std::string row_letters(const SeeSpec& s) {
  if (!s.rowLetters.empty()) return s.rowLetters;
  if (s.tableType == "total only") return "t";
  const bool low =
      s.flags[0] == 'y' || s.flags[1] == 'y' || s.flags[2] == 'y' || s.flags[3] == 'y' || s.flags[5] == 'y';
  const bool high = s.flags[4] == 'y' || s.flags[5] == 'y';
  if (low && high) return "lht";
  if (low) return "l";
  if (high) return "h";
  return "";
}

// The nuclide is cut at its first blank and loses its hyphen, then come one letter for the
// quantity and one for the table type: the default spec gives Sr90dl.see.
std::string see_file_name(const SeeSpec& s) {
  if (!s.fileName.empty()) return s.fileName;
  std::string n;
  for (char c : s.nuclide.substr(0, s.nuclide.find(' ')))
    if (c != '-') n += c;
  n += s.quantity == "absorbed dose" ? 'd' : 'h';
  n += s.tableType == "total only" ? 't' : s.tableType == "low-hi let" ? 'l' : 'f';
  return n + ".see";
}

std::string write_see(const std::string& dir, const SeeSpec& s) {
  const std::string name = see_file_name(s);
  // Header records are 80 columns wide, with the "." in the last one.
  auto hdr = [](std::string t) {
    t = pad_field(t, 79);
    return t + ".";
  };
  const int na = static_cast<int>(s.ages.size());
  const int ns = static_cast<int>(s.sources.size());
  const int ng = static_cast<int>(s.targets.size());
  // Seven sources go on a page, rounded up: 7 sources need one page, 8 need two.
  const int P = (ns - 1) / 7 + 1;
  std::vector<std::string> r;
  r.push_back(hdr("This is VESTIN file " + pad_field(name, 12)));
  r.push_back(hdr("<< VESTIN   Ver. 8.4 (Jly 15, 2006) --- Run Mar 05, 2007, at 09:04 >>"));
  r.push_back(hdr(dir_line("VESTIN exe file was:", "VESTIN.EXE", 1000)));
  r.push_back(hdr(dir_line("Global VESTIN INI file:", "VESTIN.INI", 900)));
  r.push_back(hdr(dir_line("User request file was: ", "SR90HA01.REQ", 800)));
  r.push_back(hdr(dir_line("File with standard names was:", "STDNAMES.TXT", 700)));
  r.push_back(hdr(std::to_string(na) + " = number of age groups"));
  // The lines are grouped by kind of file, not by age: all photon files first, then all electron
  // files, then all mass files, with one line per age group in each.
  for (const char* lab : {"Photon SAF file was:", "Electron-alpha AF file was:", "Region mass file was:"})
    for (int a = 0; a < na; ++a) r.push_back(hdr(dir_line(lab, "FILE.A" + std::to_string(a), 600)));
  r.push_back(hdr(std::to_string(s.nTitle) + " = number of title lines, copied from file SR90HA01.REQ, that follow:"));
  for (int t = 0; t < s.nTitle; ++t) r.push_back(hdr("Title line " + std::to_string(t + 1)));
  r.push_back(hdr("Following 3 lines identify the nuclide decay files"));
  r.push_back(hdr(dir_line("Index file was:", "INDEX.NDX", 500)));
  r.push_back(hdr(dir_line("Radiation data file was:", "INDEX.RAD", 400)));
  r.push_back(hdr(dir_line("Beta spectrum data file was:", "INDEX.BET", 300)));
  r.push_back(hdr("'" + pad_field(s.quantity, 15) + "' = dose type (equivalent dose or absorbed dose)"));
  r.push_back(hdr("'" + pad_field(s.tableType, 10) + "' = table type (full table, total only, or low-hi let)"));
  r.push_back(hdr("'" + pad_field(s.nuclide, 7) + "','" + pad_field("28.79y", 11) + "','" + pad_field("B-", 8) +
                  "' = nuclide, half-life, decay mode"));
  std::string flags;
  for (char f : s.flags) flags += std::string("'") + f + "' ";
  r.push_back(hdr(flags + "= flags for Ph<10, Ph>=10, Beta, Elec, Alpha, SpFiss"));
  r.push_back(hdr("Age Group Name"));
  for (const auto& a : s.ages) r.push_back(hdr(std::string("'") + pad_field(a, 20) + "'"));
  r.push_back(hdr(ff::fmt("(I2,',',I2,',',I2)", ns, 7, P) +
                  " = # of source regions, # of source regions/page, # of pages/age"));
  r.push_back(hdr("S. Region  Masses (kg) for each age group, in order as above"));
  // idx is the 1-based position in the source or target list, and src tells the mass callback
  // which list is meant. A region in both lists can therefore have two different masses.
  auto region_row = [&](const std::string& n, int idx, bool src) {
    std::string row = std::string("'") + pad_field(n, 8) + "'";
    for (int a = 1; a <= na; ++a) row += ff::fmt("(1X,1P,E8.2)", s.mass(idx, a, src));
    return hdr(row);
  };
  for (int j = 0; j < ns; ++j) r.push_back(region_row(s.sources[j], j + 1, true));
  r.push_back(hdr(ff::fmt("(I2)", ng) + " = number of target regions"));
  r.push_back(hdr("T. Region  Masses (kg) for each age group, in order as above"));
  for (int t = 0; t < ng; ++t) r.push_back(region_row(s.targets[t], t + 1, false));
  const std::string letters = row_letters(s);
  const std::string unit = s.quantity == "absorbed dose" ? " (Gy/nt) for " : " (Sv/nt) for ";
  for (int a = 1; a <= na; ++a)
    for (int p = 1; p <= P; ++p) {
      r.push_back(hdr(pad_field(s.quantity, 15) + unit + pad_field(s.nuclide, 7) + " & Age=" +
                      pad_field(s.ages[a - 1], 20) + ", p. " + std::to_string(p) + " of " + std::to_string(P)));
      r.push_back("TARGETS RAD" + std::string(27, '_') + "SOURCE REGIONS" + std::string(27, '_') + ".");
      std::string names;
      // Page p covers sources (p - 1) x 7 + 1 up to p x 7 or the last one: with 9 sources, page 2
      // holds 8 and 9. Every page repeats all targets.
      const int s1 = (p - 1) * 7 + 1, s2 = std::min(p * 7, ns);
      for (int j = s1; j <= s2; ++j) names += (j > s1 ? "  " : "") + pad_field(s.sources[j - 1], 8);
      r.push_back(hdr("------- --- " + names));
      for (int t = 1; t <= ng; ++t)
        for (char L : letters) {
          std::string row = pad_field(s.rowName ? s.rowName(a, p, t, L) : s.targets[t - 1], 8) + " " + L;
          for (int j = s1; j <= s2; ++j) {
            const double v = s.see(a, t, L, j);
            // A zero is written as short text but still fills 10 columns like E10.3, so the values
            // after it stay in their places.
            row += v == 0.0 ? std::string(" 0.0      ") : ff::fmt("(1P,E10.3)", v);
          }
          row = pad_field(row, 80);
          // Column 80 must not be blank: a short row gets blanks up to column 79 and then a "0",
          // while a full page of seven values keeps its last digit there.
          if (row[79] == ' ') row[79] = '0';
          r.push_back(row);
        }
    }
  const std::string path = dir + "/" + name;
  qiro::testing::write_file(path, r);
  return path;
}

// The paths are set in the body because root and work are declared before scratch_, which does not
// exist yet when they are initialized. The INI file links the name lungas.dat to its full path in
// this tree.
Tree::Tree() : scratch_("gundra_tree_") {
  root = scratch_.path().string();
  work = root + "/wrk/work";
  std::filesystem::create_directories(work);
  qiro::testing::write_bytes(root + "/bin/gundra", "program\n");  // installed without extension
  qiro::testing::write_bytes(root + "/dat/mis/lungas.dat", lungas_text());
  qiro::testing::write_bytes(root + "/ini/GUNDRA.INI", "'lungas.dat' '" + root + "/dat/mis/lungas.dat' 0\r\n");
}

Tree::~Tree() {
  // Without a call of enter there is no saved folder, so nothing is restored. scratch_ is
  // destroyed after this body, when the process has already left the work folder.
  if (entered_) chdir(saved_.c_str());
}

// Takes text with LF ends. The last line gets CR LF even if the text does not end with a newline,
// and empty text gives an empty file. Binary mode keeps the ends as written.
void Tree::write(const std::string& path, const std::string& text) const {
  std::ofstream out(work + "/" + path, std::ios::binary);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out << line << "\r\n";
}

std::string Tree::read(const std::string& path) const { return qiro::testing::slurp(work + "/" + path); }

std::string Tree::text(const std::string& path) const {
  std::string t = read(path);
  // Removes every CR, not just those before an LF.
  std::erase(t, '\r');
  return t;
}

std::vector<std::string> Tree::lines(const std::string& path) const {
  return qiro::testing::read_lines(work + "/" + path);
}

bool Tree::exists(const std::string& path) const { return std::filesystem::exists(work + "/" + path); }

void Tree::enter() {
  // The folder is saved on the first call only; a second call would otherwise save the work folder
  // itself. Trees that are entered one inside another must be destroyed in reverse order.
  if (!entered_) saved_ = std::filesystem::current_path().string();
  chdir(work.c_str());
  entered_ = true;
}

std::string lungas_text(double intAge, double adultAge, double adultPeriod) {
  std::string t = "'Lung apportionment for the ICRP 66 regions'\r\n";
  t += ff::fmt("(3F10.1)", intAge, adultAge, adultPeriod) + "\r\n";
  const char* labels[7] = {"ET1", "ET2", "LN_ET", "BBi", "BBe", "AI", "LN_TH"};
  // The fractions add up to 1 within each group: 0.001 + 0.998 + 0.001 for the first three
  // regions, and 3 x 0.333 + 0.001 for the last four. Keep that when changing a value.
  const double v[7] = {0.001, 0.998, 0.001, 0.333, 0.333, 0.333, 0.001};
  for (int k = 0; k < 7; ++k) t += pad_field(labels[k], 10) + ff::fmt("(F10.3)", v[k]) + "\r\n";
  return t;
}

}  // namespace qiro::gundra::test
