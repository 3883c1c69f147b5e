/*
 * Keeps a character screen in memory as a grid of coloured cells and exchanges it with a Device.
 * Drawing calls change only the grid, cursor and dirty_ flag; refresh passes the whole grid to the
 * device when the flag is set. read_key, poll_key and read_event refresh before they take input,
 * so pending drawing appears first. Input goes through Screen::next_event, which turns the end of
 * input into a Stop. FakeDevice replays a queue of events and records what it was shown, and
 * FakeTerminal joins it to a Screen.
 */
#include "platform/terminal.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/stop.h"

namespace qiro::term {

namespace {
// Keeps the low four bits, so a colour is always 0 to 15: 17 becomes 1.
std::uint8_t colour(int c) { return static_cast<std::uint8_t>(c & 15); }
}  // namespace

// Sizes below 1 are raised to 1, which keeps the clamp ranges in locate valid and the division by
// cols_ in read_line defined.
Screen::Screen(std::unique_ptr<Device> device, int rows, int cols)
    : device_(std::move(device)), rows_(std::max(rows, 1)), cols_(std::max(cols, 1)),
      cells_(static_cast<std::size_t>(rows_) * cols_) {}

Screen::~Screen() = default;

// Rows and columns count from 1 and are not checked here, so callers must stay within the grid.
// With 80 columns, row 2 column 1 is cell 80.
std::size_t Screen::index(int row, int col) const {
  return static_cast<std::size_t>(row - 1) * cols_ + (col - 1);
}

void Screen::set_color(int fg, int bg) {
  fg_ = colour(fg);
  bg_ = colour(bg);
}

void Screen::locate(int row, int col) {
  dirty_ = true;
  cursor_row_ = std::clamp(row, 1, rows_);
  cursor_col_ = std::clamp(col, 1, cols_);
}

void Screen::show_cursor(bool shown) {
  cursor_shown_ = shown;
  dirty_ = true;
}

void Screen::clear() {
  dirty_ = true;
  std::fill(cells_.begin(), cells_.end(), Cell{' ', fg_, bg_});
  cursor_row_ = cursor_col_ = 1;
}

// Text wraps at the right edge but never scrolls; what runs past the last cell is dropped. Control
// characters have no effect of their own and are stored as cells.
void Screen::print(std::string_view text) {
  dirty_ = true;
  int row = cursor_row_, col = cursor_col_;
  for (char ch : text) {
    if (row > rows_) break;
    cells_[index(row, col)] = Cell{static_cast<std::uint8_t>(ch), fg_, bg_};
    if (++col > cols_) {
      col = 1;
      ++row;
    }
  }
  // The cursor stays on the screen: past the last cell it rests on the last column.
  if (row > rows_) {
    row = rows_;
    col = cols_;
  }
  cursor_row_ = row;
  cursor_col_ = col;
}

void Screen::write_at(int row, int col, std::string_view text) {
  locate(row, col);
  print(text);
}

void Screen::newline() {
  if (cursor_row_ >= rows_) {
    scroll_up(1, rows_);
    locate(rows_, 1);
  } else {
    locate(cursor_row_ + 1, 1);
  }
}

void Screen::scroll_up(int top, int bottom) {
  top = std::max(top, 1);
  bottom = std::min(bottom, rows_);
  if (top > bottom) return;
  dirty_ = true;
  // Copying from the top down reads each row before it is overwritten. When top equals bottom,
  // nothing moves and the row is just blanked.
  for (int row = top; row < bottom; ++row)
    std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(row + 1, 1)), cols_,
                cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 1)));
  std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(bottom, 1)), cols_, Cell{' ', fg_, bg_});
}

// Clips instead of wrapping, and leaves the cursor and current colours alone. "ABCD" at column -1
// shows only C and D, in columns 1 and 2.
void Screen::put(int row, int col, std::string_view text, int fg, int bg) {
  dirty_ = true;
  if (row < 1 || row > rows_) return;
  for (char ch : text) {
    if (col > cols_) break;
    if (col >= 1) cells_[index(row, col)] = Cell{static_cast<std::uint8_t>(ch), colour(fg), colour(bg)};
    ++col;
  }
}

