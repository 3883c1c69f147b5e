// Line console of the computational programs. Records written to the console carry a
// control column that is not shown: write_record drops the first character ("  text"
// shows " text"). ANSI sequences are plain text. Input is read by lines; end of input is
// reported, never looped on.
#pragma once
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace qiro {

class Console {
 public:
  Console(std::istream& in, std::ostream& out) : in_(&in), out_(&out) {}
  static Console& standard();  // std::cin / std::cout

  // A Fortran-style record: the control column is dropped, a line end follows.
  void write_record(std::string_view record);
  // Text as is, without a line end (prompts, escape sequences).
  void write(std::string_view text);
  void write_line(std::string_view text);  // text + "\n"
  void flush();
  // One line without its line end (a trailing CR is removed); nullopt at end of input.
  std::optional<std::string> read_line();

  std::istream& in() { return *in_; }
  std::ostream& out() { return *out_; }

 private:
  std::istream* in_;
  std::ostream* out_;
};

}  // namespace qiro
