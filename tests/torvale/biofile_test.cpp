// The systemic-model readers (TIMEBIO, DATABIO, the iodine paths, OTHMASS) run in the order the
// model assembly calls them, on the small model files of data/model.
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

// Compartments count from 1 in the order in which the readers first meet them. Excreta, feces and
// urine are held back in slots of their own and end up behind the rest; those slots must be blank
// afterwards, or a sink would stand in the table twice.
TEST_F(Readers, CompartmentsAreRegisteredInCallOrderWithTheSinksLast) {
  ingestion();
  const std::vector<std::string> expected = {"st_cont", "si_cont", "uli_cont", "lli_cont", "blood",
                                             "liver_1", "c_bone-s", "other",   "ub_cont",  "liver_2",
                                             "excreta", "feces",    "urine"};
  ASSERT_EQ(model().ncomp, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(model().compnam[i + 1], expected[i]) << i + 1;
  for (int slot : {kSlotExcreta, kSlotFeces, kSlotUrine}) EXPECT_TRUE(model().compnam[slot].empty());
  // Owners: the GI tract alone owns nothing; the systemic file owns what it names first.
  EXPECT_EQ(model().compown[comp("st_cont")], 0);
  EXPECT_EQ(model().compown[comp("blood")], 1);
  EXPECT_EQ(model().compown[comp("ub_cont")], 1);
  EXPECT_EQ(model().compown[comp("feces")], 0);
  // The member's rows leave out the contents compartments.
  EXPECT_EQ(model().nmemcomp[1], 5);
  // The five rows run from blood to liver_2. The bladder contents belong to the same owner and
  // were registered just before liver_2, yet they take no row, so liver_2 is fifth and not sixth.
  EXPECT_EQ(model().memcomp[1][1], "blood");
  EXPECT_EQ(model().memcomp[1][5], "liver_2");
}

// A transfer gets its number when its donor and receptor pair is first read, and a repeated pair
// reuses it. That is why blood to liver_1 stays number 6 and the total is 17 although one pair is
// given twice.
TEST_F(Readers, TransfersAreNumberedInReadingOrderAndAPairKeepsItsNumber) {
  ingestion();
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
  EXPECT_FLOAT_EQ(rate("blood", "liver_1", 4), 1.0f);
}

// The systemic ages 100, 365 and 7300 and the bladder ages 0 and 7300 merge into four grid ages,
// the shared 7300 appearing once. A file's rates are then spread over the whole grid, also at ages
// the file itself does not list.
TEST_F(Readers, AgesMergeIntoOneGridAndRatesAreLinearInDays) {
  ingestion();
  ASSERT_EQ(model().nagegrid, 4);
  const int grid[] = {0, 100, 365, 7300};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(model().agegrid[k + 1], grid[k]);
  // Systemic rates 3, 2, 1 at 100, 365 and 7300 days: the first value below the first age.
  const float bone[] = {3.0f, 3.0f, 2.0f, 1.0f};
  for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(rate("blood", "c_bone-s", k), bone[k - 1]);
  // Bladder 24/d at 0 d and 12/d at 7300 d, linear between.
  const float bladder[] = {24.0f, 24.0f - 12.0f * 100 / 7300, 23.4f, 12.0f};
  // The value at 365 days is 24 - 12 * 365 / 7300 = 23.4.
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(rate("ub_cont", "urine", k), bladder[k - 1], 1e-5);
  // One GI age: the same rate everywhere.
  for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(rate("si_cont", "uli_cont", k), 6.0f);
}

// Trace must be on before the readers run, since they write these lines as they go. The irmatrix
// line ties in with the numbering test: compartment 2 is si_cont, 5 is blood, and their transfer
// is number 5. The f1 line fits a straight line from 0.3 at birth to 0.01 at 7300 days, which
// gives 0.2855 at 365 days, printed as 2.9E-01.
TEST_F(Readers, TraceModeWritesItsLinesToTheCaseLog) {
  ctx_.trace = true;
  ingestion();
  const std::string log = log_text();
  for (const char* line : {" In TIMEBIO Routine ....", " Number of ages =  3", " Agegroup    Age", "newborn   100",
                           " TIMEGIT: Number of age groups =  1", " GI-Tract Compartments",
                           "  1 st_cont    si_cont   ", "In COMPRAKE: 13 compartments:",
                           " TIMEF1: Number of ages w f1 values =  2", "     0       3.00E-01",
                           " irmatrix( 2,  5) =  5", "f1 =   3.0E-01  3.0E-01  2.9E-01  1.0E-02",
                           "DATABIO: number of transfers =  5", "BLADDAT: Number of transfers = 16",
                           "Blood      ->Liver_1    4.000E+00 4.000E+00 2.000E+00 1.000E+00"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// A Te-like parent with an iodine daughter in shared kinetics.
class IodinePath : public Readers {
 protected:
  // The order matters. Both members' files and the bladder first register their ages and
  // compartments, then the grid is sorted and COMPRAKE settles the compartment list. The rate
  // readers come last because rates are stored by grid age and compartment pair, and both must be
  // final by then.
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

// This repeats the calls of IodinePath on the plain fixture, because the SetUp of IodinePath has
// run the readers before a test body could switch the trace on.
TEST_F(Readers, IodineReadersTraceWithoutFault) {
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
  EXPECT_FLOAT_EQ(rate("blood", "thyroid_i", 1, 1), 0.0f);
  // "UB_CONT" in capitals is the parent's bladder contents, not a suffixed name.
  EXPECT_FLOAT_EQ(rate("blood", "ub_cont", 1, 2), 1.9f);
  EXPECT_FLOAT_EQ(rate("blood", "ub_cont", 1, 1), 3.0f);
  // The thyroid counts in the source region of the standard names.
  bool thyroid = false;
  for (int s = 1; s <= model().nSOrg; ++s) thyroid = thyroid || model().csour[s] == "Thyroid";
  EXPECT_TRUE(thyroid);
}

// A rate of 1000 per day empties a compartment with a mean stay of 1/1000 day, about 86 seconds.
// The daughter gets it where she has no kinetics of her own for a parent compartment; the parent's
// rates of 0.4 and 0.6 on the same transfer must survive that.
TEST_F(IodinePath, ParentKeepsItsRateWhereTheDaughterIsClearedPromptly) {
  for (const char* c : {"kidneys", "other"}) {
    const int n = tran(c, "blood");
    ASSERT_GT(n, 0);
    for (int k = 1; k <= model().nagegrid; ++k) {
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
    // The parent's other tissue is the body less the heart contents and the kidneys, which the
    // parent models itself. The thyroid stays inside it. In the first column this is 3.5 - 0.036 -
    // 0.025 = 3.439.
    const float other = body[j - 1] - heart[j - 1] - kidneys[j - 1];
    EXPECT_NEAR(model().biocarry.OthMass1[j], other, 1e-5);
    // The lumped thyroid receives its share by mass, 0.0013 / 3.439 or about 0.00038 in the first
    // column. Index 0 holds what is left for the rest of the tissue, so with one lumped region the
    // two fractions add up to 1.
    EXPECT_NEAR(model().f_Oth[1][j][1], thyroid[j - 1] / other, 1e-7);
    EXPECT_NEAR(model().f_Oth[1][j][0], 1.0f - thyroid[j - 1] / other, 1e-6);
  }
  // In the log a minus marks a region lumped into other tissue, listed with its fraction, and a
  // plus marks a modelled one, listed with its mass.
  const std::string log = log_text();
  EXPECT_NE(log.find("Thyroid  -  0 f_Oth"), std::string::npos) << log;
  EXPECT_NE(log.find("Kidneys  +  1 Mass "), std::string::npos);
  EXPECT_NE(log.find("Other    +  1 Mass "), std::string::npos);
}

// Row 6 of the mass table is what naming the liver takes off. The call with C_Bone-S also loses
// the bone volume, while Kidneys in its list changes nothing here.
TEST_F(Readers, OthmassTakesTheFlaggedModelledRegionsOffTheBodyTissue) {
  ingestion();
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
