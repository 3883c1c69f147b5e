// The window routine of the help program: a window off the screen is reported, then drawn clipped.
#include "viewers/qirohlp32/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/terminal.h"

namespace qiro::qirohlp::test {
namespace {

TEST(Windows, OffScreenWindowIsReportedThenDrawnClipped) {
  term::FakeTerminal t({'x', key::Esc});
  WindowSpec spec;
  spec.top = 20;
  std::vector<std::string> texts(8, "row");
  EXPECT_EQ(Windows(t.screen(), spec, texts), -1);
  EXPECT_EQ(t.screen().row_text(1).substr(0, 45), "Error: Windows - part of window is off screen");
  EXPECT_EQ(t.screen().row_text(2).substr(0, 22), "(rows, col) = 29 , 41 ");
  EXPECT_EQ(t.screen().cell(25, 38).ch, 0xBA);  // text row 5 at the last screen row
}

}  // namespace
}  // namespace qiro::qirohlp::test
