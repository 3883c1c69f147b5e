// The plot commands' text.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "platform/plot/layout.h"
#include "platform/plot/plot.h"
#include "platform/plot/svg.h"
#include "tests/common/scratch.h"

// Fontconfig keeps its caches for the life of the process; the leak checker of sanitized
// builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qiro::plot::test {
namespace {

TEST(PlotCommands, TheCommandTextsOfThePlots) {
  // NumTicks gives the minor ticks, then the major ticks of x and of y. The caption keeps its
  // leading blank.
  const Commands act = ParseCommands("[AutoScale()][NumTicks(1,10,10)][Caption(\" Blood\")][DocMaximize()][ClearEditFlag()]");
  EXPECT_TRUE(act.errors.empty());
  EXPECT_TRUE(act.auto_scale);
  EXPECT_EQ(act.minor_ticks, 1);
  EXPECT_EQ(act.major_x, 10);
  EXPECT_EQ(act.major_y, 10);
  EXPECT_EQ(act.caption, " Blood");
  EXPECT_TRUE(act.maximize);
  EXPECT_TRUE(act.edit_flag_cleared);
  // The brackets, the comma and the doubled quote all lie inside the quoted caption, after the
  // NumTicks whose values are checked below.
  const Commands other = ParseCommands("[AutoScale()][NumTicks(0,4,4)][Caption(\" Lung [AI], \"\"x\")]");
  EXPECT_EQ(other.minor_ticks, 0);
  EXPECT_EQ(other.major_x, 4);
  EXPECT_FALSE(other.maximize);
  struct Bad {
    const char* text;
    const char* error;
  };
  // An error is a reason followed by the offending source text. In the third text the quote is
  // never closed, so the final bracket belongs to the caption and the command has no end.
  for (const Bad& b : {Bad{"[Zoom(2)][AutoScale()]", "unknown command: [Zoom(2)]"},
                       Bad{"[NumTicks(1,x,3)]", "wrong arguments: [NumTicks(1,x,3)]"},
                       Bad{"[Caption(\"open)]", "malformed command: [Caption(\"open)]"},
                       Bad{"AutoScale()", "text outside a command: AutoScale()"}}) {
    const Commands c = ParseCommands(b.text);
    // Must stop the test on failure, since errors[0] is read next.
    ASSERT_EQ(c.errors.size(), 1u) << b.text;
    EXPECT_EQ(c.errors[0], b.error);
  }
  EXPECT_TRUE(ParseCommands("[Zoom(2)][AutoScale()]").auto_scale);  // the rest stays in force
}

}  // namespace
}  // namespace qiro::plot::test