void Screen::fill(const Rect& r, std::uint8_t ch, int fg, int bg) {
  dirty_ = true;
  const int top = std::max(r.top, 1), bottom = std::min(r.bottom, rows_);
  const int left = std::max(r.left, 1), right = std::min(r.right, cols_);
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) cells_[index(row, col)] = Cell{ch, colour(fg), colour(bg)};
}

void Screen::set_cell(int row, int col, const Cell& c) {
  dirty_ = true;
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return;
  cells_[index(row, col)] = Cell{c.ch, colour(c.fg), colour(c.bg)};
}

// Positions off the screen give a default cell, so row_text, text and save accept rectangles that
// overhang the edges.
Cell Screen::cell(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return Cell{};
  return cells_[index(row, col)];
}

std::string Screen::row_text(int row) const {
  std::string s;
  s.reserve(cols_);
  for (int col = 1; col <= cols_; ++col) s.push_back(static_cast<char>(cell(row, col).ch));
  return s;
}

std::string Screen::text(const Rect& r) const {
  std::string s;
  for (int row = r.top; row <= r.bottom; ++row) {
    if (row != r.top) s.push_back('\n');
    for (int col = r.left; col <= r.right; ++col) s.push_back(static_cast<char>(cell(row, col).ch));
  }
  return s;
}

SavedRect Screen::save(const Rect& r) const {
  SavedRect saved{r, {}};
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) saved.cells.push_back(cell(row, col));
  return saved;
}

void Screen::restore(const SavedRect& saved) {
  dirty_ = true;
  std::size_t k = 0;
  const Rect& r = saved.rect;
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col, ++k)
      if (k < saved.cells.size()) set_cell(row, col, saved.cells[k]);
}

SavedScreen Screen::save_screen() const {
  return SavedScreen{rows_, cols_, cells_, cursor_row_, cursor_col_, cursor_shown_, fg_, bg_};
}

void Screen::restore_screen(const SavedScreen& saved) {
  dirty_ = true;
  if (saved.rows == rows_ && saved.cols == cols_ && saved.cells.size() == cells_.size()) {
    cells_ = saved.cells;
  } else {
    // A screen of another size goes back cell by cell from the top left corner, using the saved
    // width to split rows; locate then clamps the cursor.
    restore(SavedRect{Rect{1, 1, saved.rows, saved.cols}, saved.cells});
  }
  locate(saved.cursor_row, saved.cursor_col);
  cursor_shown_ = saved.cursor_shown;
  fg_ = saved.fg;
  bg_ = saved.bg;
}

void Screen::set_title(std::string_view title) {
  title_ = std::string(title);
  device_->set_title(title_);
}

void Screen::beep() { device_->beep(); }

void Screen::refresh() {
  if (!dirty_) return;
  device_->show(cells_, rows_, cols_, cursor_row_, cursor_col_, cursor_shown_);
  dirty_ = false;
}

void Screen::repaint_all() {
  device_->invalidate();
  dirty_ = true;
}

void Screen::release_terminal() {
  // Pending drawing must go out while the device still holds the terminal.
  refresh();
  device_->release();
}

void Screen::reclaim_terminal() {
  device_->reclaim();
  device_->invalidate();
  dirty_ = false;  // the other program's screen stays until the next drawing call
}

// Callers never receive an End event, since input_ended throws. Mouse events also update the
// remembered position before they are returned.
Event Screen::next_event(int timeout_ms) {
  Event e = device_->next_event(timeout_ms);
  if (e.kind == Event::End) input_ended();
  if (e.kind == Event::MouseDown || e.kind == Event::MouseUp || e.kind == Event::MouseMove) {
    mouse_row_ = e.row;
    mouse_col_ = e.col;
  }
  return e;
}

