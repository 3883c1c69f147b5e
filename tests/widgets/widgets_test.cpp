// The boxes on a scripted terminal: keys and clicks, what they return, the screen restored.
#include "platform/widgets/widgets.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "tests/common/scratch.h"

namespace qiro::widgets {
namespace {

using term::Event;

// Drives the list box, the yes/no box and the file chooser on a fake terminal. Keys and clicks are
// queued before a box is called, because the box reads them until it has an answer and then
// returns it. The tests check that answer, the cells last shown on the device, and the screen
// after the box has closed. Filter parsing and folder listing are also tested directly, without a
// terminal.
Event click(int row, int col) {
  Event e;
  e.kind = Event::MouseDown;
  e.row = row;
  e.col = col;
  e.button = 1;
  return e;
}

// Thirty entries are more than a 25-row screen can hold at once, so End and PgDn work on a list
// longer than the box. Tests that need a small box shorten or replace the entries.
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
  // Start and result count from 1, and 0 means cancelled. Up on the first entry and Down on the
  // last stay put, and a key without a meaning, like 'x', is skipped: from 7, 'x', Up, Enter gives
  // 6.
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
  // No key is queued here, so the call has to return without waiting for one.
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
  // Every cell is compared, colours included, so the box must put back all that it drew over.
  EXPECT_EQ(after.cells, before.cells);
  // Tab stops are 8 columns apart, and a tab met exactly on a stop moves on a full 8. "Sr-90"
  // padded to 8 goes to 16, and "B-" padded to 24 goes to 32; the 16 characters of the Ba-137m
  // entry go to 24.
  EXPECT_EQ(ExpandTabs("Sr-90   \tB-      \t28.79   y "), "Sr-90           B-              28.79   y ");
  EXPECT_EQ(ExpandTabs("Ba-137m IT      \t2.552   m "), "Ba-137m IT              2.552   m ");
}

TEST(ListBoxTest, MouseClickPicksAnEntry) {
  term::FakeTerminal t;
  ListBox b = sample();
  b.entries.resize(5);
  // The box is centred: 5 entries, prompt: height 9 on 25 rows, top row 9; entries from row 12.
  t.device().push_event(click(1, 1));    // outside: nothing
  // Entries start on row 12, so row 14 is 12 + 2, the third. The click alone picks it; no Enter
  // follows.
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
  // Cells are stored row by row, 80 to a row, with rows counted from 1 and columns from 0 here.
  // The cast keeps one byte per cell, which lets the frame characters be searched for as bytes
  // further down.
  auto text_row = [&](int r) {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(cells[(r - 1) * 80 + c].ch);
    return s;
  };
  // 0 stands for not found, and the loop stops at the first row holding the title. The rows
  // checked below are offsets from it: prompt at 1, first entry at 3, second at 4.
  int top = 0;
  for (int r = 1; r <= 25 && top == 0; ++r)
    if (text_row(r).find("Decay Files - DEMO") != std::string::npos) top = r;
  ASSERT_NE(top, 0);
  EXPECT_NE(text_row(top + 1).find("Select nuclide..."), std::string::npos);
  EXPECT_NE(text_row(top + 3).find(" One     x"), std::string::npos);
  // find counts from 0, so 1 is added to get a screen column. The same column is then read on both
  // entry rows, so only the highlight can make the backgrounds differ.
  const int col = static_cast<int>(text_row(top + 4).find("Two")) + 1;
  EXPECT_EQ(cells[(top + 4 - 1) * 80 + col - 1].bg, term::White);  // the start entry highlighted
  EXPECT_EQ(cells[(top + 3 - 1) * 80 + col - 1].bg, term::Red);
  EXPECT_NE(text_row(top).find("\xC9\xCD"), std::string::npos);  // the double frame
}

TEST(YesNoBoxTest, AnswersByKeyAndClick) {
  struct Case {
    std::vector<int> keys;
    bool want;
  };
  // Yes is the button chosen at the start, so Enter alone answers true, and Esc counts as No.
  // Right moves to No, two Tabs come back to Yes, and 'q' is passed over until 'Y' answers.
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
    // The loop ends as soon as brow is set, before row is cleared again, so row still holds the
    // text of the button line when the column is looked up.
    for (int r = 1; r <= 25 && brow == 0; ++r) {
      row.clear();
      for (int c = 0; c < 80; ++c) row += static_cast<char>(probe.device().shown_cells[(r - 1) * 80 + c].ch);
      if (row.find("Yes") != std::string::npos) brow = r;
    }
    ASSERT_NE(brow, 0);
    // One is added for columns counted from 1 and one more to land on the label's second letter,
    // inside the button.
    const int col = static_cast<int>(row.find(yes ? "Yes" : "No ")) + 2;
    term::FakeTerminal t;
    // The stray key and the click outside must leave the box open; the answer has to come from the
    // third event.
    t.device().push_key('x');             // ignored
    t.device().push_event(click(1, 1));   // outside the buttons
    t.device().push_event(click(brow, col));
    EXPECT_EQ(YesNoBox(t.screen(), "SORNIK32 Module", "No data for Iron (Fe); Exit?"), yes);
  }
}

