// The dose-rate readers of the plotting program on files in the dose-rate program's layout
// (tests/common/drt_fixture): the blocks offered, the LET parts and their legends, the time
// points plotted.
#include <gtest/gtest.h>

#include "tests/common/scratch.h"
#include "tests/common/drt_fixture.h"
#include "viewers/telmar32/readers.h"

namespace qiro::telmar::test {
namespace {

using testing::DrtSpec;
using testing::write_drt;

// Writes dose-rate files with the shared fixture and reads them back through GraphDrt for absorbed
// dose and GraphHrt for equivalent dose. The rate function given to the fixture makes each value a
// formula of its indices, so a wrong block, part or time point shows up as a wrong number. The
// first test covers which LET parts become curves, the second where the plotted times start and
// what a damaged file returns.
TEST(TelmarDoseRate, AbsorbedDoseBlocksAndLetParts) {
  testing::ScratchDir dir("qiro_telmar_");
  struct Case {
    const char* kind;
    std::vector<std::string> legends;
  };
  for (const Case& c : {Case{"BOTH LET", {"Low LET ", "High LET"}}, Case{"HIGH LET", {"High LET"}},
                        Case{"LOW LET", {"Low LET "}}}) {
    SCOPED_TRACE(c.kind);
    DrtSpec s;
    s.kind = c.kind;
    s.lungRegions = true;
    // The rate varies with target and part but not with time. Kidneys are target 2, so curve k
    // starts at 2e-10 + 1e-11 * (k + 1): 2.1e-10 for the first curve and 2.2e-10 for the second.
    s.rate = [](int t, int comp, int) { return 1e-10 * t + 1e-11 * comp; };  // 4 digits, as written
    const ReadResult r = GraphDrt(write_drt(dir.path().string(), "Sr-90Ag_.drt", s));
    ASSERT_EQ(r.outcome, ReadResult::Outcome::plot) << (r.message.empty() ? "" : r.message[0]);
    // No effective dose and no remainder for absorbed dose.
    EXPECT_EQ(r.set.series, (std::vector<std::string>{"liver", "kidneys", "r marrow", "ET_Reg", "Lung_66"}));
    EXPECT_EQ(r.set.printed, std::vector<std::string>{"Reading dose rate file: Sr-90Ag_.drt"});
    EXPECT_EQ(r.set.prompt, "Select Target Region...");
    // The second block is checked rather than the first, so a reader that returned the first block
    // for every series would fail.
    const plot::Plot& p = r.set.plots[1];
    EXPECT_EQ(p.title, "Sr-90Ag_.drt: kidneys");
    EXPECT_EQ(p.y_label, "Absorbed Dose Rate (Gy/d)");
    ASSERT_EQ(p.curves.size(), c.legends.size());
    for (std::size_t k = 0; k < c.legends.size(); ++k) {
      EXPECT_EQ(p.curves[k].legend, c.legends[k]);
      // The line type comes from the curve's position, not from its LET part: High LET is drawn
      // with 2 beside Low LET, but with 1 when it stands alone.
      EXPECT_EQ(p.curves[k].line_type, static_cast<int>(k) + 1);
      ASSERT_EQ(p.curves[k].x.size(), 4u);  // every time, the first included
      EXPECT_FLOAT_EQ(static_cast<float>(p.curves[k].y[0]), static_cast<float>(2e-10 + 1e-11 * (k + 1)));
    }
    EXPECT_EQ(r.set.commands[0], "[AutoScale()][NumTicks(0,4,4)][Caption(\" liver\")][DocMaximize()][ClearEditFlag()]");
  }
}

TEST(TelmarDoseRate, EquivalentDoseOffersEveryBlockFromTheSecondPoint) {
  testing::ScratchDir dir("qiro_telmar_");
  DrtSpec s;
  s.kind = "EQUIVALENT DOSE";
  // Here the rate grows with the time index i, counted from 1. Kidneys at the second time give
  // 1e-9 * 2 * 2 = 4e-9, the value expected below; starting at the first time would give 2e-9.
  s.rate = [](int t, int, int i) { return 1e-9 * t * i; };
  const ReadResult r = GraphHrt(write_drt(dir.path().string(), "Sr-90Ag_.hrt", s));
  ASSERT_EQ(r.outcome, ReadResult::Outcome::plot);
  EXPECT_EQ(r.set.series, (std::vector<std::string>{"liver", "kidneys", "r marrow", "Effective", "Remaindr"}));
  const plot::Plot& p = r.set.plots[1];
  EXPECT_EQ(p.y_label, "Equivalent Dose Rate (Sv/d)");
  ASSERT_EQ(p.curves.size(), 1u);
  // One point fewer than the four of the absorbed dose test, as the first time is left out.
  EXPECT_EQ(p.curves[0].x, (std::vector<double>{1.0, 10.0, 100.0}));
  EXPECT_FLOAT_EQ(static_cast<float>(p.curves[0].y[0]), 4e-9f);
  EXPECT_EQ(p.curves[0].symbol, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(r.set.plots[3].curves[0].y[0]), 9e-7f);
  // A damaged file: the message and the file choice again.
  testing::write_file(dir.path() / "bad.hrt", {"This is not a dose rate file"});
  const ReadResult bad = GraphHrt((dir.path() / "bad.hrt").string());
  EXPECT_EQ(bad.outcome, ReadResult::Outcome::choose_again);
  ASSERT_EQ(bad.message.size(), 1u);
  // The 46 characters are the fixed start of the message, up to and including the space after the
  // colon; the rest is left open.
  EXPECT_EQ(bad.message[0].substr(0, 46), " Telmar32 Error: can not read dose rate file: ");
}

}  // namespace
}  // namespace qiro::telmar::test
