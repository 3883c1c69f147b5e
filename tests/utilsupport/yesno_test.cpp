// YesNo: the answer typed, the default and the question asked again in place.
#include <cstddef>

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/stop.h"
#include "platform/terminal.h"
#include "utilsupport/yesno.h"

namespace qiro::util::test {
namespace {

// The answer typed, then the result and what the question row shows.
TEST(YesNo, AnswersDefaultsAndAsksAgainInPlace) {
  const struct {
    int dflt;
    const char* typed;  // "\r" is Enter
    int result;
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
    EXPECT_EQ(t.screen().row_text(5).substr(0, 30), "  Overwrite file ([y]/n)   y  ");
  }
  {
    // A wrong answer is cleared when the question is written again; the cursor waits on the
    // default letter.
    term::FakeTerminal t;
    t.device().push_text("xyz\r");
    EXPECT_THROW(YesNo(t.screen(), "Go on", 2, 1, 0), Stop);
    EXPECT_EQ(t.screen().row_text(2).substr(0, 24), "Go on (y/[n])   n       ");
    EXPECT_EQ(t.screen().cursor_col(), 17);
    EXPECT_EQ(t.device().farewells.size(), 1u);  // end of input: the run stops with a message
  }
}

}  // namespace
}  // namespace qiro::util::test
