/*
 * Writes the head of each dose-rate file and checks that the activity files of a run belong
 * together. CkAct takes the files in order: it records the directories used, copies the activity
 * file's own head, and keeps the counts, age, intake data and header length that the later reading
 * needs. The first file sets the organs, nuclides and counts that the others must match, so it has
 * to be handled first. An unreadable head or a count out of range stops the run at once, while
 * mismatches are counted and stop it after the last file. The temporary paths made by DrtFiles
 * must exist beforehand.
 */
#include "gundra/ckact.h"

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "support/actread.h"
#include "support/banner.h"
#include "support/ini.h"

namespace qiro::gundra {
namespace {

std::string quoted8(const std::string& s, std::size_t width) { return "\"" + pad(s, width) + "\""; }

[[noreturn]] void head_fault(State& st, int k, const actfile::ActError& e) {
  const std::string& name = st.ActFile[k];
  switch (e.kind) {
    case actfile::ActError::Kind::no_delimiter:
      both(st, "\n **** FATAL ERROR in header of activity file " + name + ": Delimiter \"end dir\"\n      not found ****");
      break;
    case actfile::ActError::Kind::bad_intake_mode:
      both(st, "Incorrect intake mode!");
      break;
    default:
      // For a file that ended early the number shown is one past e.line, because the missing line
      // is the one to name: e.line = 12 is reported as 13.
      both(st, ff::fmt("(/,' **** FATAL ERROR in header of activity file ',A,': line',I5,/,6X,'is missing or could "
                       "not be read. ****')",
                       name, static_cast<int>(e.line) + (e.kind == actfile::ActError::Kind::ended_early ? 1 : 0)));
      break;
  }
  stop("1");
}

[[noreturn]] void over_limit(State& st, int k, const char* what, int value, int limit) {
  fatal(st, ff::fmt("(/,' **** FATAL ERROR in header of activity file ',A,': number of ',A,' =',I5,/,6X,"
                   "'is outside the range 1 to',I4,'. ****')",
                   st.ActFile[k], what, value, limit));
}

// Must pass before the counts are stored, since they then serve as loop limits for tables that are
// filled from index 1. Zero and negative counts are refused as well.
void check_limits(State& st, int k, const actfile::Counts& c) {
  if (c.nSOrg < 1 || c.nSOrg > kMaxSources) over_limit(st, k, "source organs", c.nSOrg, kMaxSources);
  if (c.nNuc < 1 || c.nNuc > kMaxChainMembers) over_limit(st, k, "nuclides", c.nNuc, kMaxChainMembers);
  if (c.NumTim < 1 || c.NumTim > kMaxTimeBlocks) over_limit(st, k, "times", c.NumTim, kMaxTimeBlocks);
}

// The mode sets how much of the intake is written: 19 columns of nuclide, half-life and unit in
// general, 27 with f1 for 'g', and 39 for 'h', which adds the AMAD and the two letters.
std::string intake_line(const actfile::Intake& in, char mode) {
  if (mode == 'g') return ff::fmt("(A7,1X,A8,1X,A2,1P,E8.1)", in.nuclide, in.halfLife, in.unit, in.f1);
  if (mode == 'h')
    return ff::fmt("(A7,1X,A8,1X,A2,1P,2E8.1,2(1X,A1))", in.nuclide, in.halfLife, in.unit, in.f1, in.amad,
                   in.lungLetter, in.groupLetter);
  return ff::fmt("(A7,1X,A8,1X,A2)", in.nuclide, in.halfLife, in.unit);
}

// Only reports; the caller counts the mismatch, and CkAct stops the run when all files have been
// compared.
void name_mismatch(State& st, int k, const char* what, const std::string& mine, const std::string& first,
                   std::size_t width) {
  both(st, "\n **** FATAL ERROR in header of activity file " + st.ActFile[k] + ": " + what + "\n      " +
               quoted8(mine, width) + " did not match corresponding source organ " + quoted8(first, width) +
               "\n      in header of first activity file, " + st.ActFile[1] + "." +
               "\n      Program will continue reading to find more errors ****");
}

}  // namespace

// Tries two folders up before one, and the first that holds the program wins. The prefix found is
// used for the paths of the program and of the global INI file, so CkAct calls this before it
// writes a head.
void FindPrefix(State& st) {
  for (const char* p : {"..\\..\\", "..\\"}) {
    const std::string exe = std::string(p) + "bin\\gundra.exe";
    if (fs::file_exists(exe) || fs::file_exists(fs::executable_path(exe))) {
      st.Prefix = p;
      return;
    }
  }
  screen(st, "          Can not find the exe file \\BIN\\GUNDRA.EXE");
  screen(st, "          Check the BIN subdirectory for the above file");
  screen(st, "          and restore from the distribution disk.");
  fatal(st, "          GUNDRA execution is terminated.", Sink::screen);
}

namespace {

// 1 and 2: who made the dose-rate file, then the directory lines of the program, its INI file,
// the lung apportionment file and the activity file.
void write_directory_lines(State& st, int k, TextWriter& drt) {
  drt.write_line("This is GUNDRA dose rate file " + rtrim(st.DrtFile[k]));
  drt.write_line(st.Banner);
  // Each GetDir call below is given both channels, the log and the dose-rate file.
  LineChannel msg = channel_to(st.log), out = channel_to(drt);
  std::string program = "gundra";
  int ival = 0;
  {
    std::string name, path = st.Prefix + "bin\\gundra.exe";
    GetDir(name, path, msg, 1, out, *st.con, "GUNDRA exe file was:", "path", program, ival);
  }
  // An INI file in the current folder takes precedence; the global one under the prefix is named
  // only when there is none.
  if (fs::file_exists("GUNDRA.INI")) {
    std::string name = "GUNDRA.INI", path;
    GetDir(name, path, msg, 1, out, *st.con, "Local GUNDRA ini file: ", "dumy", program, ival);
  } else {
    std::string name, path = st.Prefix + "ini\\gundra.ini";
    GetDir(name, path, msg, 1, out, *st.con, "Global GUNDRA ini file: ", "path", program, ival);
  }
  {
    std::string name = "lungas.dat", path;
    // The same preference holds for the lung apportionment file, and the label and search word
    // passed on follow from it.
    const bool local = fs::file_exists(name);
    GetDir(name, path, msg, 1, out, *st.con, local ? "Local lung apportionment file:" : "Global lung apportionment file:",
           local ? "dumy" : "ini", program, ival);
  }
  {
    std::string path;
    GetDir(st.ActFile[k], path, msg, 1, out, *st.con, "Activity file was: ", "dumy", program, ival);
  }
}

// 3 to 11: a copy of the activity file's own head into the dose-rate file, and what the run
// keeps of it (counts, intake, record layout; names from the first file).
actfile::Head copy_head(State& st, int k, TextWriter& drt) {
  drt.write_line("... Following info is from file " + pad(st.ActFile[k], 12) + ":");
  actfile::Head h;
  try {
    h = actfile::read_head(st.ActFile[k], kMaxDirLines);
  } catch (const actfile::ActError& e) {
    if (e.kind == actfile::ActError::Kind::cannot_open)
      fatal(st, " **** FATAL ERROR: input activity file " + st.ActFile[k] + " could not be opened. ****");
    // The directory lines read before the fault are copied first.
    if (e.kind != actfile::ActError::Kind::no_delimiter)
      for (const auto& line : e.head.dirLines) drt.write_line(pad(line, 80));
    head_fault(st, k, e);
  }
  for (const auto& line : h.dirLines) drt.write_line(pad(line, 80));
  if (k == 1) {
    for (const auto& line : h.dirLines) {
      // Only the first line beginning with "DEF" in the first activity file is used; the name is
      // taken from 12 columns at 35 and the date from 8 columns at 58.
      if (line.compare(0, 3, "DEF") == 0) {
        st.BioDefName = cols(line, 35, 12);
        st.BioDefDate = cols(line, 58, 8);
        break;
      }
    }
  }
  const actfile::Counts& c = h.counts;
  check_limits(st, k, c);
  drt.write_line(ff::fmt("(3I3,I5,I7,1X,A,A)", c.nTitle, c.nSOrg, c.nNuc, c.NumTim, c.ExpAge,
                         std::string(1, c.InMode),
                         k == 1 ? "  nTitle, nSOrg, nNuc, NumTim, ExpAge, InMode"
                                : " nTitle, nSOrg, nNuc, NumTim, ExpAge, InMode"));
  // Times and age are kept per file because they may differ between files; the numbers of organs
  // and nuclides are kept once, from the first file.
  st.NumTim[k] = c.NumTim;
  st.ExpAge[k] = static_cast<float>(c.ExpAge);
  st.InMode = c.InMode;
  if (k == 1) {
    st.nSOrg = c.nSOrg;
    st.nNuc = c.nNuc;
  }
  drt.write_line(pad(h.agesLine, 80));
  drt.write_line(intake_line(h.intake, c.InMode));
  st.F1[k] = h.intake.f1;
  if (c.InMode == 'h') {
    st.AMAD = h.intake.amad;
    st.LungLetter = h.intake.lungLetter;
    st.GroupLetter = h.intake.groupLetter;
  }
  for (const auto& t : h.titles) drt.write_line(pad(t, 80));
  drt.write_line(ff::fmt("(I2,A)", c.nSOrg, " = number of source organs"));
  drt.write_line("... End of info from file " + pad(st.ActFile[k], 12));
  // ActIn computes its record numbers from this header length, so it is stored for each file.
  st.HdrCount[k] = h.hdrCount;
  st.ActRecl = h.recl;
  if (k == 1) {
    // The names in the head count from 0 and those in State from 1, hence the shift by one.
    for (int s = 1; s <= st.nSOrg; ++s) st.SrcName[s] = h.srcNames[s - 1];
    for (int n = 1; n <= st.nNuc; ++n) st.NucName[n] = h.firstNuclides[n - 1];
  }
  return h;
}

// A further activity file against the first: counts, source names and nuclides. Returns the
// number of messages written (the run goes on to find more).
int cross_check(State& st, int k, const actfile::Head& h) {
  int errors = 0;
  const actfile::Counts& c = h.counts;
  if (c.nSOrg != st.nSOrg || c.nNuc != st.nNuc) {
    ++errors;
    both(st, ff::fmt("(/,' **** FATAL ERROR in header of activity file ',A,': Number of',/,6X,'source organs or "
                     "nuclides (',I2,',',I2,') did not match those (',I2,',',I2,')',/,6X,'in header of first "
                     "activity file, ',A,'.',/,6X,'Program will continue reading to find more errors. ****')",
                     st.ActFile[k], c.nSOrg, c.nNuc, st.nSOrg, st.nNuc, st.ActFile[1]));
  }
  // Runs over the first file's organs, and a name this file lacks counts as blanks. If the first
  // file has 20 organs and this one just the first 18 of them, that makes three errors: one for
  // the count and one each for organs 19 and 20. Surplus names are covered by the count message
  // alone.
  for (int j = 1; j <= st.nSOrg; ++j) {
    const std::string mine = j <= c.nSOrg ? h.srcNames[j - 1] : std::string(8, ' ');
    if (mine != st.SrcName[j]) {
      ++errors;
      name_mismatch(st, k, "Source organ", mine, st.SrcName[j], 8);
    }
  }
  for (int n = 1; n <= st.nNuc; ++n) {
    const std::string mine = n <= c.nNuc ? h.firstNuclides[n - 1] : std::string(7, ' ');
    if (mine != st.NucName[n]) {
      ++errors;
      // Nuclide names are 7 characters wide; the leading blank brings them to the 8 columns that
      // the message quotes.
      std::string a = std::string(" ") + mine, b = std::string(" ") + st.NucName[n];
      name_mismatch(st, k, "Source organ", a, b, 8);
    }
  }
  return errors;
}

}  // namespace

void CkAct(State& st) {
  FindPrefix(st);
  int errors = 0;
  for (int k = 1; k <= st.nAct; ++k) {
    // Opens the temporary file by its path, not the final name, so an existing dose-rate file of
    // that name is not touched here.
    TextWriter drt(st.DrtTemp[k], TextWriter::Mode::create);
    if (!drt.is_open()) {
      fatal(st, " **** FATAL ERROR: dose rate output file " + st.DrtFile[k] + " could not be created. ****");
    }
    write_directory_lines(st, k, drt);
    const actfile::Head h = copy_head(st, k, drt);
    drt.close();
    // The first file is the reference and is not compared with itself.
    if (k >= 2) errors += cross_check(st, k, h);
  }
  if (errors > 0) {
    fatal(st, "\n **** One or more FATAL ERRORS in headers of activity files occurred.\n      Program is being stopped. ****\n");
  }
  // With a single file nothing was compared, so no message of agreement is written.
  if (st.nAct >= 2) {
    to_log(st, "");
    to_log(st, " Headers in all activity files matched OK.");
    iscreen(st, "");
    iscreen(st, " Headers in all activity files matched OK.");
  }
}

}  // namespace qiro::gundra
