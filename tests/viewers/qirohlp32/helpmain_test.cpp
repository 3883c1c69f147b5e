// The help program driven by scripted keys on a scratch tree: the topic menu, the pages and
// the mass tables.
#include "viewers/qirohlp32/helpmain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/stop.h"
#include "tests/common/scratch.h"

namespace qiro::qirohlp::test {
namespace {

// A help page of n records "Line k".
std::string help_page(int n) {
  std::string bytes;
  for (int k = 1; k <= n; ++k) {
    std::string text = "Line " + std::to_string(k);
    text.resize(72, ' ');
    bytes += text + "\r\n";
  }
  return bytes;
}

class HelpTest : public ::testing::Test {
 protected:
  HelpTest() {
    qiro::testing::write_bytes(dir_.path() / "hlp" / "FAQ.hpp", help_page(40));
    qiro::testing::write_bytes(dir_.path() / "hlp" / "QSystem.hpp", help_page(10));
    const char* ext[7] = {"A00", "A01", "A05", "A10", "A15", "AF", "AM"};
    for (const char* e : ext) {
      std::vector<std::string> lines = {"Age", "MASS TARGET"};
      for (int k = 1; k <= 20; ++k) lines.push_back("Target" + std::to_string(k) + (k < 10 ? "   " : "  ") + "1.0000E-02");
      lines.insert(lines.end(), {"END T MASS", "Age", "MASS SOURCE", "Liver     1.8000E+00", "Body_Tis  7.3000E+01",
                                 "END S MASS"});
      qiro::testing::write_file(dir_.path() / "saf" / ("RegMass." + std::string(e)), lines);
    }
  }

  // Runs the program on the keys; true when it ended by itself (Esc or quit), false when the keys
  // ran out first.
  bool run(term::FakeTerminal& t) {
    HelpState state{t.screen(), (dir_.path() / "hlp").string() + "/", (dir_.path() / "saf").string() + "/"};
    try {
      HelpMain(state);
      return true;
    } catch (const Stop&) {
      return false;
    }
  }

