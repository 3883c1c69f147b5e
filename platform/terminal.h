// The console of the screen programs (menu, tabulators, viewers).
//
// The programs draw on a screen of cells, as on a PC text console: each cell holds a code page
// 437 byte and a foreground and background colour of the 16-colour console palette. Rows and
// columns count from 1; the screen is 80 x 25 (the decay chain viewer uses 80 x 33).
//
// A Screen keeps a shadow of every cell. Drawing changes only the shadow; the shadow is shown on
// the device before every wait for input (and on refresh()), so a program never sees a half
// drawn screen and save/restore of rectangles or of the whole screen is a copy of cells.
// The device behind a Screen is either the real terminal (open_terminal) or a FakeDevice that
// tests script with keys and inspect through the Screen itself:
//
//   qiro::term::FakeTerminal t({'y', qiro::key::Enter});     // keys the "user" will press
//   qiro::term::Screen& s = t.screen();                       // 80 x 25, white on black, blank
//   s.set_color(qiro::term::White, qiro::term::Blue);
//   s.clear();
//   s.write_at(3, 10, "Hello");                              // row 3, column 10, current colour
//   EXPECT_EQ(s.row_text(3).substr(9, 5), "Hello");
//   EXPECT_EQ(s.cell(3, 10).bg, qiro::term::Blue);
//   int k = s.read_key();                                     // 'y'
//
// A screen program's main opens the real terminal once; the Screen restores the terminal when
// it is destroyed, and also on SIGINT, SIGTERM, SIGHUP, SIGQUIT and crash signals:
//
//   int main() {
//     return qiro::run_main([] {
//       auto screen = qiro::term::open_terminal();           // 80 x 25, or a message and Stop
//       ...
//       return 0;
//     });
//   }
//
// Text passed to the drawing calls is code page 437 bytes ("\xC9\xCD\xBB" is a double frame
// corner, line, corner). The real terminal shows them as Unicode, or as ASCII look-alikes
// (+ - | << >> < ^ v) when the locale is not UTF-8.
//
// A Screen belongs to one thread: a program that repaints from a second thread hands the work
// to the thread that owns the Screen.
//
// Keys are the codes of platform/keys.h. When input ends for good (no terminal, hang-up, a
// FakeDevice with no keys left) every reading call ends the run: a line on standard error after
// the terminal is restored, and qiro::Stop with status 1.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qiro::term {

// The console palette: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright.
enum Color : std::uint8_t {
  Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGray = 7,
  DarkGray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12, LightMagenta = 13,
  Yellow = 14, White = 15,
};

