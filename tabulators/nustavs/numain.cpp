/*
 * Runs the tabulator as a dialogue on the screen. NuMain shows the introduction, finds the INI
 * file, loads the voiding rates into the shared State, and then gives each stem of the case list
 * to DoActivityFile. That function reads one activity file, has its columns assigned and its rows
 * computed, and writes the result beside it with the extension EUD. The rates must be loaded
 * before the first file, because the urinary figures are scaled by them.
 */
#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/text.h"
#include "tabulators/caselist.h"
#include "tabulators/nustavs/nustavs.h"
#include "tabulators/output.h"
#include "utilsupport/filestamp.h"

namespace qiro::nustavs {
namespace {

const char* const kIntro[] = {
    " NUSTAV32 computes the fractional 24 hr urinary and fecal excretion rates ",
    " for each chain member from TORVALE's ACT file.  The input file is the    ",
    " name of the activity file (*.ACT) which is taken from the current        ",
    " $StemNam.DIR file in the work directory. The ACT file can be generated   ",
    " for the stable element by not include a mass number on TORVALE's request ",
    " for the nuclide name. NUSTAVS is invoked by <F8> at the QIRO Main Menu   ",
    " following completion of TORVALE's calculation. NUSTAVS's output is       ",
    " written to a file with the extenstion EUD (*.EUD).",
};

void wait_key(State& st) { (void)st.scr.key(); }

std::string head_fault_text(const actfile::ActError& e) {
  using Kind = actfile::ActError::Kind;
  // The same kinds can arise in the head and in the data, so the place is settled first; a line
  // number is given only for a fault in the data.
  if (e.in_head()) {
    switch (e.kind) {
      case Kind::no_delimiter: return "no line \"END DIRECTORY\" in its head";
      case Kind::bad_counts: return "its counts record cannot be read";
      case Kind::bad_intake: return "its intake record cannot be read";
      default: return "it ends inside its head";
    }
  }
  if (e.kind == Kind::short_data) return "it ends before its last time block";
  return "a value in line " + std::to_string(e.line) + " cannot be read";
}

}  // namespace

// Returns true also for a file that is missing, unreadable or cannot be interpolated, so that the
// remaining stems are still processed. Only an unknown intake mode or missing excretion
// compartments return false, after waiting for a key.
bool DoActivityFile(State& st, const std::string& stem) {
  const std::string name = stem + ".ACT";
  const std::string shown = upper(stem) + ".ACT";
  st.scr.move(8, 5);
  st.scr.line("Working on file: " + shown);
  if (!fs::file_exists(name)) {
    st.scr.line("File " + name + " does not exist!");
    return true;
  }
  actfile::Table t;
  try {
    t = actfile::read_table(name, actfile::FileKind::activity, kMaxDirLines);
  } catch (const actfile::ActError& e) {
    if (e.kind == actfile::ActError::Kind::cannot_open) {
      st.scr.line("File " + name + " cannot be opened.");
      return true;
    }
    if (e.kind == actfile::ActError::Kind::bad_intake_mode) {
      // The intake letter is tested before the output file is made.
      st.scr.line(std::string("Intake mode ") + e.head.counts.InMode + " not meaningful.");
      st.scr.line("<Press any key to continue.>");
      wait_key(st);
      return false;
    }
    st.scr.line("File " + name + " cannot be read: " + head_fault_text(e) + "; no output is written for it.");
    return true;
  }
  const std::string nuclide = trim(t.head.intake.nuclide);
  // A name shorter than 3 characters is a bare element symbol without a mass number: "Cs" is
  // reported as stable, "Cs-137" as a nuclide.
  st.scr.line(nuclide.size() < 3 ? "Stable element calculation" : "Calculation for intake of " + nuclide);

  const Columns c = AssignColumns(t.columnNames);
  // AssignColumns leaves -1 for a compartment it did not find. MemberBlocks would turn that into a
  // series of zeros, and the table would show no excretion instead of an error.
  if (c.ub < 0 || c.lli < 0) {
    st.scr.line("The systemic biokinetics does not include the following compartments:");
    st.scr.line("Urinary bladder designated as UB_Cont or");
    st.scr.line("Lower large intestine designated as LLI_Cont.");
    st.scr.line("The module can not process this input data file.");
    st.scr.line();
    st.scr.line("The module must abort. Press any key to exit.");
    wait_key(st);
    return false;
  }
  int ierr = 0;
  const auto blocks = MemberBlocks(t, c, st.table, ierr);
  // Nothing has been written yet at this point, so an earlier EUD file of this stem stays as it
  // was.
  if (!blocks) {
    st.scr.line("Pchid called; error =" + ff::fmt("(I4)", ierr));
    st.scr.line("The times of file " + name + " cannot be interpolated (" + std::to_string(t.times.size()) +
                " time block(s)); no output is written for it.");
    return true;
  }
  const std::string outName = stem + ".EUD";
  st.scr.line("Writing output file: " + upper(stem) + ".EUD");
  // Four head lines come first: the banner, the stamps of the program and of the activity file,
  // and the intake text. The member blocks follow.
  std::vector<std::string> lines{
      st.banner(kTitle), "NUSTAV32 exe file was:    NUSTAV32.EXE   " + util::FileStamp("..\\..\\bin\\nustav32.exe"),
      "Activity file was:        " + upper(name) + "   " + util::FileStamp(name), stem + ".ACT: " + IntakeText(t.head)};
  lines.insert(lines.end(), blocks->begin(), blocks->end());
  std::string error;
  // A failed write is only reported; the run goes on with the next stem.
  if (!tab::write_output(outName, lines, error))
    st.scr.line("The output file " + outName + " could not be written: " + error);
  return true;
}

int NuMain(State& st) {
  st.scr.title(kTitle);
  st.scr.cursor(true);
  st.scr.colour(tab::white, tab::blue);
  st.scr.clear();
  st.scr.line();
  st.scr.colour(tab::yellow, tab::blue);
  // Centres the title on an 80-column screen: 33 characters give column (80 - 33) / 2 = 23.
  st.scr.move(2, (80 - static_cast<int>(std::string(kTitle).size())) / 2);
  st.scr.line(kTitle);
  st.scr.colour(tab::white, tab::blue);
  st.scr.line();
  for (const char* l : kIntro) st.scr.line(l);

  // The first path that exists wins, so an INI file in the work folder takes precedence over the
  // two shared ones.
  std::string ini;
  for (const char* p : {"nustavs.ini", "..\\ini\\nustavs.ini", "..\\..\\ini\\nustavs.ini"})
    if (fs::file_exists(p)) {
      ini = p;
      break;
    }
  if (ini.empty()) {
    st.scr.line("******************* Error ******************************");
    st.scr.line("**  Unable to locate NUSTAVS.INI file.                **");
    st.scr.line("**  Check the path in FILINI routine of NUSTAVS.  **");
    st.scr.line("********************************************************");
    st.scr.line();
    st.scr.line("Press any key to exit.");
    wait_key(st);
    return 0;
  }
  const auto bld = IniFolder(ini, "icrp67.bld");
  // The INI value is used as the path of the bladder model file itself. Without it the run
  // continues with an empty rate table, and urinary excretion comes out as 0.
  if (!bld) {
    st.scr.line("Unable to locate file: '" + upper("icrp67.bld") + "'");
    wait_key(st);
  } else {
    // The result can be ignored: on failure RdAgeTab has already told the user and left the table
    // empty.
    RdAgeTab(st, *bld);
  }
  st.scr.line(" <Hit any key to continue.>");
  wait_key(st);
  st.scr.clear();
  st.scr.colour(tab::yellow, tab::blue);
  st.scr.move(1, 30);
  st.scr.line("NUSTAVS Code Ver 8.4");
  st.scr.colour(tab::white, tab::blue);

  const auto list = tab::read_case_list();
  if (!list) {
    st.scr.line("No $StemNam.DIR exists in this directory.");
    st.scr.line("Calculations are aborted.");
    st.scr.line("<Press any key to continue.");
    wait_key(st);
    return 0;
  }
  // The first false ends the program at once, leaving later stems unprocessed; the exit status is
  // 0 in that case as well.
  for (const std::string& stem : list->stems)
    if (!DoActivityFile(st, stem)) return 0;
  st.scr.line("All *.ACT files in $StemNam.DIR have been processed.");
  st.scr.move(st.scr.row(), 5);
  st.scr.line("<Press any key to continue.>");
  wait_key(st);
  return 0;
}

}  // namespace qiro::nustavs