TEST(FileChooserTest, FiltersAndFolderListing) {
  const std::vector<FileFilter> f = ParseFilter("Current QIRO Case|Sr-90Ag_.*|All Files|*.ACT;*.DRT;*.HRT;*.RSK;*.EUD");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].label, "Current QIRO Case");
  EXPECT_EQ(f[0].patterns, std::vector<std::string>{"Sr-90Ag_.*"});
  EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.ACT", "*.DRT", "*.HRT", "*.RSK", "*.EUD"}));
  EXPECT_EQ(ParseFilter("Absorbed Dose |*.DRT|Risk Table (*.RSK)|*.rsk")[0].label, "Absorbed Dose ");

  testing::ScratchDir dir("qiro_chooser_");
  for (const char* n : {"b.act", "A.ACT", "sr-90ag_.drt", "c.txt", "Sr-90Ag_.act", "x1.rsk"})
    testing::write_bytes(dir.path() / n, "");
  std::filesystem::create_directories(dir.path() / "Sub");
  std::filesystem::create_directories(dir.path() / "alpha");
  // Folders get a leading slash so that one list of strings shows both the order and which entries
  // are folders.
  auto names = [&](const FileFilter& filter) {
    std::vector<std::string> out;
    for (const FolderEntry& e : ListFolder(dir.path().string(), filter)) out.push_back((e.is_dir ? "/" : "") + e.name);
    return out;
  };
  // Folders come first, with ".." at the top, whatever the filter. Patterns and sorting ignore
  // case: "sr-90ag_.drt" matches "Sr-90Ag_.*", and "b.act" follows "A.ACT" in the next check.
  EXPECT_EQ(names(f[0]), (std::vector<std::string>{"/..", "/alpha", "/Sub", "Sr-90Ag_.act", "sr-90ag_.drt"}));
  EXPECT_EQ(names(f[1]), (std::vector<std::string>{"/..", "/alpha", "/Sub", "A.ACT", "b.act", "Sr-90Ag_.act",
                                                    "sr-90ag_.drt", "x1.rsk"}));
  // The question mark stands for one character, here the x of "x1.rsk".
  EXPECT_EQ(names({"q", {"?1.RSK"}}), (std::vector<std::string>{"/..", "/alpha", "/Sub", "x1.rsk"}));
}

TEST(FileChooserTest, EnterFoldersChangeFilterPickOrCancel) {
  testing::ScratchDir dir("qiro_chooser_");
  testing::write_bytes(dir.path() / "top.act", "");
  testing::write_bytes(dir.path() / "Sub" / "in.drt", "");
  testing::write_bytes(dir.path() / "Sub" / "in.act", "");
  FileChooser c{"Select ACT, DRT, HRT, RSK, or EUD File for Plotting", dir.path().string(),
                "Activity (*.ACT)|*.ACT|Absorbed Dose |*.DRT", "*.act"};
  struct Case {
    std::vector<int> keys;
    std::string want;
  };
  // The path is normalised so that it can equal the chooser's answer, also after going into Sub
  // and back out through "..".
  const std::string root = std::filesystem::path(dir.path()).lexically_normal().string();
  // A newly entered folder starts on "..", so Enter straight after entering Sub leads back up. Sub
  // shows only ".." and one matching file, so the second Down there has no further entry to reach.
  // F2 moves to the next filter, which replaces in.act by in.drt. Esc returns an empty string.
  const Case cases[] = {
      // "..", "[Sub]", "top.act"
      {{key::Down, key::Down, key::Enter}, root + "/top.act"},
      {{key::Down, key::Enter, key::Down, key::Down, key::Enter}, root + "/Sub/in.act"},
      {{key::Down, key::Enter, key::F2, key::Down, key::Down, key::Enter}, root + "/Sub/in.drt"},
      {{key::Down, key::Enter, key::Enter, key::Down, key::Down, key::Enter}, root + "/top.act"},
      {{key::Esc}, ""},
  };
  for (const Case& k : cases) {
    term::FakeTerminal t;
    for (int key : k.keys) t.device().push_key(key);
    EXPECT_EQ(ChooseFile(t.screen(), c), k.want) << k.keys.size();
  }
}

}  // namespace
}  // namespace qiro::widgets
