// The plot layer: the command text, the layout of both plot kinds, the SVG text and the PNG
// read back through cairo.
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

namespace qiro::plot {
namespace {

TEST(PlotCommands, TheCommandTextsOfThePlots) {
  const Commands act = ParseCommands("[AutoScale()][NumTicks(1,10,10)][Caption(\" Blood\")][DocMaximize()][ClearEditFlag()]");
  EXPECT_TRUE(act.errors.empty());
  EXPECT_TRUE(act.auto_scale);
  EXPECT_EQ(act.minor_ticks, 1);
  EXPECT_EQ(act.major_x, 10);
  EXPECT_EQ(act.major_y, 10);
  EXPECT_EQ(act.caption, " Blood");
  EXPECT_TRUE(act.maximize);
  EXPECT_TRUE(act.edit_flag_cleared);
  // This caption holds brackets, a comma and a doubled quote; the tick counts given before it must
  // still come out, and maximize stays false as no DocMaximize is present.
  const Commands other = ParseCommands("[AutoScale()][NumTicks(0,4,4)][Caption(\" Lung [AI], \"\"x\")]");
  EXPECT_EQ(other.minor_ticks, 0);
  EXPECT_EQ(other.major_x, 4);
  EXPECT_FALSE(other.maximize);
  struct Bad {
    const char* text;
    const char* error;
  };
  // Each text must give exactly one error, made of the reason and the offending piece alone: in
  // the first case [Zoom(2)] is quoted and [AutoScale()] is not.
  for (const Bad& b : {Bad{"[Zoom(2)][AutoScale()]", "unknown command: [Zoom(2)]"},
                       Bad{"[NumTicks(1,x,3)]", "wrong arguments: [NumTicks(1,x,3)]"},
                       Bad{"[Caption(\"open)]", "malformed command: [Caption(\"open)]"},
                       Bad{"AutoScale()", "text outside a command: AutoScale()"}}) {
    const Commands c = ParseCommands(b.text);
    ASSERT_EQ(c.errors.size(), 1u) << b.text;
    EXPECT_EQ(c.errors[0], b.error);
  }
  EXPECT_TRUE(ParseCommands("[Zoom(2)][AutoScale()]").auto_scale);  // the rest stays in force
}

// Shared by the layout, SVG and PNG tests. The title carries & and < for the escaping check, and
// each curve has five points, two of which cannot be shown on logarithmic axes. A change to these
// numbers moves the expected ranges and point counts in those tests.
Plot time_plot() {
  Plot p;
  p.kind = Kind::over_time;
  p.title = "Sr-90Ag_.act: Blood & <bone>";
  p.x_label = "Time (d)";
  p.y_label = "Activity (Bq)";
  p.curves.push_back({{0, 1, 10, 100, 1000}, {0.5, 0.2, 0.02, 0.0, 1e-4}, "Sr-90", 1, 1});
  p.curves.push_back({{0, 1, 10, 100, 1000}, {0, 0.1, 0.01, 1e-3, -1}, "Y-90", 2, 2});
  return p;
}

TEST(PlotLayout, LogarithmicAxesLeaveOutZeroTimesAndValues) {
  const Layout L = MakeLayout(time_plot(), ParseCommands("[AutoScale()][NumTicks(1,10,10)]"));
  ASSERT_EQ(L.curves.size(), 2u);
  EXPECT_EQ(L.curves[0].px.size(), 3u);  // t = 0 and the value 0 left out
  EXPECT_EQ(L.curves[1].px.size(), 3u);  // t = 0 and the value -1 left out
  EXPECT_TRUE(L.x.log && L.y.log);
  // With t = 0 left out, the smallest time is 1. The y range runs over whole decades: the smallest
  // plotted value is 1e-4, and the largest, 0.2, is rounded up to 1.
  EXPECT_DOUBLE_EQ(L.x.lo, 1.0);
  EXPECT_DOUBLE_EQ(L.x.hi, 1000.0);
  EXPECT_DOUBLE_EQ(L.y.lo, 1e-4);
  EXPECT_DOUBLE_EQ(L.y.hi, 1.0);
  EXPECT_EQ(L.x.labels.front(), "1E+00");
  EXPECT_EQ(L.y.labels.front(), "1E-04");
  // From 1 to 1000 there are three decades, each with eight minor ticks at 2 to 9 times its start.
  EXPECT_EQ(L.x.minor.size(), 3u * 8u);
  // Decades are equally spaced: t = 1, 10, 100 -> px in arithmetic progression.
  EXPECT_NEAR(L.curves[1].px[1] - L.curves[1].px[0], L.curves[1].px[2] - L.curves[1].px[1], 1e-9);
  // Indexes count the points that were kept, so px[0] belongs to t = 1, the low end of the axis.
  EXPECT_NEAR(L.curves[1].px[0], L.left, 1e-9);
  // 0.2 lies log10(0.2) decades below the top of the 1E-04 .. 1E+00 axis.
  EXPECT_NEAR(L.curves[0].py[0], L.top + (L.bottom - L.top) * -std::log10(0.2) / 4.0, 1e-9);
}

TEST(PlotLayout, RiskPlotsAreLinear) {
  Plot p;
  p.kind = Kind::risk;
  p.curves.push_back({{0, 60, 120}, {0, 3e-9, 6e-9}, "Male", 2, 0});
  const Layout L = MakeLayout(p, ParseCommands("[AutoScale()][NumTicks(0,4,4)]"));
  const CurveLayout& c = L.curves[0];
  ASSERT_EQ(c.px.size(), 3u);  // 0 is kept on linear axes
  EXPECT_FALSE(L.x.log);
  EXPECT_NEAR(c.px[1] - c.px[0], c.px[2] - c.px[1], 1e-9);
  // Pixel rows grow downwards, so a larger value has a smaller py and the differences are taken in
  // the opposite order to those of px.
  EXPECT_NEAR(c.py[0] - c.py[1], c.py[1] - c.py[2], 1e-9);
  EXPECT_DOUBLE_EQ(L.x.lo, 0.0);
  EXPECT_DOUBLE_EQ(L.x.hi, 120.0);
  EXPECT_NEAR(c.px[0], L.left, 1e-9);
  EXPECT_NEAR(c.px[2], L.right, 1e-9);
  EXPECT_NEAR(c.py[0], L.bottom, 1e-9);
  // Asking for 4 major ticks may give up to five positions, both ends of the axis included; asking
  // for 0 minor ticks gives none.
  EXPECT_LE(L.x.major.size(), 5u);
  EXPECT_TRUE(L.x.minor.empty());
}

TEST(PlotSvg, TextsPolylinesAndEscapes) {
  const Layout L = MakeLayout(time_plot(), ParseCommands("[AutoScale()][Caption(\" Blood\")]"));
  const std::string svg = SvgDocument(L);
  EXPECT_NE(svg.find(">Sr-90Ag_.act: Blood &amp; &lt;bone&gt;</text>"), std::string::npos) << svg;
  for (const char* text : {">Time (d)</text>", ">Activity (Bq)</text>", ">Sr-90</text>", ">Y-90</text>", "> Blood</text>"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  // Group 1 captures the points attribute of each curve; other polylines lack the class and are
  // not counted.
  const std::regex poly("<polyline class=\"curve\"[^>]* points=\"([^\"]*)\"");
  std::vector<int> counts;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), poly); it != std::sregex_iterator(); ++it) {
    const std::string pts = (*it)[1];
    // Points are separated by single blanks, so three points show two blanks. The empty string is
    // handled apart, as it would otherwise count as one point.
    counts.push_back(pts.empty() ? 0 : static_cast<int>(std::count(pts.begin(), pts.end(), ' ')) + 1);
  }
  // The same three points per curve that the layout keeps must reach the SVG text.
  EXPECT_EQ(counts, (std::vector<int>{3, 3}));
  // The control byte 01 is dropped, and the single byte B5 becomes the two UTF-8 bytes C2 B5.
  EXPECT_EQ(XmlEscape("a\"b'c\x01\xb5"), "a&quot;b&apos;c\xc2\xb5");
}

TEST(PlotPng, DrawnWithTheCurveColoursInsideTheFrame) {
  testing::ScratchDir dir("qiro_plot_");
  const std::string path = (dir.path() / "act-01.png").string();
  const Layout L = MakeLayout(time_plot(), ParseCommands("[AutoScale()]"));
  ASSERT_TRUE(WritePng(L, path));
  ASSERT_TRUE(WriteSvg(L, (dir.path() / "act-01.svg").string()));
  // After a successful write no partial file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 800);
  EXPECT_EQ(cairo_image_surface_get_height(s), 600);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto pixel = [&](int x, int y) {
    // Cairo stores a pixel as a 32-bit word in native byte order with red in bits 16 to 23, so
    // shifting works on either endianness. Rows are stride bytes apart. The data belongs to the
    // surface, so pixel must not be called once it is destroyed.
    const std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
    return Colour{static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  };
  int inside = 0, outside = 0, distinct_non_white = 0;
  const Colour first = CurveColour(0);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Colour c = pixel(x, y);
      // Counts pixels that are not white, not different colours.
      if (!(c.r == 255 && c.g == 255 && c.b == 255)) ++distinct_non_white;
      // Only exact matches count; edge pixels blended with the background by antialiasing are
      // passed over, which is why the limits below are loose.
      if (c.r == first.r && c.g == first.g && c.b == first.b) {
        // Strict comparisons put pixels on the frame line itself outside.
        const bool in = x > L.left && x < L.right && y > L.top && y < L.bottom;
        (in ? inside : outside)++;
      }
    }
  cairo_surface_destroy(s);
  EXPECT_GT(distinct_non_white, 1000);  // not a uniform picture
  EXPECT_GT(inside, 100);
  EXPECT_LT(outside, 200);  // the legend sample only
  // A folder that does not exist must give false, not an exception.
  EXPECT_FALSE(WritePng(L, (dir.path() / "missing" / "x.png").string()));
}

}  // namespace
}  // namespace qiro::plot
