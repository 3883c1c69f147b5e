/*
 * Writes text and reads lines through two streams that the console points to but does not own.
 */
#include "platform/console.h"

namespace qiro {

Console& Console::standard() {
  static Console console(std::cin, std::cout);
  return console;
}

void Console::write_record(std::string_view record) {
  if (!record.empty()) record.remove_prefix(1);
  *out_ << record << '\n';
}

void Console::write(std::string_view text) { *out_ << text; }

void Console::write_line(std::string_view text) { *out_ << text << '\n'; }

void Console::flush() { out_->flush(); }

std::optional<std::string> Console::read_line() {
  // A prompt written without a line end must be visible before the program waits for input.
  out_->flush();
  std::string line;
  if (!std::getline(*in_, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace qiro
