// The SVG text of a plot.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "platform/plot/layout.h"
#include "platform/plot/plot.h"
#include "platform/plot/svg.h"
#include "tests/common/scratch.h"
#include "tests/platform/plot/plot_fixture.h"

// Fontconfig keeps its caches for the life of the process; the leak checker of sanitized
// builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qiro::plot::test {
namespace {

TEST(PlotSvg, TextsPolylinesAndEscapes) {
  const Layout L = MakeLayout(time_plot(), ParseCommands("[AutoScale()][Caption(\" Blood\")]"));
  const std::string svg = SvgDocument(L);
  EXPECT_NE(svg.find(">Sr-90Ag_.act: Blood &amp; &lt;bone&gt;</text>"), std::string::npos) << svg;
  for (const char* text : {">Time (d)</text>", ">Activity (Bq)</text>", ">Sr-90</text>", ">Y-90</text>", "> Blood</text>"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  const std::regex poly("<polyline class=\"curve\"[^>]* points=\"([^\"]*)\"");
  std::vector<int> counts;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), poly); it != std::sregex_iterator(); ++it) {
    const std::string pts = (*it)[1];
    counts.push_back(pts.empty() ? 0 : static_cast<int>(std::count(pts.begin(), pts.end(), ' ')) + 1);
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 3}));
  EXPECT_EQ(XmlEscape("a\"b'c\x01\xb5"), "a&quot;b&apos;c\xc2\xb5");
}

}  // namespace
}  // namespace qiro::plot::test
