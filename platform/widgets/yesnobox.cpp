/*
 * Asks a yes/no question in a box centred on the screen. The text is split into lines that set the
 * box size; the loop then redraws the whole box and handles one event at a time until an answer is
 * given. on_yes is only the highlighted button, and it becomes the answer when Enter is pressed.
 */
#include <algorithm>

#include "platform/keys.h"
#include "platform/widgets/frame.h"
#include "platform/widgets/widgets.h"

namespace qiro::widgets {

using namespace detail;

bool YesNoBox(term::Screen& s, std::string_view caption, std::string_view text) {
  std::vector<std::string> lines;
  // Empty text still gives one empty line, and a line end at the very end adds a blank one.
  for (std::size_t start = 0;;) {
    const std::size_t nl = text.find('\n', start);
    lines.emplace_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  int widest = static_cast<int>(caption.size()) + 4;
  for (const std::string& l : lines) widest = std::max(widest, static_cast<int>(l.size()));
  // The 6 covers the frame and two blanks on each side of the text.
  const int width = std::min(std::max(widest, 20) + 6, s.cols());
  // The 5 covers two frame rows, a blank row above and below the text, and the button row.
  const int height = static_cast<int>(lines.size()) + 5;
  term::Rect r;
  r.left = (s.cols() - width) / 2 + 1;
  r.right = r.left + width - 1;
  r.top = (s.rows() - height) / 2 + 1;
  r.bottom = r.top + height - 1;
  const int button_row = r.bottom - 1;
  const int mid = (r.left + r.right) / 2;
  // Both labels are seven wide, with two columns between them: for mid 40, Yes takes columns 33 to
  // 39 and No 42 to 48.
  const int yes_col = mid - 7, no_col = mid + 2;  // "  Yes  " and "  No  "
  const std::string yes = "  Yes  ", no = "  No   ";

  const term::SavedRect under = s.save(r);
  const bool cursor = s.cursor_shown();
  s.show_cursor(false);
  bool on_yes = true;
  bool answer = false;
  while (true) {
    DrawBox(s, r, caption);
    for (std::size_t k = 0; k < lines.size(); ++k)
      s.put(r.top + 2 + static_cast<int>(k), r.left + 3, Fit(lines[k], width - 6), kBoxFg, kBoxBg);
    s.put(button_row, yes_col, yes, on_yes ? kMarkFg : kBoxFg, on_yes ? kMarkBg : kBoxBg);
    s.put(button_row, no_col, no, on_yes ? kBoxFg : kMarkFg, on_yes ? kBoxBg : kMarkBg);
    const term::Event e = s.read_event(true);
    if (e.kind == term::Event::MouseDown && e.button == 1 && e.row == button_row) {
      if (e.col >= yes_col && e.col < yes_col + static_cast<int>(yes.size())) {
        answer = true;
        break;
      }
      if (e.col >= no_col && e.col < no_col + static_cast<int>(no.size())) {
        answer = false;
        break;
      }
      // A click on the button row beside both buttons is ignored.
      continue;
    }
    if (e.kind != term::Event::Key) continue;
    if (e.key == 'y' || e.key == 'Y') {
      answer = true;
      break;
    }
    if (e.key == 'n' || e.key == 'N' || e.key == key::Esc) {
      answer = false;
      break;
    }
    if (e.key == key::Enter) {
      answer = on_yes;
      break;
    }
    // With two buttons, each of these keys simply switches to the other one.
    if (e.key == key::Left || e.key == key::Right || e.key == key::Tab) on_yes = !on_yes;
  }
  s.restore(under);
  s.show_cursor(cursor);
  return answer;
}

}  // namespace qiro::widgets
