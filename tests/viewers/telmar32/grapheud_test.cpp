// The bioassay-table reader of the plotting program: every medium, rows ending at the next member.
#include "viewers/telmar32/readers.h"

#include <gtest/gtest.h>

#include "tests/common/scratch.h"
#include "tests/viewers/telmar32/telmar_fixture.h"

namespace qiro::telmar::test {
namespace {

using testing::ScratchDir;
using testing::write_file;

TEST(TelmarEud, EveryMediumAndRowsEndAtTheNextMember) {
  ScratchDir dir("qiro_telmar_");
  for (bool sf : {false, true}) {
    const std::string path = (dir.path() / "Sr-90Ag_.EUD").string();
    write_file(path, eud_lines(sf));
    const ReadResult r = GraphEud(path);
    ASSERT_EQ(r.outcome, ReadResult::Outcome::plot);
    const PlotSet& s = r.set;
    EXPECT_EQ(s.printed, std::vector<std::string>{"Reading dose rate file: Sr-90Ag_.EUD"});
    EXPECT_EQ(s.series, (std::vector<std::string>{"24-hr Feces", "Cumm Feces", "24-hr Urine", "Cumm Urine", "R_WB", "R_Skelton"}));
    EXPECT_EQ(s.prompt, "Select Bioassay Media...");
    const plot::Plot& p = s.plots[5];
    EXPECT_EQ(p.title, "Sr-90Ag_.EUD: R_Skelton");
    EXPECT_EQ(p.y_label, "Bioassay (Fraction of Intake)");
    ASSERT_EQ(p.curves.size(), 1u);
    // From the second row: 4 h, 1 d, 15 d; the next member's rows are not read.
    EXPECT_EQ(p.curves[0].x, (std::vector<double>{4.0 / 24, 1.0, 15.0}));
    EXPECT_EQ(p.curves[0].y, (std::vector<double>{0.01, 0.2, 0.15}));
    EXPECT_EQ(s.plots[0].curves[0].y, (std::vector<double>{0.01, 0.2, 0.001}));
    EXPECT_EQ(s.plots[4].curves[0].y, (std::vector<double>{0.98, 0.7, 0.2}));
  }
}

}  // namespace
}  // namespace qiro::telmar::test
