// TORVALE run by its executable in a small installation tree: a batch case of one member
// (injection), a two-member ingestion chain with two ages, a failing case, and the same injection
// case at the console through a pseudo-terminal; and the demo activity files on an installed tree
// against the exact solution.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <pty.h>
#include <regex>
#include <set>
#include <signal.h>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/fortran_format.h"
#include "platform/recordfile.h"
#include "support/actread.h"
#include "tests/torvale/workdir_fixture.h"

namespace sfs = std::filesystem;

namespace qiro::torvale::test {
namespace {

std::string pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// An installation tree: bin (the program), ini, dat (fixture data and the demo decay data), wrk/work.
struct Tree {
  sfs::path root, work;
  explicit Tree(const std::string& name) {
    root = sfs::path(QIRO_BINARY_DIR) / "tests" / "torvale" / "trees" / name;
    sfs::remove_all(root);
    sfs::create_directories(root / "bin");
    sfs::copy(sfs::path(QIRO_SOURCE_DIR) / "tests" / "torvale" / "data" / "tree", root, sfs::copy_options::recursive);
    sfs::create_directories(root / "dat" / "nuc");
    sfs::copy_file(sfs::path(QIRO_SOURCE_DIR) / "data" / "dat" / "nuc" / "demo.ndx", root / "dat" / "nuc" / "demo.ndx");
    sfs::copy_file(TORVALE_EXE, root / "bin" / "torvale");
    work = root / "wrk" / "work";
    sfs::create_directories(work);
  }
  std::string at(const std::string& f) const { return (work / f).string(); }
  // Batch run: "$BATCH.DIR", "$CASEDAT.INP" and the job log, then "torvale batch".
  int batch(const std::vector<std::string>& casedat) const {
    qiro::testing::write_batch_case(work, "testjob", "Batch job testjob", casedat);
    const std::string cmd = "cd '" + work.string() + "' && ../../bin/torvale batch > console.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
};

std::string record2(const std::string& folder) { return pad(folder, 33) + pad("", 9) + pad("", 9); }

// Checks every record of an activity file against the fixed length and the "$" column.
void expect_fixed_records(const std::vector<std::string>& lines, size_t L) {
  for (size_t n = 0; n < lines.size(); ++n) {
    ASSERT_EQ(lines[n].size(), L) << "record " << n + 1;
    if (L == 74) {
      EXPECT_EQ(lines[n][73], '$') << "record " << n + 1;
    }
  }
}

double field(const std::string& row, int j) {  // value column j (1-based) of a data row
  return std::stod(row.substr(static_cast<size_t>(11 * j + 6), 11));
}

}  // namespace

TEST(BatchRun, InjectionOfOneMemberAtOneAge) {
  Tree tree("batch_h3");
  ASSERT_EQ(tree.batch({"H-3     j A  0 s  1", record2("..\\..\\dat\\bio\\test"), " 7300"}), 0)
      << slurp(tree.at("console.txt"));
  EXPECT_EQ(slurp(tree.at("console.txt")), "");  // a batch run is silent on success

  const auto act = read_lines(tree.at("H-3__Aj_.act"));
  // Line 1, banner, 6 lines of the main program, the .def file, 6 region-mass files, END DIRECTORY,
  // counts, ages, intake, heading, 4 blocks of 1 row.
  ASSERT_EQ(act.size(), 16u + 3 + 1 + 4);
  expect_fixed_records(act, 74);
  EXPECT_EQ(act[0], pad("This is TORVALE activity file H-3__Aj_.act", 73) + "$");
  EXPECT_TRUE(std::regex_match(act[1], std::regex(R"(<<  TORVALE Ver\. 8\.3 \(Jly 15, 2006\) --- Run \w{3} \d\d, \d{4}, at \d\d:\d\d >>    \$)")));
  const std::vector<std::string> labels = {"TORVALE exe file was:",       "Global TORVALE INI file:",
                                           "Global writing times file:",  "Global computational step file:",
                                           "Global standard name file:",  "Global decay data index file:",
                                           "DEF file rd in subr. TIMEBIO  was:"};
  const std::vector<std::string> names = {"TORVALE.EXE", "TORVALE.INI", "WRITIM.DAT", "TIMIN.DAT",
                                          "STDNAMES.TXT", "DEMO.NDX",   "H.DEF"};
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(act[2 + i].substr(0, 47), pad(labels[i], 35) + pad(names[i], 12)) << i;
    EXPECT_TRUE(std::regex_match(act[2 + i].substr(47), std::regex(R"( *\d+ \d\d-\d\d-\d\d  [ 1]\d:\d\d\$)")))
        << act[2 + i];
  }
  EXPECT_EQ(act[15], pad("END DIRECTORY INFO ON TORVALE INPUT FILES", 73) + "$");
  EXPECT_EQ(act[16], pad("  0  2  1    4   7300 j", 73) + "$");
  EXPECT_EQ(act[17], pad("    1 7300", 73) + "$");
  EXPECT_EQ(act[18], pad("H-3     12.32    y", 73) + "$");
  EXPECT_EQ(act[19], pad("Nuclide  time       Blood      Liver      Retained", 73) + "$");
  EXPECT_EQ(act[20].substr(0, 50), "H-3     0.000E+00 1.0000E+00 0.0000E+00 1.0000E+00");
  // Against the matrix exponential of oracle_chain.py; the solver is first order in the step (0.01 d).
  const double oracle[3][3] = {
#include "tests/torvale/tritium_oracle.inc"
  };
  const char* times[3] = {"1.000E+00", "1.000E+01", "1.000E+02"};
  for (int b = 0; b < 3; ++b) {
    const std::string& row = act[21 + b];
    EXPECT_EQ(row.substr(8, 9), times[b]);
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(field(row, j), oracle[b][j - 1], 0.005 * oracle[b][j - 1]) << row;
  }

