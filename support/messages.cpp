/*
 * Routes message text to the console, the log or both, and ends the run after a fatal one. All
 * output passes through screen and to_log, which split the text into records and quietly do
 * nothing without a console or an open log.
 */
#include "support/messages.h"

#include "platform/stop.h"

namespace qiro {
namespace {

template <class F>
void each_record(std::string_view text, F f) {
  std::size_t start = 0;
  for (;;) {
    const auto nl = text.find('\n', start);
    // Empty text still yields one empty record, and a trailing newline adds another: "a\n" gives
    // "a" and "".
    f(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace

void Messages::screen(std::string_view text) const {
  if (!con) return;
  each_record(text, [&](std::string_view r) { con->write_record(r); });
  con->flush();
}

void Messages::to_log(std::string_view text) const {
  if (!log || !log->is_open()) return;
  each_record(text, [&](std::string_view r) { log->write_line(r); });
}

void Messages::both(std::string_view text) const {
  screen(text);
  to_log(text);
}

void Messages::write(Sink sink, std::string_view text) const {
  // Each test excludes only the opposite sink, so Sink::both passes the two of them, screen first.
  if (sink != Sink::log) screen(text);
  if (sink != Sink::screen) to_log(text);
}

void Messages::write(Sink sink, const std::vector<std::string>& lines) const {
  for (const auto& l : lines) write(sink, l);
}

void Messages::fatal(std::string_view text, Sink sink, std::string_view code) const {
  write(sink, text);
  // to_log does not flush, so the last lines are pushed out before the run ends.
  if (log && log->is_open()) log->flush();
  stop(code);
}

void Messages::fatal(const std::vector<std::string>& lines, Sink sink, std::string_view code) const {
  write(sink, lines);
  if (log && log->is_open()) log->flush();
  stop(code);
}

std::string fatal_in(std::string_view routine, std::string_view what) {
  return " **** FATAL ERROR in subr. " + std::string(routine) + ": " + std::string(what);
}

void stop(std::string_view code) {
  if (code.empty()) stop_run(1);
  stop_with_code(std::string(code));
}

}  // namespace qiro
