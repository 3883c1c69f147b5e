// The batch runner with programs played by a recording starter: what each program finds when it
// starts (the control files and case file), the order of the starts, the "*.ACT" test, the
// deletions, the batch log, the external road, a missing program, refusals and cancelling.
#include <gtest/gtest.h>

#include "menu/batchrun.h"
#include "menu/casefiles.h"
#include "menu/screens.h"
#include "platform/keys.h"
#include "tests/menu/menu_fixture.h"

namespace qiro::menu::test {
namespace {

namespace key = qiro::key;
using qiro::testing::read_lines;
using qiro::testing::slurp;
using qiro::testing::write_bytes;
using qiro::testing::write_file;
using Lines = std::vector<std::string>;

// Builds the lines of an accepted input file with two cases, unless the caller passes something to
// be refused. The first line is free text before BATCH CODES, which the reader passes over.
Lines run1(const Lines& codes, const Lines& patterns, const std::string& dose = "ABSORBED") {
  Lines l{"A batch of two cases", "BATCH CODES"};
  l.insert(l.end(), codes.begin(), codes.end());
  l.push_back("END CODES");
  l.push_back("DELETE CASE FILES");
  l.insert(l.end(), patterns.begin(), patterns.end());
  for (const char* s : {"END DELETE", "GLOBAL", "DOSE_TYPE", "EXPOSURE_TYPE ENVIRONMENTAL", "INTAKE_ROUTE INHALATION",
                        "DEFAULT_AMAD 1", "#_AGES 2", "365 7300", "END", "CASE INPUT"})
    l.push_back(s);
  // DOSE_TYPE is the eighth line from the end at this point, counting CASE INPUT as the first. The
  // line must run before the case lines are added, and a setting put in after DOSE_TYPE changes
  // the 8.
  l[l.size() - 8] = "DOSE_TYPE " + dose;
  // Lung class in column 38, AMAD from column 40.
  l.push_back("Sr-90    0 S" + std::string(25, ' ') + "M");
  // "Cs-137", three blanks and "0 S" put the chain length in column 10 and the kinetics in column
  // 12; 25 blanks then lead to column 38.
  l.push_back("Cs-137   0 S" + std::string(25, ' ') + "F 5");
  l.push_back("END CASE");
  return l;
}

// A batch session in the work folder of a tree whose bin holds the programs.
struct Batch {
  // The order of the members matters: they are built from top to bottom, and the menu takes the
  // screen and the starter from the session above it.
  Tree tree;
  Session s{{}};
  Menu m{MenuState{}, *s.scr, s.starter};
  explicit Batch(const Lines& programs = {"torvale", "vestin", "gundra", "halbern", "plorine"}) {
    for (const auto& p : programs) tree.program(p);
    // The tests look for the runner's files in the tree's work folder, so this must be done before
    // RunBatch. The current folder belongs to the whole process, so each Batch sets it for its own
    // tree.
    sfs::current_path(tree.work);
    m.st.BioFolder = "\\bio\\demo";
  }
  bool has(const std::string& f) const { return sfs::exists(tree.work / f); }
};

TEST(Batch, TwoCasesProgramsInOrderWithTheirFilesAndDeletions) {
  Batch b;
  write_file(b.tree.work / "run1.inp", run1({"TORVALE.EXE", " vestin.exe", "GUNDRA.EXE"}, {"*.SEE", "*.ACT", "*.*"}));
  write_bytes(b.tree.work / "$externl.dir", "");  // stale: would send HALBERN external
  write_bytes(b.tree.work / "$StemNam.DIR", "old\r\n");
  Lines casedats, batchdirs;
  int torvale_runs = 0;
  // An effect runs when its program is started and returns the exit status. What it reads here is
  // what the real program would find at that moment.
  b.s.starter.effects["torvale"] = [&] {
    ++torvale_runs;
    casedats.push_back(slurp(b.tree.work / "$casedat.inp"));
    batchdirs.push_back(slurp(b.tree.work / "$BATCH.DIR"));
    EXPECT_FALSE(b.has("$externl.dir"));
    EXPECT_FALSE(b.has("x.SEE"));  // the first case's files are gone before the second
    // A new activity file under another name for each case; without one the chain would end after
    // this program.
    write_bytes(b.tree.work / ("case" + std::to_string(torvale_runs) + ".act"), "a");
    write_bytes(b.tree.work / "$StemNam.DIR", "stem\r\n");
    return 0;
  };
  b.s.starter.effects["vestin"] = [&] {
    write_bytes(b.tree.work / "x.SEE", "s");
    return 0;
  };
  b.s.push({key::Enter, 'x'});  // run1.inp, then the end screen's key
  // 6 is also the result when there is no input file to choose; a refused file or a cancelled
  // choice gives 18.
  EXPECT_EQ(RunBatch(b.m), 6);

  // All programs run for one case before the next case begins.
  EXPECT_EQ(b.s.starter.names(), (Lines{"torvale", "vestin", "gundra", "torvale", "vestin", "gundra"}));
  for (const auto& st : b.s.starter.starts) {
    EXPECT_EQ(st.argv.size(), 2u);
    EXPECT_EQ(st.argv[1], "batch");
    // The first 10 characters are the bin folder; the program name after it is in capitals and
    // trimmed, as " vestin.exe" shows below.
    EXPECT_EQ(st.argv[0].substr(0, 10), "..\\..\\bin\\");
    EXPECT_EQ(st.mode, qiro::WindowMode::hidden);
    EXPECT_EQ(sfs::path(st.folder), b.tree.work);
  }
  EXPECT_EQ(b.s.starter.starts[1].argv[0], "..\\..\\bin\\VESTIN.EXE");
  // Six starts give four pauses, as many as there are gaps between the three programs within each
  // of the two cases.
  EXPECT_EQ(b.s.starter.pauses, (std::vector<int>{200, 200, 200, 200}));
  ASSERT_EQ(casedats.size(), 2u);
  const std::string bio = "..\\..\\dat\\bio\\demo";
  // The path is 18 characters long and is padded to 33; the two special file names, blank here,
  // take another 18. That makes 33 blanks, and the f1 path begins in column 52.
  EXPECT_EQ(casedats[0], "Sr-90   h A  0 S  2\r\n" + bio + std::string(33 - bio.size() + 18, ' ') + bio +
                             "\r\n  365 7300\r\ne M 1.0E+00         \r\n");
  EXPECT_EQ(casedats[1].substr(0, 21), "Cs-137  h A  0 S  2\r\n");
  EXPECT_NE(casedats[1].find("\r\ne F 5.0E+00         \r\n"), std::string::npos);
  EXPECT_EQ(batchdirs[0], "run1\r\n");
  // The batch log: each case line before its programs' lines (none here).
  EXPECT_EQ(read_lines(b.tree.work / "run1.out"),
            (Lines{"Case = 1    Sr-90   h A  0 S  2e M 1.000         ",
                   "Case = 2    Cs-137  h A  0 S  2e F 5.000         "}));
  // "*.*" took the case files but not the batch's own; the end took the control files.
  EXPECT_TRUE(b.has("run1.inp"));
  EXPECT_TRUE(b.has("run1.out"));
  // case2.act and x.SEE were written during the second case, so the deletions run after the last
  // case too.
  for (const char* f : {"$BATCH.DIR", "$casedat.inp", "$StemNam.DIR", "$risk.dir", "case2.act", "x.SEE"})
    EXPECT_FALSE(b.has(f)) << f;
  const Frame end = b.s.last();
  EXPECT_EQ(end.text(9, 10, 54), "Batch input file: RUN1.INP, Log file for run: RUN1.OUT");
  // The line of the last case and its last program are still on the screen when the batch ends.
  EXPECT_EQ(end.text(11, 9, 40), "Case    2  Nuclide = Cs-137  Inhalation.");
  EXPECT_EQ(end.text(11, 50, 20), "     GUNDRA.EXE     ");
  EXPECT_EQ(end.text(13, 9, 32), "Batch calculations are complete.");
  EXPECT_EQ(end.text(14, 9, 32), "Press any key to return to menu.");
  EXPECT_TRUE(end.colours(13, 9, 32, 15, 1));
  // The banner.
  EXPECT_EQ(end.text(2, 19, 43), "\xC9" + std::string(41, '\xCD') + "\xBB");
  EXPECT_EQ(end.text(3, 20, 41), " MELKOS 8.4: QIRO Batch Utility          ");
  EXPECT_EQ(end.text(4, 46, 15), "(Aug 23, 2006) ");
  EXPECT_TRUE(end.colours(2, 19, 43, 14, 7));
  EXPECT_TRUE(end.colours(3, 20, 41, 0, 7));
}

TEST(Batch, ACaseWithoutNewActivityFilesEndsItsChainAndTheNextCaseRuns) {
  Batch b;
  write_file(b.tree.work / "run1.inp", run1({"TORVALE.EXE", "VESTIN.EXE", "GUNDRA.EXE"}, {"*.SEE"}));
  // An activity file that is already there must not count as a new one. "*.SEE" does not match it,
  // so it stays in the folder through both cases.
  write_bytes(b.tree.work / "last.act", "from the case before");
  int n = 0;
  b.s.starter.effects["torvale"] = [&] {
    // The first case fails: no activity file; the second writes one.
    if (++n == 2) write_bytes(b.tree.work / "new.act", "a");
    return n == 1 ? 1 : 0;
  };
  // A non-zero status is logged but does not stop the chain: GUNDRA is still started after this 3.
  b.s.starter.effects["vestin"] = [] { return 3; };
  // -1 from the starter means that the program did not start, and the log words it that way
  // instead of giving a status.
  b.s.starter.effects["gundra"] = [] { return -1; };
  b.s.push({key::Enter, 'x'});
  EXPECT_EQ(RunBatch(b.m), 6);
  EXPECT_EQ(b.s.starter.names(), (Lines{"torvale", "torvale", "vestin", "gundra"}));
  const Lines log = read_lines(b.tree.work / "run1.out");
  EXPECT_EQ(log, (Lines{"Case = 1    Sr-90   h A  0 S  2e M 1.000         ",
                        "            MELKOS:  TORVALE.EXE ended with exit status   1",
                        "Case = 2    Cs-137  h A  0 S  2e F 5.000         ",
                        "            MELKOS:  VESTIN.EXE ended with exit status   3",
                        "            MELKOS:  GUNDRA.EXE could not be started"}));
  // TORVALE in the first case, then VESTIN and GUNDRA in the second, make the 3.
  EXPECT_EQ(b.s.last().text(12, 9, 55), "3 program runs failed or could not start; see RUN1.OUT.");
}

TEST(Batch, ExternalRunsTheFirstProgramOnceWithoutCaseFiles) {
  Batch b;
  write_file(b.tree.work / "ext.inp", run1({"HALBERN.EXE", "TORVALE.EXE"}, {"*.SEE"}, "EXTERNAL"));
  // Stays false if the effect never runs, so a start that was left out fails the test as well.
  bool markers = false;
  b.s.starter.effects["halbern"] = [&] {
    markers = b.has("$externl.dir") && b.has("$risk.dir") && b.has("$BATCH.DIR") && !b.has("$casedat.inp");
    EXPECT_EQ(slurp(b.tree.work / "ext.out"), "");
    return 0;
  };
  b.s.push({key::Enter, 'x'});
  EXPECT_EQ(RunBatch(b.m), 6);
  // Two programs and two cases are in the file, yet there is one start.
  EXPECT_EQ(b.s.starter.names(), (Lines{"halbern"}));
  EXPECT_TRUE(markers);
  EXPECT_EQ(slurp(b.tree.work / "ext.out"), "");
  for (const char* f : {"$externl.dir", "$risk.dir", "$BATCH.DIR", "$casedat.inp"}) EXPECT_FALSE(b.has(f)) << f;
  EXPECT_EQ(b.s.last().text(11, 50, 21), "     HALBERN.EXE     ");
}

TEST(Batch, AMissingProgramEndsTheMenuWithNothingWritten) {
  Batch b({"torvale", "vestin"});
  write_file(b.tree.work / "run1.inp", run1({"TORVALE.EXE", "VESTIN.EXE", "GUNDRA.EXE"}, {"*.SEE"}));
  b.s.push({key::Enter, 'x'});
  // GUNDRA is the last of the three codes, and nothing was started, so the programs are looked up
  // before the first one runs.
  EXPECT_THROW(RunBatch(b.m), EndMenu);
  EXPECT_TRUE(b.s.starter.starts.empty());
  const Frame f = b.s.last();
  EXPECT_EQ(f.row(1), std::string(80, ' '));
  EXPECT_EQ(f.text(2, 1, 51), "The executable ..\\..\\bin\\GUNDRA.EXE does not exist.");
  EXPECT_EQ(f.text(3, 1, 23), "Press any key to exit. ");
  for (const char* file : {"$BATCH.DIR", "$risk.dir", "run1.out"}) EXPECT_FALSE(b.has(file)) << file;
}

TEST(Batch, ARefusedFileWritesNothingAndReturnsToRowOne) {
  Batch b;
  Lines l = run1({"TORVALE.EXE"}, {"..\\*.*"});
  write_file(b.tree.work / "run1.inp", l);
  write_bytes(b.tree.work / "$StemNam.DIR", "case\r\n");
  b.s.push({key::Enter, 'x'});
  // The plan is refused before any control file is touched, so the $StemNam.DIR of the earlier
  // case is still there.
  EXPECT_EQ(RunBatch(b.m), 18);
  EXPECT_TRUE(b.s.starter.starts.empty());
  const Frame f = b.s.last();
  EXPECT_EQ(f.text(10, 1, 68), "Unable to use the deletion pattern (a file name of the work folder):");
  EXPECT_EQ(f.text(11, 1, 8), "  ..\\*.*");
  EXPECT_EQ(f.text(12, 1, 25), "  Press any key to exit. ");
  EXPECT_TRUE(b.has("$StemNam.DIR"));
  EXPECT_FALSE(b.has("$BATCH.DIR"));
  EXPECT_FALSE(b.has("run1.out"));
}

TEST(Batch, NoInputFileOrCancelledChoiceDeletesNothing) {
  {
    Batch b;
    // The name ends in .inp, but this control file is not offered as a batch input file, so the
    // folder counts as having none.
    write_bytes(b.tree.work / "$casedat.inp", "not a batch input file");
    write_bytes(b.tree.work / "$StemNam.DIR", "case\r\n");
    b.s.push({'x'});
    EXPECT_EQ(RunBatch(b.m), 6);
    const Frame f = b.s.last();
    EXPECT_EQ(f.text(11, 15, 1), "\xC9");
    EXPECT_EQ(f.text(14, 68, 1), "\xBC");
    EXPECT_EQ(f.text(12, 18, 47), "No batch input files exist in this work folder.");
    EXPECT_EQ(f.text(14, 22, 37), "< Press a key to return to the menu >");
    EXPECT_EQ(b.s.dev->beeps, 1);
    EXPECT_TRUE(b.has("$StemNam.DIR"));
  }
  // Two ways to cancel. With a single file in the list, one Down reaches the exit row, which needs
  // Enter; Esc leaves at once.
  for (const int k : {key::Esc, key::Down}) {
    Batch b;
    write_file(b.tree.work / "run1.inp", run1({"TORVALE.EXE"}, {"*.SEE"}));
    write_bytes(b.tree.work / "$StemNam.DIR", "case\r\n");
    b.s.push({k});
    if (k == key::Down) b.s.push({key::Enter});  // "Exit to Quit"
    EXPECT_EQ(RunBatch(b.m), 18);
    EXPECT_TRUE(b.has("$StemNam.DIR"));
    EXPECT_TRUE(b.s.starter.starts.empty());
  }
}

TEST(Batch, BioDirectoryHoldsForItsBatchOnly) {
  Batch b;
  sfs::create_directories(b.tree.root / "dat" / "bio" / "other");
  Lines l = run1({"TORVALE.EXE"}, {});
  // The search is for a line that is exactly "END", so END CODES and END DELETE are passed over
  // and the key lands at the end of the GLOBAL part.
  l.insert(l.begin() + static_cast<long>(std::find(l.begin(), l.end(), "END") - l.begin()), "BIO_DIRECTORY \\bio\\other");
  write_file(b.tree.work / "run1.inp", l);
  std::string casedat;
  b.s.starter.effects["torvale"] = [&] {
    casedat = slurp(b.tree.work / "$casedat.inp");
    return 0;
  };
  b.s.push({key::Enter, 'x'});
  EXPECT_EQ(RunBatch(b.m), 6);
  // The line break in front and the blank behind tie the match to the first path of the second
  // record and to the full folder name.
  EXPECT_NE(casedat.find("\r\n..\\..\\dat\\bio\\other "), std::string::npos) << casedat;
  // The folder from the file goes into the plan, and the menu's own setting keeps its value for
  // later work.
  EXPECT_EQ(b.m.st.BioFolder, "\\bio\\demo");
}

}  // namespace
}  // namespace qiro::menu::test