  EXPECT_EQ(read_lines(tree.at("$stemnam.dir")), (std::vector<std::string>{"H-3__Aj_", "End List", "ABSORBED DOSE"}));

  const std::string req = slurp(tree.at("H-3__Aj_.req"));
  ASSERT_EQ(req.size() % 76, 0u);
  for (size_t n = 0; n < req.size() / 76; ++n) {
    EXPECT_EQ(req[76 * n + 73], '.') << "record " << n + 1;
    EXPECT_EQ(req.substr(76 * n + 74, 2), "\r\n");
  }
  const auto reqlines = read_lines(tree.at("H-3__Aj_.req"));
  EXPECT_EQ(reqlines[6], pad("H-3", 24) + "|" + std::string(48, ' ') + ".");
  EXPECT_EQ(reqlines[8].substr(0, 25), "ABSORBED DOSE           |");
  EXPECT_EQ(reqlines[11].substr(0, 25), "Adult Male              |");
  EXPECT_EQ(reqlines[14].substr(0, 25), "Blood                   |");
  EXPECT_EQ(reqlines[15].substr(0, 25), "Liver                   |");

  const auto log = read_lines(tree.at("H-3__Aj_.log"));
  ASSERT_GT(log.size(), 10u);
  EXPECT_EQ(log[0], std::string(79, '-'));
  EXPECT_EQ(log[1], "This is TORVALE log file H-3__Aj_.log");
  const std::string logtext = slurp(tree.at("H-3__Aj_.log"));
  for (const char* line : {"Activities written to file: H-3__Aj_.act\r\n", "Title lines (0) follow, if any:\r\n",
                           " Number of source regions =   2\r\n", "Nonzero initial conditions for injection:\r\n",
                           " blood      = 1.000E+00\r\n", "      Total = 1.000E+00\r\n",
                           "Computations ended normally.\r\n", "VESTIN request file written: H-3__Aj_.req\r\n"})
    EXPECT_NE(logtext.find(line), std::string::npos) << line;

