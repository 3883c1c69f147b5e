// The console window as the tabulators use it: colours, a cursor position, text written at
// the cursor, single keys and line input. The programs draw through this interface; their
// main adapts the terminal layer to it, and the tests record what a run shows.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qiro::tab {

// Console colours (bits blue 1, green 2, red 4, bright 8).
enum Colour { black = 0, blue = 1, yellow = 14, white = 15 };

class Screen {
 public:
  virtual ~Screen() = default;
  virtual void title(std::string_view text) = 0;
  virtual void colour(int fg, int bg) = 0;
  virtual void clear() = 0;  // whole screen, cursor to row 1, column 1
  virtual void cursor(bool shown) = 0;
  virtual void move(int row, int column) = 0;  // 1-based
  virtual int row() const = 0;                  // cursor row
  // Text at the cursor (code page 437 bytes); the cursor moves on.
  virtual void write(std::string_view text) = 0;
  // Cursor to column 1 of the next row.
  virtual void newline() = 0;
  // Waits for a key; nullopt when no key can come (end of input).
  virtual std::optional<int> key() = 0;
  // A line typed at the cursor, echoed; nullopt at end of input.
  virtual std::optional<std::string> read_line(int limit) = 0;
  virtual void beep() = 0;
  // The yes/no question of the utility library at row, column: 1 yes, 0 no; nullopt at end
  // of input.
  virtual std::optional<int> yes_no(std::string_view question, int row, int column, int dflt) = 0;

  // A text and a line end.
  void line(std::string_view text = {}) {
    write(text);
    newline();
  }
};

}  // namespace qiro::tab
