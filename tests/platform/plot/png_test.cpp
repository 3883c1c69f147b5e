// The PNG of a plot read back through cairo.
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

TEST(PlotPng, DrawnWithTheCurveColoursInsideTheFrame) {
  testing::ScratchDir dir("qiro_plot_");
  const std::string path = (dir.path() / "act-01.png").string();
  const Layout L = MakeLayout(time_plot(), ParseCommands("[AutoScale()]"));
  ASSERT_TRUE(WritePng(L, path));
  ASSERT_TRUE(WriteSvg(L, (dir.path() / "act-01.svg").string()));
  // The .part name must be gone once the picture is complete.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // Cairo hands back a surface object even when reading fails, so the status has to be checked
  // before size or pixels are used.
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 800);
  EXPECT_EQ(cairo_image_surface_get_height(s), 600);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Rows are stride bytes apart, which may be more than 4 * 800, so the row offset must not be
  // computed from the width.
  const int stride = cairo_image_surface_get_stride(s);
  auto pixel = [&](int x, int y) {
    // Each pixel is one 32-bit value in native byte order: red in bits 16 to 23, green in 8 to 15,
    // blue in 0 to 7. The top byte is ignored.
    const std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
    return Colour{static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  };
  int inside = 0, outside = 0, distinct_non_white = 0;
  const Colour first = CurveColour(0);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Colour c = pixel(x, y);
      if (!(c.r == 255 && c.g == 255 && c.b == 255)) ++distinct_non_white;
      // Counts exact matches; pixels blended at the edge of a line have other values and fall out.
      if (c.r == first.r && c.g == first.g && c.b == first.b) {
        const bool in = x > L.left && x < L.right && y > L.top && y < L.bottom;
        (in ? inside : outside)++;
      }
    }
  // Frees the memory that pixel reads through data, so it has to come after the loops.
  cairo_surface_destroy(s);
  EXPECT_GT(distinct_non_white, 1000);  // not a uniform picture
  EXPECT_GT(inside, 100);
  EXPECT_LT(outside, 200);  // the legend sample only
  // The target folder does not exist: WritePng reports this by returning false.
  EXPECT_FALSE(WritePng(L, (dir.path() / "missing" / "x.png").string()));
}

}  // namespace
}  // namespace qiro::plot::test
