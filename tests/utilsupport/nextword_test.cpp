// NextWord: words separated by blanks only.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utilsupport/nextword.h"

namespace qiro::util::test {
namespace {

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
    std::string text = c.text;
    for (const auto& w : c.words) EXPECT_EQ(NextWord(text), w);
    EXPECT_EQ(text, c.rest);
  }
}

}  // namespace
}  // namespace qiro::util::test