  const auto job = read_lines(tree.at("testjob.out"));
  ASSERT_EQ(job.size(), 5u);
  EXPECT_TRUE(std::regex_match(job[1], std::regex(R"( {12}TORVALE: \w{3} \d\d, \d{4}, at \d\d:\d\d)"))) << job[1];
  EXPECT_EQ(job[2], std::string(21, ' ') + "Biokinetic directory: ..\\..\\dat\\bio\\test");
  EXPECT_EQ(job[3], std::string(21, ' ') + "f1 data  directory: ..\\..\\dat\\bio\\test");
  EXPECT_EQ(job[4], std::string(21, ' ') + "Dose Type: Absorbed dose");

  // Nothing of the run's scratch or temporary files is left.
  for (const auto& e : sfs::directory_iterator(tree.work)) {
    const std::string n = e.path().filename().string();
    EXPECT_EQ(n.find(".$"), std::string::npos) << n;
    EXPECT_NE(n, "$torvdir.tmp");
  }
}

TEST(BatchRun, TwoMemberIngestionChainAtTwoAges) {
  Tree tree("batch_sr90");
  ASSERT_EQ(tree.batch({"Sr-90   g E  0 s  2", record2("..\\..\\dat\\bio\\test"), "  365 7300"}), 0)
      << slurp(tree.at("console.txt"));
  EXPECT_EQ(read_lines(tree.at("$stemnam.dir")),
            (std::vector<std::string>{"Sr-90Ag_", "Sr-90Bg_", "End List", "EQUIVALENT DOSE"}));
  // Six source regions: L = 17 + 11 x 7 = 94.
  const double oracle[3][2][7] = {
#include "tests/torvale/chain_oracle.inc"
  };
  for (int age = 0; age < 2; ++age) {
    const std::string stem = age == 0 ? "Sr-90Ag_" : "Sr-90Bg_";
    const auto act = read_lines(tree.at(stem + ".act"));
    expect_fixed_records(act, 94);
    EXPECT_EQ(act[0], pad(pad("This is TORVALE activity file Sr-90Ag_.act", 73) + ".", 93) + "$");
    size_t k = 0;
    while (k < act.size() && act[k].compare(0, 13, "END DIRECTORY") != 0) ++k;
    ASSERT_LT(k, act.size());
    EXPECT_EQ(act[k + 1], pad(age == 0 ? "  0  6  2    4    365 g" : "  0  6  2    4   7300 g", 93) + "$");
    EXPECT_EQ(act[k + 2], pad(pad("    2  365 7300", 73) + ".", 93) + "$");
    EXPECT_EQ(act[k + 3], pad("Sr-90   28.79    y  3.0E-01", 93) + "$");
    EXPECT_EQ(act[k + 4], "Nuclide  time       ST_Cont    SI_Cont    ULI_Cont   LLI_Cont   Blood      Liver      Retained");
    ASSERT_EQ(act.size(), k + 5 + 8);
    for (int b = 1; b <= 3; ++b)
      for (int m = 0; m < 2; ++m) {
        const std::string& row = act[k + 5 + 2 * b + m];
        EXPECT_EQ(row.substr(0, 7), m == 0 ? "Sr-90  " : "Y-90   ");
        for (int j = 1; j <= 7; ++j) {
          const double want = oracle[b - 1][m][j - 1];
          // The solver is first order in its 0.01-d step: 1 % of the value, and 1e-5 of the intake
          // for the small, fast-changing contents of the upper GI tract.
          EXPECT_NEAR(field(row, j), want, 0.01 * want + 1e-5) << row << " column " << j;
        }
      }
  }
  // The shared activity-file reader of the later programs takes the file as written.
  qiro::actfile::Head head;
  ASSERT_NO_THROW(head = qiro::actfile::read_head(tree.at("Sr-90Bg_.act"), 80));
  EXPECT_EQ(head.recl, 94);
  EXPECT_EQ(head.counts.nSOrg, 6);
  EXPECT_EQ(head.counts.nNuc, 2);
  EXPECT_EQ(head.counts.NumTim, 4);
  EXPECT_EQ(head.counts.ExpAge, 7300);
  EXPECT_EQ(head.counts.InMode, 'g');
  EXPECT_FLOAT_EQ(head.intake.f1, 0.3f);
  EXPECT_EQ(head.srcNames.back(), "Liver   ");
  qiro::RecordFile rf;
  ASSERT_TRUE(rf.open(tree.at("Sr-90Bg_.act"), qiro::RecordFile::Mode::read));
  qiro::actfile::Row row;
  ASSERT_NO_THROW(qiro::actfile::read_row(rf, qiro::actfile::row_record(head.hdrCount, 2, 4, 2), 7, row));
  EXPECT_EQ(row.nuclide, "Y-90   ");
  EXPECT_FLOAT_EQ(row.time, 100.0f);
  EXPECT_NEAR(row.values[6], 8.58934e-03, 1e-4);

  const auto req = read_lines(tree.at("Sr-90Ag_.req"));
  EXPECT_EQ(req[6].substr(0, 25), "Sr-90                   |");
  EXPECT_EQ(req[7].substr(0, 25), "Y-90                    |");
  EXPECT_EQ(req[9].substr(0, 25), "EQUIVALENT DOSE         |");
  EXPECT_EQ(req[10].substr(0, 36), "TOTAL ONLY              | Table type");
  EXPECT_EQ(req[12].substr(0, 25), "Age 1                   |");  // from the youngest age, 365 d
  const auto job = read_lines(tree.at("testjob.out"));
  EXPECT_EQ(job[4], std::string(21, ' ') + "Chain length:   2");
  EXPECT_EQ(job[5], std::string(21, ' ') + "Biokinetics: Shared");
  EXPECT_EQ(job[6], std::string(21, ' ') + "Dose Type: Equivalent dose");
}

TEST(BatchRun, InhalationOfAnIcrp30Class) {
  Tree tree("batch_inh");
  // Class D with AMAD 0 runs with 1 micrometre and the AMAD letter "1".
  ASSERT_EQ(tree.batch({"H-3     h A  0 s  1", record2("..\\..\\dat\\bio\\test"), " 7300", "e D  0.0"}), 0)
      << slurp(tree.at("console.txt"));
  const auto act = read_lines(tree.at("H-3__AD1.act"));
  expect_fixed_records(act, 17 + 11 * 12);
  size_t k = 0;
  while (k < act.size() && act[k].compare(0, 13, "END DIRECTORY") != 0) ++k;
  ASSERT_EQ(k + 9, act.size());  // counts, ages, intake, heading, 4 blocks of 1 row
  EXPECT_EQ(act[k + 1], pad("  0 11  1    4   7300 h", 148) + "$");
  // f1, AMAD, class letter; no exposure letter with an ICRP-30 class.
  EXPECT_EQ(act[k + 3], pad("H-3     12.32    y  1.0E+00 1.0E+00 D", 148) + "$");
  EXPECT_EQ(act[k + 4].substr(0, 72), "Nuclide  time       NP_Cont    TB_Cont    Lng_Cont   P_Cont     LN_Lung ");
  // At intake: the regions hold the deposit, "Lng_Cont" is TB + P, "Retained" the whole deposit.
  const std::string& row = act[k + 5];
  EXPECT_NEAR(field(row, 3), field(row, 2) + field(row, 4), 2e-4);
  EXPECT_NEAR(field(row, 12), field(row, 1) + field(row, 2) + field(row, 4), 2e-4);
  EXPECT_GT(field(row, 1), 0.0);
  const std::string log = slurp(tree.at("H-3__AD1.log"));
  EXPECT_NE(log.find(" Nonzero initial conditions for inhalation: AMAD =  1.000 \xe6m\r\n"), std::string::npos);
  const auto req = read_lines(tree.at("H-3__AD1.req"));
  EXPECT_EQ(req[0].substr(0, 38), "This is user request file H-3__AD1.REQ");
}

TEST(BatchRun, FailedRunLeavesNoActivityFile) {
  Tree tree("batch_fail");
  // A failed run publishes nothing: the activity file of an earlier run with the same stem stays
  // as it was, and no half-written file is left beside it.
  write_file(tree.at("Cs137Aj_.act"), {"old result"});
  const std::string old_result = slurp(tree.at("Cs137Aj_.act"));
  EXPECT_EQ(tree.batch({"Cs-137  j A  0 s  1", record2("..\\..\\dat\\bio\\test"), " 7300"}), 1);
  for (const auto& e : sfs::directory_iterator(tree.work)) {
    const std::string n = e.path().filename().string();
    if (n != "Cs137Aj_.act") {
      EXPECT_EQ(n.find(".act"), std::string::npos) << n;
    }
    EXPECT_EQ(n.find(".$"), std::string::npos) << n;
    EXPECT_EQ(n.find(".pending"), std::string::npos) << n;
  }
  EXPECT_EQ(slurp(tree.at("Cs137Aj_.act")), old_result);
  // Batch case errors end with a message and no wait.
  EXPECT_EQ(tree.batch({"H-3     j A  0 s  0", record2("..\\..\\dat\\bio\\test"), ""}), 1);
  EXPECT_NE(slurp(tree.at("console.txt")).find("Fatal error - Number of ages (nexp) is zero."), std::string::npos);
  sfs::remove(tree.work / "$casedat.inp");
  const std::string cmd = "cd '" + tree.work.string() + "' && ../../bin/torvale batch > console.txt 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_EQ(slurp(tree.at("console.txt")),
            "    Can not find the batch job input file named $CASEDAT.INP.\n"
            "    Check work subdirectory for the file.\n"
            "    Calculations are terminated.\n");
}

