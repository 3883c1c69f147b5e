// The help program's windows: a double frame with a title and a footer around a table of
// texts, shown either as the topic menu (a highlighted row chosen by arrows, Enter or a hot
// letter) or as a page of a help file (17 records a page, moved by the paging keys).
#pragma once
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace qiro::qirohlp {

// Window description: what the window shows and in which colours (console colour numbers).
struct WindowSpec {
  enum Action { kPage = 1, kMenu = 2 };
  int action = kMenu;
  int page_height = 17;  // page: records shown at a time
  int top = 0;   // top row; 0 centres the window vertically
  int left = 0;  // left column; 0 centres it horizontally
  int frame_fg = term::Yellow, frame_bg = term::LightGray;
  int text_fg = term::Black, text_bg = term::LightGray;
  int high_fg = term::White, high_bg = term::Black;
  int title_fg = term::Yellow, title_bg = term::LightGray;
  int footer_fg = term::Yellow, footer_bg = term::LightGray;
  int current = 1;  // menu: in, the row to highlight; out, the choice
  std::string title, footer;
};

// Hot letters of the menu rows, one per row.
inline constexpr const char* kHotkeys = "FYLBTVGNPOQ";

// Rows and columns the window takes: the frame from (top, left), text row i at top + i.
struct WindowGeometry {
  int n = 0, w = 0;  // number of texts, longest text + 1
  int top = 0, bottom = 0, left = 0, right = 0;
};
WindowGeometry window_geometry(const WindowSpec& spec, const std::vector<std::string>& texts);

// Draws the frame, the texts, the title and the footer (clipped to the screen). In a menu the
// hot letters are marked and row `highlight` (0 for none) is drawn in the highlight colours.
void draw_window(term::Screen& screen, const WindowSpec& spec, const std::vector<std::string>& texts,
                 int highlight);

// Shows the window and reads keys until it is left.
// - Menu: the texts are its rows; returns the chosen row (a hot letter beyond the last row gives
//   its position) or -1 for Esc, also left in spec.current.
// - Page: the texts are the records of a help file (first 72 characters each), paged until Esc
//   or Enter; returns 0. The window is sized from the first page.
int Windows(term::Screen& screen, WindowSpec& spec, const std::vector<std::string>& texts);

// Key code of one key press; a Shift form acts as the plain key (2000 + scan code reads as
// 1000 + scan code).
int GetKey2(term::Screen& screen);

}  // namespace qiro::qirohlp
