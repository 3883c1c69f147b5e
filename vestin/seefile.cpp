/*
 * Writes one table file per requested nuclide, in records of 80 columns. SeeNam settles the names
 * in st.see_names, SeeHead creates each file with its header, and SeeTab reopens it to append the
 * pages of one age slot. SeeTab needs the page count returned by SeeHead and reads its numbers
 * from st.see, which must hold the same nuclide and age at that moment. The files stay pending in
 * st.out until commit_see_files publishes them or discard_see_files drops them.
 */
#include "vestin/seefile.h"

#include <cstdio>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "support/messages.h"
#include "support/seeread.h"

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "vestin/runio.h"
#include "vestin/text.h"

namespace qiro::vestin {
namespace {

const std::string six = "      ";

// The request pads the quantity to 15 columns, so trailing blanks are cut before comparing. An
// unknown text gives 0, which SeeNam takes as no letter to add; table_letter works the same way.
char quantity_letter(std::string_view q) {
  std::string t = rtrim(lower(q));
  if (t == "equivalent dose") return 'h';
  if (t == "absorbed dose") return 'd';
  return 0;
}

char table_letter(std::string_view tt) {
  std::string t = rtrim(lower(tt));
  if (t == "full table") return 'f';
  if (t == "total only") return 't';
  if (t == "low-hi let") return 'l';
  return 0;
}

// 1PE8.2 for the masses of the header.
std::string e8_2(double v) { return qiro::ff::fmt("(1PE8.2)", v); }

// The extension typed at the rename question: a leading "." dropped, 1 to 3 letters or digits.
bool valid_extension(std::string& ext) {
  std::string e = rtrim(ext);
  while (!e.empty() && e.front() == ' ') e.erase(e.begin());
  // Only one dot is dropped: ".se2" gives "se2", while "..a" keeps a dot and is refused by the
  // character check.
  if (!e.empty() && e.front() == '.') e.erase(e.begin());
  if (e.empty() || e.size() > 3) return false;
  // The cast is needed because isalnum is undefined for negative char values other than EOF.
  for (char c : e)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  // The caller's text changes only here, after every check has passed.
  ext = e;
  return true;
}

}  // namespace

std::string record80(std::string_view text) { return marked(text, 80, '.'); }

// Gives the letters in the order SeeTab prints them for each target. A nuclide with both photon
// flags and the alpha flag set gets "opat" in a full table and "lht" in a low-hi let table.
std::string row_letters(const Nuclide& nuc, std::string_view table_type) {
  const auto& f = nuc.flags;
  std::string t = rtrim(lower(table_type));
  std::string rows;
  if (t == "full table") {
    const char letters[6] = {'o', 'p', 'b', 'e', 'a', 's'};
    int kinds = 0;
    for (int i = 0; i < 6; ++i)
      if (f[i]) {
        rows += letters[i];
        ++kinds;
      }
    // With a single kind the total would only repeat its row. With no flag set the result is
    // empty, and SeeTab prints headings without rows.
    if (kinds > 1) rows += 't';
  } else if (t == "low-hi let") {
    // Fission photons and fission-product betas are low-LET: a fission emitter without
    // photons, betas or electrons of its own still has low-LET rows.
    bool low = f[0] || f[1] || f[2] || f[3] || f[5];
    // Fission counts on both sides, so it alone is enough to give all three rows l, h and t.
    bool high = f[4] || f[5];
    if (low) rows += 'l';
    if (high) rows += 'h';
    if (low && high) rows += 't';
  } else {
    rows = "t";
  }
  return rows;
}

// Name, blank and letter take 8 + 1 + 1 = 10 columns, and seven value fields of 10 bring the row
// to 80, so a page can hold at most seven sources.
std::string PrTab(const State& st, char letter, int t, const std::vector<float>& values) {
  std::string row = pad(st.std.tgt_w[t], 8) + " " + letter;
  for (float v : values) row += qiro::seefile::value_field(v);
  row = pad(row, 80);
  // A row with fewer than seven values ends in blanks; the 0 keeps column 80 filled, as the dot
  // does in other records.
  if (row[79] == ' ') row[79] = '0';
  return row;
}

std::string working_name(const std::string& final_name) {
  return final_name + std::string(qiro::PendingOutputs::kSuffix);
}

void SeeNam(State& st) {
  if (!st.menu && !st.kaprun && !st.batch) {
    st.msg.screen("");
    pause_enter(st, " Press <Enter> to clear screen & continue VESTIN");
    clr_scr(st);
  }
  std::vector<std::string> stems;
  for (const auto& n : st.req.nuclides) {
    std::string name;
    // Copies up to the first blank and leaves out hyphens: "Cs-137 " with equivalent dose and a
    // full table becomes Cs137hf, so the file is Cs137hf.SEE.
    for (char c : n) {
      if (c == ' ') break;
      if (c != '-') name += c;
    }
    if (char q = quantity_letter(st.req.quantity)) name += q;
    if (char t = table_letter(st.req.table_type)) name += t;
    stems.push_back(name);
  }
  std::string ext = "SEE";
  // The SEE files are written as pending outputs: an earlier file keeps its contents until the
  // new one is complete, and a run that stops leaves it as it was.
  auto start = [&] {
    for (const auto& name : st.see_names) qiro::PendingOutputs::remove_leftovers(name);
  };
  for (;;) {
    st.see_names.clear();
    std::vector<bool> existed;
    bool any_exists = false;
    for (const auto& s : stems) {
      std::string full = s + "." + ext;
      st.see_names.push_back(full);
      bool exists = qiro::fs::file_exists(full);
      // Under the menu an existing file is handled like a new one, without a warning or a
      // question.
      if (st.menu || !exists) {
        st.msg.to_log(" SEE output file " + full + " will be written.");
        existed.push_back(false);
      } else {
        st.msg.screen(" **** Warning: SEE output file " + full + " already exists ****");
        existed.push_back(true);
        any_exists = true;
      }
    }
    if (!any_exists) return start();
    st.msg.screen("");
    st.msg.screen(" One or more SEE output files (above) already exist --");
    char answer = 'o';
    if (st.batch)
      st.msg.to_log(" Batch run: existing SEE output files are overwritten.");
    else
      answer = ask_choice(st, "[o]verwrite, (r)ename by changing extension, or (s)top", 'o', 'r', 's', 'o');
    if (answer == 'o') {
      for (std::size_t i = 0; i < st.see_names.size(); ++i)
        if (existed[i]) st.msg.both(" SEE output file " + st.see_names[i] + " will be overwritten.");
      return start();
    }
    if (answer == 's') qiro::stop();
    for (;;) {
      st.msg.con->write("Give new extension (e.g., .se2) -> .");
      st.msg.con->flush();
      auto line = st.msg.con->read_line();
      // An empty result means the input has ended, and it must be caught before *line is read.
      if (!line) st.msg.fatal({"", " **** FATAL ERROR: end of input while asking for a SEE file extension ****", ""});
      std::string e = *line;
      if (valid_extension(e)) {
        // The new extension applies to the whole set, including nuclides whose file did not exist
        // yet.
        ext = e;
        break;
      }
      st.msg.screen(" The extension must be 1 to 3 letters or digits; try again.");
    }
  }
}

// Needs the names from SeeNam, one for each element of st.nuc, and the region masses already
// loaded. Each file gets its whole header and is closed before the next one is created.
int SeeHead(State& st) {
  const int ns = static_cast<int>(st.req.sources.size());
  // Rounds up to pages of seven: 7 sources give 1 page, 8 give 2 and 60 give 9, which still fits
  // the one-digit page field in SeeTab. An empty source list counts as one page.
  const int pages = ns > 0 ? (ns - 1) / 7 + 1 : 1;
  std::string root;
  if (qiro::fs::file_exists(qiro::fs::executable_path("..\\..\\bin\\VESTIN.exe")))
    root = "..\\..\\";
  else if (qiro::fs::file_exists(qiro::fs::executable_path("..\\bin\\VESTIN.exe")))
    root = "..\\";
  else {
    const std::string c9(10, ' ');
    st.msg.fatal({c9 + "Can not find the exe file \\BIN\\VESTIN.EXE", c9 + "Check the BIN subdirectory for the above file",
                         c9 + "and restore from the distribution disk.", c9 + "VESTIN execution is terminated."}, qiro::Sink::screen);
  }
  const bool local_ini = qiro::fs::file_exists("VESTIN.INI");
  const int na = static_cast<int>(st.req.ages.size());
  // Paths of the per-age data files, found by the rule the readers use.
  std::vector<std::string> gsaf, elaf, mass;
  for (int k = 0; k < na; ++k) {
    gsaf.push_back(data_path(st, std::string("PSAFTX66.") + kAgeSuffix[st.req.ages[k]]));
    elaf.push_back(data_path(st, std::string("ElAlphAF.") + kAgeSuffix[st.req.ages[k]]));
    // A path recorded for the slot takes precedence; otherwise it is formed from the age suffix.
    mass.push_back(k < static_cast<int>(st.mass_paths.size()) ? st.mass_paths[k]
                                                              : data_path(st, std::string("RegMass.") + kAgeSuffix[st.req.ages[k]]));
  }
  for (std::size_t n = 0; n < st.nuc.size(); ++n) {
    const Nuclide& nuc = st.nuc[n];
    qiro::TextWriter* opened = nullptr;
    try {
      opened = &st.out.create(st.see_names[n]);
    } catch (const qiro::WriteError& e) {
      st.msg.fatal({"", " **** FATAL ERROR: SEE output file " + st.see_names[n] + " could not be written:",
                    six + e.reason + " ****", ""});
    }
    qiro::TextWriter& out = *opened;
    // True for the first nuclide only, since the input files named in the headers are the same for
    // the whole run.
    const bool show = n == 0;
    if (show) st.msg.to_log("");
    out.write_line(record80("This is VESTIN file " + pad(st.see_names[n], 12)));
    out.write_line(record80(st.banner));
    exe_dir_line(st, out, show, "VESTIN exe file was:", root + "bin\\VESTIN.exe");
    if (local_ini)
      dir_line(st, out, show, "Local VESTIN INI file:", "VESTIN.INI");
    else
      dir_line(st, out, show, "Global VESTIN INI file:", root + "ini\\vestin.ini");
    dir_line(st, out, show, "User request file was: ", rtrim(st.req.file_name));
    dir_line(st, out, show, "File with standard names was:", st.std_path);
    out.write_line(record80(ifield(na, 1) + " = number of age groups"));
    for (int k = 0; k < na; ++k) dir_line(st, out, show, "Photon SAF file was:", gsaf[k]);
    for (int k = 0; k < na; ++k) dir_line(st, out, show, "Electron-alpha AF file was:", elaf[k]);
    for (int k = 0; k < na; ++k) dir_line(st, out, show, "Region mass file was:", mass[k]);
    out.write_line(record80(ifield(static_cast<int>(st.req.titles.size()), 1) + " = number of title lines, copied from file " +
                            rtrim(st.req.file_name) + ", that follow:"));
    for (const auto& t : st.req.titles) out.write_line(record80(pad(t, 79)));
    out.write_line(record80("Following " + ifield(3, 1) + " lines identify the nuclide decay files"));
    dir_line(st, out, show, "Index file was:", rtrim(st.index_path));
    dir_line(st, out, show, "Radiation data file was:", rtrim(st.rad_path));
    dir_line(st, out, show, "Beta spectrum data file was:", rtrim(st.bet_path));
    out.write_line(record80("'" + pad(st.req.quantity, 15) + "' = dose type (equivalent dose or absorbed dose)"));
    out.write_line(record80("'" + pad(st.req.table_type, 10) + "' = table type (full table, total only, or low-hi let)"));
    out.write_line(record80("'" + pad(nuc.name, 7) + "','" + pad(nuc.halflife, 11) + "','" + pad(nuc.DecMode, 8) +
                            "' = nuclide, half-life, decay mode"));
    std::string flags;
    for (int f : nuc.flags) flags += std::string("'") + (f ? 'y' : 'n') + "' ";
    out.write_line(record80(flags + "= flags for Ph<10, Ph>=10, Beta, Elec, Alpha, SpFiss"));
    out.write_line(record80("Age Group Name"));
    for (int a : st.req.ages) out.write_line(record80("'" + pad(st.std.age_w[a], 20) + "'"));
    out.write_line(record80(ifield(ns, 2) + "," + ifield(7, 2) + "," + ifield(pages, 2) +
                            " = # of source regions, # of source regions/page, # of pages/age"));
    out.write_line(record80("S. Region  Masses (kg) for each age group, in order as above"));
    for (int s : st.req.sources) {
      std::string line = "'" + pad(st.std.src_w[s], 8) + "'";
      // The masses are indexed by age slot k, not by standard age index, so they line up with the
      // age names written above.
      for (int k = 0; k < na; ++k) line += " " + e8_2(st.mass.src[k][s]);
      out.write_line(record80(line));
    }
    out.write_line(record80(ifield(static_cast<int>(st.req.targets.size()), 2) + " = number of target regions"));
    out.write_line(record80("T. Region  Masses (kg) for each age group, in order as above"));
    for (int t : st.req.targets) {
      std::string line = "'" + pad(st.std.tgt_w[t], 8) + "'";
      for (int k = 0; k < na; ++k) line += " " + e8_2(st.mass.tgt[k][t]);
      out.write_line(record80(line));
    }
    st.out.close(st.see_names[n]);
  }
  return pages;
}

// Prints every page of one age slot, with one row per target and row letter. st.see has no index
// for nuclide or age, so the caller must have filled it for this n and k.
void SeeTab(State& st, int k, int n, int pages) {
  const Nuclide& nuc = st.nuc[n];
  qiro::TextWriter* opened = nullptr;
  try {
    opened = &st.out.append(st.see_names[n]);
  } catch (const qiro::WriteError& e) {
    st.msg.fatal({"", " **** FATAL ERROR: SEE output file " + st.see_names[n] + " could not be written:",
                  six + e.reason + " ****", ""});
  }
  qiro::TextWriter& out = *opened;
  const std::string rows = row_letters(nuc, st.req.table_type);
  const auto& src = st.req.sources;
  const int ns = static_cast<int>(src.size());
  const std::string unit = st.req.absorbed() ? " (Gy/nt) for " : " (Sv/nt) for ";
  const std::string age = pad(st.std.age[st.req.ages[k]], 20);
  for (int p = 1; p <= pages; ++p) {
    // Zero-based range with last excluded: with 10 sources, page 1 covers 0 to 6 and page 2 covers
    // 7 to 9.
    const int first = 7 * p - 7, last = std::min(7 * p, ns);
    out.write_line(record80(pad(st.req.quantity, 15) + unit + pad(nuc.name, 7) + " & Age=" + age + ", p. " + ifield(p, 1) +
                            " of " + ifield(pages, 1)));
    // Already 80 columns long (11 + 27 + 14 + 27 + 1), so it does not go through record80.
    out.write_line("TARGETS RAD" + std::string(27, '_') + "SOURCE REGIONS" + std::string(27, '_') + ".");
    std::string names = "------- ---";
    // Names of 8 columns with 2 blanks between them keep the 10-column step of the value fields.
    // Seven names end at 11 + 56 + 12 = 79, which leaves column 80 for the dot.
    for (int i = first; i < last; ++i) names += (i > first ? "  " : "") + pad(st.std.src_w[src[i]], 8);
    out.write_line(record80(names));
    std::vector<float> values;
    for (int t : st.req.targets)
      for (char letter : rows) {
        values.clear();
        for (int i = first; i < last; ++i) {
          const int s = src[i];
          float v = 0.0f;
          switch (letter) {
            case 'o': v = st.see.see(kO, s, t); break;
            case 'p': v = st.see.see(kP, s, t); break;
            case 'b': v = st.see.see(kB, s, t); break;
            case 'e': v = st.see.see(kE, s, t); break;
            case 'a': v = st.see.see(kA, s, t); break;
            // Component 5 is the fission part of this row and of the total, while the l and h rows
            // take components 3, 4 and 1, 2. So l and h add up to t only if component 5 equals the
            // sum of the other four.
            case 's': v = st.see.seesf(5, s, t); break;
            case 'l':
              v = st.see.see(kO, s, t) + st.see.see(kP, s, t) + st.see.see(kB, s, t) + st.see.see(kE, s, t) +
                  st.see.seesf(3, s, t) + st.see.seesf(4, s, t);
              break;
            case 'h': v = st.see.see(kA, s, t) + st.see.seesf(1, s, t) + st.see.seesf(2, s, t); break;
            default:
              v = st.see.see(kO, s, t) + st.see.see(kP, s, t) + st.see.see(kB, s, t) + st.see.see(kE, s, t) +
                  st.see.see(kA, s, t) + st.see.seesf(5, s, t);
          }
          // Tested after the sum is formed, so an overflow in the addition is caught as well as a
          // bad table entry.
          if (!std::isfinite(v))
            st.msg.fatal({"", " **** FATAL ERROR: the SEE of " + rtrim(nuc.name) + " for target " + rtrim(st.std.tgt_w[t]) +
                                  " and source " + rtrim(st.std.src_w[s]) + " is not a finite number;",
                          six + "age group \"" + rtrim(st.std.age[st.req.ages[k]]) + "\"; check the decay data and the " +
                              "absorbed fractions ****",
                          ""});
          values.push_back(v);
        }
        out.write_line(PrTab(st, letter, t, values));
      }
  }
  st.out.close(st.see_names[n]);
}

// Belongs after the last SeeTab call. Publishing covers the whole set, so the file name in the
// message comes from the exception.
void commit_see_files(State& st) {
  try {
    st.out.publish();
  } catch (const qiro::WriteError& e) {
    st.msg.fatal({"", " **** FATAL ERROR: SEE output file " + e.file + " could not be written:", six + e.reason + " ****", ""});
  }
}

void discard_see_files(State& st) { st.out.discard(); }

}  // namespace qiro::vestin