TEST(BatchRun, ArgumentsAndBatchFiles) {
  Tree tree("batch_args");
  // "TRACE" in any case and with more letters selects trace mode; any other argument a batch run.
  const std::vector<std::string> c = {"H-3     j A  0 s  1", record2("..\\..\\dat\\bio\\test"), " 7300"};
  tree.batch(c);
  const std::string cmd = "cd '" + tree.work.string() + "' && ../../bin/torvale Tracex batch > console.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(tree.at("console.txt"));
  EXPECT_NE(slurp(tree.at("H-3__Aj_.log")).find("TORVALE is in trace mode!\r\n"), std::string::npos);
  // Without $BATCH.DIR a batch run stops before anything is written.
  sfs::remove(tree.work / "$BATCH.DIR");
  sfs::remove(tree.work / "H-3__Aj_.act");
  const std::string cmd2 = "cd '" + tree.work.string() + "' && ../../bin/torvale batch > console.txt 2>&1";
  EXPECT_NE(std::system(cmd2.c_str()), 0);
  EXPECT_EQ(slurp(tree.at("console.txt")),
            "    $BATCH.DIR does not exist\n    Check work subdirectory for the file.\n    Calculations are terminated.\n");
  EXPECT_FALSE(sfs::exists(tree.work / "H-3__Aj_.act"));
}

