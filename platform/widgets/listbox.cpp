/*
 * Shows a scrolling pick list and returns what the user did with it. RunList measures the texts,
 * fits the box to the screen, saves what lies beneath, then redraws and handles one event at a
 * time until a break leaves the loop and the screen is put back. The highlight cur and the first
 * shown entry top are both 1-based and are changed together by move_to.
 */
#include <algorithm>

#include "platform/keys.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/widgets.h"

namespace qiro::widgets {

using namespace detail;

// A tab adds at least one blank, even at a stop: with width 8, "ab\tc" gets six blanks and a tab
// after eight characters gets eight. Width must not be 0, as it is a divisor.
std::string ExpandTabs(std::string_view text, int width) {
  std::string out;
  for (char c : text) {
    if (c == '\t') {
      do out += ' ';
      while (static_cast<int>(out.size()) % width != 0);
    } else {
      out += c;
    }
  }
  return out;
}

namespace detail {

ListResult RunList(term::Screen& s, const ListBox& box, const std::vector<int>& extra_keys, std::string_view footer) {
  ListResult result;
  const int n = static_cast<int>(box.entries.size());
  // An empty list with extra keys stays open, so that such a key can still be pressed; without
  // them it counts as cancelled.
  if (n == 0 && extra_keys.empty()) return result;
  std::vector<std::string> items;
  int widest = 0;
  for (const std::string& e : box.entries) {
    items.push_back(ExpandTabs(e));
    widest = std::max(widest, static_cast<int>(items.back().size()));
  }
  widest = std::max({widest, static_cast<int>(box.title.size()) + 4, static_cast<int>(box.prompt.size()),
                     static_cast<int>(footer.size()), 12});
  const int width = std::min(widest + 4, s.cols());  // frame, blank, text, blank, frame
  const int extra = (box.prompt.empty() ? 0 : 2) + (footer.empty() ? 0 : 2);
  // On 25 rows with prompt and footer, extra is 4 and at most 17 entries show; the height is then
  // 23, which leaves a row free above and below.
  int visible = std::max(1, std::min(std::max(n, 1), s.rows() - 4 - extra));
  if (box.max_rows > 0) visible = std::min(visible, box.max_rows);
  const int height = visible + 2 + extra;
  term::Rect r;
  r.left = (s.cols() - width) / 2 + 1;
  r.right = r.left + width - 1;
  r.top = box.at_top ? 2 : (s.rows() - height) / 2 + 1;
  r.bottom = r.top + height - 1;
  const int first_row = r.top + 1 + (box.prompt.empty() ? 0 : 2);
  const int text_width = width - 4;

  const term::SavedRect under = s.save(r);
  const bool cursor = s.cursor_shown();
  s.show_cursor(false);
  int cur = std::clamp(box.start, 1, std::max(n, 1));
  // Puts the first highlight near the middle without leaving blank rows at the end. With 50
  // entries and 17 visible, start 30 gives top 22, while start 50 would give 42 and is held at 34.
  int top = std::clamp(cur - visible / 2, 1, std::max(1, n - visible + 1));
  auto draw = [&] {
    DrawBox(s, r, box.title);
    if (!box.prompt.empty()) s.put(r.top + 1, r.left + 2, Fit(box.prompt, text_width), kPromptFg, kBoxBg);
    if (!footer.empty()) s.put(r.bottom - 1, r.left + 2, Fit(footer, text_width), kPromptFg, kBoxBg);
    for (int k = 0; k < visible; ++k) {
      const int i = top + k;
      // In an empty list cur is 1 but no entry exists, so the second test keeps the blank row
      // unmarked.
      const bool mark = i == cur && i <= n;
      const std::string t = i <= n ? items[i - 1] : "";
      s.put(first_row + k, r.left + 1, Fit(" " + Fit(t, text_width) + " ", width - 2), mark ? kMarkFg : kBoxFg,
            mark ? kMarkBg : kBoxBg);
    }
  };
  // Clamps the target, so paging past an end stops on the last or first entry, and scrolls only as
  // far as needed to keep the highlight in view.
  auto move_to = [&](int i) {
    if (n == 0) return;
    cur = std::clamp(i, 1, n);
    if (cur < top) top = cur;
    if (cur >= top + visible) top = cur - visible + 1;
  };
  while (true) {
    draw();
    const term::Event e = s.read_event(true);
    if (e.kind == term::Event::MouseDown && e.button == 1) {
      // Turns the screen row into an entry: with top 22 and first_row 5, a click on row 7 means
      // entry 24. The test below rejects the frame, the prompt, the footer and blank rows.
      const int i = top + e.row - first_row;
      if (e.row >= first_row && e.row < first_row + visible && e.col > r.left && e.col < r.right && i >= 1 && i <= n) {
        result = {ListResult::picked, i, 0};
        break;
      }
      continue;
    }
    if (e.kind != term::Event::Key) continue;
    // Tested before Esc and Enter, so a key listed by the caller takes precedence over its usual
    // meaning.
    if (std::find(extra_keys.begin(), extra_keys.end(), e.key) != extra_keys.end()) {
      result = {ListResult::extra_key, cur, e.key};
      break;
    }
    if (e.key == key::Esc) {
      result = {ListResult::cancelled, 0, 0};
      break;
    }
    if (e.key == key::Enter && n > 0) {
      result = {ListResult::picked, cur, 0};
      break;
    }
    if (e.key == key::Up) move_to(cur - 1);
    if (e.key == key::Down) move_to(cur + 1);
    if (e.key == key::PgUp) move_to(cur - visible);
    if (e.key == key::PgDn) move_to(cur + visible);
    if (e.key == key::Home) move_to(1);
    if (e.key == key::End) move_to(n);
  }
  // The loop is left by break alone, so each way of closing the box passes here.
  s.restore(under);
  s.show_cursor(cursor);
  return result;
}

}  // namespace detail

int ShowListBox(term::Screen& screen, const ListBox& box) {
  const ListResult r = RunList(screen, box, {}, "");
  return r.what == ListResult::picked ? r.index : 0;
}

}  // namespace qiro::widgets
