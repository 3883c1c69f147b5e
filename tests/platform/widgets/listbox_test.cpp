// The list box on a scripted terminal: keys and clicks, what it returns, the screen restored.
#include "platform/widgets/widgets.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "tests/common/scratch.h"
#include "tests/platform/widgets/widgets_fixture.h"

namespace qiro::widgets::test {
namespace {

ListBox sample() {
  ListBox b;
  b.title = "Decay Files - DEMO";
  b.prompt = "Select nuclide...";
  for (int k = 1; k <= 30; ++k) b.entries.push_back("Aa-" + std::to_string(100 + k) + " \tB-      \t1.0     d ");
  return b;
}

TEST(ListBoxTest, KeysPickMoveAndCancel) {
  struct Case {
    std::vector<int> keys;
    int start, want;
  };
  const Case cases[] = {
      {{key::Enter}, 1, 1},
      {{key::Down, key::Down, key::Enter}, 1, 3},
      {{key::Up, key::Enter}, 1, 1},
      {{key::End, key::Enter}, 1, 30},
      {{key::End, key::Down, key::Enter}, 1, 30},
      {{key::PgDn, key::Home, key::Enter}, 5, 1},
      {{key::Enter}, 7, 7},
      {{'x', key::Up, key::Enter}, 7, 6},
      {{key::Esc}, 3, 0},
  };
  for (const Case& c : cases) {
    term::FakeTerminal t;
    for (int k : c.keys) t.device().push_key(k);
    ListBox b = sample();
    b.start = c.start;
    EXPECT_EQ(ShowListBox(t.screen(), b), c.want) << c.keys.size() << " keys from " << c.start;
  }
  term::FakeTerminal t;
  EXPECT_EQ(ShowListBox(t.screen(), ListBox{}), 0);  // no entries: nothing to pick
}

TEST(ListBoxTest, DrawnCentredWithTabsExpandedAndRestored) {
  term::FakeTerminal t({}, 33, 80);
  term::Screen& s = t.screen();
  s.set_color(term::White, term::Blue);
  s.clear();
  s.write_at(31, 2, "under the box");
  const term::SavedScreen before = s.save_screen();
  t.device().push_key(key::Down);
  ListBox b = sample();
  b.entries.resize(3);
  b.entries.push_back("Ba-137m IT      \t2.552   m ");
  t.device().push_key(key::Enter);
  EXPECT_EQ(ShowListBox(s, b), 2);
  const term::SavedScreen after = s.save_screen();
  EXPECT_EQ(after.cells, before.cells);
  EXPECT_EQ(ExpandTabs("Sr-90   \tB-      \t28.79   y "), "Sr-90           B-              28.79   y ");
  EXPECT_EQ(ExpandTabs("Ba-137m IT      \t2.552   m "), "Ba-137m IT              2.552   m ");
}

TEST(ListBoxTest, MouseClickPicksAnEntry) {
  term::FakeTerminal t;
  ListBox b = sample();
  b.entries.resize(5);
  // The box is centred: 5 entries, prompt: height 9 on 25 rows, top row 9; entries from row 12.
  t.device().push_event(click(1, 1));    // outside: nothing
  t.device().push_event(click(14, 40));  // third entry
  EXPECT_EQ(ShowListBox(t.screen(), b), 3);
}

TEST(ListBoxTest, TheShownBox) {
  // A second terminal shows the box as it waits: draw, then cancel.
  term::FakeTerminal t;
  ListBox b = sample();
  b.entries = {"One\tx", "Two"};
  b.start = 2;
  t.device().push_key(key::Esc);
  ShowListBox(t.screen(), b);
  // The last cells shown hold the box.
  const std::vector<term::Cell>& cells = t.device().shown_cells;
  auto text_row = [&](int r) {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(cells[(r - 1) * 80 + c].ch);
    return s;
  };
  int top = 0;
  for (int r = 1; r <= 25 && top == 0; ++r)
    if (text_row(r).find("Decay Files - DEMO") != std::string::npos) top = r;
  ASSERT_NE(top, 0);
  EXPECT_NE(text_row(top + 1).find("Select nuclide..."), std::string::npos);
  EXPECT_NE(text_row(top + 3).find(" One     x"), std::string::npos);
  const int col = static_cast<int>(text_row(top + 4).find("Two")) + 1;
  EXPECT_EQ(cells[(top + 4 - 1) * 80 + col - 1].bg, term::White);  // the start entry highlighted
  EXPECT_EQ(cells[(top + 3 - 1) * 80 + col - 1].bg, term::Red);
  EXPECT_NE(text_row(top).find("\xC9\xCD"), std::string::npos);  // the double frame
}

}  // namespace
}  // namespace qiro::widgets::test