namespace {

// Runs the program on a pseudo-terminal with the typed input; returns the exit status and
// everything the terminal showed (echoed input included).
int run_on_terminal(const sfs::path& work, const std::string& typed, std::string& shown) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (::chdir(work.c_str()) != 0) _exit(127);
    execl("../../bin/torvale", "torvale", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return -1;
  if (::write(master, typed.data(), typed.size()) < 0) return -1;
  char buf[4096];
  for (;;) {
    // A program that waits for more input than was typed would hang the test: give up after 30 s.
    pollfd pfd{master, POLLIN, 0};
    if (::poll(&pfd, 1, 30000) <= 0) {
      ::kill(pid, SIGKILL);
      shown += "\n[no output for 30 s: the program was stopped]";
      break;
    }
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    shown.append(buf, static_cast<size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ::close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void expect_in_order(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const auto& p : parts) {
    const size_t found = text.find(p, at);
    ASSERT_NE(found, std::string::npos) << "not found after " << at << ": " << p << "\n" << text;
    at = found + p.size();
  }
}

TEST(ConsoleRun, InjectionCaseThroughTheDialog) {
  Tree tree("console_h3");
  std::string shown;
  // Parent, no age file, one age, a wrong dose letter then absorbed, no compartments,
  // injection, one title line and a blank line.
  const int rc = run_on_terminal(tree.work, "h-3\nn\n1\n7300\nq\na\nn\nj\nConsole test case\n\n", shown);
  ASSERT_EQ(rc, 0) << shown;
  expect_in_order(shown, {"TORVALE:  Activity calculations", "Ver. 8.3 (Jly 15, 2006)",
                          "Output Directory: ..\\wrk\\work", "Biokinetic Directory: ..\\dat\\bio\\test",
                          "Input parent nuclide (e.g., Sr-90) -> ",
                          "Use the default age file; INTAKEXP.AGE ([y]/n)? y",
                          "Input number of ages, < 11 -> ", "Enter age at exposure (integer format)",
                          "  1- age (d) -> ", "Compute (a)bsorbed or (e)quivalent dose -> (a/[e])? e",
                          "Incorrect response, try again.", "Compute (a)bsorbed or (e)quivalent dose -> (a/[e])? e",
                          "Compute compartment & source-region activity -> ([n]/y)? n",
                          "Intake via: in(j)ection, in(h)alation, or in(g)estion: (j/h/[g])? g",
                          "Input text information.  Max. 9 lines, blank to terminate read. ", "  1. ", "  2. ",
                          "MAJOR PROGRAM LOOP: computations for age # 1 ( 7300 d)",
                          "    Activities written to file: H-3__Aj_.ACT", "    VESTIN request file written: H-3__Aj_.req",
                          "Program TORVALE ended normally."});
  const auto act = read_lines(tree.at("H-3__Aj_.act"));
  ASSERT_EQ(act.size(), 25u);
  EXPECT_EQ(act[16], pad("  1  2  1    4   7300 j", 73) + "$");
  EXPECT_EQ(act[19], pad("Console test case", 73) + "$");
  EXPECT_EQ(read_lines(tree.at("$stemnam.dir")), (std::vector<std::string>{"H-3__Aj_", "End List", "ABSORBED DOSE"}));
}

TEST(ConsoleRun, ExistingFileRenamedWithALetterOrDigitOnly) {
  Tree tree("console_rename");
  write_file(tree.at("H-3__Aj_.act"), {"earlier result"});
  std::string shown;
  const int rc = run_on_terminal(tree.work, "H-3\nn\n1\n7300\na\nn\nj\n\nr\n!\nz\n", shown);
  ASSERT_EQ(rc, 0) << shown;
  expect_in_order(shown, {"File H-3__Aj_ exists!", "[o]verwrite or (r)ename file", "New last character (e.g., z) -> ",
                          "Incorrect response, try again.", "New last character (e.g., z) -> ",
                          "Activities written to file: H-3__Ajz.ACT"});
  EXPECT_EQ(read_lines(tree.at("H-3__Aj_.act")), std::vector<std::string>{"earlier result"});
  EXPECT_EQ(read_lines(tree.at("$stemnam.dir"))[0], "H-3__Ajz");
  EXPECT_TRUE(sfs::exists(tree.work / "H-3__Ajz.act"));
  EXPECT_TRUE(sfs::exists(tree.work / "H-3__Ajz.req"));
}

TEST(ConsoleRun, EndOfInputEndsTheRunWithAMessage) {
  Tree tree("console_eof");
  std::string shown;
  const int rc = run_on_terminal(tree.work, std::string("H-3\nn\n") + "\x04", shown);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(shown.find("End of console input"), std::string::npos) << shown;
  EXPECT_FALSE(sfs::exists(tree.work / "H-3__Aj_.act"));
}

// TORVALE's activity files of five adult demo cases (Cs-137 injection and ingestion, Sr-90
// ingestion with Y-90, I-131 ingestion, Pu-239 inhalation of type M at 1 um AMAD) against the
// exact solution of the same compartment model, computed independently by oracle_demo_act.py
// with the matrix exponential (data/demo_cases/expected.txt).
//
// The step formula is first order in the step length (a donor stepped later in the model order
// enters with the previous step's integral), so with the demo step table (1-day steps from 10 d)
// recycling models differ from the exact solution by up to about 20 %. The test therefore runs
// each case twice with uniform steps of 0.01 d and 0.005 d and compares the extrapolation to zero
// step, 2 A(0.005) - A(0.01), with the expected value. With these steps the error halves from
// one run to the other (worst values 2 % and 0.9 % for Sr-90), and from 1 d on the extrapolation
// meets the exact values within 0.11 % for caesium and strontium; the worst case is 0.24 % for
// the small-intestine contents of the inhalation at 1 d (fed through the 100/d and 24/d clearances, k h up to 1 with 0.01-day steps,
// not yet in the first-order regime). The tolerance is 0.3 % plus three units of the fifth
// printed digit (half a unit from each printed value, the coarse one doubled). Values below
// 1e-9 (the tails of the fast gut and bladder contents) are left out, as are times before 1 d,
// where 0.01-day steps do not resolve the 600/d absorption of caesium.

namespace stdfs = std::filesystem;

struct Row {
  std::vector<double> values;  // per source region, then retained
};
using Key = std::pair<std::string, double>;  // member, time

struct Expected {
  std::vector<std::string> regions;
  std::map<Key, Row> rows;
};

std::map<std::string, Expected> read_expected() {
  std::map<std::string, Expected> out;
  std::ifstream in(stdfs::path(QIRO_SOURCE_DIR) / "tests/torvale/data/demo_cases/expected.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string c, member;
    f >> c;
    if (c == "#") {
      f >> c;
      for (std::string r; f >> r;) out[c].regions.push_back(r);
      continue;
    }
    double t = 0;
    f >> member >> t;
    Row r;
    for (double v; f >> v;) r.values.push_back(v);
    out[c].rows[{member, t}] = r;
  }
  return out;
}

std::string lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// An installed tree in a short temporary folder (the INI values limit the root's length) with
// a uniform step table of length h up to 10000.5 d and output times 0.001 d before each of the
// given times, so that both step lengths write their rows exactly at those times.
class DemoTree {
 public:
  DemoTree(double h, const std::vector<double>& times) {
    char name[] = "/tmp/qiro.XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp");
    base_ = name;
    root_ = base_ / "t";
    run("CMAKE='" + std::string(QIRO_CMAKE) + "' bash '" + script() + "' --install '" + QIRO_BINARY_DIR + "' '" +
        root_.string() + "'");
    std::ofstream(root_ / "dat/bio/demo/timin.dat", std::ios::binary)
        << h << " 0 0 0 0 0\r\n" << std::lround(10000.5 / h) << " 0 0 0 0\r\n";
    std::ofstream w(root_ / "dat/bio/demo/writim.dat", std::ios::binary);
    w << "Output times (d)\r\nSTART\r\n";
    for (double t : times) w << t - 1e-3 << "\r\n";
    w << "END\r\n";
  }
  ~DemoTree() {
    std::error_code ec;
    stdfs::remove_all(base_, ec);
  }
  // Runs one batch case; returns the text of its activity file.
  std::string act(const std::string& job, const std::string& record1, const std::string& record4) const {
    const int rc = run("QIRO_PROGRAMS=torvale bash '" + script() + "' '" + root_.string() + "' " + job + " '" + record1 +
                       "' ' 7300' '" + record4 + "' > /dev/null 2>&1");
    if (rc != 0) return "";
    for (const auto& e : stdfs::directory_iterator(root_ / "wrk" / job))
      if (lower(e.path().extension().string()) == ".act") {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      }
    return "";
  }

 private:
  static std::string script() { return std::string(QIRO_SOURCE_DIR) + "/tools/demo_data/run_case.sh"; }
  static int run(const std::string& cmd) {
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  stdfs::path base_, root_;
};

struct Act {
  std::vector<std::string> regions;  // heading names, lower case, "retained" left out
  std::map<Key, Row> rows;
};

// The heading row (17X, then 3X,A8 per column) and the data rows (A7,E10.3, then E11.4 each).
Act parse(const std::string& text) {
  Act a;
  std::istringstream in(text);
  bool data = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Nuclide  time", 0) == 0) {
      for (std::size_t p = 17; p + 11 <= line.size(); p += 11) a.regions.push_back(lower(trim(line.substr(p, 11))));
      if (!a.regions.empty() && a.regions.back() == "retained") a.regions.pop_back();
      data = true;
      continue;
    }
    if (!data || line.size() < 17) continue;
    Row r;
    for (std::size_t p = 17; p + 11 <= line.size() && r.values.size() < a.regions.size() + 1; p += 11)
      r.values.push_back(std::stod(line.substr(p, 11)));
    const double t = std::stod(line.substr(7, 10));
    a.rows[{trim(line.substr(0, 7)), t}] = r;
  }
  return a;
}

// Finds the row of the member at time t (printed with 4 significant digits).
const Row* find(const Act& a, const std::string& member, double t) {
  for (const auto& [k, r] : a.rows)
    if (k.first == member && std::fabs(k.second - t) <= 1e-6 * t) return &r;
  return nullptr;
}

struct Case {
  std::string job, record1, record4{};
};

TEST(DemoActOracle, ExtrapolatedActivitiesMeetExactSolution) {
  const auto expected = read_expected();
  const std::vector<Case> cases = {
      {"csj", "Cs-137  j A  1    1"}, {"csg", "Cs-137  g A  1    1"}, {"srg", "Sr-90   g A  2    1"},
      {"ig", "I-131   g A  1    1"},
      {"puh", "Pu-239  h A  1    1", "E M   1.0"}};
  std::set<double> all;
  for (const auto& [job, e] : expected)
    for (const auto& [key, row] : e.rows) all.insert(key.second);
  const std::vector<double> times(all.begin(), all.end());
  const DemoTree coarse(0.01, times), fine(0.005, times);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    ASSERT_EQ(expected.count(c.job), 1u);
    const Expected& e = expected.at(c.job);
    const Act a = parse(coarse.act(c.job, c.record1, c.record4));
    const Act b = parse(fine.act(c.job, c.record1, c.record4));
    ASSERT_EQ(a.regions, e.regions);
    ASSERT_EQ(b.regions, e.regions);
    int compared = 0;
    for (const auto& [key, want] : e.rows) {
      if (key.second < 1) continue;
      // A short-lived case may end earlier ("compartments are exhausted"), but only when no
      // value is left to compare.
      bool any = false;
      for (double x : want.values) any = any || x >= 1e-9;
      if (!any) continue;
      const Row* ra = find(a, key.first, key.second);
      const Row* rb = find(b, key.first, key.second);
      ASSERT_NE(ra, nullptr) << key.first << " at " << key.second;
      ASSERT_NE(rb, nullptr) << key.first << " at " << key.second;
      ASSERT_EQ(ra->values.size(), want.values.size());
      ASSERT_EQ(rb->values.size(), want.values.size());
      for (std::size_t i = 0; i < want.values.size(); ++i) {
        const double x = want.values[i];
        if (x < 1e-9) continue;
        const double unit = std::pow(10.0, std::floor(std::log10(x)) - 4);
        EXPECT_NEAR(2 * rb->values[i] - ra->values[i], x, 3e-3 * x + 3 * unit)
            << key.first << " at " << key.second << " d, column " << i + 1;
        ++compared;
      }
    }
    EXPECT_GT(compared, 30);
  }
}

}  // namespace
}  // namespace qiro::torvale::test
