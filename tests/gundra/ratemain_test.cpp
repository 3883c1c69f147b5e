// Whole GUNDRA runs on scratch trees: file layouts, anchor lines, run modes and the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/gundra/harness.h"

namespace qiro::gundra::test {
namespace {

// Prefix search: rfind with position 0 tests just the start of each line, so an anchor in mid-line
// is no match. The result is the first index at or after from, or -1. Callers use it as a base for
// offsets into the same vector, so a -1 must be caught by an assertion before it is used as an
// index.
int find_line(const std::vector<std::string>& lines, const std::string& begin, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].rfind(begin, 0) == 0) return i;
  return -1;
}

// Position matters as much as spelling: the SEE and mass lambdas receive the 1-based number of a
// target, so Kidneys is 10 and a name inserted before it would shift that. The length, 29, is also
// built into the expected organ count and into the row widths of the database.
const std::vector<std::string> kTargets{"Adrenals", "UB_Wall", "Bone_Sur", "Brain",    "Breasts", "St_Wall",
                                        "SI_Wall",  "ULI_Wall", "LLI_Wall", "Kidneys",  "Liver",   "Muscle",
                                        "Ovaries",  "Pancreas", "R_Marrow", "Skin",     "Spleen",  "Testes",
                                        "Thymus",   "Thyroid",  "Uterus",   "ET1-bas",  "ET2-bas", "LN-ET",
                                        "BBi-bas",  "BBi-sec",  "bbe-sec",  "AI",       "LN-Th"};
const std::vector<std::string> kAges{"newborn", "age 1", "age 5", "age 10", "age 15", "adult male"};

// Inputs of one run. stems and ages are parallel: write_case reads ages[k] for stems[k], so a test
// that changes one list must change the other. The defaults describe a two-file absorbed-dose case
// in mode 'h'.
struct Case {
  std::vector<std::string> stems{"pu39ha01", "pu39ha06"};
  std::vector<int> ages{100, 7300};
  // Decides which database the run writes, as the tests show: 'h' gives the .hdb file, 'g' the
  // .gdb file and 'j' the .jdb file, each with its own row layout.
  char mode = 'h';
  // write_case compares this with the exact text "ABSORBED DOSE"; other text makes it write
  // equivalent-dose SEE files.
  std::string dose = "ABSORBED DOSE";
  std::vector<double> times{0, 0.5, 1, 2, 5, 10, 100, 1000, 20000};  // nine: two table lines a block
  std::vector<std::string> nuclides{"Pu-239", "U-235"};
};

// The case of the single activity file pu39ha01 (age 7300 d).
Case one_stem() {
  Case c;
  c.stems = {"pu39ha01"};
  c.ages = {7300};
  return c;
}

// The SEE file of one member of the case (parent Pu-239 or daughter U-235) for the demo organs.
SeeSpec case_see(const std::string& nuclide) {
  SeeSpec s;
  s.nuclide = nuclide;
  // std::array is spelled out on both arms because a bare brace list cannot be an operand of the
  // conditional operator.
  s.flags = nuclide == "U-235" ? std::array<char, 6>{'n', 'y', 'y', 'n', 'n', 'n'}
                               : std::array<char, 6>{'n', 'y', 'n', 'y', 'y', 'n'};
  s.ages = kAges;
  s.sources = {"Liver", "ET2-bas", "Other"};
  s.targets = kTargets;
  // The source flag is ignored, so a region has the same mass as source and as target, and both
  // nuclides get equal masses. The run compares the masses of the SEE files, and
  // FailedCheckKeepsEarlierResults changes one value to make that comparison fail.
  s.mass = [](int r, int a, bool) { return 0.01 * r + 0.1 * a; };
  return s;
}

// Writes one activity file per stem, one SEE file per nuclide and then the case list. Each
// activity file carries the full age list but its own exposure age. Tests that need special SEE
// data call write_see again afterwards for the same nuclides, replacing these files. The batch
// control file is left to make_batch.
void write_case(Tree& tree, const Case& c) {
  for (std::size_t k = 0; k < c.stems.size(); ++k) {
    ActSpec a;
    a.stem = c.stems[k];
    a.sources = {"Liver", "ET2-bas", "Other"};
    a.nuclides = c.nuclides;
    a.times = c.times;
    a.expAge = c.ages[k];
    a.ages = c.ages;
    a.mode = c.mode;
    // The product is a divisor, so none of the three indices may be 0. The value depends neither
    // on the stem nor on the exposure age, so files of equal age hold equal activities;
    // EveryActivityFileStartsFromZeroDoseRates relies on that.
    a.value = [](int m, int i, int j) { return 1.0e-2 / (m * i * j); };
    write_act(tree.work, a);
  }
  // One flag sets both the quantity and the table type, which keeps the two consistent: absorbed
  // dose goes with low-hi let tables, equivalent dose with total only.
  const bool absorbed = c.dose == "ABSORBED DOSE";
  for (std::size_t n = 0; n < c.nuclides.size(); ++n) {
    SeeSpec s = case_see(c.nuclides[n]);
    s.quantity = absorbed ? "absorbed dose" : "equivalent dose";
    s.tableType = absorbed ? "low-hi let" : "total only";
    // Letter 'h' gets values 50 times those of the other letters (5.0e-11 against 1.0e-12). With a
    // = 1, t = 1 and j = 1 the 'h' value is 5.0e-11 * 1.1 * 2 = 1.1e-10. Growth with a, t and j
    // keeps neighbouring table entries apart.
    s.see = [](int a, int t, char L, int j) { return (L == 'h' ? 5.0e-11 : 1.0e-12) * (1 + 0.1 * a) * (t + j); };
    write_see(tree.work, s);
  }
  write_case_list(tree, c.stems, c.dose);
}

