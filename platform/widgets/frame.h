// The frame and colours shared by the boxes.
#pragma once
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace qiro::widgets::detail {

constexpr int kBoxFg = term::White, kBoxBg = term::Red;
constexpr int kMarkFg = term::Red, kMarkBg = term::White;  // highlighted entry, selected button
constexpr int kPromptFg = term::Yellow;

// A double frame over the rectangle, blank inside, the title centred in the top line.
inline void DrawBox(term::Screen& s, const term::Rect& r, std::string_view title) {
  s.fill(r, ' ', kBoxFg, kBoxBg);
  for (int c = r.left + 1; c < r.right; ++c) {
    s.put(r.top, c, "\xCD", kBoxFg, kBoxBg);
    s.put(r.bottom, c, "\xCD", kBoxFg, kBoxBg);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    s.put(row, r.left, "\xBA", kBoxFg, kBoxBg);
    s.put(row, r.right, "\xBA", kBoxFg, kBoxBg);
  }
  s.put(r.top, r.left, "\xC9", kBoxFg, kBoxBg);
  s.put(r.top, r.right, "\xBB", kBoxFg, kBoxBg);
  s.put(r.bottom, r.left, "\xC8", kBoxFg, kBoxBg);
  s.put(r.bottom, r.right, "\xBC", kBoxFg, kBoxBg);
  if (!title.empty()) {
    const int width = r.right - r.left - 3;
    std::string t = " " + std::string(title.substr(0, static_cast<std::size_t>(std::max(width - 2, 0)))) + " ";
    const int col = r.left + (r.right - r.left + 1 - static_cast<int>(t.size())) / 2;
    s.put(r.top, col, t, term::Yellow, kBoxBg);
  }
}

// Text cut or blank-padded to width.
inline std::string Fit(std::string_view text, int width) {
  std::string t(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  t.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return t;
}

}  // namespace qiro::widgets::detail

#include <vector>

namespace qiro::widgets {
struct ListBox;
}

namespace qiro::widgets::detail {

struct ListResult {
  enum What { picked, cancelled, extra_key } what = cancelled;
  int index = 0;  // 1-based entry
  int key = 0;    // the extra key pressed (extra_key)
};
// The pick list; a key of extra_keys closes it with that key; footer is a line shown under
// the entries.
ListResult RunList(term::Screen& s, const ListBox& box, const std::vector<int>& extra_keys, std::string_view footer);

}  // namespace qiro::widgets::detail
