// The console run in a scratch tree: the nuclide list, the grid file choices, the loop with
// its summary lines and warnings, and the ends of the input.
#include <gtest/gtest.h>

#include "platform/fortran_format.h"
#include "support/text.h"
#include "tests/plorine/harness.h"

namespace plorine_test {
namespace {

using qiro::testing::read_lines;
using qiro::testing::slurp;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Drops the three heading records. The min keeps the start within a file that has fewer lines,
// which then gives an empty list.
std::vector<std::string> data_records(const sfs::path& grid) {
  auto lines = read_lines(grid);
  return std::vector<std::string>(lines.begin() + std::min<std::size_t>(3, lines.size()), lines.end());
}

TEST(PlorineRunTest, TypedListWithAMissingNuclideAndATwin) {
  // After "i" come the typed names up to End, then "a" for air submersion. The last empty line
  // answers the key press that the warning for Xx-999 waits for; without it the run would end at
  // the end of the input.
  TreeHarness t("i\nco-60\nXx-999\ncs-137\nCO-60\nEnd\na\n\n");
  ASSERT_EQ(t.run(), 0) << t.output();
  const std::string out = t.output();
  EXPECT_TRUE(has(out, " PLORINE: External Dose Calculation\n          Ver. 6.0 (Jly 21, 2005)\n")) << out;
  EXPECT_TRUE(has(out, "\"End\" or blank response exits input routine.\nNuclide -> ")) << out;
  EXPECT_TRUE(has(out, " WARNING-Cannot find decay data for Xx-999 \nPress any key to continue\n")) << out;
  EXPECT_TRUE(has(out, " Nuclide    T1/2    Ndecay  Dec Mode Photon ElectBeta Brem\n"
                       "Co-60   5.2714  y       39 B-          2    0    2   60\n")) << out;
  EXPECT_TRUE(has(out, "\n Elapsed time (100 s) =       0\n")) << out;

  const auto grid = read_lines(t.ext / "dfful.sub");
  // Three heading records and three nuclides, as Xx-999 gets none.
  ASSERT_EQ(grid.size(), 6u);
  // The name takes 8 columns and 27 values take 9 each, which makes 251.
  for (const auto& r : grid) EXPECT_EQ(r.size(), 251u);
  // Equal records also show that nothing from Cs-137 is carried over into the next nuclide, and
  // that the case of the typed name does not matter.
  EXPECT_EQ(grid[3], grid[5]);  // Co-60 twice, Cs-137 between
  EXPECT_EQ(grid[3].substr(0, 8), " Co-60  ");
  EXPECT_EQ(grid[4].substr(0, 8), " Cs-137 ");

  const auto log = read_lines("Plorine.log");
  ASSERT_GE(log.size(), 13u);
  EXPECT_EQ(log[0], "            PLORINE: Mar 05, 2007, at 09:04");
  EXPECT_EQ(log[1].substr(0, 35), "PLORINE code compilation was:      ");
  EXPECT_EQ(log[2].substr(0, 47), "Radiation index data file was:     DEMO.NDX    ");
  EXPECT_EQ(log[5].substr(0, 47), "Photon response data file was:     SUBRESP.DAT ");
  EXPECT_EQ(log[6].substr(0, 34), "Bremsstrahlung data file was:     ");
  EXPECT_EQ(log[7].substr(0, 35), "Electron skin response file was:   ");
  EXPECT_EQ(log[8], std::string(75, '-'));
  EXPECT_EQ(log[9], " Nuclide    T1/2    Ndecay  Dec Mode Photon Elect Beta Brem");
  EXPECT_EQ(log[10].substr(0, 55), "Co-60   5.2714  y       39 B-          2    0    2   60");
  EXPECT_EQ(log[11], " WARNING-Cannot find decay data for Xx-999 ");
  // The log shows the skin's photon part and the electron and beta part apart; the grid
  // record holds their sum.
  double photon = 0, electron = 0, skin = 0;
  qiro::ff::read("(55X,2E9.0)", log[10], photon, electron);
  // Skin is the organ with index 16, so 16 value columns of width 9 stand between the name and its
  // value.
  const int skin_col = 8 + 16 * 9;
  qiro::ff::read("(E9.0)", grid[3].substr(skin_col, 9), skin);
  EXPECT_GT(electron, 0.0);
  // The comparison allows for the rounding of the three printed numbers.
  EXPECT_NEAR(skin, photon + electron, 0.006 * skin);
}

TEST(PlorineRunTest, AListFileInTheWorkFolder) {
  // The first name has no file and is asked for again; the second is found although the file name
  // is in capitals.
  TreeHarness t("f\nnolist\nmylist\na\n");
  qiro::testing::write_file("MYLIST.INP", {"H-3", "Po-218", "Co-60"});
  ASSERT_EQ(t.run(), 0) << t.output();
  EXPECT_TRUE(has(t.output(), "\nInput does not exist nolist.INP\nTry again or <Enter> to abort.\n")) << t.output();
  const auto recs = data_records(t.ext / "dfful.sub");
  ASSERT_EQ(recs.size(), 3u);
  // A nuclide whose doses are all zero still gets its record, with 27 zero fields.
  std::string zero = " H-3    ";
  for (int k = 0; k < 27; ++k) zero += " 0.0     ";
  EXPECT_EQ(recs[0], zero);
  // The request file takes the line with index 5, which holds the photon response file when the
  // list is typed.
  EXPECT_EQ(read_lines("Plorine.log")[5].substr(0, 47), "Radionuclide request file was:     MYLIST.INP  ");
}

TEST(PlorineRunTest, AnEmptyListNameAborts) {
  // The empty line answers the question for the list name, and the run ends with status 1 before a
  // geometry is asked for.
  TreeHarness t("f\n\n");
  EXPECT_EQ(t.run(), 1);
  EXPECT_TRUE(has(t.output(), "User aborting VESKAR\n"));
}

TEST(PlorineRunTest, AppendingKeepsOneHeading) {
  TreeHarness t("i\nCo-60\n\na\n");
  ASSERT_EQ(t.run(), 0) << t.output();
  // A second and a third run append.
  for (int again = 0; again < 2; ++again) {
    // The flags left from the earlier reading have to be cleared, since a stream at its end would
    // refuse the new text. The added "y" answers the question whether to append, which comes up
    // because the grid file now exists.
    t.in.clear();
    t.in.str("i\nCs-137\n\na\ny\n");
    ASSERT_EQ(t.run(), 0) << t.output();
  }
  const auto grid = read_lines(t.ext / "dfful.sub");
  // Three heading records, Co-60 and Cs-137 twice; a repeated heading would make it 12.
  ASSERT_EQ(grid.size(), 6u);
  EXPECT_EQ(grid[0].substr(0, 30), " Dose Equivalent Rate (Sv/s) p");
  EXPECT_EQ(grid[3].substr(0, 8), " Co-60  ");
  EXPECT_EQ(grid[4], grid[5]);
}

TEST(PlorineRunTest, AppendingToAnEmptyFileWritesTheHeading) {
  TreeHarness t("i\nCo-60\n\na\ny\n");
  // The file exists, so the append question is asked and needs the "y", but it has no heading yet.
  // The run must write the three heading lines before its one record.
  qiro::testing::write_bytes(t.ext / "dfful.sub", "");
  ASSERT_EQ(t.run(), 0) << t.output();
  EXPECT_EQ(read_lines(t.ext / "dfful.sub").size(), 4u);
}

TEST(PlorineRunTest, AppendingToOtherColumnsStopsUnwritten) {
  TreeHarness t("i\nCo-60\n\na\ny\n");
  // Has three heading lines like a real grid file, but its column line differs. Records added
  // below it would stand under the wrong columns, so the run must stop and leave the file
  // unchanged to the byte.
  const std::string other = "title\r\nlayout\r\n Nuclide Other columns\r\n";
  qiro::testing::write_bytes(t.ext / "dfful.sub", other);
  EXPECT_EQ(t.run(), 1);
  EXPECT_EQ(slurp(t.ext / "dfful.sub"), other);
  EXPECT_TRUE(has(t.output(), "no record was added to it ****")) << t.output();
}

TEST(PlorineRunTest, ANewNameThatExistsIsOverwrittenOnlyWhenTold) {
  // The answers after "a" are: do not append, do not overwrite, an empty name, the name old.grd,
  // do not overwrite that either, and at last new.grd.
  TreeHarness t("i\nCo-60\n\na\nn\nn\n\nold.grd\nn\nnew.grd\n");
  qiro::testing::write_bytes(t.ext / "dfful.sub", "kept\r\n");
  qiro::testing::write_bytes("old.grd", "kept too\r\n");
  ASSERT_EQ(t.run(), 0) << t.output();
  EXPECT_EQ(slurp(t.ext / "dfful.sub"), "kept\r\n");
  EXPECT_EQ(slurp("old.grd"), "kept too\r\n");
  EXPECT_EQ(read_lines("new.grd").size(), 4u);
  const std::string out = t.output();
  // Empty name: asked again; existing name: asked whether to overwrite.
  const auto first = out.find("Input new file name -> ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_TRUE(has(out.substr(first), "Input new file name -> Input new file name -> ")) << out;
  EXPECT_TRUE(has(out.substr(first), "Over write the existing file ->")) << out;
}

TEST(PlorineRunTest, EndOfInputStopsAndKeepsTheRecordsWritten) {
  // Each input breaks off at a different point: before the first answer, inside the typed list, at
  // the geometry choice, after later choices, and at the key press that follows a warning.
  const std::vector<std::string> cut = {"", "i\n", "i\nCo-60\n", "i\nCo-60\n\n", "i\nCo-60\n\ns\nv\n",
                                        "i\nCo-60\nXx-999\n\na\n"};
  for (const auto& input : cut) {
    TreeHarness t(input);
    EXPECT_EQ(t.run(), 1) << input;
    EXPECT_TRUE(has(t.output(), "the console input ended")) << input << t.output();
  }
  TreeHarness t("i\nCo-60\nXx-999\n\na\n");
  EXPECT_EQ(t.run(), 1);
  // Co-60 was written before the warning for Xx-999 waited for a key, and its record must survive
  // the stop.
  EXPECT_EQ(data_records(t.ext / "dfful.sub").size(), 1u);
}

TEST(PlorineRunTest, MoreThan2000NamesAreCutWithAWarning) {
  // The input ends after the geometry choice, so this warning, unlike the one for a missing
  // nuclide, must not wait for a key; if it did, the run would end with status 1.
  TreeHarness t("f\nmany\na\n");
  std::vector<std::string> names(2000, "H-3");
  // These two stand at positions 2001 and 2002, just past the limit, so Po-218 is the one the
  // warning names.
  names.push_back("Po-218");
  names.push_back("Co-60");
  qiro::testing::write_file("MANY.INP", names);
  ASSERT_EQ(t.run(), 0) << t.output().substr(0, 2000);
  EXPECT_EQ(data_records(t.ext / "dfful.sub").size(), 2000u);
  const std::string warning = " WARNING-The list holds 2002 nuclides; only the first 2000 are done.\n"
                              "         The first one left out is Po-218.\n";
  EXPECT_TRUE(has(t.output(), warning));
  std::string log = slurp("Plorine.log");
  EXPECT_TRUE(has(log, "The first one left out is Po-218.\r\n"));
}

TEST(PlorineRunTest, ABadResponseFileStopsBeforeTheGridIsTouched) {
  TreeHarness t("i\nCo-60\n\na\n");
  auto lines = read_lines(t.ext / "subresp.dat");
  // Index 8 is the fourth organ line after five heading lines, and the name starts after one
  // blank. The new name is padded to 16 so that the numbers keep their columns.
  lines[8].replace(1, 16, qiro::pad("Pineal", 16));
  qiro::testing::write_file(t.ext / "subresp.dat", lines);
  qiro::testing::write_bytes(t.ext / "dfful.sub", "earlier\r\n");
  EXPECT_EQ(t.run(), 1);
  EXPECT_TRUE(has(t.output(), "Error in organ names: Pineal          \nCorrect the organ name.\n")) << t.output();
  // The earlier content proves that the response file is checked before the grid file is opened
  // for writing.
  EXPECT_EQ(slurp(t.ext / "dfful.sub"), "earlier\r\n");
}

}  // namespace
}  // namespace plorine_test

namespace plorine_test {
namespace {

// The decay data set in the work folder itself: index.dat with index.rad and index.bet.
TEST(PlorineRunTest, ADecayDataSetInTheWorkFolder) {
  TreeHarness t("i\nCo-60\n\na\n");
  const auto nuc = t.root / "dat" / "nuc";
  sfs::copy_file(nuc / "demo.ndx", "index.dat");
  sfs::copy_file(nuc / "demo.rad", "index.rad");
  sfs::copy_file(nuc / "demo.bet", "index.bet");
  // With the file named in PLORINE.INI gone, the run can succeed only through index.dat in the
  // work folder. The other two files are then found by its stem, as index.rad and index.bet.
  sfs::remove(nuc / "demo.ndx");
  ASSERT_EQ(t.run(), 0) << t.output();
  const auto log = qiro::testing::read_lines("Plorine.log");
  EXPECT_EQ(log[2].substr(0, 47), "Radiation index data file was:     INDEX.DAT   ");
  EXPECT_EQ(log[3].substr(0, 47), "Radiation data file was:           INDEX.RAD   ");
  EXPECT_EQ(log[4].substr(0, 47), "Beta spectrum data file was:       INDEX.BET   ");
  EXPECT_EQ(read_lines(t.ext / "dfful.sub").size(), 4u);
}

}  // namespace
}  // namespace plorine_test