void make_batch(Tree& tree) {
  tree.write("$BATCH.DIR", "BATCH1\n");
  tree.write("BATCH1.out", "batch job log\n");
}

// Checks the layout by anchors and offsets: a heading is located once and the lines after it are
// addressed relative to it. A line added to or dropped from the output therefore shifts the later
// expectations of the same section.
TEST(GundraRun, BatchRunDoseRateFileLayout) {
  Tree tree;
  Case c;
  write_case(tree, c);
  make_batch(tree);
  RunResult r = run_gundra(tree, {"batch"});
  ASSERT_EQ(r.status, 0) << r.console << tree.read("pu39ha01.log");
  EXPECT_EQ(r.console.find("MAJOR PROGRAM LOOP"), std::string::npos);
  // ESC followed by "[" begins a terminal control sequence, which has no place in captured batch
  // output.
  EXPECT_EQ(r.console.find("\x1b["), std::string::npos);

  const auto drt = tree.lines("pu39ha01.drt");
  EXPECT_EQ(drt[0], "This is GUNDRA dose rate file pu39ha01.drt");
  // The stamp is a constant, so the run has to see a fixed clock. The same date and time return in
  // the database rows and in BATCH1.out.
  EXPECT_EQ(drt[1], "<<   GUNDRA Ver. 8.4 (Jly 15, 2006) --- Run Jul 15, 2006, at 14:05 >>");
  EXPECT_EQ(drt[2].substr(0, 47), "GUNDRA exe file was:               GUNDRA.EXE  ");
  EXPECT_EQ(drt[5].substr(0, 47), "Activity file was:                 PU39HA01.ACT");
  EXPECT_EQ(drt[2].size(), 74u);
  EXPECT_EQ(drt[6], "... Following info is from file PU39HA01.ACT:");
  const int endDir = find_line(drt, "END DIRE");
  ASSERT_GT(endDir, 0);
  EXPECT_EQ(drt[endDir].size(), 80u);
  // The counts come from Case: 1 title, 3 sources, 2 nuclides, 9 times, exposure age 100 and mode
  // h.
  EXPECT_EQ(drt[endDir + 1], "  1  3  2    9    100 h  nTitle, nSOrg, nNuc, NumTim, ExpAge, InMode");
  EXPECT_EQ(drt[endDir + 3], "Pu-239     28.79  y 3.0E-01 1.0E+00 f E");
  EXPECT_EQ(drt[endDir + 5], " 3 = number of source organs");
  EXPECT_EQ(drt[endDir + 6], "... End of info from file PU39HA01.ACT");
  EXPECT_EQ(drt[endDir + 7].substr(0, 47), "SEE input file was:                PU239DL.SEE ");
  EXPECT_EQ(drt[endDir + 8].substr(0, 47), "SEE input file was:                U235DL.SEE  ");
  EXPECT_EQ(drt[endDir + 9], "... Following info is from file PU239DL.SEE :" + std::string(35, ' '));
  // Copy of the first SEE file: records 2 to 6, the age records, the titles, the decay lines.
  const int end1 = find_line(drt, "... End of info from file PU239DL.SEE");
  // The sum is the distance between the two marker lines, 31: 30 copied lines and one step from
  // the heading to the first of them.
  EXPECT_EQ(end1 - (endDir + 9), 1 + 5 + 1 + 18 + 2 + 4);
  const int end2 = find_line(drt, "... End of info from file U235DL.SEE");
  // The second SEE file is copied without age records and titles. Its heading, 5 records, 4 decay
  // lines and the step to its own closing marker make 11.
  EXPECT_EQ(end2 - end1, 1 + 5 + 4 + 1);

  const int b1 = find_line(drt, "END HEADER RECORDS");
  ASSERT_EQ(b1, end2 + 1);
  // 19 characters of text and 55 dashes give 74, the width also expected of the file-name lines at
  // the top.
  EXPECT_EQ(drt[b1], "END HEADER RECORDS " + std::string(55, '-'));
  // 100 days divided by 365 is 0.274, printed as 0.27.
  EXPECT_EQ(drt[b1 + 1], "  100.0 d, or  0.27 y = exposure age (from activity file)");
  EXPECT_EQ(drt[b1 + 2], "  9 = # of times (from activity file)");
  EXPECT_EQ(drt[b1 + 3], "Time array, in days (from activity file):");
  // Eight fields of ten columns fill a line, so the ninth time spills onto the next one. The dose
  // rates below wrap in the same way.
  EXPECT_EQ(drt[b1 + 4], " 0.000E+00 5.000E-01 1.000E+00 2.000E+00 5.000E+00 1.000E+01 1.000E+02 1.000E+03");
  EXPECT_EQ(drt[b1 + 5], " 2.000E+04");
  EXPECT_EQ(drt[b1 + 6], " 3 = # of source organs (from activity file; for info only). Source organs were:");
  EXPECT_EQ(drt[b1 + 7], "Liver     ET2-bas   Other   ");
  EXPECT_EQ(drt[b1 + 8], "29 = # of target organs (from SEE files)");
  EXPECT_EQ(drt[b1 + 9], "BOTH LET       ");
  EXPECT_EQ(drt[b1 + 10], "absorbed dose rates (Gy/d/Bq) at each time for each target organ follow:");
  EXPECT_EQ(drt[b1 + 11], "adrenals, l = absorbed dose rate (Gy/d/Bq) from Low-LET radiations ");
  // Nine rates print as 8 * 10 = 80 columns and then one field of 10. With its heading and its
  // committed-dose line a block is four lines long, which is why the next heading stands at b1 +
  // 15 and why the last blocks are expected 4 lines apart.
  EXPECT_EQ(drt[b1 + 12].size(), 80u);
  EXPECT_EQ(drt[b1 + 13].size(), 10u);
  EXPECT_EQ(drt[b1 + 14].rfind("Committed Dose (Gy/Bq) = ", 0), 0u);
  EXPECT_EQ(drt[b1 + 15], "adrenals, h = absorbed dose rate (Gy/d/Bq) from High-LET radiations");
  const int ov = find_line(drt, "ovaries , h");
  ASSERT_GT(ov, 0);
  EXPECT_NE(drt[ov + 3].find(" Genetic Dose ="), std::string::npos);
  // Just the length of this sample line is compared; its numbers are placeholders for two values
  // of nine characters.
  EXPECT_EQ(drt[ov + 3].size(), std::string("Committed Dose (Gy/Bq) = 1.000E-00 Genetic Dose = 1.000E-00").size());
  const int et = find_line(drt, "ET_Reg  , l = absorbed dose rate (Gy/d/Bq) from Low-LET radiations ");
  const int lu = find_line(drt, "Lung_66 , h = absorbed dose rate (Gy/d/Bq) from High-LET radiations");
  ASSERT_GT(et, 0);
  ASSERT_GT(lu, et);
  EXPECT_EQ(drt[et + 3].find("Genetic"), std::string::npos);
  const int eff = find_line(drt, "Effective Dose Rate (Sv/d/Bq).  ");
  const int rem = find_line(drt, "Remaindr, equiv. dose rate.  ");
  ASSERT_EQ(eff, lu + 4);
  ASSERT_EQ(rem, eff + 4);
  EXPECT_EQ(drt[eff + 3].rfind("Committed Dose (Sv/Bq) = ", 0), 0u);
  // The remainder block is the last thing in the file: its four lines end exactly at the end.
  EXPECT_EQ(static_cast<int>(drt.size()), rem + 4);
  // Either remainder formula is accepted here, but the effective-dose heading and the remainder
  // heading must agree on which one was used. SplitRemainderHeadings forces the split case.
  const bool split = drt[eff].find("Exceptional") != std::string::npos;
  EXPECT_EQ(drt[rem].find("Split formulation;  Max organ: ") != std::string::npos, split);
  EXPECT_EQ(drt[rem].find("Normal formulation;  Max weighted organ: ") != std::string::npos, !split);

  // The database: title, heading and two rows per activity file.
  const auto db = tree.lines("BATCH1.hdb");
  ASSERT_EQ(db.size(), 2u + 2 * 2);
  // The 29 targets plus ET_Reg and Lung_66. The other 87 columns of a row are 36 up to the
  // component letter, 20 for h_Rem and e_50, and 31 for the file name and the two dates, so a row
  // is 87 + 310 = 397 wide.
  const std::size_t n = 29 + 2;
  EXPECT_EQ(db[0].size(), 417u);
  EXPECT_EQ(db[0].rfind("Inhalation Dose Coefficients: Committed Absorbed Dose per Unit Intake (Gy/Bq)", 0), 0u);
  EXPECT_EQ(db[0].back(), '|');
  EXPECT_EQ(db[1].size(), 87 + 10 * n);
  EXPECT_EQ(db[1].substr(0, 56), "Nuclide  Age   AMAD  Class/f1        Adrenals  UB_Wall  ");
  EXPECT_NE(db[1].find(" ET_Reg    Lung_66   h_Rem     e_50     Biokinetic Data File    Date  |"), std::string::npos);
  EXPECT_EQ(db[2].size(), 87 + 10 * n);
  EXPECT_EQ(db[2].substr(0, 36), "Pu-239   100 1.0E+00 f E 3.0E-01 2 L");
  EXPECT_EQ(db[2].substr(db[2].size() - 31), " SR.DEF       05-17-06 07-15-06");
  EXPECT_EQ(db[3].size(), 87 + 10 * n);
  // The second row of an activity file leaves the identifying columns blank and carries just its
  // component letter, yet it is padded to full width and closed with '$'.
  EXPECT_EQ(db[3].substr(0, 36), std::string(35, ' ') + "H");
  EXPECT_EQ(db[3].back(), '$');
  EXPECT_EQ(db[4].substr(0, 12), "Pu-239  7300");

  const auto out = tree.lines("BATCH1.out");
  EXPECT_EQ(out.back(), std::string(12, ' ') + "GUNDRA:  Jul 15, 2006, at 14:05");
  const std::string log = tree.read("pu39ha01.log");
  // read returns the stored CR LF line ends, so they appear in the expected text. Tests that fetch
  // the log with text match plain line feeds instead.
  EXPECT_NE(log.find(" The following dose rate files have been written:\r\n pu39ha01.drt   pu39ha06.drt\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\r\n Program GUNDRA ended normally.\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::directory_iterator(tree.work) != std::filesystem::directory_iterator());
  // A .tmp file is compared with ".none" and fails, while other files are compared with themselves
  // and pass. The loop thus requires that no temporary output is left behind after a normal run.
  for (const auto& e : std::filesystem::directory_iterator(tree.work))
    EXPECT_EQ(e.path().extension(), e.path().extension() == ".tmp" ? ".none" : e.path().extension());
}

// Runs modes 'g' and 'j' with a single activity file and a single time. The total-only tables give
// one component, so each database has a title, a heading and one row with the letter T.
TEST(GundraRun, EquivalentDoseFileAndRouteTables) {
  struct Route {
    char mode;
    const char* ext;
    // Row width without the 31 dose columns: the part up to the letter, then 20 for h_Rem and e_50
    // and 31 for file name and dates. Mode g has 24 + 51 = 75, mode j has 22 + 51 = 73.
    std::size_t rowBase;
  } routes[] = {{'g', "BATCH1.gdb", 75}, {'j', "BATCH1.jdb", 73}};
  for (const Route& rt : routes) {
    Tree tree;
    Case c;
    c.dose = "EQUIVALENT DOSE";
    c.mode = rt.mode;
    c.stems = {"pu39gg01"};
    c.ages = {1825};
    c.times = {0.0};  // transformations only: one time
    write_case(tree, c);
    tree.write("$BATCH.DIR", "BATCH1\n");  // no job log yet: the run creates it
    RunResult r = run_gundra(tree, {"batch"});
    ASSERT_EQ(r.status, 0) << r.console;
    // Comparing the whole file shows that a newly created job log holds the stamp line and nothing
    // else.
    EXPECT_EQ(tree.read("BATCH1.out"), std::string(12, ' ') + "GUNDRA:  Jul 15, 2006, at 14:05\r\n");
    const auto hrt = tree.lines("pu39gg01.hrt");
    const int b1 = find_line(hrt, "END HEADER RECORDS");
    ASSERT_GT(b1, 0);
    // One line earlier than in the nine-time layout (b1 + 9 there), because a single time fits on
    // one line of the time array.
    EXPECT_EQ(hrt[b1 + 8], "EQUIVALENT DOSE");
    EXPECT_EQ(hrt[b1 + 9], "equivalent dose(Sv/Bq) at each time for each target organ follow:");
    EXPECT_EQ(hrt[b1 + 10], "adrenals, t = equivalent dose (Sv/Bq) from Total radiations   ");
    EXPECT_EQ(hrt[b1 + 12], "Committed Dose (Sv/Bq) =" + hrt[b1 + 11]);  // the single value is the dose
    const auto db = tree.lines(rt.ext);
    ASSERT_EQ(db.size(), 3u);
    const std::size_t n = 29 + 2;
    EXPECT_EQ(db[2].size(), rt.rowBase + 10 * n);
    if (rt.mode == 'g') {
      EXPECT_EQ(db[0].size(), 405u);
      EXPECT_EQ(db[1].size(), 75 + 10 * n);
      EXPECT_EQ(db[2].substr(0, 24), "Pu-239  1825 3.0E-01 1 T");
    } else {
      EXPECT_EQ(db[0], "Injection Dose Coefficients: Committed Equivalent Dose per Unit Intake (Sv/Bq)");
      // In this mode the heading is two columns shorter than the rows (71 against 73), so the two
      // widths are checked separately.
      EXPECT_EQ(db[1].size(), 71 + 10 * n);
      EXPECT_EQ(db[2].substr(0, 22), "Pu-239  1825 0.0E+00 T");
    }
  }
}

// Each scope starts from a fresh tree and leaves out one thing a batch run needs: the batch
// control file, the case list, or the program file in bin. Each must end with status 1 and a
// message on the console.
TEST(GundraRun, RunModeFailures) {
  {
    Tree tree;
    write_case(tree, Case{});
    RunResult r = run_gundra(tree, {"batch"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "    $BATCH.DIR does not exist\n    Check work subdirectory for the file.\n    Calculations are terminated.\n");
    EXPECT_FALSE(tree.exists("pu39ha01.drt"));
  }
  {
    Tree tree;
    make_batch(tree);
    RunResult r = run_gundra(tree, {"batch"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find("it is required for a batch run of this program"), std::string::npos) << r.console;
  }
  {
    Tree tree;
    write_case(tree, Case{});
    make_batch(tree);
    // The message still appears with bin/gundra gone, so this file is something the run looks for
    // and not the program that run_gundra starts. The text names it by its DOS path.
    std::filesystem::remove(tree.root + "/bin/gundra");
    RunResult r = run_gundra(tree, {"batch"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "         Can not find the exe file \\BIN\\GUNDRA.EXE\n"
                         "         Check the BIN subdirectory for the above file\n"
                         "         and restore from the distribution disk.\n"
                         "         GUNDRA execution is terminated.\n");
  }
}

TEST(GundraRun, BatchRunDoesNotPauseAfterWarnings) {
  Tree tree;
  Case c;
  write_case(tree, c);
  make_batch(tree);
  // SEE targets without the remainder organ uterus: an intermediate-level warning.
  std::vector<std::string> targets = kTargets;
  // std::erase removes by value and leaves kTargets itself untouched, as it works on a copy.
  std::erase(targets, std::string("Uterus"));
  for (const char* n : {"Pu-239", "U-235"}) {
    SeeSpec s = case_see(n);
    // Both SEE files lose the organ together, so their target lists still agree with each other.
    // Everything case_see does not set, such as the quantity and the SEE values, falls back to the
    // SeeSpec defaults.
    s.targets = targets;
    write_see(tree.work, s);
  }
  RunResult r = run_gundra(tree, {"batch"}, "");  // no console input at all
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string log = tree.text("pu39ha01.log");
  EXPECT_NE(log.find(" **** Intermediate-level WARNING !!!\n      Target organ \"uterus  \", which is a remainder organ"),
            std::string::npos);
  EXPECT_EQ(r.console.find("press <Enter>"), std::string::npos);
}

TEST(GundraRun, StandAloneRunAsksTheDoseBeforeNamingFiles) {
  Tree tree;
  Case c;
  c.dose = "EQUIVALENT DOSE";
  c.stems = {"pu39ha01"};
  c.ages = {7300};
  write_case(tree, c);
  // Without the case list the run has to ask for the stems, and for the dose that the list would
  // have supplied.
  std::filesystem::remove(tree.work + "/$StemNam.DIR");
  // k(eyboard), stem, end of list, h(equivalent dose), then Enter for each pause.
  RunResult r = run_gundra(tree, {}, "k\npu39ha01\n\nh\n" + std::string(20, '\n'));
  ASSERT_EQ(r.status, 0) << r.console;
  // The answer h leads to an .hrt file and must leave no .drt file, so the name has to be formed
  // after the question. The log is gundra.log here, whereas a batch run logs under the first stem
  // of the case.
  EXPECT_TRUE(tree.exists("pu39ha01.hrt"));
  EXPECT_FALSE(tree.exists("pu39ha01.drt"));
  EXPECT_TRUE(tree.exists("gundra.log"));
  EXPECT_NE(r.console.find("Program GUNDRA ended normally."), std::string::npos);
}

TEST(GundraRun, StandAloneListFileAppendedLogAndRenamedOutput) {
  Tree tree;
  Case c = one_stem();
  write_case(tree, c);
  std::filesystem::remove(tree.work + "/$StemNam.DIR");
  // The text after END LIST must not be taken as a stem; the run succeeds only if reading stops at
  // that line.
  tree.write("stems.txt", "pu39ha01\nEND LIST\nnot a stem\n");
  RunResult r1 = run_gundra(tree, {}, "f\nstems.txt\nd\n");
  ASSERT_EQ(r1.status, 0) << r1.console;
  EXPECT_TRUE(tree.exists("pu39ha01.drt"));
  // Second run: append to the log, keyboard stems, rename the existing output by its extension.
  RunResult r2 = run_gundra(tree, {}, "a\nk\npu39ha01\n\nd\nr\ndr2\n");
  ASSERT_EQ(r2.status, 0) << r2.console;
  EXPECT_NE(r2.console.find("log file gundra.log already exists --"), std::string::npos);
  EXPECT_NE(r2.console.find("**** Warning: dose rate output file pu39ha01.drt already exists ****"), std::string::npos);
  EXPECT_TRUE(tree.exists("pu39ha01.dr2"));
  std::string log = tree.read("gundra.log");
  std::size_t headers = 0;
  for (auto p = log.find("This is GUNDRA log file gundra.log"); p != std::string::npos;
       p = log.find("This is GUNDRA log file gundra.log", p + 1))
    ++headers;
  // Two headers prove that the second run added to the log of the first instead of replacing it.
  EXPECT_EQ(headers, 2u);
}

TEST(GundraRun, ReadsTheActivityFilesTorvaleWrites) {
  // Activity files of a two-member ingestion case (ages 365 and 7300 days) written by TORVALE.
  Tree tree;
  const std::string data = std::string(QIRO_SOURCE_DIR) + "/tests/gundra/data/torvale_sr90/";
  for (const char* f : {"Sr-90Ag_.act", "Sr-90Bg_.act"})
    std::filesystem::copy_file(data + f, tree.work + "/" + f);
  // Name and end marker are written in a different case from the other tests ($StemNam.DIR, END
  // LIST), so the run has to accept both spellings.
  tree.write("$stemnam.dir", "Sr-90Ag_\nSr-90Bg_\nEnd List\nEQUIVALENT DOSE\n");
  tree.write("Sr-90Ag_.log", "case log\n");
  tree.write("lungas.dat", lungas_text(465, 400, 100));  // these files end at 100 days
  make_batch(tree);
  for (const char* n : {"Sr-90", "Y-90"}) {
    SeeSpec s;
    s.nuclide = n;
    s.quantity = "equivalent dose";
    s.tableType = "total only";
    // No newborn group: the list begins at age 1, the age of the younger member (365 days).
    s.ages = {"age 1", "age 5", "age 10", "age 15", "adult male"};
    s.sources = {"ST_Cont", "SI_Cont", "ULI_Cont", "LLI_Cont", "Blood", "Liver"};
    s.targets = kTargets;
    s.mass = [](int r, int a, bool) { return 0.01 * r + 0.1 * a; };
    write_see(tree.work, s);
  }
  RunResult r = run_gundra(tree, {"batch"});
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string log = tree.read("Sr-90Ag_.log");
  EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
  EXPECT_NE(log.find(" Headers in all activity files matched OK."), std::string::npos);
  const auto hrt = tree.lines("Sr-90Bg_.hrt");
  // 0 titles, 6 sources, 2 nuclides, 4 times, exposure age 7300 and mode g, as the copied activity
  // file states them.
  const int counts = find_line(hrt, "  0  6  2    4   7300 g");
  EXPECT_GT(counts, 0);
  EXPECT_EQ(hrt[counts - 1].substr(0, 8), "END DIRE");
  EXPECT_EQ(hrt[counts + 2], "Sr-90   28.79    y  3.0E-01");
  EXPECT_GT(find_line(hrt, "Effective Dose Rate (Sv/d/Bq)."), 0);
}

TEST(GundraRun, SplitRemainderHeadings) {
  Tree tree;
  Case c = one_stem();
  write_case(tree, c);
  make_batch(tree);
  // Kidneys (a remainder organ, target 10) far above every weighted organ.
  for (const char* n : {"Pu-239", "U-235"}) {
    SeeSpec s = case_see(n);
    // Target 10 gets 1000 times the value of the others, whatever the age, component or source, so
    // no weighting of the other organs should bring one above it.
    s.see = [](int, int t, char, int) { return t == 10 ? 1.0e-10 : 1.0e-13; };
    write_see(tree.work, s);
  }
  RunResult r = run_gundra(tree, {"batch"});
  ASSERT_EQ(r.status, 0) << r.console;
  const auto drt = tree.lines("pu39ha01.drt");
  EXPECT_GT(find_line(drt, "Effective Dose Rate (Sv/d/Bq).  Exceptional formula for remainder, ICRP 61"), 0);
  EXPECT_GT(find_line(drt, "Remaindr, equiv. dose rate.  Split formulation;  Max organ: kidneys "), 0);
  EXPECT_EQ(find_line(drt, "Effective Dose Rate (Sv/d/Bq).  Standard formula"), -1);
}

// Runs the same case twice, first with the shared lung file and then with one in the work folder.
// The header must name the source used, and the effective dose must change, which shows that the
// local file was really applied and not just reported.
TEST(GundraRun, LungApportionmentFileOfTheWorkFolderIsPreferred) {
  std::string committed[2];
  for (int local = 0; local < 2; ++local) {
    Tree tree;
    Case c = one_stem();
    write_case(tree, c);
    make_batch(tree);
    // 7310 is the exposure age 7300 plus the 10 days.
    if (local) tree.write("lungas.dat", lungas_text(7310, 7300, 18250));  // integrate 10 days only
    RunResult r = run_gundra(tree, {"batch"});
    ASSERT_EQ(r.status, 0) << r.console;
    const auto drt = tree.lines("pu39ha01.drt");
    EXPECT_EQ(drt[4].substr(0, 35), local ? "Local lung apportionment file:     " : "Global lung apportionment file:    ");
    // The committed dose is the fourth line of the block, after the heading and two lines for the
    // nine rates.
    committed[local] = drt[find_line(drt, "Effective Dose Rate") + 3];
  }
  EXPECT_NE(committed[0], committed[1]);
}

// Six files with equal ages and equal activities must give equal tables. Sums carried over from
// one file to the next would make the sixth differ from the first.
TEST(GundraRun, EveryActivityFileStartsFromZeroDoseRates) {
  Tree tree;
  Case c;
  c.stems = {"pu39ha01", "pu39ha02", "pu39ha03", "pu39ha04", "pu39ha05", "pu39ha06"};
  c.ages = {7300, 7300, 7300, 7300, 7300, 7300};
  write_case(tree, c);
  make_batch(tree);
  RunResult r = run_gundra(tree, {"batch"});
  ASSERT_EQ(r.status, 0) << r.console;
  // The header names the stem, so the comparison begins at the end-of-header line. If that line is
  // missing, find returns npos and substr throws, which fails the test.
  auto body = [&](const std::string& f) {
    const std::string t = tree.read(f);
    return t.substr(t.find("END HEADER RECORDS"));
  };
  EXPECT_EQ(body("pu39ha01.drt"), body("pu39ha06.drt"));
  const std::string log = tree.text("pu39ha01.log");
  EXPECT_NE(log.find(" The following dose rate files have been written:\n"
                     " pu39ha01.drt   pu39ha02.drt   pu39ha03.drt   pu39ha04.drt   pu39ha05.drt\n"
                     "pu39ha06.drt\n"),  // format reversion leaves out the leading blank
            std::string::npos)
      << log;
}

TEST(GundraRun, FailedCheckKeepsEarlierResults) {
  Tree tree;
  Case c;
  write_case(tree, c);
  make_batch(tree);
  // An output of an earlier run, in place before the failing one. It must survive, so the outputs
  // may not be replaced until the header checks have passed.
  tree.write("pu39ha01.drt", "earlier result\n");
  // The second SEE file disagrees with the first in one source mass in two age groups.
  SeeSpec s = case_see("U-235");
  // Adds 1.0 to source number 2 in age positions 5 and 6, the last two of six: at position 5 the
  // mass 0.02 + 0.5 = 0.52 becomes 1.52. Two disagreeing groups are expected to give two messages
  // in the log, so the check goes on after its first mismatch.
  s.mass = [](int r, int a, bool src) { return 0.01 * r + 0.1 * a + (src && r == 2 && a >= 5 ? 1.0 : 0.0); };
  write_see(tree.work, s);
  RunResult r = run_gundra(tree, {"batch"});
  EXPECT_EQ(r.status, 1);
  const std::string log = tree.text("pu39ha01.log");
  std::size_t count = 0;
  for (auto p = log.find("Look at masses of source organs."); p != std::string::npos;
       p = log.find("Look at masses of source organs.", p + 1))
    ++count;
  EXPECT_EQ(count, 2u) << log;
  EXPECT_NE(log.find(" **** One or more FATAL ERRORS in headers of SEE files occurred.\n      Program is being stopped. ****"),
            std::string::npos);
  // The line feed given to write comes back as CR LF, which shows that write stores DOS line ends.
  EXPECT_EQ(tree.read("pu39ha01.drt"), "earlier result\r\n");
  EXPECT_FALSE(tree.exists("pu39ha06.drt"));
  EXPECT_FALSE(tree.exists("pu39ha01.drt.tmp"));
}

// The fission member "Sf" has a SEE file without rows (every kind flag "n"): the run reads it
// and its activity adds nothing, so every committed dose equals that of the parent alone.
TEST(GundraRun, FissionMemberWithoutSeeRowsAddsNothing) {
  // Builds a separate tree for the given nuclides, runs it and returns the committed-dose lines as
  // printed, so that two runs can be compared as text.
  auto committed = [](const std::vector<std::string>& nuclides) {
    Tree tree;
    ActSpec a;
    a.stem = "cf52ha01";
    a.nuclides = nuclides;
    a.times = {0, 1, 10, 100, 1000};
    // Nonzero for each index from 1 up, so unchanged doses cannot be explained by an inactive
    // second member.
    a.value = [](int m, int i, int j) { return 1.0e-2 * m / (i * j); };
    write_act(tree.work, a);
    for (const auto& n : nuclides) {
      SeeSpec s;
      s.nuclide = n;
      s.flags = n == "Sf" ? std::array<char, 6>{'n', 'n', 'n', 'n', 'n', 'n'}
                          : std::array<char, 6>{'n', 'y', 'n', 'n', 'y', 'y'};
      s.see = [](int, int t, char L, int j) { return (L == 'h' ? 5.0e-11 : 1.0e-12) * (t + j); };
      write_see(tree.work, s);
    }
    write_case_list(tree, {"cf52ha01"});
    tree.write("lungas.dat", lungas_text(8300, 7000, 1000));  // the file ends at 1000 days
    make_batch(tree);
    RunResult r = run_gundra(tree, {"batch"});
    // EXPECT and not ASSERT: a fatal assertion expands to a plain return, which does not compile
    // in a lambda that returns a value.
    EXPECT_EQ(r.status, 0) << r.console << tree.read("cf52ha01.log");
    std::vector<std::string> doses;
    for (const auto& l : tree.lines("cf52ha01.drt"))
      if (l.rfind("Committed Dose", 0) == 0) doses.push_back(l);
    return doses;
  };
  const auto alone = committed({"Cf-252"});
  // Also guards the comparison below, which would hold for two empty lists.
  ASSERT_EQ(alone.size(), 2u * 2 + 2);  // two targets, "l" and "h"; effective dose; remainder
  EXPECT_EQ(committed({"Cf-252", "Sf"}), alone);
}

// GUNDRA on activity and SEE files of two demo inhalation cases (Sr-90 with Y-90, type F, ages
// 365 and 7300 d; Pu-239, type M, ages 100 and 7300 d: low- and high-LET, infant blending),
// against doses computed independently by oracle_demo_doses.py and stored in each case folder
// as expected.txt. Every printed dose rate and committed dose of the dose-rate files and every
// dose of the database rows must be the correct 4-digit rounding of the expected value: the
// tolerance is half a unit in the last printed digit, plus 2e-6 relative for the single
// precision sums (a value that close to a rounding boundary may print either way), plus 3e-45
// absolute for rates below the normal single-precision range (spacing 1.4e-45 there).

struct Block {
  std::string file, name, letter;  // letter: component; for the remainder "split" or "normal"
  double committed = 0;
  std::string extra;  // genetic dose, or the remainder heading's organ; "-" for none
  // The number of rates tells check_case how many printed fields to collect for this block.
  std::vector<double> rates;
};

// Each line holds five blank-separated fields followed by as many rates as there are numbers. A
// file that cannot be opened yields an empty vector, which check_case rejects.
std::vector<Block> read_expected(const std::string& path) {
  std::vector<Block> blocks;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Block b;
    fields >> b.file >> b.name >> b.letter >> b.committed >> b.extra;
    for (double v; fields >> v;) b.rates.push_back(v);
    blocks.push_back(b);
  }
  return blocks;
}

// True when the printed field is the rounding of the expected value (see the tolerance above).
bool printed_ok(const std::string& field, double expected) {
  const double p = std::stod(field);
  // Zero must be printed exactly when zero is expected. Leaving here also keeps 0 away from the
  // logarithm below.
  if (expected == 0) return p == 0;
  if (p == 0) return false;
  // The size of the last of four printed digits. For 2.500E-07 the logarithm is about -6.6, its
  // floor -7, and the unit 1e-10, so half a unit is 5e-11.
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(p))) - 3);
  return std::fabs(p - expected) <= 0.5 * unit * (1 + 1e-3) + 2e-6 * std::fabs(expected) + 3e-45;
}

// Returns the first heading that fits the block, or -1. Effective and remainder headings are known
// by their opening words. An organ heading has the name in columns 0 to 7, ", " in 8 and 9 and the
// component letter in 10, as in "ovaries , h"; the name is padded to eight for that comparison,
// and the length test keeps substr within the line.
int heading_of(const std::vector<std::string>& drt, const Block& b) {
  for (int i = 0; i < static_cast<int>(drt.size()); ++i) {
    const std::string& l = drt[i];
    if (b.name == "Effective" ? l.rfind("Effective Dose Rate", 0) == 0
        : b.name == "Remaindr"
            ? l.rfind("Remaindr", 0) == 0
            : l.size() > 11 && l.substr(8, 2) == ", " && l.substr(10, 1) == b.letter &&
                  l.substr(0, 8) == (b.name + "        ").substr(0, 8))
      return i;
  }
  return -1;
}

struct DemoCase {
  std::string folder;
  std::vector<std::string> stems;
  std::string database;  // demo.hdb, demo.gdb or demo.jdb
  std::size_t letterColumn;  // 0-based column of the component letter; the doses follow from +1
};

// Runs one stored case and compares the dose-rate files, then the database, with expected.txt. A
// fatal assertion leaves this function but not the calling test, so the remaining cases still run.
void check_case(const DemoCase& c) {
  const std::vector<std::string>& stems = c.stems;
  const std::string data = std::string(QIRO_SOURCE_DIR) + "/tests/gundra/data/" + c.folder + "/";
  Tree tree;
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().filename() != "expected.txt")
      std::filesystem::copy_file(entry.path(), tree.work + "/" + entry.path().filename().string());
  tree.write(stems.front() + ".log", "---- case log\n");
  // This base name is what makes the databases demo.hdb and demo.jdb, the names given in DemoCase.
  tree.write("$BATCH.DIR", "demo\n");
  tree.write("demo.out", "batch job log\n");
  RunResult r = run_gundra(tree, {"batch"});
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(tree.read(stems.front() + ".log").find("FATAL"), std::string::npos);

  const std::vector<Block> blocks = read_expected(data + "expected.txt");
  ASSERT_FALSE(blocks.empty());
  int checked = 0;
  for (const Block& b : blocks) {
    SCOPED_TRACE(b.file + " " + b.name + " " + b.letter);
    const auto drt = tree.lines(b.file);
    const int h = heading_of(drt, b);
    ASSERT_GE(h, 0);
    if (b.name == "Remaindr") {
      const bool split = b.letter == "split";
      EXPECT_EQ(drt[h].find(split ? "Split formulation;" : "Normal formulation;") != std::string::npos, true) << drt[h];
      // The organ name is whatever follows the last ": " of the heading, padded to eight
      // characters.
      EXPECT_EQ(drt[h].substr(drt[h].rfind(": ") + 2), (b.extra + "        ").substr(0, 8)) << drt[h];
    }
    std::vector<std::string> fields;
    int k = h + 1;
    // Cuts the lines after the heading into ten-column fields until there are as many as expected
    // rates. k then stands on the committed-dose line, and the next assertions verify both the
    // count and that position.
    while (fields.size() < b.rates.size() && k < static_cast<int>(drt.size())) {
      for (std::size_t j = 0; j < drt[k].size(); j += 10) fields.push_back(drt[k].substr(j, 10));
      ++k;
    }
    ASSERT_EQ(fields.size(), b.rates.size());
    for (std::size_t i = 0; i < fields.size(); ++i, ++checked)
      EXPECT_TRUE(printed_ok(fields[i], b.rates[i])) << "time " << i + 1 << ": " << fields[i] << " vs " << b.rates[i];
    const std::string& line = drt[k];
    ASSERT_EQ(line.rfind("Committed Dose (", 0), 0u) << line;
    // The ten characters after " =" are one blank and the nine of the number.
    const std::size_t eq = line.find(" =");
    EXPECT_TRUE(printed_ok(line.substr(eq + 2, 10), b.committed)) << line << " vs " << b.committed;
    if (b.extra != "-" && b.name != "Remaindr") {
      ASSERT_NE(line.find(" Genetic Dose ="), std::string::npos) << line;
      EXPECT_TRUE(printed_ok(line.substr(line.rfind('=') + 1), std::stod(b.extra))) << line << " vs " << b.extra;
    }
    ++checked;
  }

  // Database rows, in activity-file order: the component rows of target and pseudo-organ doses,
  // h_Rem and e_50 on the first.
  const auto db = tree.lines(c.database);
  // Skips title and heading. The counter runs on across stems, so the rows must follow the order
  // of the activity files, and the final check finds surplus rows.
  std::size_t row = 2;
  for (const auto& stem : stems) {
    std::vector<const Block*> mine;
    // Drops the four characters of the extension, so "Pu239AM1.drt" is matched with "Pu239AM1".
    for (const Block& b : blocks)
      if (b.file.substr(0, b.file.size() - 4) == stem) mine.push_back(&b);
    ASSERT_GE(mine.size(), 2u);
    std::vector<std::string> letters;
    // The last two blocks of a file, effective dose and remainder, are excluded by i + 2 < size.
    // The letters are kept in order of first appearance, which is the expected order of the
    // component rows.
    for (std::size_t i = 0; i + 2 < mine.size(); ++i)
      if (std::find(letters.begin(), letters.end(), mine[i]->letter) == letters.end()) letters.push_back(mine[i]->letter);
    for (std::size_t n = 0; n < letters.size(); ++n, ++row) {
      SCOPED_TRACE(stem + " database row " + letters[n]);
      std::vector<double> want;
      for (std::size_t i = 0; i + 2 < mine.size(); ++i)
        if (mine[i]->letter == letters[n]) want.push_back(mine[i]->committed);
      if (n == 0) {
        // The row holds the remainder before the effective dose, the reverse of the block order in
        // expected.txt, hence size - 1 before size - 2.
        want.push_back(mine[mine.size() - 1]->committed);  // h_Rem
        want.push_back(mine[mine.size() - 2]->committed);  // e_50
      }
      ASSERT_LT(row, db.size());
      const std::string letter(1, static_cast<char>(std::toupper(letters[n][0])));
      EXPECT_EQ(db[row].substr(c.letterColumn, 1), letter) << db[row];
      for (std::size_t j = 0; j < want.size(); ++j, ++checked)
        EXPECT_TRUE(printed_ok(db[row].substr(c.letterColumn + 1 + 10 * j, 10), want[j]))
            << "column " << j + 1 << ": " << db[row].substr(c.letterColumn + 1 + 10 * j, 10) << " vs " << want[j];
    }
  }
  EXPECT_EQ(row, db.size());
  // A lower bound on the comparisons made, so that a nearly empty expected.txt cannot pass.
  EXPECT_GT(checked, 30 * static_cast<int>(stems.size()));
}

