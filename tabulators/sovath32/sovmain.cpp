/*
 * Runs the transformation count for one activity file named on the command line, or for every stem
 * of the case list when there is no argument. Each case goes through one_case, which finishes its
 * output file before the next case starts, so the shared State can be used again.
 */
#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/text.h"
#include "tabulators/caselist.h"
#include "tabulators/sovath32/intact.h"

namespace qiro::sovath {
namespace {

const char* const kIntro[] = {
    " SOVATH32 computes the number of nuclear transformations via the integral of  ",
    " the time varying activity within compartments and source regions of the body.",
    " If a CPT file exists then the intergral of compartment activities will also  ",
    " be evaluated.  The output is written to a file with the extenstion U50.  The ",
    " tabluated values are (Bq-s) or nt per Bq intake; if the ACT file was for a   ",
    " stable element then the values are (g-s) per g intake.       ",
};

// Waits for a key; at end of input the run ends all the same.
void wait_key(State& st) { (void)st.scr.key(); }

// Waits for a key itself, so the caller with a single file returns without calling closing.
void missing(State& st, const std::string& name) {
  st.scr.line("File " + name + " does not exist!");
  st.scr.line();
  st.scr.line("Press any key to return to QIRO Menu.");
  st.scr.line();
  wait_key(st);
}

void closing(State& st) {
  st.scr.line();
  st.scr.line();
  st.scr.line("Press any key to return to the QIRO Menu.");
  wait_key(st);
}

// One activity file and, when it exists, its compartment file, into one output file.
void one_case(State& st, const std::string& name) {
  // The compartment file is tried only when the activity file produced an open output to append
  // to. Its own result is ignored: if it fails, the activity results are still written.
  if (IntAct(st, name, 1) && st.open) {
    const std::string cpt = WithExtension(name, ".cpt");
    if (fs::file_exists(cpt)) IntAct(st, cpt, 2);
  }
  // Called on every path; after a failed activity file nothing is open and it does nothing.
  CloseOutput(st);
}

}  // namespace

// The status is 0 on every path, even when a file is missing or could not be written; the screen
// tells the user.
int SovMain(State& st, const std::string& argument, bool has_argument) {
  st.scr.title(kTitle);
  st.scr.cursor(true);
  st.scr.colour(tab::white, tab::blue);
  st.scr.clear();
  st.scr.colour(tab::yellow, tab::blue);
  st.scr.move(1, 34);
  st.scr.write("SOVATH32");
  st.scr.newline();
  st.scr.colour(tab::white, tab::blue);
  for (const char* l : kIntro) st.scr.line(l);

  // An argument takes precedence, and the case list is then not read.
  if (has_argument) {
    const std::string name = ActFileName(argument);
    if (!fs::file_exists(name)) {
      missing(st, name);
      return 0;
    }
    one_case(st, name);
    closing(st);
    return 0;
  }

  const auto list = tab::read_case_list();
  // With neither an argument nor a readable list there is nothing to compute, so the usage is
  // shown.
  if (!list) {
    st.scr.line();
    st.scr.line("Correct usage: SOVATH FileName where FileName is the name of ");
    st.scr.line("               the activity file, w/o Ext ACT.");
    st.scr.line();
    st.scr.line();
    st.scr.line();
    st.scr.line("Press any key to return to the QIRO Menu.");
    wait_key(st);
    return 0;
  }
  for (const std::string& stem : list->stems) {
    const std::string name = stem + ".ACT";
    if (!fs::file_exists(name)) {
      missing(st, name);
      // A missing file costs only its own case; after the key press the loop goes on with the next
      // stem.
      continue;
    }
    one_case(st, name);
  }
  closing(st);
  return 0;
}

}  // namespace qiro::sovath
