// The yes/no box on a scripted terminal: answers by key and click.
#include "platform/widgets/widgets.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "tests/common/scratch.h"
#include "tests/platform/widgets/widgets_fixture.h"

namespace qiro::widgets::test {
namespace {

// Answers the box with scripted keys, then with mouse clicks on its buttons. The click test first
// shows the box to a probe terminal and searches the drawn cells for the buttons, so it holds no
// fixed positions; title and text have to be the same both times or the box could move.
TEST(YesNoBoxTest, AnswersByKeyAndClick) {
  struct Case {
    std::vector<int> keys;
    bool want;
  };
  // Enter alone takes Yes, Right moves to No, and two Tabs come back to Yes; an unknown key such
  // as q leaves the box waiting.
  for (const Case& c : {Case{{'y'}, true}, Case{{'N'}, false}, Case{{key::Enter}, true}, Case{{key::Esc}, false},
                        Case{{key::Right, key::Enter}, false}, Case{{key::Tab, key::Tab, key::Enter}, true},
                        Case{{'q', 'Y'}, true}}) {
    term::FakeTerminal t;
    for (int k : c.keys) t.device().push_key(k);
    EXPECT_EQ(YesNoBox(t.screen(), "SORNIK32 Module", "No data for Iron (Fe); Exit?"), c.want) << c.keys.size();
  }
  for (bool yes : {true, false}) {
    // Where the buttons are: a first box answered by Esc.
    term::FakeTerminal probe;
    probe.device().push_key(key::Esc);
    YesNoBox(probe.screen(), "SORNIK32 Module", "No data for Iron (Fe); Exit?");
    std::string row;
    int brow = 0;
    for (int r = 1; r <= 25 && brow == 0; ++r) {
      row.clear();
      for (int c = 0; c < 80; ++c) row += static_cast<char>(probe.device().shown_cells[(r - 1) * 80 + c].ch);
      if (row.find("Yes") != std::string::npos) brow = r;
    }
    ASSERT_NE(brow, 0);
    // find counts from 0 and columns from 1, so adding 2 aims at the second letter: index 30 gives
    // column 32.
    const int col = static_cast<int>(row.find(yes ? "Yes" : "No ")) + 2;
    term::FakeTerminal t;
    t.device().push_key('x');             // ignored
    t.device().push_event(click(1, 1));   // outside the buttons
    t.device().push_event(click(brow, col));
    EXPECT_EQ(YesNoBox(t.screen(), "SORNIK32 Module", "No data for Iron (Fe); Exit?"), yes);
  }
}

}  // namespace
}  // namespace qiro::widgets::test
