// The tabulators' screen on the terminal layer: what a tabulator draws goes to a term::Screen,
// its keys and lines come from it, and its yes/no question is the utility library's.
#pragma once
#include "platform/terminal.h"
#include "tabulators/screen.h"
#include "utilsupport/yesno.h"

namespace qiro::tab {

class TermScreen : public Screen {
 public:
  explicit TermScreen(term::Screen& s) : s_(s) {}
  void title(std::string_view text) override { s_.set_title(text); }
  void colour(int fg, int bg) override { s_.set_color(fg, bg); }
  void clear() override { s_.clear(); }
  void cursor(bool shown) override { s_.show_cursor(shown); }
  void move(int row, int column) override { s_.locate(row, column); }
  int row() const override { return s_.cursor_row(); }
  void write(std::string_view text) override { s_.print(text); }
  void newline() override { s_.locate(std::min(s_.cursor_row() + 1, s_.rows()), 1); }
  // The end of input ends the run inside the terminal layer (a message and a stop).
  std::optional<int> key() override { return s_.read_key(); }
  std::optional<std::string> read_line(int limit) override { return s_.read_line(limit); }
  void beep() override { s_.beep(); }
  std::optional<int> yes_no(std::string_view question, int row, int column, int dflt) override {
    return util::YesNo(s_, question, row, column, dflt);
  }

 private:
  term::Screen& s_;
};

}  // namespace qiro::tab
