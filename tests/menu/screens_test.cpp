// The menu's screens: banner, About and help texts and their windows, and the pick list.
#include <algorithm>

#include <gtest/gtest.h>

#include "menu/actions.h"
#include "menu/screens.h"
#include "platform/keys.h"
#include "tests/menu/menu_fixture.h"

namespace qiro::menu::test {
namespace {

namespace key = qiro::key;

TEST(MenuWindow, BannerAboutAndHelpTextsHaveTheirWidths) {
  ASSERT_EQ(Banner().size(), 11u);
  for (const auto& l : Banner()) EXPECT_EQ(l.size(), 42u) << l;
  ASSERT_EQ(AboutLines().size(), 11u);
  for (const auto& l : AboutLines()) EXPECT_EQ(l.size(), 51u) << l;
  EXPECT_EQ(RowHelp(7).lines[2].size(), 70u);
  for (const auto& l : RowTitles()) EXPECT_LE(l.size(), 28u);
}

TEST(HelpWindows, RowOneTheSeparatorAndAbout) {
  Tree t;
  Session s({key::F1, 'x', key::F5, 'x', key::Esc});
  RunMenu(*s.scr, s.starter);
  // Row 1: 16 lines, width 68 ("...PELTRA module. TORVALE's output files are processes by" is the
  // longest); frame rows 7 to 24.
  const HelpText h = RowHelp(1);
  std::size_t w = h.title.size();
  for (const auto& l : h.lines) w = std::max(w, l.size());
  const int left = (80 - static_cast<int>(w)) / 2, right = static_cast<int>(w) + left + 3;
  const Frame f = s.first_with("HELP - TORVALE");
  EXPECT_EQ(f.text(7, left, 1), "\xC9");
  EXPECT_EQ(f.text(7, right, 1), "\xBB");
  EXPECT_TRUE(f.colours(7, left, 1, 14, 0));
  EXPECT_EQ(f.text(24, left, 1), "\xC8");
  EXPECT_EQ(f.text(7, (right + left - 18 + 1) / 2, 18), "< HELP - TORVALE >");
  EXPECT_EQ(f.text(9, left + 2, static_cast<int>(h.lines[1].size())), h.lines[1]);
  EXPECT_TRUE(f.colours(9, left + 1, static_cast<int>(w) + 2, 0, 7));
  EXPECT_EQ(f.text(24, (right + left - 30 + 1) / 2, 30), "< Press any key to continue. >");
  // The separator row has no help.
  Session sep({'x'});
  MenuHelp(*sep.scr, 6);
  const Frame n = sep.first_with("No help facility");
  EXPECT_EQ(n.text(9, 15, 53), std::string(53, '*'));
  // About: a double frame rows 5-17, columns 14-66.
  const Frame a = s.first_with("About QIRO System");
  EXPECT_EQ(a.text(5, 14, 1), "\xC9");
  EXPECT_EQ(a.text(17, 66, 1), "\xBC");
  EXPECT_EQ(a.text(5, 28, 26), " < About QIRO System... > ");
  EXPECT_EQ(a.text(6, 15, 51), AboutLines()[0]);
  EXPECT_EQ(a.text(17, 24, 31), " < Press any key to continue > ");
  EXPECT_TRUE(a.colours(6, 15, 51, 15, 4));
}

TEST(PickList, PlacesScrollsAndReturns) {
  auto list_of = [](int n) {
    std::vector<std::string> l;
    for (int i = 1; i <= n; ++i) l.push_back("file" + std::to_string(i) + ".inp");
    l.push_back("Exit to Quit");
    return l;
  };
  {
    // 12 files and "Exit to Quit": the frame from row 7 to row 21.
    Session s({key::Up, key::Enter});
    auto l = list_of(12);
    EXPECT_EQ(PickList(*s.scr, l, 99, "Select Input File"), 13);  // Up from row 1: the last row
    const Frame f = s.frame(0);
    EXPECT_EQ(f.text(7, 29, 1), "\xDA");
    EXPECT_EQ(f.text(21, 52, 1), "\xD9");
    EXPECT_EQ(f.text(7, 31, 20), "<" + CenterText("Select Input File", 18) + ">");
    EXPECT_EQ(f.text(8, 30, 22), " file1.inp" + std::string(12, ' '));
    EXPECT_TRUE(f.colours(8, 30, 22, 4, 15));
    EXPECT_TRUE(f.colours(9, 30, 10, 15, 4));
    // The screen comes back as it was.
    s.scr->refresh();
    EXPECT_EQ(Frame{&s.dev->shown_cells}.text(7, 29, 1), " ");
  }
  {
    Session s({key::Esc});
    auto l = list_of(2);
    EXPECT_EQ(PickList(*s.scr, l, 99, "Select Input File"), 0);
  }
  {
    // 30 entries scroll inside rows 1 to 21.
    Session s({});
    for (int k = 0; k < 29; ++k) s.push({key::Down});
    s.push({key::Enter});
    auto l = list_of(29);
    EXPECT_EQ(PickList(*s.scr, l, 99, "Select Input File"), 30);
    const Frame f = s.last();
    EXPECT_EQ(f.text(1, 29, 1), "\xDA");
    EXPECT_EQ(f.text(21, 29, 1), "\xC0");
    EXPECT_EQ(f.text(20, 30, 13), " Exit to Quit");
    EXPECT_TRUE(f.colours(20, 30, 22, 4, 15));
    for (const auto& frame : s.dev->frames)
      for (int c = 1; c <= 80; ++c) EXPECT_NE(Frame{&frame}.at(22, c).bg, 4);
  }
}

}  // namespace
}  // namespace qiro::menu::test