struct Cell {
  std::uint8_t ch = ' ';        // code page 437 byte
  std::uint8_t fg = LightGray;  // 0..15
  std::uint8_t bg = Black;      // 0..15
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A rectangle of cells, rows top..bottom and columns left..right inclusive, counted from 1.
struct Rect {
  int top = 1, left = 1, bottom = 1, right = 1;
};

// The cells of a rectangle, as saved by Screen::save.
struct SavedRect {
  Rect rect;
  std::vector<Cell> cells;  // row by row
};

// The whole screen with cursor, cursor visibility and current colour, as saved by save_screen.
struct SavedScreen {
  int rows = 0, cols = 0;
  std::vector<Cell> cells;
  int cursor_row = 1, cursor_col = 1;
  bool cursor_shown = true;
  std::uint8_t fg = LightGray, bg = Black;
};

// One input: a key, a mouse button press or release, or a mouse move (moves only when motion
// reporting is on). Mouse positions are screen cells (row, column from 1).
struct Event {
  enum Kind { None, Key, MouseDown, MouseUp, MouseMove, End };
  Kind kind = None;
  int key = 0;     // Key: the key code
  int row = 0;     // mouse events: the cell under the pointer
  int col = 0;
  int button = 0;  // MouseDown/MouseUp: 1 left, 2 middle, 3 right
};

// Where a Screen is shown and where its input comes from. Implemented by the real terminal and
// by FakeDevice; programs do not call it directly.
class Device {
 public:
  virtual ~Device() = default;
  // Shows the cells (rows x cols, row by row) and the cursor.
  virtual void show(const std::vector<Cell>& cells, int rows, int cols, int cursor_row, int cursor_col,
                    bool cursor_shown) = 0;
  // The next input; waits at most timeout_ms (-1: without limit). None when nothing came in
  // time, End when input has ended for good.
  virtual Event next_event(int timeout_ms) = 0;
  virtual void set_title(std::string_view title) = 0;
  virtual void beep() = 0;
  virtual void set_mouse(bool on, bool motion) = 0;
  // Forgets what is shown: the next show() paints every cell (after another program used the
  // terminal).
  virtual void invalidate() = 0;
  // A line for standard error once the terminal is back to its modes (the end-of-input
  // message); shown when the device is closed.
  virtual void farewell(std::string_view line) = 0;
  // Hands the terminal to a program started in it (its modes as they were before the screen
  // program started, the main screen) and takes it back after that program ended. Until the
  // next show() the other program's last screen stays visible; keys can be read meanwhile.
  virtual void release() {}
  virtual void reclaim() {}
};

class Screen {
 public:
  // A screen of rows x cols blank cells (light grey on black) shown on the device.
  Screen(std::unique_ptr<Device> device, int rows = 25, int cols = 80);
  virtual ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // --- Colour and cursor -------------------------------------------------------------------
  // The current colour, used by clear, print and write_at; it stays set until changed.
  void set_color(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  void locate(int row, int col);  // clamped to the screen
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void show_cursor(bool shown);
  bool cursor_shown() const { return cursor_shown_; }

  // --- Drawing (shadow only; shown at the next input wait or refresh) -----------------------
  // Every cell blank in the current colour; cursor to row 1, column 1.
  void clear();
  // Text at the cursor in the current colour; the cursor moves past it. Text that reaches the
  // right edge continues on the next row; text below the last row is dropped.
  void print(std::string_view cp437);
  // locate(row, col) + print(text).
  void write_at(int row, int col, std::string_view cp437);
  // The cursor to column 1 of the next row; on the last row the screen scrolls up one row
  // first (the new last row blank in the current colour), as a console does at a line end.
  void newline();
  // Rows top..bottom move up by one; the bottom row becomes blank in the current colour.
  void scroll_up(int top, int bottom);
  // Text at row, col in the given colours; cursor and current colour stay as they are. Cut at
  // the right edge.
  void put(int row, int col, std::string_view cp437, int fg, int bg);
  // Every cell of the rectangle (clipped to the screen) set to ch in the given colours.
  void fill(const Rect& r, std::uint8_t ch, int fg, int bg);
  void set_cell(int row, int col, const Cell& c);

  // --- Reading the shadow (tests, save and restore) ----------------------------------------
  Cell cell(int row, int col) const;        // a blank light grey cell outside the screen
  std::string row_text(int row) const;      // the row's cols bytes
  std::string text(const Rect& r) const;    // rows of the rectangle joined by '\n'

  SavedRect save(const Rect& r) const;
  void restore(const SavedRect& saved);
  SavedScreen save_screen() const;
  void restore_screen(const SavedScreen& saved);  // cells, cursor, visibility and colour

  // --- The window ------------------------------------------------------------------------
  void set_title(std::string_view title);
  const std::string& title() const { return title_; }
  void beep();
  // Centring the window on a desktop has no meaning on a terminal: nothing to do, success.
  bool center_window() { return true; }
  // Shows the shadow now.
  void refresh();
  // Paints every cell again at the next refresh (after another program drew on the terminal).
  void repaint_all();
  // Around a program started in this terminal (RunAndWait, shown): release_terminal shows the
  // shadow and hands the terminal over; reclaim_terminal takes it back. The other program's
  // screen stays until this one draws again (a key wait alone does not repaint); the next
  // refresh after a drawing call paints the whole shadow.
  void release_terminal();
  void reclaim_terminal();

  // --- Input (the shadow is shown first) -----------------------------------------------------
  // Waits for a key and returns its code (mouse events are passed over).
  int read_key();
  // A key when one is waiting, without waiting; nullopt when none is (mouse events are passed
  // over).
  std::optional<int> poll_key();
  // Drops every waiting input.
  void flush_input();
  // Mouse reporting on or off; with motion also moves are reported.
  void enable_mouse(bool on, bool motion = false);
  // The next input of any kind; with wait false returns Event::None when nothing is waiting.
  // Never returns Event::End: the end of input ends the run as described above.
  Event read_event(bool wait);
  // The cell under the mouse pointer at the last mouse event (0, 0 before any).
  int mouse_row() const { return mouse_row_; }
  int mouse_col() const { return mouse_col_; }
  // A line typed at the cursor in the current colour: characters are echoed (at most limit of
  // them; further ones are refused with a beep), Backspace removes the last one, Enter ends the
  // line. Other keys are ignored. The result is code page 437 bytes without the Enter.
  std::string read_line(int limit);

  Device& device() { return *device_; }

 private:
  Event next_event(int timeout_ms);
  [[noreturn]] void input_ended();
  std::size_t index(int row, int col) const;

  std::unique_ptr<Device> device_;
  int rows_, cols_;
  std::vector<Cell> cells_;
  int cursor_row_ = 1, cursor_col_ = 1;
  bool cursor_shown_ = true;
  std::uint8_t fg_ = LightGray, bg_ = Black;
  std::string title_;
  int mouse_row_ = 0, mouse_col_ = 0;
  bool dirty_ = true;  // the shadow differs from what the device shows
};

// Opens the terminal of a screen program as a Screen of rows x cols cells: the alternate
// screen, colours, keypad and the restore on every way out. Without a terminal (standard input
// or output not a terminal, no terminal description) or on a terminal smaller than rows x cols,
// a line on standard error says so and qiro::Stop (status 1) is thrown. Only one terminal Screen
// exists at a time.
std::unique_ptr<Screen> open_terminal(int rows = 25, int cols = 80);

// A scripted device for tests: inputs are taken from a queue; when the queue is empty a waiting
// read finds the end of input (which ends the run with qiro::Stop) and a poll finds nothing,
// up to idle_polls times (so that a program polling for ever in a test ends too).
// What the programs did to the window is recorded.
class FakeDevice : public Device {
 public:
  void push_key(int code);
  void push_keys(std::initializer_list<int> codes);
  void push_text(std::string_view cp437);  // one key per byte
  void push_event(const Event& e);

