// TORVALE run by its executable in a small installation tree: a batch case of one member
// (injection), a two-member ingestion chain with two ages, a failing case, and the same
// injection case at the console through a pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/fortran_format.h"
#include "platform/recordfile.h"
#include "support/actread.h"
#include "workdir.h"

namespace sfs = std::filesystem;
using torvale_test::slurp;
using torvale_test::read_lines;
using torvale_test::write_file;

namespace {

std::string pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// An installation tree: bin (the program), ini, dat (fixture data and the demo decay data), wrk/work.
struct Tree {
  sfs::path root, work;
  explicit Tree(const std::string& name) {
    root = sfs::path(QIRO_BINARY_DIR) / "tests" / "torvale_program" / "trees" / name;
    sfs::remove_all(root);
    sfs::create_directories(root / "bin");
    sfs::copy(sfs::path(QIRO_SOURCE_DIR) / "tests" / "torvale_program" / "data", root, sfs::copy_options::recursive);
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
#include "tests/torvale_program/tritium_oracle.inc"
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
#include "tests/torvale_program/chain_oracle.inc"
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

}  // namespace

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
