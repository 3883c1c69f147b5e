/*
 * Gathers the stems of a case, reads one dose-rate file per stem into st.columns and writes the
 * dose table with a row per organ. TabMain handles the dialogue and gives up on the first file it
 * cannot use, so a table is written only when every column was read. TableLines then checks that
 * the columns agree and lays out the text. The title comes from the first column, while block
 * order and organ names come from the last.
 */
#include <algorithm>
#include <cmath>

#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/text.h"
#include "tabulators/caselist.h"
#include "tabulators/output.h"
#include "tabulators/pexu32/pexu.h"
#include "utilsupport/bannertext.h"
#include "utilsupport/filestamp.h"
#include "platform/picture.h"

namespace qiro::pexu {
namespace {

// Names compare without regard to case, "_" standing for a blank: the dose-rate program writes
// target organs in lower case ("st_wall", "ln-th").
std::string norm(const std::string& s) {
  std::string o = lower(s);
  std::replace(o.begin(), o.end(), '_', ' ');
  return o;
}

// Both sides are normalized, so "st_wall" from a file matches the prefix "St Wall".
bool starts(const std::string& name, const char* prefix) { return norm(name).rfind(norm(prefix), 0) == 0; }

bool any_of_starts(const std::string& name, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes)
    if (starts(name, p)) return true;
  return false;
}

// The picture is 9 characters wide; with one blank or mark added, each age takes 10 columns in
// every row.
std::string pic9(double v) { return format_picture("##.##^^^^", v); }

std::string title_text(char intake, int kind) {
  // Kind 0 is titled as equivalent dose in Sv/Bq; the LET kinds are titled as absorbed dose in
  // Gy/Bq.
  const bool eq = kind == 0;
  if (intake == 'g')
    return eq ? " Ingestion Committed Equivalent Dose Coefficients (Sv/Bq):"
              : " Ingestion Committed Absorbed Dose Coefficients (Gy/Bq):";
  if (intake == 'h')
    return eq ? " Inhalation Committed Equivalent Dose Coefficients (Sv/Bq): "
              : " Inhalation Committed Absorbed Dose Coefficients (Gy/Bq): ";
  return eq ? " Injection Committed Equivalent Dose Coefficients (Sv/Bq):"
            : " Injection Committed Absorbed Dose Coefficients (Gy/Bq):";
}

void wait_key(State& st) { (void)st.scr.key(); }

}  // namespace

State::State(tab::Screen& s) : scr(s), banner([](std::string_view t) { return util::BannerText(t); }) {}

std::optional<std::string> Choose2(tab::Screen& scr, const std::string& prompt, const std::string& first,
                                   const std::string& second, const std::string& dflt) {
  // The row is kept so that a repeated question overwrites the old one instead of moving down the
  // screen.
  const int row = scr.row();
  for (;;) {
    scr.move(row, 1);
    scr.write(prompt + "--> " + dflt);
    scr.move(row, static_cast<int>(prompt.size() + 4 + dflt.size()) - 1);
    const auto answer = scr.read_line(10);
    if (!answer) return std::nullopt;
    // Only the first letter counts, in either case: " hrt" selects a choice starting with "H". A
    // blank answer takes the default, and another letter beeps and asks again.
    const std::string a = upper(ltrim(*answer)).substr(0, 1);
    if (a.empty()) return dflt;
    if (a == upper(first).substr(0, 1)) return first;
    if (a == upper(second).substr(0, 1)) return second;
    scr.beep();
  }
}