  qiro::testing::ScratchDir dir_{"qiro_help_"};
};

// The menu window: rows 8-13 hold the topics from column 34, framed at columns 32 and 48.
int highlighted_row(term::Screen& s) {
  for (int row = 8; row <= 13; ++row)
    if (s.cell(row, 34).bg == term::Black) return row - 7;
  return 0;
}

TEST_F(HelpTest, MenuScreenBannerFrameAndHotLetters) {
  term::FakeTerminal t({});
  EXPECT_FALSE(run(t));  // the keys end at the menu
  term::Screen& s = t.screen();
  EXPECT_EQ(s.row_text(2).substr(19, 42), "     QIROHLP 8.4:  QIRO HELP Facility     ");
  EXPECT_EQ(s.cell(1, 19).ch, 0xC9);
  EXPECT_EQ(s.cell(1, 19).fg, term::Yellow);
  EXPECT_EQ(s.cell(1, 19).bg, term::LightGray);
  EXPECT_EQ(s.row_text(7).substr(31, 18), "\xC9\xCD< Help Files >\xCD\xBB");
  EXPECT_EQ(s.row_text(8).substr(31, 18), "\xBA  FAQ,  etc.    \xBA");
  EXPECT_EQ(highlighted_row(s), 1);
  // Hot letters in the frame colour on the text background: "Y" of System on row 2.
  EXPECT_EQ(s.cell(9, 41).ch, 'y');
  EXPECT_EQ(s.cell(9, 41).fg, term::Yellow);
  EXPECT_EQ(s.cell(9, 40).fg, term::Black);
  EXPECT_EQ(s.title(), "QIRO Help Utility");
  EXPECT_FALSE(s.cursor_shown());
}

TEST_F(HelpTest, ArrowsWrapAndTheNextRowIsHighlightedAfterATopic) {
  {
    term::FakeTerminal t({key::Up});
    run(t);
    EXPECT_EQ(highlighted_row(t.screen()), 6);  // Up from row 1 goes to row 6
  }
  {
    term::FakeTerminal t({key::Down, key::Down, key::Down, key::Down, key::Down, key::Down});
    run(t);
    EXPECT_EQ(highlighted_row(t.screen()), 1);  // Down from row 6 goes to row 1
  }
  {
    term::FakeTerminal t({'f', key::Esc});  // FAQ, left at once
    run(t);
    EXPECT_EQ(highlighted_row(t.screen()), 2);
  }
}

TEST_F(HelpTest, QuitRowAndEscEndTheProgram) {
  for (int k : {static_cast<int>('q'), static_cast<int>('Q'), key::Esc, static_cast<int>('v')}) {
    term::FakeTerminal t({k});
    EXPECT_TRUE(run(t)) << k;
  }
}

TEST_F(HelpTest, PagesAHelpFileToItsLastPageWithABeep) {
  term::FakeTerminal t({'f', key::PgDn, key::PgDn, key::PgDn});
  EXPECT_FALSE(run(t));
  term::Screen& s = t.screen();
  EXPECT_EQ(s.row_text(6).substr(2, 76).find("< FAQ Help >"), 32u);
  EXPECT_EQ(s.row_text(7).substr(2, 12), "\xBA Line 24   ");  // top 23: records 24 to 40
  EXPECT_EQ(s.row_text(23).substr(2, 12), "\xBA Line 40   ");
  EXPECT_NE(s.row_text(24).find("< <PgUp>/<PgDn> >"), std::string::npos);
  EXPECT_EQ(t.device().beeps, 2);  // the second PgDn reaches the end, the third cannot move
}

TEST_F(HelpTest, ShortFileEndKeepsTheTopAndBeeps) {
  term::FakeTerminal t({'y', key::End, key::Shifted + key::scan::End, key::Esc, key::Esc});
  EXPECT_TRUE(run(t));
  EXPECT_EQ(t.device().beeps, 2);  // End and Shift+End on 10 records: no move, a beep each
}

TEST_F(HelpTest, MissingHelpFileSaysSoAndReturnsToTheMenu) {
  term::FakeTerminal t({'l'});
  EXPECT_FALSE(run(t));
  EXPECT_EQ(t.screen().row_text(7).substr(0, 37), "Error - unable to open the help file ");
  term::FakeTerminal back({'l', 'x'});
  EXPECT_FALSE(run(back));
  EXPECT_EQ(highlighted_row(back.screen()), 4);
}

TEST_F(HelpTest, MassTablesOfTargetsThenSources) {
  term::FakeTerminal t({'t', key::End});
  EXPECT_FALSE(run(t));
  term::Screen& s = t.screen();
  EXPECT_EQ(s.row_text(6).substr(23, 30), "< Target Region Masses (kg)  >");
  EXPECT_EQ(s.row_text(7).substr(2, 74),
            " Organ     Newborn     1 y      5 y     10 y     15 y    Female    Male   ");
  EXPECT_EQ(s.cell(7, 3).fg, term::LightMagenta);
  // End on 20 rows: top 5, rows 6 to 20 shown.
  EXPECT_EQ(s.row_text(8).substr(2, 19), " Target6   1.00E-02");
  EXPECT_EQ(s.row_text(22).substr(2, 12), " Target20  1");
  EXPECT_EQ(s.cell(8, 3).bg, term::LightCyan);
  EXPECT_EQ(s.cell(8, 2).ch, 0xBA);
  EXPECT_EQ(s.cell(8, 2).bg, term::Green);

  term::FakeTerminal t2({'t', key::Esc});
  EXPECT_FALSE(run(t2));
  EXPECT_EQ(t2.screen().row_text(6).substr(23, 30), "< Source Region Masses (kg)  >");
  EXPECT_EQ(t2.screen().row_text(9).substr(2, 38), " Body_Tis  7.3000   73.000   73.000   ");
}

}  // namespace
}  // namespace qiro::qirohlp::test