void Screen::input_ended() {
  device_->farewell("The terminal input has ended; the program stops.");
  // An empty code makes run_main end with status 1 without printing a code; the farewell above is
  // the message. Throwing also gets callers out of loops that wait for a key.
  throw Stop(1, "");
}

// Waits without a time limit and discards events that are not keys, mouse events included.
int Screen::read_key() {
  refresh();
  for (;;) {
    Event e = next_event(-1);
    if (e.kind == Event::Key) return e.key;
  }
}

std::optional<int> Screen::poll_key() {
  refresh();
  for (;;) {
    Event e = next_event(0);
    if (e.kind == Event::None) return std::nullopt;
    if (e.kind == Event::Key) return e.key;
  }
}

// Drops whatever is queued. The end of input still throws from here.
void Screen::flush_input() {
  while (next_event(0).kind != Event::None) {
  }
}

void Screen::enable_mouse(bool on, bool motion) { device_->set_mouse(on, on && motion); }

Event Screen::read_event(bool wait) {
  refresh();
  return next_event(wait ? -1 : 0);
}

std::string Screen::read_line(int limit) {
  std::string line;
  const int start_row = cursor_row_, start_col = cursor_col_;
  for (;;) {
    const int k = read_key();
    if (k == key::Enter) return line;
    if (k == key::Backspace || k == 127) {
      if (line.empty()) continue;
      line.pop_back();
      // The cell of the removed character, counted from where the line began.
      const int offset = start_col - 1 + static_cast<int>(line.size());
      const int row = start_row + offset / cols_, col = offset % cols_ + 1;
      // Characters past the last row were never drawn, so there is no cell to blank.
      if (row <= rows_) {
        cells_[index(row, col)] = Cell{' ', fg_, bg_};
        locate(row, col);
      }
      continue;
    }
    if (k < 32 || k > 255) continue;  // other keys are not part of a line
    if (static_cast<int>(line.size()) >= limit) {
      beep();
      continue;
    }
    line.push_back(static_cast<char>(k));
    print(std::string(1, static_cast<char>(k)));
  }
}

// ---------------------------------------------------------------------------------------------
// The scripted device.

void FakeDevice::push_key(int code) {
  Event e;
  e.kind = Event::Key;
  e.key = code;
  queue_.push_back(e);
}

void FakeDevice::push_keys(std::initializer_list<int> codes) {
  for (int c : codes) push_key(c);
}

void FakeDevice::push_text(std::string_view text) {
  // The unsigned cast keeps codes above 127 positive, within the range read_line accepts.
  for (char ch : text) push_key(static_cast<unsigned char>(ch));
}

void FakeDevice::push_event(const Event& e) { queue_.push_back(e); }

void FakeDevice::show(const std::vector<Cell>& cells, int, int, int cursor_row, int cursor_col,
                      bool cursor_shown) {
  ++shows;
  shown_cells = cells;
  shown_cursor_row = cursor_row;
  shown_cursor_col = cursor_col;
  shown_cursor = cursor_shown;
}

Event FakeDevice::next_event(int timeout_ms) {
  if (next_ < queue_.size()) return queue_[next_++];
  Event e;
  // Once the queue is used up, a blocking call gets End at once, so a script that is too short
  // stops instead of hanging. Polls get None while idle_polls lasts: with 2, two polls give None
  // and the third End.
  e.kind = timeout_ms < 0 || idle_polls-- <= 0 ? Event::End : Event::None;
  return e;
}

FakeTerminal::FakeTerminal(std::initializer_list<int> keys, int rows, int cols) {
  auto device = std::make_unique<FakeDevice>();
  // The plain pointer is taken before ownership moves to the Screen, and is valid only while that
  // Screen keeps the device.
  device_ = device.get();
  device_->push_keys(keys);
  screen_ = std::make_unique<Screen>(std::move(device), rows, cols);
}

}  // namespace qiro::term