  void show(const std::vector<Cell>& cells, int rows, int cols, int cursor_row, int cursor_col,
            bool cursor_shown) override;
  Event next_event(int timeout_ms) override;
  void set_title(std::string_view title) override { titles.emplace_back(title); }
  void beep() override { ++beeps; }
  void set_mouse(bool on, bool motion) override {
    mouse_on = on;
    mouse_motion = motion;
  }
  void invalidate() override { ++invalidations; }
  void release() override { ++releases; }
  void reclaim() override { ++reclaims; }
  void farewell(std::string_view line) override { farewells.emplace_back(line); }

  // The record.
  std::vector<std::string> titles;  // every title set, in order
  int beeps = 0;
  int shows = 0;                    // number of show() calls
  int invalidations = 0;
  int releases = 0, reclaims = 0;
  std::vector<std::string> farewells;
  bool mouse_on = false, mouse_motion = false;
  std::vector<Cell> shown_cells;    // the cells of the last show()
  int shown_cursor_row = 0, shown_cursor_col = 0;
  bool shown_cursor = false;
  std::size_t pending() const { return queue_.size() - next_; }
  int idle_polls = 100000;  // polls that find nothing before the input counts as ended

 private:
  std::vector<Event> queue_;
  std::size_t next_ = 0;
};

// A Screen on a FakeDevice, for tests: FakeTerminal t({keys...}, rows, cols).
class FakeTerminal {
 public:
  explicit FakeTerminal(std::initializer_list<int> keys = {}, int rows = 25, int cols = 80);
  Screen& screen() { return *screen_; }
  FakeDevice& device() { return *device_; }

 private:
  FakeDevice* device_;  // owned by screen_
  std::unique_ptr<Screen> screen_;
};

}  // namespace qiro::term
