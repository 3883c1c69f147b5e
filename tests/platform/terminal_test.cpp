// The screen model on the scripted device: drawing, save and restore, keys and line input.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/stop.h"
#include "platform/terminal.h"

namespace qiro::term::test {
namespace {

TEST(Screen, DrawsInTheCurrentColourAndKeepsTheCursorOnScreen) {
  FakeTerminal t;
  Screen& s = t.screen();
  s.set_color(White, Blue);
  s.clear();
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(s.cell(25, 80), (Cell{' ', White, Blue}));
  s.write_at(3, 79, "abcd");  // wraps onto row 4
  // Columns count from 1 but string positions from 0, so substr(78) starts at column 79. "ab"
  // fills columns 79 and 80, and "cd" goes on in columns 1 and 2 of row 4, leaving the cursor at
  // column 3.
  EXPECT_EQ(s.row_text(3).substr(78), "ab");
  EXPECT_EQ(s.row_text(4).substr(0, 2), "cd");
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.cursor_col(), 3);
  s.put(5, 79, "xyz", Yellow, Red);  // cut at the edge, cursor and colour unchanged
  EXPECT_EQ(s.row_text(5).substr(78), "xy");
  EXPECT_EQ(s.cell(5, 80).fg, Yellow);
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.fg(), White);
  s.write_at(25, 79, "123");  // below the last row is dropped
  EXPECT_EQ(s.row_text(25).substr(78), "12");
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 80);
}

TEST(Screen, NewlineScrollsAtTheLastRow) {
  // With three rows, the first two newlines only move the cursor and the third one has to scroll.
  FakeTerminal t({}, 3, 10);
  Screen& s = t.screen();
  s.write_at(1, 1, "one");
  s.newline();
  s.print("two");
  s.newline();
  s.print("three");
  EXPECT_EQ(s.cursor_row(), 3);
  s.set_color(Yellow, Blue);
  s.newline();  // the screen moves up; the new last row takes the current colour
  s.print("four");
  EXPECT_EQ(s.text(Rect{1, 1, 3, 10}), "two       \nthree     \nfour      ");
  EXPECT_EQ(s.cell(3, 10), (Cell{' ', Yellow, Blue}));
  // "three" moved up from row 3 with the colour it was written in; only the new row is yellow on
  // blue.
  EXPECT_EQ(s.cell(2, 1).fg, LightGray);
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_col(), 5);
}

TEST(Screen, SaveAndRestoreOfARectangleAndOfTheWholeScreen) {
  FakeTerminal t;
  Screen& s = t.screen();
  s.set_color(White, Blue);
  s.clear();
  s.write_at(10, 10, "under");
  s.locate(2, 3);
  s.show_cursor(false);
  // The whole-screen copy also holds the cursor's place, its visibility and the current colour, as
  // the checks at the end show.
  const SavedScreen whole = s.save_screen();
  const SavedRect part = s.save(Rect{9, 9, 11, 20});
  s.fill(Rect{9, 9, 11, 20}, 0xDB, Red, Black);
  EXPECT_EQ(s.cell(10, 10).ch, 0xDB);
  s.restore(part);
  EXPECT_EQ(s.row_text(10).substr(9, 5), "under");
  // Colour, cells and cursor visibility are all changed first, so the checks after restore_screen
  // cannot pass on leftovers.
  s.set_color(Black, LightGray);
  s.clear();
  s.show_cursor(true);
  s.restore_screen(whole);
  EXPECT_EQ(s.row_text(10).substr(9, 5), "under");
  EXPECT_EQ(s.cell(1, 1), (Cell{' ', White, Blue}));
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_col(), 3);
  EXPECT_FALSE(s.cursor_shown());
  EXPECT_EQ(s.fg(), White);
}

TEST(Screen, KeysAreShownAfterTheDrawingAndEndOfInputStopsTheRun) {
  FakeTerminal t({key::F1, 'a'});
  Screen& s = t.screen();
  s.write_at(1, 1, "menu");
  EXPECT_EQ(s.read_key(), key::F1);
  EXPECT_EQ(t.device().shown_cells[0].ch, 'm');  // drawn before the wait
  EXPECT_EQ(s.poll_key(), std::optional<int>('a'));
  // With the script used up, a poll reports no key, while the blocking read that follows throws
  // Stop.
  EXPECT_EQ(s.poll_key(), std::nullopt);
  EXPECT_THROW(s.read_key(), Stop);
  ASSERT_EQ(t.device().farewells.size(), 1u);
  // A program that polls for ever ends too.
  t.device().idle_polls = 3;
  EXPECT_THROW(
      {
        for (;;) s.poll_key();
      },
      Stop);
}

TEST(Screen, LineInputEchoesRemovesWithBackspaceAndKeepsTheLimit) {
  // The line grows a, ab, back to a, then ac and acd; at three characters the e is refused, and
  // Enter ends the input.
  FakeTerminal t({'a', 'b', key::Backspace, 'c', 'd', 'e', key::F1, key::Enter});
  Screen& s = t.screen();
  s.locate(5, 10);
  EXPECT_EQ(s.read_line(3), "acd");  // "e" refused with a beep, F1 ignored
  // The blank fourth cell shows that the refused e was not echoed either.
  EXPECT_EQ(s.row_text(5).substr(9, 4), "acd ");
  EXPECT_EQ(t.device().beeps, 1);
}

TEST(Screen, MouseEventsSetThePointerPosition) {
  FakeTerminal t;
  Event click;
  click.kind = Event::MouseDown;
  click.row = 7;
  click.col = 12;
  click.button = 1;
  t.device().push_event(click);
  t.device().push_key('q');
  Screen& s = t.screen();
  s.enable_mouse(true, true);
  EXPECT_TRUE(t.device().mouse_motion);
  EXPECT_EQ(s.read_event(true).kind, Event::MouseDown);
  // The position is updated by reading the event, and the key queued behind it stays for read_key.
  EXPECT_EQ(s.mouse_row(), 7);
  EXPECT_EQ(s.mouse_col(), 12);
  EXPECT_EQ(s.read_key(), 'q');
}

}  // namespace
}  // namespace qiro::term::test
