/*
 * Runs the program from its opening screen to its closing key press. It needs a case list and an
 * interval file, stops early with a message when either does not exist, and otherwise hands the
 * dose-rate files to IntegDrt one by one. The intervals and the INI line are stored in the State
 * before that loop, because IntegDrt takes them from there.
 */
#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/text.h"
#include "utilsupport/bannertext.h"
#include "utilsupport/filestamp.h"
#include "tabulators/caselist.h"
#include "tabulators/wolmar32/wolmar.h"

namespace qiro::wolmar {
namespace {

const char* const kIntro[] = {
    " WOLMAR32 tabulates the integrated dose coefficients for a unit intake   ",
    " at time zero. The name of the dose rate file(s) (*.HRT or *.DRT) used   ",
    " is extracted from the system if WOLMAR32 is invoked from QIRO's Main    ",
    " Menu by pressing <F7>. Output is written to a file with extension INT.  ",
    " The integration times are read from a local or global WOLMAR.INI file.  ",
};

// Waits for a key so that the message can be read; which key it was does not matter.
void closing(State& st, const char* text) {
  st.scr.line();
  st.scr.line(text);
  (void)st.scr.key();
}

}  // namespace

// The banner is a replaceable function that starts as the utility library's; IntegralLines calls
// it for the first line of its output.
State::State(tab::Screen& s) : scr(s), banner([](std::string_view t) { return util::BannerText(t); }) {}

int IntMain(State& st) {
  st.scr.title(kTitle);
  st.scr.colour(tab::white, tab::blue);
  st.scr.cursor(false);
  st.scr.clear();
  st.scr.colour(tab::yellow, tab::blue);
  st.scr.move(1, 35);
  st.scr.line("WOLMAR32");
  st.scr.colour(tab::white, tab::blue);
  st.scr.line();
  for (const char* l : kIntro) st.scr.line(l);
  st.scr.line();

  if (!fs::file_exists(tab::kCaseList)) {
    st.scr.line("File: $StemNam.dir does not exist!");
    closing(st, "Press any key to return to QIRO main menu.");
    return 0;
  }
  std::string ini;
  bool local = true;
  // A file in the current folder takes precedence over the global one.
  if (fs::file_exists("WOLMAR.INI")) {
    ini = "WOLMAR.INI";
  } else if (fs::file_exists("..\\..\\INI\\WOLMAR.INI")) {
    ini = "..\\..\\INI\\WOLMAR.INI";
    local = false;
  } else {
    st.scr.line("Unable to find a local or global WOLMAR.INI file");
    closing(st, "Press any key to return to QIRO main menu.");
    return 0;
  }
  const auto iniLines = read_all_lines(ini);
  // If the lines cannot be read, the interval list is empty, and a file with several times gets
  // its headings but no rows.
  st.intervals = RdIntervals(st.scr, iniLines ? *iniLines : std::vector<std::string>{});
  st.iniLine = std::string(local ? "Local INI File was:     WOLMAR.INI  " : "Global INI File was:    WOLMAR.INI  ") +
               "     " + ltrim(util::FileStamp(ini));

  const auto list = tab::read_case_list();
  const std::vector<std::string> stems = list ? list->stems : std::vector<std::string>{};
  const std::string ext = list && list->quantity == "EQUIVALENT DOSE" ? ".HRT" : ".DRT";
  int count = 0;
  for (const auto& stem : stems) {
    const std::string name = stem + ext;
    if (!fs::file_exists(name)) {
      st.scr.line("File: " + name + " does not exist!");
      // A missing file ends the loop, so later stems are not tried; a file that IntegDrt fails on
      // is merely left out of the count.
      break;
    }
    if (IntegDrt(st, name)) ++count;
  }
  st.scr.line(" Number of cases processed = " + std::to_string(count));
  closing(st, " Press any key to return to QIRO Menu.");
  return 0;
}

}  // namespace qiro::wolmar
