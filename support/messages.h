// A program's messages and its fatal end. Every program keeps one Messages in its state, aimed at
// its console and its log, and reports through it; a fatal condition writes its lines and throws
// the one Stop that the program's main turns into the exit status (run_main in platform/stop.h is
// the only place that shows a stop code). The idiom:
//
//   st.msg = qiro::Messages{&console, &st.log};
//   st.msg.both(" Reading the SEE files ...");                          // screen, then the open log
//   st.msg.fatal(qiro::fatal_in("CkSEE", "too many targets ****"));     // both, then exit status 1
//   st.msg.fatal(text, qiro::Sink::screen, "1");                        // screen only, stop code "1"
//
// A text may hold several records separated by "\n" (as a format with "/" writes them); each is
// one console record (first column the control column, not shown) and one log line. The log is
// written only while it is open, so a message before the log exists goes to the screen alone.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/textfile.h"

namespace qiro {

enum class Sink { screen, log, both };

struct Messages {
  Console* con = nullptr;
  TextWriter* log = nullptr;

  void screen(std::string_view text) const;
  void to_log(std::string_view text) const;
  void both(std::string_view text) const;  // screen, then log
  void write(Sink sink, std::string_view text) const;
  void write(Sink sink, const std::vector<std::string>& lines) const;
  // Writes the message where sink says, flushes, then ends the run (exit status 1, the stop
  // code shown when one is given).
  [[noreturn]] void fatal(std::string_view text, Sink sink = Sink::both, std::string_view code = {}) const;
  [[noreturn]] void fatal(const std::vector<std::string>& lines, Sink sink = Sink::both,
                          std::string_view code = {}) const;
};

// The first line of a routine's fatal message: " **** FATAL ERROR in subr. <routine>: <what>".
std::string fatal_in(std::string_view routine, std::string_view what);

// Ends the run with exit status 1; with a code, the code is shown on a line of its own.
[[noreturn]] void stop(std::string_view code = {});

}  // namespace qiro
