// The systemic, GI-tract, bladder, f1 and source-region readers run in the order the model
// assembly calls them, on the small model files of data/.
#include <filesystem>

#include "model_fixture.h"
#include "platform/textfile.h"
#include "torvale/biofile.h"
#include "torvale/bladder.h"
#include "torvale/f1file.h"
#include "torvale/gitract.h"
#include "torvale/sources.h"

namespace qiro::torvale::test {
namespace {

// Runs the readers on one shared model in two passes and checks the compartments, transfers,
// rates, source regions and log lines they leave. The first pass (the TIME routines and IODINX1)
// registers compartments and ages; sort_grid and COMPRAKE then settle the age grid and the source
// regions; the second pass (the DATA routines, IODINX2 and BLADDAT) numbers the transfers and
// fills their rates on that grid. The second pass relies on the finished grid, so the passes can't
// be mixed. Compartments, transfers, grid ages and chain members are counted from 1.
class Readers : public ModelFixture {
 protected:
  // Parent's model for ingestion: route model, f1, systemic, bladder; sort and sources; rates.
  void ingestion(const std::string& f1file = "") {
    // A reader that stops would show up here as a bare exception, so the console and log texts are
    // added to the test result first. The rethrow then ends the test body, and no check runs on a
    // half-filled model.
    try {
      ingestion_steps(f1file);
    } catch (...) {
      ADD_FAILURE() << console_text() << "\n" << log_text();
      throw;
    }
  }
  // The order of the calls is part of what is tested: compartment numbers follow the first pass
  // and transfer numbers the second. Swapping two readers changes the numbers expected below even
  // where the rates stay the same.
  void ingestion_steps(const std::string& f1file) {
    STDNAM(ctx_, model());
    TIMEGIT(ctx_, model(), chain_, "icrp30.git");
    TIMEF1(ctx_, model(), chain_, f1file, 1, ' ');
    TIMEBIO(ctx_, model(), chain_, "Sr.def", 1);
    TIMEBLD(ctx_, model(), chain_);
    sort_grid();
    COMPRAKE(ctx_, model(), chain_);
    DATAGIT(ctx_, model(), chain_, "icrp30.git");
    DATAF1(ctx_, model(), chain_, f1file, 1, ' ');
    DATABIO(ctx_, model(), chain_, "Sr.def", 1);
    BLADDAT(ctx_, model(), chain_, 1);
  }
  // comp() gives 0 for a name that isn't registered, so a misspelt name reads row or column 0 of
  // the matrix instead of failing here. Tests that depend on a transfer being there should check
  // its number first.
  int tran(const std::string& d, const std::string& r) { return model().irmatrix[comp(d)][comp(r)]; }
  // k is the place in the merged age grid, not an age in days, and m is the chain member, 1 being
  // the parent. Members share a transfer number and differ in the last index of trate.
  float rate(const std::string& d, const std::string& r, int k, int m = 1) {
    return model().trate[tran(d, r)][k][m];
  }
};

TEST_F(Readers, CompartmentsAreRegisteredInCallOrderWithTheSinksLast) {
  ingestion();
  const std::vector<std::string> expected = {"st_cont", "si_cont", "uli_cont", "lli_cont", "blood",
                                             "liver_1", "c_bone-s", "other",   "ub_cont",  "liver_2",
                                             "excreta", "feces",    "urine"};
  ASSERT_EQ(model().ncomp, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(model().compnam[i + 1], expected[i]) << i + 1;
  // The sinks have ended up as numbers 11 to 13, directly behind the other compartments, so the
  // slots set aside for them must no longer carry a name.
  for (int slot : {kSlotExcreta, kSlotFeces, kSlotUrine}) EXPECT_TRUE(model().compnam[slot].empty());
  // Owners: the GI tract alone owns nothing; the systemic file owns what it names first.
  EXPECT_EQ(model().compown[comp("st_cont")], 0);
  EXPECT_EQ(model().compown[comp("blood")], 1);
  // The bladder contents belong to member 1 because the systemic file names them as a receiver of
  // blood before TIMEBLD runs.
  EXPECT_EQ(model().compown[comp("ub_cont")], 1);
  EXPECT_EQ(model().compown[comp("feces")], 0);
  // The member's rows leave out the contents compartments.
  EXPECT_EQ(model().nmemcomp[1], 5);
  // The five rows are blood, liver_1, c_bone-s, other and liver_2; ub_cont is passed over although
  // member 1 owns it.
  EXPECT_EQ(model().memcomp[1][1], "blood");
  EXPECT_EQ(model().memcomp[1][5], "liver_2");
}

TEST_F(Readers, TransfersAreNumberedInReadingOrderAndAPairKeepsItsNumber) {
  ingestion();
  // The GI file takes numbers 1 to 4, the f1 transfer 5, the systemic file goes on from 6, and the
  // bladder's ub_cont -> urine comes last with 17. The repeated pair blood -> liver_1 stays at 6,
  // so it uses up no second number.
  const struct {
    const char *d, *r;
    int n;
  } cases[] = {{"st_cont", "si_cont", 1},  {"lli_cont", "feces", 4},  {"si_cont", "blood", 5},
               {"blood", "liver_1", 6},    {"blood", "ub_cont", 9},   {"blood", "excreta", 11},
               {"other", "blood", 15},     {"blood", "urine", 16},    {"ub_cont", "urine", 17}};
  for (const auto& c : cases) EXPECT_EQ(tran(c.d, c.r), c.n) << c.d << " -> " << c.r;
  EXPECT_EQ(model().ntran, 17);
  // The pair given twice carries the later line's rates.
  EXPECT_FLOAT_EQ(rate("blood", "liver_1", 2), 4.0f);
  // Grid place 4 is 7300 days and place 2 is 100 days; checking both ends shows that the later
  // line replaced the whole row of rates, not just one age.
  EXPECT_FLOAT_EQ(rate("blood", "liver_1", 4), 1.0f);
}

TEST_F(Readers, AgesMergeIntoOneGridAndRatesAreLinearInDays) {
  ingestion();
  // The systemic file brings 100, 365 and 7300 days, while the f1 and bladder data bring 0 and
  // 7300. An age that occurs in several files enters the grid once, which leaves four.
  ASSERT_EQ(model().nagegrid, 4);
  const int grid[] = {0, 100, 365, 7300};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(model().agegrid[k + 1], grid[k]);
  // Systemic rates 3, 2, 1 at 100, 365 and 7300 days: the first value below the first age.
  const float bone[] = {3.0f, 3.0f, 2.0f, 1.0f};
  for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(rate("blood", "c_bone-s", k), bone[k - 1]);
  // Bladder 24/d at 0 d and 12/d at 7300 d, linear between.
  const float bladder[] = {24.0f, 24.0f - 12.0f * 100 / 7300, 23.4f, 12.0f};
  // At 365 days, for example, the rate is 24 - 12 x 365 / 7300 = 23.4 per day.
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(rate("ub_cont", "urine", k), bladder[k - 1], 1e-5);
  // One GI age: the same rate everywhere.
  for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(rate("si_cont", "uli_cont", k), 6.0f);
}

TEST_F(Readers, F1SetsTheAbsorptionRateFromTheSmallIntestine) {
  ingestion();
  const float f1[] = {0.3f, 0.3f - 0.29f * 100 / 7300, 0.2855f, 0.01f};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(model().f1age[k][1], f1[k - 1], 1e-6) << k;
    // Absorption competes with the passage to uli_cont at 6 per day, so the rate r must satisfy r
    // / (r + 6) = f1, which gives r = 6 f1 / (1 - f1). f1 is interpolated first and converted
    // afterwards: at 365 days f1 = 0.2855 gives about 2.397, whereas interpolating between the two
    // end rates would give about 2.446.
    EXPECT_NEAR(rate("si_cont", "blood", k), 6.0 * f1[k - 1] / (1 - f1[k - 1]), 1e-5) << k;
  }
  EXPECT_NEAR(rate("si_cont", "blood", 1), 2.5714286, 1e-5);
}

TEST_F(Readers, F1IsCappedForTheRateOnly) {
  ingestion("I.gf1");
  for (int k = 1; k <= model().nagegrid; ++k) {
    EXPECT_FLOAT_EQ(model().f1age[k][1], 1.0f);
    // With f1 = 1 the divisor 1 - f1 would be 0. The rate is therefore formed with 0.99, giving 6
    // x 0.99 / 0.01 = 594 per day, while f1age keeps the 1.0 that was read.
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
  // Five numbers are used for four different pairs: the repeated si_cont -> uli_cont moves from 2
  // to 3 and leaves 2 unused. Unlike the systemic reader, the GI reader gives a repeated pair a
  // new number.
  ASSERT_EQ(model().ntran, 5);
  DATAF1(ctx_, model(), chain_, "", 1, ' ');
  // A number taken from the count of different pairs would be 5 and would overwrite lli_cont ->
  // feces; the checks below make sure that transfer keeps its number and its rate.
  EXPECT_EQ(tran("si_cont", "blood"), 6);
  EXPECT_EQ(tran("lli_cont", "feces"), 5);
  EXPECT_FLOAT_EQ(rate("lli_cont", "feces", 1), 1.0f);
  EXPECT_NEAR(rate("si_cont", "blood", 1), 2.5714286, 1e-5);
}

TEST_F(Readers, MissingF1FileIsCreatedAtTheConsole) {
  // The program file lies in the installation's bin folder, two levels above the work folder.
  std::filesystem::create_directories(dir_ / "wrk" / "work");
  std::filesystem::create_directories(dir_ / "bin");
  write_file("bin/torvale.exe", {"program"});
  std::filesystem::current_path(dir_ / "wrk" / "work");
  ctx_.batch = false;
  set_chain({"Zr-95"});
  // The answers are, in order: yes to creating the file, two age groups, the title, and one line
  // of age and f1 for each group. A changed prompt order would shift them all.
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
  // The name has no folder because the new file is written to the current folder, which is now
  // wrk/work.
  auto lines = read_all_lines("Zr.gf1");
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 7u);
  EXPECT_EQ((*lines)[0], "This file is .\\Zr.gf1");
  EXPECT_EQ((*lines)[1], "   2 : Number of age groups");
  // The comparison stops at column 47, after the file name, because the columns that follow
  // describe the program file itself and change from run to run.
  EXPECT_EQ((*lines)[2].substr(0, 47), "TORVALE exe file was:              TORVALE.EXE ");
  EXPECT_EQ((*lines)[3], " ----------------------------------");
  EXPECT_EQ((*lines)[4], "Zr test title" + std::string(65, ' '));
  // The file holds f1 before the age, the reverse of the order in which they were typed.
  EXPECT_EQ((*lines)[5], " 2.00E-03     0");
  EXPECT_EQ((*lines)[6], " 1.00E-02  7300");
  // The new file is read at once: its ages join the grid.
  EXPECT_EQ(model().nagegrid, 2);
  EXPECT_EQ(model().agegrid[2], 7300);
}

TEST_F(Readers, SourceRegionsTakeTheStandardSpellingAndTheirMasses) {
  ingestion();
  const auto& m = model();
  const std::vector<std::string> regions = {"ST_Cont", "SI_Cont", "ULI_Cont", "LLI_Cont", "Blood",
                                            "Liver",   "C_Bone-S", "Other",   "UB_Cont"};
  // Thirteen compartments give nine regions: the three sinks form none, and liver_2 joins liver_1
  // in region 6 instead of opening a region of its own.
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
    // j runs over the six age columns from Newborn to Adult. For the adult, "Other" comes to 68 -
    // 0.5 - 1.8 - 5 = 60.7, less heart contents, liver and bone volumes.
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

TEST_F(Readers, TraceModeWritesItsLinesToTheCaseLog) {
  ctx_.trace = true;
  ingestion();
  const std::string log = log_text();
  // The transfer counts in these lines are the ones each reader starts from: 5 after the GI tract
  // and f1, and 16 before the bladder adds ub_cont -> urine as 17. The f1 line shows the four grid
  // values rounded to two digits, so 0.2855 appears as 2.9E-01. The search checks that the lines
  // are present, not their order.
  for (const char* line : {" In TIMEBIO Routine ....", " Number of ages =  3", " Agegroup    Age", "newborn   100",
                           " TIMEGIT: Number of age groups =  1", " GI-Tract Compartments",
                           "  1 st_cont    si_cont   ", "In COMPRAKE: 13 compartments:",
                           " TIMEF1: Number of ages w f1 values =  2", "     0       3.00E-01",
                           " irmatrix( 2,  5) =  5", "f1 =   3.0E-01  3.0E-01  2.9E-01  1.0E-02",
                           "DATABIO: number of transfers =  5", "BLADDAT: Number of transfers = 16",
                           "Blood      ->Liver_1    4.000E+00 4.000E+00 2.000E+00 1.000E+00"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(Readers, InjectionRegistersTheGiTractFromTheFirstKnownDonor) {
  STDNAM(ctx_, model());
  // The systemic file has to come first here, since TIMEGITX decides by the compartments already
  // registered which lines of the GI file it takes.
  TIMEBIO(ctx_, model(), chain_, "Sr.def", 1);
  TIMEGITX(ctx_, model(), chain_, "icrp30.git");
  // "st_cont" lies upstream of the compartments the systemic model feeds.
  EXPECT_EQ(comp("st_cont"), 0);
  EXPECT_GT(comp("lli_cont"), 0);
  sort_grid();
  COMPRAKE(ctx_, model(), chain_);
  DATAGIT(ctx_, model(), chain_, "icrp30.git");
  // The dropped line gave its number back.
  EXPECT_EQ(tran("uli_cont", "lli_cont"), 1);
  EXPECT_EQ(tran("lli_cont", "feces"), 2);
  EXPECT_EQ(model().ntran, 2);
}

// A Te-like parent with an iodine daughter in shared kinetics.
class IodinePath : public Readers {
 protected:
  // The parent is read before the daughter in both passes, because the iodine readers fit member 2
  // to the compartments the parent has set up. TIMEBLD runs once for the model, but BLADDAT runs
  // once per member, as the rates are kept by member.
  void SetUp() override {
    Readers::SetUp();
    set_chain({"Te-132", "I-132"});
    STDNAM(ctx_, model());
    TIMEBIO(ctx_, model(), chain_, "Te.def", 1);
    IODINX1(ctx_, model(), chain_, "I.def", 2);
    TIMEBLD(ctx_, model(), chain_);
    sort_grid();
    COMPRAKE(ctx_, model(), chain_);
    DATABIO(ctx_, model(), chain_, "Te.def", 1);
    IODINX2(ctx_, model(), chain_, "I.def", 2);
    BLADDAT(ctx_, model(), chain_, 1);
    BLADDAT(ctx_, model(), chain_, 2);
  }
};

TEST_F(Readers, IodineReadersTraceWithoutFault) {
  // Trace must be on before the readers run. The IodinePath set-up has already run them when a
  // test body starts, so this test uses the plain fixture and repeats the steps.
  ctx_.trace = true;
  set_chain({"Te-132", "I-132"});
  STDNAM(ctx_, model());
  TIMEBIO(ctx_, model(), chain_, "Te.def", 1);
  IODINX1(ctx_, model(), chain_, "I.def", 2);
  TIMEBLD(ctx_, model(), chain_);
  sort_grid();
  COMPRAKE(ctx_, model(), chain_);
  DATABIO(ctx_, model(), chain_, "Te.def", 1);
  IODINX2(ctx_, model(), chain_, "I.def", 2);
  BLADDAT(ctx_, model(), chain_, 2);
  const std::string log = log_text();
  for (const char* line : {" In IODINX1 Routine ....", "IODINX2: number of transfers =", " Following compartment is part of other",
                           "kidneys --> blood", " nage =  2"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(IodinePath, DaughterCompartmentsTakeTheSuffix) {
  EXPECT_GT(comp("thyroid_i"), 0);
  EXPECT_EQ(comp("thyroid"), 0);
  EXPECT_EQ(model().compown[comp("thyroid_i")], 2);
  EXPECT_FLOAT_EQ(rate("blood", "thyroid_i", 1, 2), 0.8f);
  EXPECT_FLOAT_EQ(rate("thyroid_i", "blood", 1, 2), 0.01f);
  // The transfer exists for the whole chain, but the parent has no uptake into the daughter's
  // thyroid, so its rate there must stay 0.
  EXPECT_FLOAT_EQ(rate("blood", "thyroid_i", 1, 1), 0.0f);
  // "UB_CONT" in capitals is the parent's bladder contents, not a suffixed name.
  EXPECT_FLOAT_EQ(rate("blood", "ub_cont", 1, 2), 1.9f);
  EXPECT_FLOAT_EQ(rate("blood", "ub_cont", 1, 1), 3.0f);
  // The thyroid counts in the source region of the standard names.
  bool thyroid = false;
  // The region carries the standard name without the suffix. Its place in the list isn't what
  // matters here, so the names are searched.
  for (int s = 1; s <= model().nSOrg; ++s) thyroid = thyroid || model().csour[s] == "Thyroid";
  EXPECT_TRUE(thyroid);
}

TEST_F(IodinePath, ParentKeepsItsRateWhereTheDaughterIsClearedPromptly) {
  for (const char* c : {"kidneys", "other"}) {
    const int n = tran(c, "blood");
    ASSERT_GT(n, 0);
    for (int k = 1; k <= model().nagegrid; ++k) {
      // One transfer number serves both members: the parent keeps 0.4 or 0.6 per day, and the
      // daughter gets 1000 per day, a mean stay of about 86 seconds. Writing the prompt rate to
      // both members would empty the parent's compartment too.
      EXPECT_FLOAT_EQ(model().trate[n][k][1], std::string(c) == "kidneys" ? 0.4f : 0.6f) << c;
      EXPECT_FLOAT_EQ(model().trate[n][k][2], 1000.0f) << c;
    }
  }
  EXPECT_NE(log_text().find(" Removal of I-132   from compartment kidneys    is not considered."), std::string::npos);
}

TEST_F(IodinePath, OtherTissueOfTheParentLumpsTheRegionsItDoesNotModel) {
  // Flagged regions of the model: Kidneys (in Te.def) and Thyroid (only the daughter's).
  ASSERT_EQ(model().nothlist[1], 1);
  EXPECT_EQ(model().othlist[1][1], "Thyroid");
  const float thyroid[] = {0.0013f, 0.0018f, 0.0034f, 0.0079f, 0.012f, 0.020f};
  const float kidneys[] = {0.025f, 0.070f, 0.110f, 0.180f, 0.250f, 0.310f};
  const float body[] = {3.5f, 9.7f, 19.0f, 31.4f, 54.0f, 68.0f};
  const float heart[] = {0.036f, 0.085f, 0.17f, 0.30f, 0.50f, 0.50f};
  for (int j = 1; j <= 6; ++j) {
    // The kidneys are a compartment of the parent, so their mass comes off its other tissue. The
    // thyroid isn't, so its mass stays inside and gets a share below.
    const float other = body[j - 1] - heart[j - 1] - kidneys[j - 1];
    EXPECT_NEAR(model().biocarry.OthMass1[j], other, 1e-5);
    // The share goes by mass: for the adult 0.020 / (68 - 0.5 - 0.31) is about 0.0003. Entry 0
    // holds what remains for "Other" itself, so the shares add up to 1 and no activity is lost in
    // the split.
    EXPECT_NEAR(model().f_Oth[1][j][1], thyroid[j - 1] / other, 1e-7);
    EXPECT_NEAR(model().f_Oth[1][j][0], 1.0f - thyroid[j - 1] / other, 1e-6);
  }
  const std::string log = log_text();
  EXPECT_NE(log.find("Thyroid  -  0 f_Oth"), std::string::npos) << log;
  EXPECT_NE(log.find("Kidneys  +  1 Mass "), std::string::npos);
  EXPECT_NE(log.find("Other    +  1 Mass "), std::string::npos);
}

TEST_F(Readers, OthmassTakesTheFlaggedModelledRegionsOffTheBodyTissue) {
  ingestion();
  // "Kidneys" is in the list but takes nothing off, because the liver, region 6, is the one
  // flagged region of this model. The two results differ by the bone volume alone: for the adult
  // 65.7 without it and 60.7 with it.
  const auto with_bone = OTHMASS(model(), {"Liver", "C_Bone-S", "Other", "Kidneys"}, true, false);
  const auto without = OTHMASS(model(), {"Liver", "Other"}, false, false);
  const auto& sm = model().srcmap;
  for (int j = 1; j <= 6; ++j) {
    EXPECT_FLOAT_EQ(without[j], sm.BodyTis[j] - sm.HtCont[j] - sm.mass[6][j]);
    EXPECT_FLOAT_EQ(with_bone[j], sm.BodyTis[j] - sm.HtCont[j] - sm.mass[6][j] - sm.BoneVol[j]);
  }
}

}  // namespace
}  // namespace qiro::torvale::test
