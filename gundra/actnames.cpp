/*
 * Settles what a run reads and writes before the files are processed: the activity files, the log
 * and the names of the dose-rate files. ActNames collects the activity names from the keyboard or
 * from a list file, which in a menu run also supplies the dose quantity. DrtFiles derives the
 * output names from those names and that quantity, so it must come after ActNames and, where the
 * dose letter is asked, after AskDoseLetter. A bad name typed at the keyboard is asked again,
 * while bad names in a list are counted and stop the run once the list is read.
 */
#include "gundra/actnames.h"

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "support/banner.h"
#include "support/menurun.h"
#include "support/prompts.h"

namespace qiro::gundra {
namespace {

// A list line (first 8 columns) that ends the list of stems.
bool is_end_list(const std::string& line) { return rtrim(LowStr(pad(line, 8))) == "end list"; }

// The question loops repeat until they get a usable answer, so the end of the input has to stop
// the run or they would never finish.
[[noreturn]] void end_of_input(State& st) {
  fatal(st, " **** FATAL ERROR: end of console input while a name was asked. ****");
}

// Source of activity stems: the keyboard, or a list file ("$StemNam.dir" in a menu run).
struct StemSource {
  bool keyboard = true;
  TextReader list;
};

// Reads stem k; makes ActFile(k) and test-opens it. Returns false at the end of the list.
bool ActOpen(State& st, int k, int& errors, StemSource& src) {
  // Only a keyboard run that corrects its input goes round again; with a list, the first pass
  // returns.
  for (;;) {
    std::string stem;
    if (src.keyboard) {
      st.con->write(ff::fmt("(' Name of activity file no.',I2,', .act added -> ')", k).substr(1));
      auto answer = st.con->read_line();
      if (!answer) end_of_input(st);
      stem = pad(*answer, 8);
      // An empty answer is padded to blanks and so ends the list, as does a stem that starts with
      // a blank.
      if (stem[0] == ' ') return false;
    } else {
      auto line = src.list.next();
      if (!line) return false;
      stem = pad(*line, 8);
      if (stem[0] == ' ' || is_end_list(stem)) return false;
    }
    // The trailing blanks go before the extension is added: "CS137A  " becomes "CS137A.act".
    st.ActFile[k] = rtrim(stem) + ".act";
    st.ActLen[k] = static_cast<int>(st.ActFile[k].size());
    TextReader probe;
    // Only tests that the file opens; nothing is read from it here.
    if (probe.open(st.ActFile[k])) return true;
    if (src.keyboard) {
      if (AskChoice(*st.con, " Cannot open file -- [c]orrect input or (s)top", 'c', 's', '#', 'c') == 's')
        stop("1");
      continue;
    }
    // The bad name keeps its place k and the call still returns true, so that the remaining names
    // are tested too. ActNames stops the run afterwards because of the count.
    ++errors;
    both(st, "\n **** FATAL ERROR: input activity file " + st.ActFile[k] + " does not exist,\n" +
                 ff::fmt("(6X,'has already been opened, or could not be opened (IOStat=',I5,').')", kNoFileStatus) +
                 "\n      Program will check remaining activity files. ****");
    return true;
  }
}

void write_header(State& st, const std::string& second) {
  to_log(st, std::string(79, '-'));
  to_log(st, second);
  to_log(st, st.Banner);
  to_log(st, "");
}

}  // namespace

// Goes round until a log is open. A new extension is itself tested for an existing file, so a
// rename cannot silently overwrite another log.
void LogOpen(State& st) {
  std::string ext = "log";
  for (;;) {
    const std::string name = "gundra." + rtrim(ext);
    if (!fs::file_exists(name)) {
      st.log.open(name, TextWriter::Mode::create);
      screen(st, " log file will be: " + name);
      st.LogName = name;
      write_header(st, "This is GUNDRA log file " + name);
      return;
    }
    screen(st, " log file " + name + " already exists --");
    const char a = AskChoice(*st.con, "[o]verwrite, (a)ppend, or (r)ename by changing extension", 'o', 'a', 'r', 'o');
    if (a == 'o') {
      st.log.open(name, TextWriter::Mode::create);
      screen(st, " log file " + name + " will be overwritten");
    } else if (a == 'a') {
      st.log.open(name, TextWriter::Mode::append);
      screen(st, " log file will be appended to " + name);
    } else {
      st.con->write("Give new extension (e.g., .LG2) -> .");
      auto answer = st.con->read_line();
      if (!answer) end_of_input(st);
      ext = pad(*answer, 3).substr(0, 3);
      continue;
    }
    st.LogName = name;
    // An appended log gets this header as well, which marks where the new run begins after the old
    // text.
    write_header(st, "This is GUNDRA log file " + name);
    return;
  }
}

void AskList(State& st, TextReader& list) {
  for (;;) {
    st.con->write("Input name of file with activity filenames, including extension: ");
    auto answer = st.con->read_line();
    if (!answer) end_of_input(st);
    // Twelve columns hold an eight-character name, the point and a three-letter extension; what
    // follows them is dropped.
    st.ListName = rtrim(pad(*answer, 12).substr(0, 12));
    if (!st.ListName.empty() && list.open(st.ListName)) return;
    if (AskChoice(*st.con, " Cannot open file -- [c]orrect input or (s)top", 'c', 's', '#', 'c') == 's')
      stop("1");
  }
}

void ActNames(State& st) {
  // 1. Title screen.
  if (!st.BatchRun) {
    ClrScr(*st.con);
    screen(st, " GUNDRA:   Calculate dose rates");
    const std::string col11(11, ' ');  // the control column and ten blanks
    screen(st, col11 + std::string(kTitle).substr(9, 23));
    screen(st, " Authors:  the QIRO dosimetry group");
    screen(st, col11 + "dose rates in target organs from activities and SEEs,");
    screen(st, col11 + "committed doses and the effective dose");
  }
  // 2. Menu-run check.
  std::string program = "GUNDRA", input;
  // MenuFlag decides the rest: 0 means a stand-alone run that opens its own log and asks for
  // names, otherwise the names come from $StemNam.dir.
  MenuRun(program, *st.con, st.log, st.Banner, st.MenuFlag, st.CaseStem, st.LogName, input);
  if (st.BatchRun && st.MenuFlag == 0) {
    // Goes to the screen alone, because with MenuFlag 0 the log is opened only further down.
    fatal(st, "\n **** FATAL ERROR in program GUNDRA : File $StemNam.dir  does not exist --\n"
               "      it is required for a batch run of this program ****\n", Sink::screen);
  }
  // 3. Source of the stems.
  StemSource src;
  if (st.MenuFlag == 0) {
    // The log must be open before the stems are read, since each accepted one is logged.
    LogOpen(st);
    screen(st, "");
    const char a = AskChoice(*st.con, "Names of activity files read from (k)eyboard or (f)ile ", 'k', 'f', '#', 'k');
    if (a == 'f') {
      src.keyboard = false;
      AskList(st, src.list);
    }
  } else {
    src.keyboard = false;
    st.ListName = "$StemNam.dir";
    if (!src.list.open(st.ListName)) {
      fatal(st, " **** FATAL ERROR: file $StemNam.dir could not be opened. ****");
    }
  }
  // 4. The stems.
  int errors = 0;
  // Assumes a full list and corrects the count if it ends early: an end met at k = 4 leaves nAct =
  // 3.
  st.nAct = kMaxAct;
  for (int k = 1; k <= kMaxAct; ++k) {
    if (!ActOpen(st, k, errors, src)) {
      st.nAct = k - 1;
      break;
    }
    to_log(st, " Activity data read from file " + rtrim(st.ActFile[k]));
  }
  // 5, 6. Dose quantity of a menu run; the summary of failed opens.
  if (!src.keyboard) {
    if (st.MenuFlag == 1) {
      // The list ended at "End List" (or earlier); the dose quantity line follows it.
      std::optional<std::string> line;
      if (st.nAct == kMaxAct) {
        // Fourteen stems read: the "End List" line still precedes the dose quantity.
        line = src.list.next();
        // If some other line stands here the dose quantity stays empty, rather than being taken
        // from a line that is not in its place.
        if (line && !is_end_list(*line)) line = std::nullopt;
        if (line) line = src.list.next();
      } else {
        // ActOpen has already consumed the line that ended the list, so the next one is the dose
        // quantity.
        line = src.list.next();
      }
      st.DoseQ = line ? rtrim(LowStr(*line).substr(0, 15)) : std::string();
    }
    src.list.close();
    if (errors > 0) {
      fatal(st, "\n **** One or more errors occurred in opening activity files.\n      Program is being stopped. ****");
    }
    to_log(st, " All activity input files were opened successfully.");
  }
  if (st.nAct == 0) {
    fatal(st, "\n **** FATAL ERROR: no activity file was named; nothing to do. ****");
  }
}

// The wording set here matters: DrtFiles compares DoseQ with "equivalent dose" to choose the
// extension of its files.
void AskDoseLetter(State& st) {
  const char a = AskChoice(*st.con, "Are the SEEs in absorbed dose, d, or equiv. dose, h", 'd', 'h', '#', 'h');
  st.DoseLetter = a;
  st.DoseQ = a == 'h' ? "equivalent dose" : "absorbed dose";
  st.DoseAsked = true;
}

namespace {

// The dose-rate files become pending outputs of the run under their final names; temporaries
// left by a killed run of the case go first.
void StartDrtFiles(State& st) {
  PendingOutputs::remove_leftovers(rtrim(st.JobName) + ".?db");
  for (int k = 1; k <= st.nAct; ++k) {
    PendingOutputs::remove_leftovers(st.DrtFile[k]);
    try {
      // Creating and closing the output at once shows early that it can be written, and gives the
      // temporary path under which CkAct opens it again.
      st.out.create(st.DrtFile[k]);
      st.out.close(st.DrtFile[k]);
    } catch (const WriteError& e) {
      fatal(st, " **** FATAL ERROR: dose rate output file " + st.DrtFile[k] + " could not be opened: " + e.reason +
                   " ****");
    }
    st.DrtTemp[k] = st.out.temp_path(st.DrtFile[k]);
  }
}

}  // namespace

// Each pass makes all the names anew and tests them again, so a new extension that also meets
// existing files brings the question back. Only an accepted set of names reaches StartDrtFiles.
void DrtFiles(State& st) {
  std::string ext = rtrim(st.DoseQ) == "equivalent dose" ? "hrt" : "drt";
  for (;;) {
    std::vector<int> existing;
    for (int k = 1; k <= st.nAct; ++k) {
      const std::string& a = st.ActFile[k];
      // Cuts the three letters "act" but keeps the point: "CS137A.act" gives "CS137A.hrt" for
      // equivalent dose and "CS137A.drt" otherwise.
      st.DrtFile[k] = a.substr(0, a.size() - 3) + rtrim(ext);
      st.DrtLen[k] = static_cast<int>(st.DrtFile[k].size());
      if (!fs::file_exists(st.DrtFile[k])) {
        to_log(st, " Dose rate output file " + st.DrtFile[k] + " will be written");
        to_log(st, "");
      } else {
        iscreen(st, " **** Warning: dose rate output file " + st.DrtFile[k] + " already exists ****");
        existing.push_back(k);
      }
    }
    // A batch run has nobody to ask, so it goes on over existing files with just the warning
    // above.
    if (existing.empty() || st.BatchRun) return StartDrtFiles(st);
    screen(st, "");
    screen(st, " One or more dose rate output files (above) already exist -- ");
    const char a = AskChoice(*st.con, "[o]verwrite, (r)ename by changing extension, or (s)top", 'o', 'r', 's', 'o');
    if (a == 'o') {
      for (int k : existing) to_log(st, " Dose rate output file " + st.DrtFile[k] + " will be overwritten");
      EraseLines(*st.con, 7, 12);
      return StartDrtFiles(st);
    }
    if (a == 's') stop("1");
    st.con->write("Give new extension (e.g., .dr2) -> .");
    auto answer = st.con->read_line();
    if (!answer) end_of_input(st);
    ext = pad(*answer, 3).substr(0, 3);
  }
}

}  // namespace qiro::gundra