TEST(GundraDemoOracle, DoseRatesCommittedDosesAndDatabaseRows) {
  // The letter columns agree with the row starts checked above: 35 for .hdb, where 36 characters
  // run up to and include the letter, and 21 for .jdb, where there are 22.
  const DemoCase cases[] = {
      // two-member chain, lung regions, ages 1 y (power-law blending) and adult, absorbed dose
      {"demo_sr90_inh", {"Sr-90AF1", "Sr-90BF1"}, "demo.hdb", 35},
      // alpha emitter: low- and high-LET components, infant blending from 100 d
      {"demo_pu239_inh", {"Pu239AM1", "Pu239BM1"}, "demo.hdb", 35},
      // equivalent dose, total-only tables, injection at 100 d and as an adult
      {"demo_co60_inj", {"Co-60Aj_", "Co-60Bj_"}, "demo.jdb", 21},
      // short-lived nuclide: one time block of transformations, doses without the 86400 factor
      {"demo_ba137m_inj", {"Ba37mAj_"}, "demo.jdb", 21},
      // intake at 10000 d, above the adult age: committed doses to 18250 d, genetic to 15550 d
      {"demo_pu239_adult", {"Pu239AM1"}, "demo.hdb", 35},
      // noble gas: the extrathoracic region above every weighted organ, split remainder
      {"demo_xe131m_inh", {"Xe31mAF1"}, "demo.hdb", 35},
  };
  for (const DemoCase& c : cases) {
    SCOPED_TRACE(c.folder);
    check_case(c);
  }
}

}  // namespace
}  // namespace qiro::gundra::test
