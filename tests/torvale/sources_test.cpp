// The source regions (COMPRAKE): standard spellings and masses, on the small model files of
// data/model.
#include <filesystem>

#include "tests/torvale/readers_fixture.h"
#include "platform/textfile.h"
#include "torvale/biofile.h"
#include "torvale/bladder.h"
#include "torvale/f1file.h"
#include "torvale/gitract.h"
#include "torvale/sources.h"

namespace qiro::torvale::test {
namespace {

TEST_F(Readers, SourceRegionsTakeTheStandardSpellingAndTheirMasses) {
  ingestion();
  const auto& m = model();
  const std::vector<std::string> regions = {"ST_Cont", "SI_Cont", "ULI_Cont", "LLI_Cont", "Blood",
                                            "Liver",   "C_Bone-S", "Other",   "UB_Cont"};
  ASSERT_EQ(m.nSOrg, static_cast<int>(regions.size()));
  for (size_t s = 0; s < regions.size(); ++s) EXPECT_EQ(m.csour[s + 1], regions[s]);
  // Two compartments that differ in a final "_" and one character form one region.
  EXPECT_EQ(m.srcmap.comps[6], (std::vector<int>{comp("liver_1"), comp("liver_2")}));
  EXPECT_EQ(m.srcmap.comps[7], std::vector<int>{comp("c_bone-s")});
  ASSERT_EQ(m.srcmap.nflag, 1);
  EXPECT_EQ(m.srcmap.flagged[1], 6);
  // "liver" in another letter case sets no mass; "Other" is formed, less the bone volumes
  // because the model has a bone surface and no bone volume.
  const float liver[] = {0.130f, 0.330f, 0.570f, 0.830f, 1.300f, 1.800f};
  const float body[] = {3.5f, 9.7f, 19.0f, 31.4f, 54.0f, 68.0f};
  const float heart[] = {0.036f, 0.085f, 0.17f, 0.30f, 0.50f, 0.50f};
  const float bonev[] = {0.14f, 0.35f, 0.85f, 1.63f, 3.25f, 5.0f};
  for (int j = 1; j <= 6; ++j) {
    EXPECT_FLOAT_EQ(m.srcmap.mass[6][j], liver[j - 1]);
    EXPECT_NEAR(m.srcmap.mass[8][j], body[j - 1] - heart[j - 1] - liver[j - 1] - bonev[j - 1], 1e-5) << j;
  }
  const std::string log = log_text();
  EXPECT_NE(log.find("  Number of source organs =  9"), std::string::npos);
  EXPECT_NE(log.find(" liver    <- liver_1    liver_2    "), std::string::npos);
  EXPECT_NE(log.find(" Source      Biokinetic Compartments "), std::string::npos);
  EXPECT_NE(log.find(" Region    Newborn   1-y      5-y      10-y     15-y     Adult"), std::string::npos);
  // A valid blood to urine line is no source region and asks nothing.
  EXPECT_EQ(log.find("is not in csour"), std::string::npos);
  EXPECT_NE(log.find("  1 Sr-90  : Number of systemic compartments; excluding blood =  3"), std::string::npos);
  // The first-pass files are recorded in the directory block, the second-pass reads are not.
  const std::string dir = dirblock_text();
  EXPECT_NE(dir.find("GIT file rd in subr. TIMEGIT  was: ICRP30.GIT"), std::string::npos) << dir;
  EXPECT_NE(dir.find("DEF file rd in subr. TIMEBIO  was: SR.DEF"), std::string::npos);
  EXPECT_NE(dir.find("Adult mass file rd by READMS  was: REGMASS.AM"), std::string::npos);
  EXPECT_EQ(dir.find("DATABIO"), std::string::npos);
}

}  // namespace
}  // namespace qiro::torvale::test
