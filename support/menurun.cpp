/*
 * Detects a menu run by the presence of the case list, derives the case's file names from its
 * first line and opens the program's section in the case log. After a successful menu run check
 * the log stays open for the caller.
 */
#include "support/menurun.h"

#include "platform/paths.h"
#include "platform/stop.h"
#include "support/banner.h"
#include "support/text.h"

namespace qiro {

namespace {

constexpr const char* kCaseList = "$StemNam.dir";

void report_missing(Console& console, const std::string& program, const std::string& file) {
  console.write_line("");
  console.write_line(" **** FATAL ERROR in program " + pad(program, 8) + ": File " + pad(file, 12) +
                     " does not exist --");
  console.write_line("      it is required for a QIRO menu run of this program ****");
  console.write_line("");
}

}  // namespace

void MenuRun(std::string& program, Console& console, TextWriter& log, std::string_view banner, int& menu_flag,
             std::string& stem, std::string& log_name, std::string& input_name) {
  program = rtrim(UpStr(program).substr(0, 8));
  if (!fs::file_exists(kCaseList)) {
    // The stem and file names are left untouched here, so the caller must test menu_flag before
    // using them.
    menu_flag = 0;
    return;
  }
  menu_flag = 1;
  {
    TextReader list(kCaseList);
    const auto first = list.next();
    // An empty list gives an empty stem, and the log looked for is then ".log".
    stem = rtrim(first ? first->substr(0, 8) : std::string());
  }

  // Failures are counted rather than stopping at once, so one run reports both a missing log and a
  // missing request file.
  int errors = 0;
  log_name = stem + ".log";
  if (!fs::file_exists(log_name)) {
    ++errors;
    report_missing(console, program, log_name);
  }
  if (program == "VESTIN") {
    input_name = stem + ".req";
    if (!fs::file_exists(input_name)) {
      ++errors;
      report_missing(console, program, input_name);
    }
  }
  if (errors > 0) {
    console.flush();
    stop_run(1);
  }

  if (!log.open(log_name, TextWriter::Mode::append_existing)) {
    report_missing(console, program, log_name);
    console.flush();
    stop_run(1);
  }
  log.write_line(std::string(79, '-'));
  log.write_line("This is " + pad(program, 8) + " log file " + pad(log_name, 12));
  log.write_line(banner);
  log.write_line("");
}

}  // namespace qiro
