// The risk-file reader of the plotting program: every site block, the titles and the route.
#include "viewers/telmar32/readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/scratch.h"
#include "tests/viewers/telmar32/telmar_fixture.h"

namespace qiro::telmar::test {
namespace {

using testing::ScratchDir;
using testing::write_file;

// Reads risk files made by rsk_lines through GraphRsk and checks the sites offered, the added
// Total, the curves by sex and the wording taken from the intake line. One path is rewritten for
// three cases: a full file, a short one without titles, and one cut inside a site block. Values in
// the fixture scale with the site's number, which ties each plot to its block.
TEST(TelmarRsk, EverySiteBlockTitlesAndRoute) {
  ScratchDir dir("qiro_telmar_");
  const std::string path = (dir.path() / "Sr-90Ag_.rsk").string();
  // Both title lines also contain the word "intake", yet the line printed as the intake must be
  // the one passed here.
  write_file(path, rsk_lines(2, 16, "Sr-90   ingestion intake: Food, f1 = 3.0E-01"));
  const ReadResult r = GraphRsk(path);
  ASSERT_EQ(r.outcome, ReadResult::Outcome::plot) << (r.message.empty() ? "" : r.message[0]);
  const PlotSet& s = r.set;
  ASSERT_EQ(s.series.size(), 17u);
  EXPECT_EQ(s.series[15], "Pancreas");
  EXPECT_EQ(s.series[16], "Total");
  EXPECT_EQ(s.printed, (std::vector<std::string>{" RSK file Sr-90Ag_.rsk", "Sr-90   ingestion intake: Food, f1 = 3.0E-01", " Total"}));
  EXPECT_EQ(s.prompt, "Select Cancer Site...");
  // Breast is the eighth site, so its first Female mortality value is 8 * 2e-10 = 1.6e-9. Breast
  // and Ovary have no Male curve, which moves Female to index 0.
  const plot::Plot& breast = s.plots[7];
  EXPECT_EQ(breast.title, "Sr-90 Cancer Risk: Sr-90Ag_.rsk: Breast");
  EXPECT_EQ(breast.y_label, "Cancer Risk (/Bq-Ingested)");
  EXPECT_EQ(breast.x_label, "Age (y)");
  EXPECT_EQ(breast.kind, plot::Kind::risk);
  ASSERT_EQ(breast.curves.size(), 2u);
  EXPECT_EQ(breast.curves[0].legend, "Female");
  EXPECT_EQ(breast.curves[1].legend, "Both");
  EXPECT_EQ(breast.curves[1].line_type, 2);
  EXPECT_DOUBLE_EQ(breast.curves[0].y[0], 8 * 2e-10);
  EXPECT_EQ(s.plots[8].curves.size(), 2u);  // Ovary
  const plot::Plot& colon = s.plots[2];
  ASSERT_EQ(colon.curves.size(), 3u);
  EXPECT_EQ(colon.curves[0].legend, "Male");
  EXPECT_EQ(colon.curves[0].line_type, 2);
  EXPECT_EQ(colon.curves[1].line_type, 4);
  EXPECT_EQ(colon.curves[2].symbol, 1);
  // One point for each age from 0 to 120, so the index equals the age.
  ASSERT_EQ(colon.curves[0].x.size(), 121u);
  EXPECT_EQ(colon.curves[0].x[120], 120.0);
  // Total: the sum of all 16 sites.
  EXPECT_NEAR(s.plots[16].curves[2].y[0], 136 * 3e-10, 1e-20);
  // No titles, fewer than 14 sites, an injection intake.
  write_file(path, rsk_lines(0, 3, "I-131   injection."));
  const ReadResult j = GraphRsk(path);
  ASSERT_EQ(j.outcome, ReadResult::Outcome::plot);
  EXPECT_EQ(j.set.series, (std::vector<std::string>{"Esophagus", "Stomach", "Colon", "Total"}));
  // The fixture's age line still says "Ingestion", so the label has to come from the intake line.
  EXPECT_EQ(j.set.plots[0].y_label, "Cancer Risk (/Bq-Injected)");
  EXPECT_EQ(j.set.plots[0].title, "I-131 Cancer Risk: Sr-90Ag_.rsk: Esophagus");
  // A cut block: the file choice again.
  std::vector<std::string> cut = rsk_lines(0, 2, "I-131   injection.");
  // The 40 lines removed are the closing directory line and 39 age rows, so the second block stops
  // at age 81 instead of 120.
  cut.resize(cut.size() - 40);
  write_file(path, cut);
  EXPECT_EQ(GraphRsk(path).outcome, ReadResult::Outcome::choose_again);
}

}  // namespace
}  // namespace qiro::telmar::test
