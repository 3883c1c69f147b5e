// The plot set of the plotting program: file kinds, command texts, filters, credits and highlight.
#include "viewers/telmar32/plotset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qiro::telmar::test {
namespace {

// Checks the plain functions that prepare a plotting session: the kind taken from a file name, the
// command text, the file filter, the credits and the next highlighted entry. None of these calls
// is given a terminal or needs a file on disk.
TEST(TelmarFiles, KindsFiltersCreditsAndHighlight) {
  struct Case {
    const char* name;
    FileKind kind;
  };
  // Case does not matter in the extension, but a name without a dot or with two dots has no kind.
  for (const Case& c : {Case{"Sr-90Ag_.act", FileKind::ACT}, Case{"SR90AG_.ACT", FileKind::ACT}, Case{"a.Drt", FileKind::DRT},
                        Case{"a.hrt", FileKind::HRT}, Case{"a.eud", FileKind::EUD}, Case{"a.rsk", FileKind::RSK},
                        Case{"a.txt", FileKind::none}, Case{"act", FileKind::none}, Case{"a.b.act", FileKind::none}})
    EXPECT_EQ(KindOf(c.name), c.kind) << c.name;
  EXPECT_EQ(CommandText(FileKind::ACT, "Blood"),
            "[AutoScale()][NumTicks(1,10,10)][Caption(\" Blood\")][DocMaximize()][ClearEditFlag()]");
  EXPECT_EQ(CommandText(FileKind::RSK, "Breast"),
            "[AutoScale()][NumTicks(0,4,4)][Caption(\" Breast\")][DocMaximize()][ClearEditFlag()]");
  // Labels and patterns alternate between bars, and semicolons part several patterns of one label.
  // A case name gives two pairs, an empty one six.
  EXPECT_EQ(Filter("Sr-90Ag_"), "Current QIRO Case|Sr-90Ag_.*|All Files|*.ACT;*.DRT;*.HRT;*.RSK;*.EUD");
  EXPECT_EQ(Filter(""),
            "Activity (*.ACT)|*.ACT|Equivalent Dose (*.HRT)|*.HRT|Absorbed Dose |*.DRT|Risk Table (*.RSK)|*.rsk"
            "|Bioassay Tables (*.EUD)|*.EUD|All Files|*.*");
  EXPECT_EQ(Credits(), (std::vector<std::string>{"", std::string(28, ' ') + "QIRO's TELMAR32 module", ""}));
  // Entries count from 1 and the last wraps to the first, so 3 of 3 gives 1; for RSK the highlight
  // stays where it was.
  EXPECT_EQ(NextHighlight(FileKind::ACT, 1, 3), 2);
  EXPECT_EQ(NextHighlight(FileKind::ACT, 3, 3), 1);
  EXPECT_EQ(NextHighlight(FileKind::EUD, 6, 6), 1);
  EXPECT_EQ(NextHighlight(FileKind::RSK, 4, 16), 4);
}

}  // namespace
}  // namespace qiro::telmar::test