std::optional<std::vector<std::string>> TableLines(State& st, const std::string& tableName, std::string& why) {
  const auto& cols_ = st.columns;
  if (cols_.empty()) {
    why = "no dose-rate file was read";
    return std::nullopt;
  }
  const AgeColumn& first = cols_.front();
  const AgeColumn& last = cols_.back();
  // Every column must match the last one in block count, kind and names, in the same order. The
  // rows below index all columns with the last column's block numbers, so a shorter column would
  // be read past its end and a differently ordered one would mix organs in a row.
  for (const auto& c : cols_) {
    bool same = c.blocks.size() == last.blocks.size() && c.kind == last.kind;
    for (std::size_t b = 0; same && b < c.blocks.size(); ++b) same = c.blocks[b].name == last.blocks[b].name;
    if (!same) {
      why = "the dose-rate files " + upper(c.file) + " and " + upper(last.file) + " hold different organs or kinds";
      return std::nullopt;
    }
  }
  const int kind = last.kind;
  const std::size_t nAge = cols_.size();
  std::vector<std::string> out;
  std::string title = first.nuclide + title_text(first.intake, first.kind);
  if (first.intake == 'h')
    title += "Type: " + first.lungLetters.substr(0, 1) + ", AMAD = " + format_picture("##.###", first.amad) + " " + '\xE6' +
             "m";
  out.push_back(title);
  // 15 columns of label and 10 per age: three ages give a rule of 45 dashes.
  out.push_back(std::string(10 * nAge + 15, '-'));
  std::string heading(16, ' ');
  for (const auto& c : cols_) heading += " " + AgeLabel(c.age) + " ";
  out.push_back(heading);
  if (!first.f1Text.empty()) {
    std::string f1 = "           f_1";
    for (const auto& c : cols_) f1 += "   " + CenterFld(NumText(c.f1Text), 7);
    out.push_back(f1);
  }

  // Row order: the blocks of the last file, the effective dose and the remainder exchanged.
  std::vector<std::size_t> order(last.blocks.size());
  // order maps print position to block index. The indexes found below refer to blocks, so they
  // stay valid after the exchange.
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // The value order.size() stands for "not found"; each search keeps the first block that matches.
  std::size_t ie = order.size(), ir = order.size(), iet = order.size(), ilung = order.size();
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::string& n = last.blocks[k].name;
    if (ie == order.size() && n.rfind("Effecti", 0) == 0) ie = k;
    if (ir == order.size() && n.rfind("Remain", 0) == 0) ir = k;
    if (iet == order.size() && n.rfind("ET Reg", 0) == 0) iet = k;
    if (ilung == order.size() && n.rfind("Lung 66", 0) == 0) ilung = k;
  }
  // With the effective dose at block 20 and the remainder at 21, order[20] becomes 21 and
  // order[21] becomes 20, so the remainder is printed first. Without both blocks the file order
  // stands.
  if (ie < order.size() && ir < order.size()) std::swap(order[ie], order[ir]);

  // Adds the rows of block b under the given label. For kinds 1 and 2 the single value is in
  // dose[0] and the letter in column 15 says which part it is; for kind 3 dose[0] goes on the L
  // row and dose[1] on an H row below it.
  auto organ_rows = [&](const std::string& label, std::size_t b) {
    std::string r = kind == 0 ? pad(label, 15) : pad(label, 14) + (kind == 2 ? "H" : "L");
    for (const auto& c : cols_) r += " " + pic9(c.blocks[b].dose[0]);
    out.push_back(r);
    if (kind == 3) {
      std::string h = std::string(14, ' ') + "H";
      for (const auto& c : cols_) h += " " + pic9(c.blocks[b].dose[1]);
      out.push_back(h);
    }
  };
  bool heldDone = false;
  // Prints the "ET Reg" and "Lung 66" blocks that the main loop passes over, at most once. The
  // flag lets both the "LN-Th" branch and the code after the loop call it without doubling the
  // rows.
  auto held_rows = [&]() {
    if (heldDone) return;
    heldDone = true;
    if (iet < order.size()) organ_rows("  ET Region", iet);
    if (ilung < order.size()) organ_rows("  Lung", ilung);
  };
  // Regional rows need an intake other than g and the user's consent, which TabMain asks for only
  // when the first column's intake is h.
  const bool regional = first.intake != 'g' && st.regionalLung;
  for (std::size_t b : order) {
    const std::string& name = last.blocks[b].name;
    // Unnamed blocks get no row, and the two held blocks wait for held_rows.
    if (name.empty() || b == iet || b == ilung) continue;
    if (starts(name, "St Wall")) {
      // The stomach wall opens the group, so the indented intestine rows belong under this line
      // when they follow it in the file.
      out.push_back("GI-Tract");
      organ_rows("  " + name, b);
    } else if (any_of_starts(name, {"SI Wall", "ULI Wall", "LLI Wall"})) {
      organ_rows("  " + name, b);
    } else if (starts(name, "Remain")) {
      // Remainder and effective dose are printed only in the equivalent dose table.
      if (kind != 0) continue;
      // Name, mark and 6 blanks make 16 columns. Each value then brings its own flag column behind
      // it, so the numbers still line up with the organ rows, which use 15 columns and a blank
      // before each value.
      std::string r = std::string("Remainder") + '\x14' + std::string(6, ' ');
      // A stored -1.2E-09 is printed as its magnitude with "*" after it, as the footnote explains.
      for (const auto& c : cols_) r += pic9(std::fabs(c.blocks[b].dose[0])) + (c.blocks[b].dose[0] < 0 ? "*" : " ");
      out.push_back(r);
    } else if (starts(name, "Ht Wall")) {
      organ_rows("Heart", b);
    } else if (starts(name, "GB Wall")) {
      organ_rows("G Bladder", b);
    } else if (starts(name, "Effecti")) {
      if (kind != 0) continue;
      std::string r = "Effective Dose ";
      for (const auto& c : cols_) r += " " + pic9(c.blocks[b].dose[0]);
      out.push_back(r);
    } else if (any_of_starts(name, {"Ovaries", "Testes"})) {
      organ_rows(name, b);
    } else if (starts(name, "ET1-bas")) {
      if (!regional) continue;
      out.push_back("Resp. Tract");
      organ_rows("  " + name, b);
    } else if (any_of_starts(name, {"ET2-bas", "LN-ET", "BBi-bas", "BBi-sec", "bbe-sec", "AI", "LN-Th", "Lung_NP",
                                    "Lung_P", "Lung_TB"})) {
      if (regional) organ_rows("  " + name, b);
      // The held rows follow this block even when the regional rows themselves are switched off.
      if (starts(name, "LN-Th")) held_rows();
    } else if (starts(name, "UB Wall")) {
      organ_rows("Bladder Wall", b);
    } else if (starts(name, "Bone Sur")) {
      organ_rows("Bone Surfaces", b);
    } else if (starts(name, "Lng Tiss")) {
      organ_rows("Lungs", b);
    } else if (starts(name, "R Marrow")) {
      organ_rows("Red Marrow", b);
    } else if (starts(name, "Breasts")) {
      organ_rows("Breast", b);
    } else {
      organ_rows(name, b);
    }
  }
  // A file without an "LN-Th" block keeps its regional rows at the end of the organ rows.
  if (!heldDone && (iet < order.size() || ilung < order.size())) {
    std::vector<std::string> rest;
    // In the other kinds no remainder or effective row was written, so the held rows can simply go
    // at the end.
    const bool tail = kind == 0 && !out.empty();
    std::size_t at = out.size();
    if (tail) {
      // before the remainder and effective rows
      while (at > 0 && (out[at - 1].rfind("Remainder", 0) == 0 || out[at - 1].rfind("Effective Dose ", 0) == 0)) --at;
    }
    // held_rows can only append, so the closing rows are cut off, the held rows added and the
    // closing rows put back. With an organ row, Remainder and Effective Dose at the end, the last
    // two are moved.
    rest.assign(out.begin() + static_cast<long>(at), out.end());
    out.resize(at);
    held_rows();
    out.insert(out.end(), rest.begin(), rest.end());
  }
  out.push_back(std::string(25, '-'));
  out.push_back(std::string(1, '\x14') + " value(s) marked by '*' are based on splitting of remainder weight.");
  out.push_back("");
  out.push_back("");
  out.push_back("Output file: " + tableName);
  out.push_back(st.banner(kTitle));
  out.push_back("PEXU32 exe file was:      PEXU32.EXE     " + ltrim(util::FileStamp("..\\..\\bin\\pexu32.exe")));
  for (const auto& c : cols_) out.push_back("Dose rate file was :     " + upper(c.file) + "    " + ltrim(util::FileStamp(c.file)));
  return out;
}

