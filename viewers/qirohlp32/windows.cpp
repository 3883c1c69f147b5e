/*
 * Draws framed text windows and reads keys until the user leaves them. Windows turns away an empty
 * table and hands over to the menu or the page loop; both take their sizes from window_geometry,
 * draw through draw_window and read through GetKey2. The menu loop redraws just the two rows a
 * move changes and leaves its result in the caller's description as well as returning it. The page
 * loop keeps its position to itself and redraws the whole window.
 */
#include "viewers/qirohlp32/windows.h"

#include <algorithm>
#include <cctype>

#include "platform/keys.h"
#include "platform/stop.h"
#include "viewers/qirohlp32/paging.h"

namespace qiro::qirohlp {
namespace {

constexpr char kTopLeft = '\xC9', kHorizontal = '\xCD', kTopRight = '\xBB', kVertical = '\xBA',
               kBottomLeft = '\xC8', kBottomRight = '\xBC';

// A negative width counts as 0, since the cast to an unsigned size would turn it into a huge one.
std::string fitted(const std::string& text, int width) {
  std::string s = text.substr(0, static_cast<std::size_t>(std::max(width, 0)));
  s.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return s;
}

// Column of a title or footer centred on a frame line.
int centred_column(const WindowGeometry& g, const std::string& text) {
  // With w = 15 and left = 32, a title of 14 characters starts at (15 - 14 + 2) / 2 + 32 + 1 = 34,
  // one free column inside the frame on either side.
  return (g.w - static_cast<int>(text.size()) + 2) / 2 + g.left + 1;
}

// Text row i: the frame, a blank, the text fitted to w - 1 columns, a blank, the frame. A menu
// row that is not highlighted shows its hot letter in the frame colour.
void draw_row(term::Screen& s, const WindowSpec& spec, const WindowGeometry& g, int i, const std::string& text,
              bool highlighted) {
  const int row = g.top + i;
  const int fg = highlighted ? spec.high_fg : spec.text_fg, bg = highlighted ? spec.high_bg : spec.text_bg;
  s.put(row, g.left, std::string(1, kVertical), spec.frame_fg, spec.frame_bg);
  s.put(row, g.left + 1, " " + fitted(text, g.w - 1) + " ", fg, bg);
  s.put(row, g.left + g.w + 2, std::string(1, kVertical), spec.frame_fg, spec.frame_bg);
  const std::string hotkeys = kHotkeys;
  if (spec.action != WindowSpec::kMenu || highlighted || i > static_cast<int>(hotkeys.size())) return;
  // The search runs on an upper-case copy, so the letter is drawn over itself in its own case. A
  // row whose text lacks its letter gets no mark, though the key still chooses it in menu().
  std::string upper_text = text;
  for (char& c : upper_text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const char hot = hotkeys[static_cast<std::size_t>(i - 1)];
  const auto at = upper_text.find(hot);
  if (hot != '-' && at != std::string::npos && static_cast<int>(at) < g.w - 1)
    s.put(row, g.left + 2 + static_cast<int>(at), std::string(1, text[at]), spec.frame_fg, spec.text_bg);
}

// A window that does not fit: the message and a key; drawing then goes on, clipped.
void check_fits(term::Screen& s, const WindowGeometry& g) {
  if (g.top >= 1 && g.left >= 1 && g.bottom <= 25 && g.right <= 80) return;
  s.write_at(1, 1, "Error: Windows - part of window is off screen");
  s.write_at(2, 1, "(rows, col) = " + std::to_string(g.bottom) + " , " + std::to_string(g.right) + " ");
  s.read_key();
}

// The texts of the page whose first record is top: blank rows past the end of the file.
std::vector<std::string> page_texts(const std::vector<std::string>& records, int top, int height) {
  // There are always height texts of 72 characters, so the window keeps one size on every page and
  // a redraw covers the earlier page in full.
  std::vector<std::string> texts(static_cast<std::size_t>(height), std::string(72, ' '));
  for (int i = 0; i < height && top + i < static_cast<int>(records.size()); ++i)
    texts[static_cast<std::size_t>(i)] = fitted(records[static_cast<std::size_t>(top + i)], 72);
  return texts;
}

int menu(term::Screen& s, WindowSpec& spec, const std::vector<std::string>& texts) {
  const WindowGeometry g = window_geometry(spec, texts);
  check_fits(s, g);
  // A starting row outside 1 to n falls back to the first.
  int row = (spec.current >= 1 && spec.current <= g.n) ? spec.current : 1;
  draw_window(s, spec, texts, row);
  const std::string hotkeys = kHotkeys;
  for (;;) {
    const int code = GetKey2(s);
    // Larger codes are kept out because toupper is defined only for unsigned char values and EOF,
    // and the cast to char could fold them onto a letter.
    if (code > 0 && code < 256) {
      const auto at = hotkeys.find(static_cast<char>(std::toupper(code)));
      // A hot letter chooses at once, without Enter, whichever row is highlighted.
      if (at != std::string::npos && hotkeys[at] != '-') return spec.current = static_cast<int>(at) + 1;
    }
    if (code == key::Enter) return spec.current = row;
    if (code == key::Esc) return spec.current = -1;
    int moved = row;
    if (code == key::Up) moved = row == 1 ? g.n : row - 1;
    if (code == key::Down) moved = row == g.n ? 1 : row + 1;
    if (moved != row) {
      draw_row(s, spec, g, row, texts[static_cast<std::size_t>(row - 1)], false);
      row = moved;
      draw_row(s, spec, g, row, texts[static_cast<std::size_t>(row - 1)], true);
    }
  }
}

void page(term::Screen& s, const WindowSpec& spec, const std::vector<std::string>& records) {
  const int height = spec.page_height, count = static_cast<int>(records.size());
  check_fits(s, window_geometry(spec, page_texts(records, 0, height)));
  int top = 0;
  draw_window(s, spec, page_texts(records, top, height), 0);
  for (;;) {
    const int code = GetKey2(s);
    if (code == key::Esc || code == key::Enter) return;
    const PageMove move = page_move(code, top, count, height, true);
    // A key can beep and still move: with 40 records at 17 a page, PgDn from top 17 stops at 23
    // and beeps.
    if (move.beep) s.beep();
    if (move.top != top) {
      top = move.top;
      draw_window(s, spec, page_texts(records, top, height), 0);
    }
  }
}

}  // namespace

// Six topics of 14 characters with top 7 and left 0 give n = 6, w = 15, bottom = 6 + 7 + 1 = 14
// and left = (80 - 15) / 2 = 32.
WindowGeometry window_geometry(const WindowSpec& spec, const std::vector<std::string>& texts) {
  WindowGeometry g;
  g.n = static_cast<int>(texts.size());
  std::size_t longest = 0;
  for (const auto& t : texts) longest = std::max(longest, t.size());
  g.w = static_cast<int>(longest) + 1;
  g.top = spec.top != 0 ? spec.top : (24 - g.n) / 2;
  g.bottom = g.n + g.top + 1;
  g.left = spec.left != 0 ? spec.left : (80 - g.w) / 2;
  g.right = g.w + g.left - 1;
  return g;
}

void draw_window(term::Screen& s, const WindowSpec& spec, const std::vector<std::string>& texts, int highlight) {
  const WindowGeometry g = window_geometry(spec, texts);
  const std::string line(static_cast<std::size_t>(g.w + 1), kHorizontal);
  s.put(g.top, g.left, kTopLeft + line + kTopRight, spec.frame_fg, spec.frame_bg);
  for (int i = 1; i <= g.n; ++i) draw_row(s, spec, g, i, texts[static_cast<std::size_t>(i - 1)], i == highlight);
  s.put(g.bottom, g.left, kBottomLeft + line + kBottomRight, spec.frame_fg, spec.frame_bg);
  // Title and footer are written over the frame lines, so they have to come after them.
  if (!spec.title.empty()) s.put(g.top, centred_column(g, spec.title), spec.title, spec.title_fg, spec.title_bg);
  if (!spec.footer.empty())
    s.put(g.bottom, centred_column(g, spec.footer), spec.footer, spec.footer_fg, spec.footer_bg);
}

int GetKey2(term::Screen& screen) {
  const int code = screen.read_key();
  return key::is_shifted(code) ? code - key::Shifted + key::Extended : code;
}

int Windows(term::Screen& s, WindowSpec& spec, const std::vector<std::string>& texts) {
  // Without a text the menu would have no row to highlight or index, so Stop is raised before any
  // window is drawn.
  if (texts.empty()) {
    s.write_at(1, 1, "Error: Windows - text array dimensioned incorrectly");
    s.read_key();
    throw Stop(1, "");
  }
  if (spec.action == WindowSpec::kPage) {
    page(s, spec, texts);
    return 0;
  }
  return menu(s, spec, texts);
}

}  // namespace qiro::qirohlp
