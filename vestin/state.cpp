/*
 * Sends messages to the screen and the log, skipping either one when it is not available, and ends
 * the run after a fatal message.
 */
#include "vestin/state.h"

#include "platform/stop.h"

namespace vestin {

void Messages::screen(std::string_view rec) const {
  if (con) con->write_record(rec);
}

void Messages::to_log(std::string_view line) const {
  if (log && log->is_open()) log->write_line(line);
}

void Messages::both(std::string_view line) const {
  to_log(line);
  screen(line);
}

void Messages::fatal(const std::vector<std::string>& lines) const {
  for (const auto& l : lines) to_log(l);
  for (const auto& l : lines) screen(l);
  // Flushed before stop_run so that the message is written out first.
  if (log && log->is_open()) log->flush();
  qiro::stop_run(1);
}

void Messages::fatal_screen(const std::vector<std::string>& lines) const {
  for (const auto& l : lines) screen(l);
  qiro::stop_run(1);
}

}  // namespace vestin