// Every path returns 0, including those that write no table; the messages on the screen are the
// only sign of failure.
int TabMain(State& st) {
  st.scr.title(kTitle);
  st.scr.colour(tab::white, tab::blue);
  st.scr.clear();
  st.scr.colour(tab::yellow, tab::blue);
  st.scr.move(3, 20);
  st.scr.line("Tabulate Age-Dependent Dose Coefficients");
  st.scr.colour(tab::white, tab::blue);
  st.scr.line();

  // The stems.
  std::vector<std::string> stems;
  if (fs::file_exists(tab::kCaseList)) {
    // A case list that exists but cannot be read leaves stems empty, which ends in the message
    // below.
    if (const auto list = tab::read_case_list()) stems = list->stems;
  } else {
    st.scr.line("Input root name of dose rate file or <Enter> to quit.");
    for (;;) {
      st.scr.move(5, 1);
      st.scr.write("Name of adult dose rate file ");
      const auto name = st.scr.read_line(64);
      if (!name) return 0;
      const std::string n = trim(*name);
      if (n.empty()) return 0;
      // Either extension makes the name acceptable here; which one is used is settled in the loop
      // over the stems.
      if (fs::file_exists(n + ".DRT") || fs::file_exists(n + ".HRT")) {
        stems.push_back(n);
        break;
      }
      st.scr.move(6, 1);
      st.scr.write("Not a valid file name, try again.");
    }
  }
  if (stems.size() > static_cast<std::size_t>(kMaxAges)) {
    st.scr.line("More than 10 stems in $StemNam.DIR: the first 10 ages are tabulated.");
    // The cut comes before any file is opened, so with 12 stems the last two are never looked at.
    stems.resize(kMaxAges);
  }
  if (stems.empty()) {
    st.scr.line("No stems in $StemNam.DIR; no table is written.");
    st.scr.line("Press any key to continue.");
    wait_key(st);
    return 0;
  }
  // front() needs the check for an empty list above.
  const std::string tableName = stems.front() + ".hef";

  for (std::size_t k = 0; k < stems.size(); ++k) {
    const std::string& stem = stems[k];
    const bool drt = fs::file_exists(stem + ".DRT"), hrt = fs::file_exists(stem + ".HRT");
    // The first stem fixes the extension for all ages. If it has a .DRT file and a later stem has
    // only .HRT, the run stops there with a message.
    if (k == 0) {
      if (drt && hrt) {
        st.scr.line();
        const auto a = Choose2(st.scr, "Both HRT & DRT files exist; use <H>RT or <D>RT file", "H", "D", "D");
        if (!a) return 0;
        st.extension = *a == "H" ? ".HRT" : ".DRT";
        st.scr.newline();
      } else if (drt || hrt) {
        st.extension = drt ? ".DRT" : ".HRT";
      }
    }
    // When the first stem has neither file the extension is still empty and matches neither case,
    // so have is false. The message using substr(1) is then not reached, because it requires one
    // of the files to exist.
    const bool have = st.extension == ".DRT" ? drt : st.extension == ".HRT" && hrt;
    if (!have) {
      if (drt || hrt)
        st.scr.line("Unable to find the file " + stem + st.extension + " (the first age's files are " +
                    st.extension.substr(1) + " files)");
      else
        st.scr.line("Unable to find a DRT or HRT file for " + stem);
      st.scr.line("Press any key to continue.");
      wait_key(st);
      return 0;
    }
    const std::string name = stem + st.extension;
    AgeColumn col;
    std::string why;
    if (!AgeDose(name, col, why)) {
      st.scr.line("The dose rate file " + name + " cannot be read: " + why + ".");
      st.scr.line("No table is written. Press any key to continue.");
      wait_key(st);
      return 0;
    }
    st.columns.push_back(col);
    // Asked once, after the first file shows the intake, and the answer holds for the whole table.
    // End of input here ends the run without a table.
    if (k == 0 && col.intake == 'h') {
      const auto a = st.scr.yes_no("Tabulate the regional lung dose values", 6, 1, 0);
      if (!a) return 0;
      st.regionalLung = *a == 1;
      // Moves below the question in row 6 so that the progress lines do not overwrite it.
      st.scr.move(7, 1);
    }
    st.scr.line("Working on file " + name + " ...");
  }

  std::string why;
  // A refusal by TableLines comes before any output, so no table file is written for mismatched
  // columns.
  const auto lines = TableLines(st, tableName, why);
  if (!lines) {
    st.scr.line("No table is written: " + why + ".");
    st.scr.line("Press any key to continue.");
    wait_key(st);
    return 0;
  }
  std::string error;
  const bool written = tab::write_output(tableName, *lines, error);
  st.scr.line();
  if (written)
    st.scr.line("The file " + tableName + " has been written.");
  else
    st.scr.line("The file " + tableName + " could not be written: " + error);
  st.scr.line();
  st.scr.line();
  st.scr.line(" Press any key to return to QIRO menu.");
  wait_key(st);
  return 0;
}

}  // namespace qiro::pexu
