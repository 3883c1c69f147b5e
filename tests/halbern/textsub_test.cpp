// HALBERN's text routines: words of a line, substrings and transformations, the index search.
#include <gtest/gtest.h>

#include <string>

#include "halbern/textsub.h"
#include "tests/halbern/harness.h"

namespace qiro::halbern::test {
namespace {

// The calls depend on their order: NextP takes the word it returns off the front of line, so each
// call starts from what the one before left, while the padded length of 40 is kept.
TEST(HalbernText, NextPSplitsWords) {
  Bench b;
  std::string line = qiro::pad("  air  water  food", 40);
  EXPECT_EQ(NextP(*b.st, line, 14), "air");
  EXPECT_EQ(NextP(*b.st, line, 14), "water");
  EXPECT_EQ(NextP(*b.st, line, 14), "food");
  EXPECT_EQ(NextP(*b.st, line, 14), "food");  // a single word stays
  EXPECT_EQ(line.size(), 40u);
  std::string minus = "-5 x";
  // A leading minus is skipped just as a blank is, so the sign is lost from the returned word.
  EXPECT_EQ(NextP(*b.st, minus, 8), "5");
  std::string longer = "abcdefghijklmnopq rest";
  // The last argument caps the word: 17 letters come back as the first 8.
  EXPECT_EQ(NextP(*b.st, longer, 8), "abcdefgh");
  std::string empty = " - -  ";
  // Blanks and minus signs alone hold no word, which ends in a stop with status 1 instead of an
  // empty result.
  EXPECT_EQ(stop_status([&] { NextP(*b.st, empty, 8); }), 1);
  EXPECT_NE(b.out.str().find("Function NextP called with zero length string"), std::string::npos);
}

TEST(HalbernText, FindSubAndTransformations) {
  struct Case {
    // Columns count from 1 and the result is a column of the whole text, not an offset from start:
    // from 3 in "a+b+c" the plus at 2 is passed over and 4 returned.
    int start;
    std::string text, sub;
    // 0 means not found, -1 a blank text. Trailing blanks are not searched, so "ab  " gives 0 for
    // a blank where "a b" gives 2.
    int want;
  } cases[] = {{1, "0.5*Liver", "*", 4},   {5, "0.5*Liver", "*", 0},   {9, "0.5*Liver", "r", 9},
               {10, "0.5*Liver", "r", 0},  {1, "   ", "*", -1},        {1, "a b", " ", 2},
               {1, "ab  ", " ", 0},        {1, "ab", "abc", 0},        {3, "a+b+c", "+", 4}};
  for (const auto& c : cases) EXPECT_EQ(FindSub(c.start, c.text, c.sub), c.want) << c.text << " " << c.start;
  // Leading and inner blanks turn into underscores; the trailing padding stays, so the length is
  // unchanged.
  EXPECT_EQ(Blank2U("R Marrow  "), "R_Marrow  ");
  EXPECT_EQ(Blank2U(" Liver  "), "_Liver  ");
  // Leading blanks go first and the width is applied afterwards, so the 8 characters count from
  // the first letter.
  EXPECT_EQ(LJust("   Liver x  ", 8), "Liver x ");
  EXPECT_EQ(LJust("  Kidneys_long", 8), "Kidneys_");
  EXPECT_EQ(ToLow("R_Marrow Ra-226"), "r_marrow ra-226");
}

TEST(HalbernText, NucFindInASortedIndex) {
  qiro::testing::ScratchDir dir("halbern_idx");
  const std::string path = (dir.path() / "extdfs.idx").string();
  // The first record holds the first and last record numbers of the names, here 2 to 4. NucFind
  // returns the record number, so Cs-137 gives 3 and not the 7 stored beside it.
  qiro::testing::write_file(path, {qiro::pad("   2   4", 40), qiro::pad("Am-241             1", 40),
                                   qiro::pad("Cs-137             7", 40), qiro::pad("Sr-90              3", 40)});
  qiro::decay::DecayIndex idx(path);
  EXPECT_EQ(NucFind(idx, "Am-241"), 2);
  EXPECT_EQ(NucFind(idx, "Cs-137"), 3);
  EXPECT_EQ(NucFind(idx, "Sr-90"), 4);
  EXPECT_EQ(NucFind(idx, "cs-137"), 0);  // letter case counts
  EXPECT_EQ(NucFind(idx, "       "), 0);
  const std::string empty = (dir.path() / "empty.idx").string();
  qiro::testing::write_file(empty, {qiro::pad("   5   4", 40)});
  qiro::decay::DecayIndex none(empty);
  EXPECT_EQ(NucFind(none, "Am-241"), 0);  // first > last: no name is read
}

}  // namespace
}  // namespace qiro::halbern::test
