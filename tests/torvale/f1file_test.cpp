// The f1 readers (TIMEF1, DATAF1) run in the order the model assembly calls them, on the small
// model files of data/model.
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

// Checks how the f1 value of a nuclide becomes the transfer rate from the small intestine to
// blood. TIMEF1 brings the ages of the f1 data into the age grid, and DATAF1 later sets the values
// and rates for the grid ages, so the grid must be sorted between the two. The tests cover f1
// between tabulated ages, the limit near f1 = 1, the numbering of the new transfer, and the
// console dialog that writes a missing f1 file.
TEST_F(Readers, F1SetsTheAbsorptionRateFromTheSmallIntestine) {
  ingestion();
  // f1 falls linearly with age from 0.3 at 0 d to 0.01 at 7300 d: 0.29 x 100 / 7300 less at 100 d,
  // and 0.2855 at 365 d.
  const float f1[] = {0.3f, 0.3f - 0.29f * 100 / 7300, 0.2855f, 0.01f};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(model().f1age[k][1], f1[k - 1], 1e-6) << k;
    EXPECT_NEAR(rate("si_cont", "blood", k), 6.0 * f1[k - 1] / (1 - f1[k - 1]), 1e-5) << k;
  }
  // With 6 per day onward to the large intestine, f1 = 0.3 gives 6 x 0.3 / 0.7.
  EXPECT_NEAR(rate("si_cont", "blood", 1), 2.5714286, 1e-5);
}

TEST_F(Readers, F1IsCappedForTheRateOnly) {
  ingestion("I.gf1");
  for (int k = 1; k <= model().nagegrid; ++k) {
    EXPECT_FLOAT_EQ(model().f1age[k][1], 1.0f);
    // f1 = 1 would divide by zero. The rate uses 0.99 instead, 6 x 0.99 / 0.01 = 594, while the
    // stored f1 stays 1.
    EXPECT_NEAR(rate("si_cont", "blood", k), 594.0f, 1e-3);
  }
}

TEST_F(Readers, F1TransferTakesTheNextFreeNumberAfterARenumberedPair) {
  // The GI file gives the pair si_cont -> uli_cont twice: the later line renumbers it.
  write_file("icrp30.git", {"GI", "  1", "", "", "", " 7300 adult   ",
                            "ST_Cont     SI_Cont     2.4000E+01", "SI_Cont     ULI_Cont    1.0000E+00",
                            "SI_Cont     ULI_Cont    6.0000E+00", "ULI_Cont    LLI_Cont    1.8000E+00",
                            "LLI_Cont    Feces       1.0000E+00", "EOF Data"});
  STDNAM(ctx_, model());
  TIMEGIT(ctx_, model(), chain_, "icrp30.git");
  TIMEF1(ctx_, model(), chain_, "", 1, ' ');
  TIMEBIO(ctx_, model(), chain_, "Sr.def", 1);
  sort_grid();
  COMPRAKE(ctx_, model(), chain_);
  DATAGIT(ctx_, model(), chain_, "icrp30.git");
  // Five lines use five numbers although they name only four pairs. The f1 transfer must take 6;
  // numbering by pairs would give it 5 and overwrite the rate from lli_cont to feces.
  ASSERT_EQ(model().ntran, 5);
  DATAF1(ctx_, model(), chain_, "", 1, ' ');
  EXPECT_EQ(tran("si_cont", "blood"), 6);
  EXPECT_EQ(tran("lli_cont", "feces"), 5);
  EXPECT_FLOAT_EQ(rate("lli_cont", "feces", 1), 1.0f);
  // The later rate of 6 per day counts; the first line's 1 per day would give 0.4286.
  EXPECT_NEAR(rate("si_cont", "blood", 1), 2.5714286, 1e-5);
}

TEST_F(Readers, MissingF1FileIsCreatedAtTheConsole) {
  // The program file lies in the installation's bin folder, two levels above the work folder.
  std::filesystem::create_directories(dir_ / "wrk" / "work");
  std::filesystem::create_directories(dir_ / "bin");
  write_file("bin/torvale.exe", {"program"});
  std::filesystem::current_path(dir_ / "wrk" / "work");
  // The dialog needs a console run. The typed lines are the consent, the number of ages, a title
  // and two pairs of age and f1.
  ctx_.batch = false;
  set_chain({"Zr-95"});
  console_input("y\n2\nZr test title\n0 0.002\n7300 0.01\n");
  try {
    TIMEF1(ctx_, model(), chain_, "", 1, ' ');
  } catch (...) {
    FAIL() << console_text() << "\n" << log_text();
  }
  const std::string text = console_text();
  EXPECT_NE(text.find("The f1 file for Zr-95 does not exist!"), std::string::npos) << text;
  EXPECT_NE(text.find("\nCreating f1 file for Zr-95  \n"), std::string::npos);
  EXPECT_NE(text.find("\nEnter age (integer) & f1 (real) separated by a space."), std::string::npos);
  EXPECT_NE(dirblock_text().find("TORVALE exe file was:              TORVALE.EXE"), std::string::npos)
      << dirblock_text();
  auto lines = read_all_lines("Zr.gf1");
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 7u);
  EXPECT_EQ((*lines)[0], "This file is .\\Zr.gf1");
  EXPECT_EQ((*lines)[1], "   2 : Number of age groups");
  EXPECT_EQ((*lines)[2].substr(0, 47), "TORVALE exe file was:              TORVALE.EXE ");
  EXPECT_EQ((*lines)[3], " ----------------------------------");
  EXPECT_EQ((*lines)[4], "Zr test title" + std::string(65, ' '));
  // The file holds f1 before age, the reverse of the typed order.
  EXPECT_EQ((*lines)[5], " 2.00E-03     0");
  EXPECT_EQ((*lines)[6], " 1.00E-02  7300");
  // The new file is read at once: its ages join the grid.
  EXPECT_EQ(model().nagegrid, 2);
  EXPECT_EQ(model().agegrid[2], 7300);
}

}  // namespace
}  // namespace qiro::torvale::test
