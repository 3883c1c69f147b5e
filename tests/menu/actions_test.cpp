// The menu driven through a scripted terminal and a recording starter: the window, the keys and
// codes, the starts with their folders, the next highlighted row, row 1's clean-up, the folder
// changes with QIROMENU.INI, the exit screen.
#include <gtest/gtest.h>

#include "menu/actions.h"
#include "menu/screens.h"
#include "platform/keys.h"
#include "support/text.h"
#include "tests/menu/menu_fixture.h"

namespace qiro::menu::test {
namespace {

namespace key = qiro::key;
using qiro::testing::slurp;
using qiro::testing::write_bytes;

const std::string kDH(1, '\xCD');

TEST(MenuWindow, AtStartAndTheExitScreen) {
  Tree t;
  Session s({key::Esc});
  EXPECT_EQ(RunMenu(*s.scr, s.starter), 0);
  const Frame f = s.frame(0);
  // Header box rows 1-5, columns 19-62.
  EXPECT_EQ(f.text(1, 19, 44), "\xC9" + std::string(42, '\xCD') + "\xBB");
  EXPECT_TRUE(f.colours(1, 19, 44, 12, 7));
  EXPECT_EQ(f.text(3, 20, 42), Banner()[2]);
  EXPECT_TRUE(f.colours(3, 20, 42, 0, 7));
  EXPECT_EQ(f.text(5, 19, 1), "\xC8");
  // The window, rows 7-21, columns 26-57, its title and footer.
  EXPECT_EQ(f.text(7, 26, 1), "\xC9");
  EXPECT_EQ(f.text(7, 57, 1), "\xBB");
  EXPECT_EQ(f.text(21, 26, 1), "\xC8");
  EXPECT_EQ(f.text(21, 57, 1), "\xBC");
  EXPECT_EQ(f.text(7, 33, 18), "< QIRO Main Menu >");
  EXPECT_TRUE(f.colours(7, 33, 18, 12, 7));
  EXPECT_EQ(f.text(21, 30, 23), "< Press <Esc> to Exit >");
  // Row 1 highlighted, row 2 with its hot letter.
  EXPECT_EQ(f.text(8, 28, 28), "Activity as f(t)   - TORVALE");
  EXPECT_TRUE(f.colours(8, 28, 28, 15, 0));
  EXPECT_EQ(f.text(9, 49, 1), "V");
  EXPECT_TRUE(f.colours(9, 49, 1, 9, 7));
  EXPECT_TRUE(f.colours(9, 28, 21, 0, 7));
  EXPECT_EQ(f.text(13, 28, 28), std::string(8, '\xAE') + " UTILITIES " + std::string(8, '\xAF') + " ");
  // Description and key line.
  EXPECT_EQ(f.row(23), CenterText(RowDescriptions()[0], 80));
  EXPECT_EQ(f.text(23, 5, 7), "Compute");
  EXPECT_TRUE(f.colours(23, 1, 80, 15, 1));
  EXPECT_EQ(f.text(24, 36, 9), "\\bio\\demo");
  MenuState st;
  st.BioFolder = "\\bio\\demo";
  EXPECT_EQ(f.row(24), KeyLine(st, 1));
  EXPECT_TRUE(f.colours(24, 1, 80, 14, 1));
  // The exit screen: outer frame rows 4-20, columns 11-70, banner from column 20.
  const Frame e = s.last();
  EXPECT_EQ(e.text(4, 11, 1), "\xC9");
  EXPECT_EQ(e.text(4, 70, 1), "\xBB");
  EXPECT_EQ(e.text(20, 70, 1), "\xBC");
  EXPECT_TRUE(e.colours(4, 11, 60, 12, 7));
  EXPECT_TRUE(e.colours(5, 12, 58, 7, 7));
  EXPECT_EQ(e.text(7, 20, 42), Banner()[0]);
  EXPECT_TRUE(e.colours(7, 20, 42, 14, 0));
  EXPECT_EQ(s.starter.pauses, (std::vector<int>{1000}));
  EXPECT_EQ(s.scr->title(), kTitle);
}

// Each action and the row highlighted after it, seen through the program Enter starts next.
TEST(MainLoop, NextHighlightedRowAfterEachAction) {
  const int any = 'x';
  struct Row {
    std::vector<int> keys;  // the action's keys, its key wait included
    std::string started;    // what it starts
    std::string next;       // what Enter starts afterwards
  };
  const Row rows[] = {
      {{'T', any}, "torvale", "vestin"},   {{'v', any}, "vestin", "gundra"},    {{'G', any}, "gundra", "tamiro32"},
      {{'n', any}, "halbern", "tamiro32"}, {{'O', any}, "plorine", "tamiro32"}, {{'L'}, "tamiro32", "torvale"},
      {{'_'}, "tamiro32", "torvale"},      {{'i'}, "telmar32", "tamiro32"},     {{'U'}, "pexu32", "tamiro32"},
      {{'b'}, "beloma32", "torvale"},      {{'C'}, "sornik32", "torvale"},      {{'h'}, "qirohlp32", "torvale"},
      {{key::F6}, "sovath32", "tamiro32"}, {{key::F7}, "wolmar32", "tamiro32"}, {{key::F8}, "nustav32", "tamiro32"},
      {{key::F9}, "kovanda", "tamiro32"},  {{key::F10}, "qirosys", "tamiro32"}, {{key::F11}, "", "torvale"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.started.empty() ? "F11" : row.started);
    Tree t;
    Session s({});
    for (int k : row.keys) s.push({k});
    s.push({key::Enter});
    if (row.next == "torvale" || row.next == "vestin" || row.next == "gundra") s.push({any});
    s.push({key::Esc});
    RunMenu(*s.scr, s.starter);
    std::vector<std::string> expected;
    if (!row.started.empty()) expected.push_back(row.started);
    expected.push_back(row.next);
    EXPECT_EQ(s.starter.names(), expected);
    for (const auto& st : s.starter.starts) {
      EXPECT_EQ(st.argv.size(), 1u);
      EXPECT_EQ(st.mode, qiro::WindowMode::shown);
      EXPECT_EQ(sfs::path(st.folder), st.name() == "qirosys" ? t.root : t.work);
    }
    if (row.started == "qirosys") {
      EXPECT_EQ(s.starter.starts[0].argv[0], "bin\\qirosys");
    }
    if (row.started.empty()) {
      EXPECT_EQ(s.starter.documents, (std::vector<std::string>{"..\\..\\man\\RARUVAV.PDF"}));
    }
  }
}

TEST(MainLoop, ListViewerOfTheBinFolderWhenPresent) {
  Tree t;
  t.program("list.com");
  Session s({'l', key::Esc});
  RunMenu(*s.scr, s.starter);
  ASSERT_EQ(s.starter.starts.size(), 1u);
  EXPECT_EQ(s.starter.starts[0].argv, (std::vector<std::string>{"..\\..\\bin\\list.com"}));
  EXPECT_EQ(s.starter.names(), (std::vector<std::string>{"list.com"}));
}

TEST(MainLoop, ArrowsSkipTheSeparatorAndWrap) {
  struct Row {
    std::vector<int> keys;
    std::string started;
  };
  const Row rows[] = {
      {{key::Up}, "qirohlp32"},                                            // row 1 up to row 13
      {{key::Down, key::Down, key::Down, key::Down, key::Down}, "tamiro32"},  // row 5 down to row 7
      {{'G', 'x', key::Up}, "plorine"},                                    // row 7 up to row 5
      {{key::Up, key::Down}, "torvale"},                                   // row 13 down to row 1
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.started);
    Tree t;
    Session s({});
    for (int k : row.keys) s.push({k});
    s.push({key::Enter, 'x', key::Esc});
    RunMenu(*s.scr, s.starter);
    ASSERT_FALSE(s.starter.names().empty());
    EXPECT_EQ(s.starter.names().back(), row.started);
  }
  // Space shows the second key line.
  Tree t;
  Session s({' ', key::Esc});
  RunMenu(*s.scr, s.starter);
  EXPECT_TRUE(s.starter.starts.empty());
  EXPECT_EQ(s.frame(1).row(24), KeyLine(MenuState{}, 2));
  EXPECT_TRUE(s.frame(1).colours(24, 1, 80, 14, 1));
}

TEST(RowOne, DeletesTheCaseFilesOfTheWorkFolderOnly) {
  Tree t;
  for (const char* f : {"a.SEE", "b.req", "c.Log", "d.act", "$StemNam.DIR"}) write_bytes(t.work / f, "x");
  Session s({'T', 'x', key::Esc});
  bool seen = false;
  s.starter.effects["torvale"] = [&] {
    seen = true;
    EXPECT_FALSE(sfs::exists(t.work / "a.SEE"));
    EXPECT_FALSE(sfs::exists(t.work / "b.req"));
    EXPECT_FALSE(sfs::exists(t.work / "c.Log"));
    EXPECT_TRUE(sfs::exists(t.work / "d.act"));
    EXPECT_TRUE(sfs::exists(t.work / "$StemNam.DIR"));
    return 0;
  };
  RunMenu(*s.scr, s.starter);
  EXPECT_TRUE(seen);

  // After F10 the work folder was moved away: the menu could not go back into it, so row 1
  // deletes nothing where it is and starts nothing.
  Tree t2;
  Session s2({key::F10, 'T', 'x', key::Esc});
  s2.starter.effects["qirosys"] = [&] {
    sfs::rename(t2.work, t2.root / "wrk" / "moved");
    return 0;
  };
  for (const char* f : {"a.SEE", "b.req"}) write_bytes(t2.root / f, "x");
  RunMenu(*s2.scr, s2.starter);
  EXPECT_EQ(s2.starter.names(), (std::vector<std::string>{"qirosys"}));
  EXPECT_TRUE(sfs::exists(t2.root / "a.SEE"));
  EXPECT_TRUE(s2.first_with("TORVALE is not started").has("cannot be entered"));
}

TEST(StartUp, WithoutQiromenuIniTwoLinesAKeyAndTheEnd) {
  Tree t;
  sfs::remove(t.root / "ini" / "QIROMENU.INI");
  Session s({'x'});
  EXPECT_EQ(RunMenu(*s.scr, s.starter), 0);
  const Frame f = s.last();
  EXPECT_EQ(f.row(1), qiro::pad("Unable to find the file: ..\\..\\ini\\qiromenu.ini", 80));
  EXPECT_EQ(f.text(2, 1, 26), "Press any key to continue.");
  EXPECT_TRUE(s.starter.pauses.empty());  // no exit screen
  EXPECT_EQ(s.dev->pending(), 0u);
}

TEST(FolderChange, EscLeavesTheIniAChoiceRewritesIt) {
  Tree t;
  sfs::create_directories(t.root / "dat" / "bio" / "icrp72");
  write_bytes(t.root / "ini" / "QIROMENU.INI", "Default Folders\n\\bio\\demo\n\\wrk\\work\n");
  const std::string before = slurp(t.root / "ini" / "QIROMENU.INI");
  {
    Session s({key::F3, key::Esc, key::Esc});
    RunMenu(*s.scr, s.starter);
    EXPECT_EQ(slurp(t.root / "ini" / "QIROMENU.INI"), before);
    // The pick list: \bio\demo current, \bio\icrp72, Create Folder.
    const Frame f = s.first_with("Select Folder");
    EXPECT_EQ(f.text(8, 31, 20), "<" + CenterText("Select Folder", 18) + ">");
    EXPECT_EQ(f.text(9, 30, 22), " \\bio\\demo" + std::string(12, ' '));
    EXPECT_TRUE(f.colours(9, 30, 22, 4, 15));
    EXPECT_EQ(f.text(10, 30, 12), " \\bio\\icrp72");
    EXPECT_EQ(f.text(11, 30, 14), " Create Folder");
    EXPECT_EQ(f.text(12, 36, 9), "< \x18\x19\x11\xC4\xD9 >");
  }
  {
    Session s({key::F3, key::Down, key::Enter, 'T', 'x', key::Esc});
    RunMenu(*s.scr, s.starter);
    EXPECT_EQ(slurp(t.root / "ini" / "QIROMENU.INI"), "Default Folders\r\n\\bio\\icrp72\r\n\\wrk\\work\r\n");
    const Frame f = s.first_with("<F3>=..\\bio\\icrp72");
    EXPECT_EQ(f.text(24, 29, 20), "<F3>=..\\bio\\icrp72  ");
  }
}

TEST(FolderChange, CreateFolderTakesEightCharactersAsTyped) {
  Tree t;
  Session s({key::F4, key::Down, key::Enter});
  s.type("  Case_10XYZ\r");
  s.push({key::Enter, 'x', key::Esc});  // TORVALE in the new work folder
  RunMenu(*s.scr, s.starter);
  EXPECT_EQ(slurp(t.root / "ini" / "QIROMENU.INI"), "Default Folders\r\n\\bio\\demo\r\n\\wrk\\Case_10X\r\n");
  EXPECT_TRUE(sfs::is_directory(t.root / "wrk" / "Case_10X"));
  ASSERT_EQ(s.starter.starts.size(), 1u);
  EXPECT_EQ(sfs::path(s.starter.starts[0].folder), t.root / "wrk" / "Case_10X");
  EXPECT_TRUE(s.first_with("<F4>=..\\wrk\\Case_10X").has("<F3>=..\\bio\\demo"));

  // A name with a folder separator is refused: nothing changes.
  Tree t2;
  Session s2({key::F4, key::Down, key::Enter});
  s2.type("a/b\r");
  s2.push({'x', key::Esc});
  RunMenu(*s2.scr, s2.starter);
  EXPECT_EQ(slurp(t2.root / "ini" / "QIROMENU.INI"), Tree::kIni);
  EXPECT_TRUE(s2.first_with("Use 1-8").has("A-Z 0-9"));
}

TEST(FolderChange, AFirstBiokineticFolderIsMadeBelowDatBio) {
  Tree t;
  sfs::remove_all(t.root / "dat" / "bio" / "demo");  // no folder to offer: the list is "Create Folder" alone
  Session s({key::F3, key::Enter});
  s.type("newset\r");
  s.push({key::Esc});
  RunMenu(*s.scr, s.starter);
  EXPECT_EQ(slurp(t.root / "ini" / "QIROMENU.INI"), "Default Folders\r\n\\bio\\newset\r\n\\wrk\\work\r\n");
  EXPECT_TRUE(sfs::is_directory(t.root / "dat" / "bio" / "newset"));
}

}  // namespace
}  // namespace qiro::menu::test
