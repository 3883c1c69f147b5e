// The text, prompt and stamp routines of the utility support library.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/stop.h"
#include "platform/terminal.h"
#include "tests/common/scratch.h"
#include "utilsupport/bannertext.h"
#include "utilsupport/filestamp.h"
#include "utilsupport/nextword.h"
#include "utilsupport/yesno.h"

namespace qiro::util {
namespace {

// A word ends at the first blank, and the whole run of blanks after it is dropped. Text that
// starts with blanks therefore gives an empty word first: "  365 1825" yields "", then "365", then
// "1825".
TEST(NextWord, TakesWordsSeparatedByBlanksOnly) {
  const struct {
    const char* text;
    std::vector<std::string> words;  // successive results
    const char* rest;
  } cases[] = {
      {"  365 1825", {"", "365", "1825"}, ""},
      {"Sr-90   h", {"Sr-90", "h"}, ""},
      {"a\tb c", {"a\tb"}, "c"},  // a tab is part of a word
      {"", {""}, ""},
      {"word", {"word"}, ""},
      {"end   ", {"end"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // NextWord cuts the word it returns off its argument, so the calls below must share one
    // modifiable copy.
    std::string text = c.text;
    for (const auto& w : c.words) EXPECT_EQ(NextWord(text), w);
    EXPECT_EQ(text, c.rest);
  }
}

// The answer typed, then the result and what the question row shows.
TEST(YesNo, AnswersDefaultsAndAsksAgainInPlace) {
  const struct {
    // 1 makes yes the default and 0 makes no; a bare Enter returns it.
    int dflt;
    const char* typed;  // "\r" is Enter
    int result;
    // Keys not consumed by the call. In "Yx\rn\r" the first letter settles the answer and its
    // Enter ends the entry, so "n" and the second Enter remain: 2.
    int keys_left;
  } cases[] = {
      {0, "yes\r", 1, 0}, {0, " n\r", 0, 0}, {0, "\r", 0, 0},   {1, "\r", 1, 0},
      {1, "N\r", 0, 0},   {0, "x\ry\r", 1, 0}, {0, "Yx\rn\r", 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    term::FakeTerminal t;
    t.device().push_text(c.typed);
    EXPECT_EQ(YesNo(t.screen(), "Overwrite file", 5, 3, c.dflt), c.result);
    EXPECT_EQ(t.device().pending(), static_cast<std::size_t>(c.keys_left));
  }
  {
    term::FakeTerminal t;
    t.device().push_text("\r");
    YesNo(t.screen(), "Overwrite file", 5, 3, 1);
    // The brackets mark the default, whose letter is already written in the answer field.
    EXPECT_EQ(t.screen().row_text(5).substr(0, 30), "  Overwrite file ([y]/n)   y  ");
  }
  {
    // A wrong answer is cleared when the question is written again; the cursor waits on the
    // default letter.
    term::FakeTerminal t;
    t.device().push_text("xyz\r");
    // "xyz" is refused for its first letter, and the second asking finds no keys left.
    EXPECT_THROW(YesNo(t.screen(), "Go on", 2, 1, 0), Stop);
    EXPECT_EQ(t.screen().row_text(2).substr(0, 24), "Go on (y/[n])   n       ");
    // From column 1: 5 for "Go on", a blank, 7 for "(y/[n])" and 3 blanks fill 16 columns, so the
    // letter is at 17.
    EXPECT_EQ(t.screen().cursor_col(), 17);
    EXPECT_EQ(t.device().farewells.size(), 1u);  // end of input: the run stops with a message
  }
}

TEST(BannerText, OneClockReadingAndJlyForJuly) {
  EXPECT_EQ(BannerText("Nustav32 Ver. 8.4  (Aug 16, 2006)", testing::clock_at(2006, 7, 4, 9, 5)),
            "<<  Nustav32 Ver. 8.4  (Aug 16, 2006) --- Run Jly 04, 2006, at 09:05 >>");
  // Seconds are cut off, not rounded; rounding 23:59:59 up would move the stamp into the next
  // year.
  EXPECT_EQ(BannerText("T", testing::clock_at(2026, 12, 31, 23, 59, 59)), "<<  T --- Run Dec 31, 2026, at 23:59 >>");
  EXPECT_EQ(BannerText("T", testing::clock_at(2027, 1, 1, 0, 0)), "<<  T --- Run Jan 01, 2027, at 00:00 >>");
}

// A failed ASSERT returns from this helper only; the calling test carries on.
void set_mtime(const std::string& path, int year, int month, int day, int hour, int minute) {
  ASSERT_TRUE(testing::set_write_time(path, year, month, day, hour, minute)) << path;
}

TEST(FileStamp, SizeInKilobytesRoundedUpAndTheLocalWriteTime) {
  testing::ScratchDir dir("qiro_filestamp_", true);
  const struct {
    const char* name;
    std::size_t bytes;
    // Month comes first here, as in the stamp, while set_mtime takes the year first.
    int month, day, year, hour, minute;
    const char* stamp;
  } cases[] = {
      {"empty.txt", 0, 8, 16, 2006, 0, 5, "         0KB 08-16-06 00:05"},
      {"one.txt", 1, 8, 16, 2006, 12, 5, "         1KB 08-16-06 12:05"},
      {"kb.txt", 1024, 12, 31, 2009, 23, 59, "         1KB 12-31-09 23:59"},
      {"kb1.txt", 1025, 1, 2, 2026, 7, 30, "         2KB 01-02-26 07:30"},
      {"big.txt", 15360, 7, 15, 2006, 9, 0, "        15KB 07-15-06 09:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::write_bytes(c.name, std::string(c.bytes, 'x'));
    // The time is set after the write, since writing the file would renew it.
    set_mtime(c.name, c.year, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(FileStamp(c.name), c.stamp);
    // 10 columns of right-aligned size, "KB", a blank, 8 of date, a blank and 5 of time make 27.
    EXPECT_EQ(FileStamp(c.name).size(), 27u);
  }
  // A file that isn't found gives a zero stamp of the usual width, while an empty name gives 21
  // dashes.
  EXPECT_EQ(FileStamp("missing.dat"), "         0KB 00-00-00 00:00");
  EXPECT_EQ(FileStamp(""), std::string(21, '-'));
  // A wildcard stands for its first match, names compared without regard to case.
  EXPECT_EQ(FileStamp("K*.TXT"), "         1KB 12-31-09 23:59");
  // Relies on big.txt left by the loop: the ".\" prefix is accepted and case is ignored.
  EXPECT_EQ(FileStamp(".\\BIG.TXT"), "        15KB 07-15-06 09:00");
  // A pattern without a match is stamped like a missing file.
  EXPECT_EQ(FileStamp("*.none"), "         0KB 00-00-00 00:00");
}

}  // namespace
}  // namespace qiro::util
