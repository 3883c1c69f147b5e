// Whole HALBERN runs on scratch trees: run modes, messages, the dose-rate files of a case, and
// the layouts of the RSK file and the tables; the external road on small grid files in the
// dose-rate grid layout (risk per unit exposure, the soil factor, the mismatch lines, what is
// written once a run, what a stop leaves); and the console in a real terminal (tmux, 80 x 25):
// the start screen, the file prompt with its correction, the equivalent-dose dialog, the
// progress line at row 12 and the closing lines at row 15, laid out from the row and column rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/fortran_format.h"
#include "tests/common/tmux_pane.h"
#include "tests/halbern/harness.h"

namespace qiro::halbern::test {
namespace {

namespace ff = qiro::ff;
using qiro::testing::TmuxPane;

constexpr double kR = 0.05, kC = 1.5, kRho = 2.0e-9;

// A case of constant dose rates on data files with survival 1 and constant coefficients.
struct Case {
  std::string stem = "Sr-90Ag_";
  std::vector<int> ages{365, 7300};
  char mode = 'g';
  std::string kind = "LOW LET";
  std::string nuclide = "Sr-90";
  double years = 50;  // time after intake of the last time point
  std::vector<SiteDef> sites{{"Liver", 20.0, 0.5, "Liver"}, {"Marrow", 1.0, 0.25, "0.5*R_Marrow + 0.5*Kidneys"}};
  std::vector<std::pair<std::string, double>> thyroid{};
  std::function<double(int, int)> surv = [](int, int) { return 1.0; };
  double maleWeight = 1.05;
};

std::string stem_of(const Case& c, int i) {
  std::string s = c.stem;
  if (i > 1) s[5] = static_cast<char>(64 + i);
  return s;
}

void write_case(RiskTree& tree, const Case& c, bool caseList = true) {
  tree.write_data("SURVIVAL.DAT", survival_lines([&](int s, int a) { return c.surv(s, a); }, c.maleWeight));
  std::vector<RiskBlock> blocks;
  for (const auto& s : c.sites)
    blocks.push_back({s.name, [](int, int) { return kR; }, [](int, int) { return kC; }});
  tree.write_data("RISK.DAT", risk_lines(blocks));
  tree.write_data("USAGE.DAT", usage_lines([](int p, int, int) { return p == 1 ? 20.0 : (p == 2 ? 2.0 : 1.0); }));
  tree.write_data("GROUPS.DAT", groups_lines({{0, 9}, {10, 19}, {20, 59}, {60, 120}, {0, 120}}));
  tree.write_data("HALBERN.DAT", def_lines(c.sites, c.thyroid));
  std::vector<std::string> list;
  for (std::size_t k = 0; k < c.ages.size(); ++k) {
    DrtSpec d;
    d.nuclide = c.nuclide;
    d.mode = c.mode;
    d.kind = c.kind;
    d.expAge = c.ages[k];
    d.ages = c.ages;
    d.targets = {"liver", "kidneys", "r marrow"};
    d.times = {0, 1, 10, 100, 1000, c.years * 365.24};
    d.rate = [](int t, int, int) { return kRho * t; };
    write_drt(tree.work, stem_of(c, static_cast<int>(k) + 1) + ".drt", d);
    list.push_back(stem_of(c, static_cast<int>(k) + 1));
  }
  if (caseList) {
    list.push_back("End List");
    list.push_back("ABSORBED DOSE");
    tree.write("$StemNam.DIR", list);
    tree.write(c.stem + ".log", {"---- case log"});
  }
}

void make_batch(RiskTree& tree, const std::string& job = "JOB1") {
  tree.write("$BATCH.DIR", {job});
  tree.write(job + ".out", {"batch job log"});
}

int find(const std::vector<std::string>& lines, const std::string& begin, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].rfind(begin, 0) == 0) return i;
  return -1;
}

double value(const std::string& line, std::size_t first, std::size_t width) {
  return ff::read_real_field(qiro::cols(line, first - 1, width));
}

TEST(HalbernRun, RunModes) {
  struct Mode {
    const char* what;
    std::vector<std::string> args;
    bool batchDir, externl, caseList, jobOut;
    int status;
    std::string console;  // expected in the console output
    std::vector<std::string> written, absent;
  } modes[] = {
      {"menu run", {}, false, false, true, false, 0, "HALBERN terminated normally",
       {"Sr-90Ag_.rsk", "Sr-90Ag_.rbs"}, {"JOB1.rbs", "RSKRSK.RSK"}},
      {"batch run, any argument", {"xyz"}, true, false, true, true, 0, "\x1b[44;37;1m",
       {"JOB1.rbs", "JOB1.tab", "JOB1.tap", "RSKRSK.RSK"}, {"Sr-90Ag_.rsk", "Sr-90Ag_.rbs"}},
      {"argument without $BATCH.DIR", {"batch"}, false, false, true, false, 1,
       "    $BATCH.DIR does not exist\n    Check work subdirectory for the file.\n    Calculations are terminated.\n1\n",
       {}, {"Sr-90Ag_.rsk", "JOB1.rbs"}},
      {"batch without $StemNam.DIR", {"batch"}, true, false, false, true, 1, "Error: Can not find $StemNam.DIR\n1\n",
       {}, {"JOB1.rbs"}},
      {"batch without the job log", {"batch"}, true, false, true, false, 1, "File JOB1.out     does not exist", {},
       {"JOB1.rbs"}},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.what);
    RiskTree tree(false);
    write_case(tree, Case{}, m.caseList);
    if (m.batchDir) tree.write("$BATCH.DIR", {"JOB1"});
    if (m.jobOut) tree.write("JOB1.out", {"batch job log"});
    if (m.externl) tree.write("$externl.dir", {});
    RunResult r = run_halbern(tree, m.args);
    EXPECT_EQ(r.status, m.status) << r.console;
    EXPECT_NE(r.console.find(m.console), std::string::npos) << r.console;
    for (const auto& f : m.written) EXPECT_TRUE(tree.exists(f)) << f;
    for (const auto& f : m.absent) EXPECT_FALSE(tree.exists(f)) << f;
  }
}

TEST(HalbernRun, MenuRunLogAndRskFile) {
  RiskTree tree(false);
  Case c;
  write_case(tree, c);
  RunResult r = run_halbern(tree, {});
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_NE(r.console.find("\x1b[2J\nHALBERN: radiation risk calculations\n         Ver. 8.4 (Jly 15, 2006)\n"),
            std::string::npos);
  EXPECT_NE(r.console.find("Input data files were successfully read."), std::string::npos);
  EXPECT_NE(r.console.find("\x1b[12;20H Computing risks for cancer: Liver    "), std::string::npos);
  EXPECT_NE(r.console.find("\x1b[15;01HFile: Sr-90Ag_.rbs written successfully\nHALBERN terminated normally\n"),
            std::string::npos)
      << r.console;
  const auto log = tree.lines("Sr-90Ag_.log");
  int h = find(log, "This is HALBERN log file");
  ASSERT_GT(h, 0);
  EXPECT_EQ(log[h - 1], std::string(79, '-'));
  EXPECT_EQ(log[h], "This is HALBERN log file HALBERN.EXE");
  EXPECT_EQ(log[h + 1], "<<  HALBERN Ver. 8.4 (Jly 15, 2006) --- Run Mar 01, 2004, at 10:30 >>");
  EXPECT_EQ(log[h + 3].substr(0, 47), "HALBERN exe file was:              HALBERN.EXE ");
  EXPECT_EQ(log[h + 4].substr(0, 47), "Global HALBERN ini file was:       HALBERN.INI ");
  EXPECT_EQ(log[h + 5].substr(0, 47), "Global risk Coeff file:            RISK.DAT    ");
  EXPECT_EQ(log[h + 10].substr(0, 47), "Global Rn-222 data file:           RN222.DAT   ");
  EXPECT_EQ(log[h + 11], "Processing file: Sr-90Ag_.drt");
  EXPECT_EQ(log[h + 13], "Cancer/Target tissue definitions.");
  EXPECT_EQ(log[h + 16], "Marrow     2 R_Marrow 5.00E-01  Kidneys  5.00E-01");
  EXPECT_EQ(log[h + 17], "Processing file: Sr-90Bg_.drt");
  // Usage summary: the two ingestion pathways, names centred over their columns.
  EXPECT_EQ(log[h + 18], "    water (L) and food (kg)");
  EXPECT_EQ(log[h + 19], "        ------------water------------ ------------food-------------");
  EXPECT_EQ(log[h + 20], "   Ages   Male     Female    Combined  Male     Female    Combined");
  EXPECT_EQ(log[h + 21], "  0-  9 6.574E+03 6.574E+03 6.574E+03 3.287E+03 3.287E+03 3.287E+03");

  const auto rsk = tree.lines("Sr-90Ag_.rsk");
  EXPECT_EQ(rsk[0], std::string(79, '-'));
  EXPECT_EQ(rsk[1], "This is HALBERN file Sr-90Ag_.rsk");
  EXPECT_EQ(rsk[3], qiro::pad("Test case", 79));
  EXPECT_EQ(rsk[4], "Sr-90   ingestion intake: water, f1 = 3.0E-01");
  EXPECT_EQ(rsk[5], "Ingestion  intake at age   1.0 yr.");
  EXPECT_EQ(rsk[6], "Ingestion  intake at age  20.0 yr.");
  EXPECT_EQ(rsk[7], "Cancer site: Liver    ");
  EXPECT_EQ(rsk[8], "     ---- Mortality (/Bq) ----   ---- Morbidity (/Bq) ----   ---- Life Lost (y/Bq) ----");
  EXPECT_EQ(rsk[9], " Age  Male     Female   Both      Male     Female   Both      Male     Female   Both");
  // 121 rows of 87 columns; mortality = w r rho T, morbidity / lethality, life lost w c rho T.
  const double T = 50 * 365.24;
  for (int a = 0; a <= 120; ++a) {
    const std::string& row = rsk[static_cast<std::size_t>(10 + a)];
    ASSERT_EQ(row.size(), 87u) << row;
    EXPECT_EQ(std::stoi(row.substr(0, 3)), a);
    const double years = std::min(50.0, 120.0 - a) * 365.24;
    EXPECT_NEAR(value(row, 5, 9), kR * kRho * years, kR * kRho * years * 6e-3 + 1e-30) << row;
    EXPECT_NEAR(value(row, 51, 9), kR * kRho * years / 0.5, kR * kRho * years * 1.2e-2 + 1e-30);
    EXPECT_NEAR(value(row, 79, 9), kC * kRho * years, kC * kRho * years * 6e-3 + 1e-30);
  }
  EXPECT_EQ(rsk[10].substr(3), "  1.83E-06 1.83E-06 1.83E-06  3.65E-06 3.65E-06 3.65E-06  5.48E-05 5.48E-05 5.48E-05");
  EXPECT_EQ(rsk[131], "Cancer site: Marrow   ");
  const int dir = find(rsk, "HALBERN exe file was:");
  ASSERT_GT(dir, 0);
  EXPECT_EQ(static_cast<int>(rsk.size()) - dir, 8);
  EXPECT_EQ(rsk[dir].size(), 79u);

  // Summary file: intake line, groups, blocks; both pathways, second after the first's totals.
  const auto rbs = tree.lines("Sr-90Ag_.rbs");
  EXPECT_EQ(rbs[0], "Sr-90   ingestion intake: water, f1 = 3.0E-01");
  EXPECT_EQ(rbs[1], "Cancers         0-  9    10- 19    20- 59    60-120     0-120");
  EXPECT_EQ(rbs[2].substr(0, 13), "Liver     M 1");
  EXPECT_EQ(rbs[2].substr(63), " Mortality");
  EXPECT_EQ(rbs[8].substr(0, 13), "          B  ");
  EXPECT_EQ(rbs[8].substr(63), " Mortality");
  EXPECT_EQ(rbs[10].substr(63), " Life lost (y)");
  EXPECT_EQ(rbs[20].substr(0, 13), "Total     M  ");
  EXPECT_EQ(rbs[29], "Sr-90   ingestion intake: food, f1 = 3.0E-01");
  EXPECT_EQ(rbs[30], rbs[1]);
  EXPECT_EQ(rbs.size(), 29u * 2);
  // Group 3 (ages 20-59): the mean over the group's ages of the per-age risk (50 y, or to 120).
  EXPECT_NEAR(value(rbs[8], 34, 10), kR * kRho * T, kR * kRho * T * 2e-3);
}

TEST(HalbernRun, StandAloneRunAsksForTheFile) {
  RiskTree tree(false);
  Case c;
  c.ages = {7300};
  write_case(tree, c, false);
  RunResult r = run_halbern(tree, {}, "nofile\n\nSr-90Ag_\n");
  ASSERT_EQ(r.status, 0) << r.console;
  const auto prompt = r.console.find(" Enter name of DRT file: -> ");
  ASSERT_NE(prompt, std::string::npos) << r.console;
  const auto again = r.console.find(" Cannot open file -- [c]orrect input or (s)top ([c]/s)? c", prompt);
  ASSERT_NE(again, std::string::npos) << r.console;
  EXPECT_NE(r.console.find(" Enter name of DRT file: -> ", again), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("This is HALBERN log file HALBERN.EXE"), std::string::npos);  // logged to the console
  EXPECT_TRUE(tree.exists("Sr-90Ag_.rsk"));
  RunResult s = run_halbern(tree, {}, "nofile\ns\n");
  EXPECT_EQ(s.status, 1);
}

TEST(HalbernRun, EquivalentDose) {
  {
    RiskTree tree(false);
    Case c;
    c.kind = "EQUIVALENT DOSE";
    write_case(tree, c);
    make_batch(tree);
    RunResult r = run_halbern(tree, {"batch"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find("Error: Can not use equivalent dose.\n1\n"), std::string::npos) << r.console;
    EXPECT_NE(tree.text("JOB1.out").find(" Error: Can not use equivalent dose."), std::string::npos);
  }
  struct Answer {
    std::string input;
    int status;
  } answers[] = {{"y\n", 0}, {"Yes\n", 0}, {"n\n", 1}, {"\n", 1}, {"", 1}, {"x\n", 1}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.input);
    RiskTree tree(false);
    Case c;
    c.kind = "EQUIVALENT DOSE";
    write_case(tree, c);
    RunResult r = run_halbern(tree, {}, a.input);
    EXPECT_EQ(r.status, a.status);
    EXPECT_NE(r.console.find("*** cannot use equivalent dose in risk calc\ndo you want to continue anyway? (y/n)\n"),
              std::string::npos);
    EXPECT_EQ(tree.exists("Sr-90Ag_.rsk"), a.status == 0);
    EXPECT_EQ(r.console.find("the console input ended") != std::string::npos, a.input.empty());
  }
  // The case's first file is an equivalent-dose file.
  RiskTree tree(false);
  write_case(tree, Case{});
  std::filesystem::rename(tree.work + "/Sr-90Ag_.drt", tree.work + "/Sr-90Ag_.hrt");
  RunResult r = run_halbern(tree, {});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("Error: Can not use equivalent dose."), std::string::npos) << r.console;
}

TEST(HalbernRun, DoseRateFilesOfACase) {
  auto none = [](RiskTree&) {};
  auto same = [](Case&) {};
  struct Fault {
    const char* what;
    std::function<void(Case&)> caseChange;
    std::function<void(RiskTree&)> fileChange;
    std::string message;
  } faults[] = {
      {"later file missing", same, [](RiskTree& t) { std::filesystem::remove(t.work + "/Sr-90Bg_.drt"); },
       "**** FATAL ERROR in subr. RdDrt: dose rate file Sr-90Bg_.drt does not exist. ****"},
      {"two files of one age", [](Case& c) { c.ages = {7300, 7300}; }, none,
       "both are for the age at intake of 7300.    days"},
      {"eleven ages", [](Case& c) { c.ages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}; }, none,
       "names   11 ages at intake;"},
      {"first file cut", same,
       [](RiskTree& t) {
         auto l = t.lines("Sr-90Ag_.drt");
         l.resize(30);
         t.write("Sr-90Ag_.drt", l);
       },
       "EOF encoutered.\n     in dose rate file Sr-90Ag_.drt"},
      {"intake mode x", same,
       [](RiskTree& t) {
         auto l = t.lines("Sr-90Ag_.drt");
         l[static_cast<std::size_t>(find(l, "END DIRE") + 1)][22] = 'x';
         t.write("Sr-90Ag_.drt", l);
       },
       "Error: intake mode x is undefined."},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    RiskTree tree(false);
    Case c;
    f.caseChange(c);
    write_case(tree, c);
    f.fileChange(tree);
    RunResult r = run_halbern(tree, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(f.message), std::string::npos) << r.console;
    EXPECT_FALSE(tree.exists("Sr-90Ag_.rsk"));
  }
  // A later file of another nuclide.
  RiskTree tree(false);
  write_case(tree, Case{});
  auto l = tree.lines("Sr-90Bg_.drt");
  const int intake = find(l, "END DIRE") + 3;
  l[static_cast<std::size_t>(intake)].replace(0, 7, "Cs-137 ");
  tree.write("Sr-90Bg_.drt", l);
  RunResult r = run_halbern(tree, {});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("does not match\n     the first file of the case, Sr-90Ag_.drt: nuclide ****"),
            std::string::npos)
      << r.console;
}

TEST(HalbernRun, BatchTablesByRoute) {
  struct Route {
    char mode;
    int width;  // Cancer Risk Data File rows
    bool tap;
  } routes[] = {{'g', 154, true}, {'h', 156, false}, {'j', 156, false}};
  for (const auto& rt : routes) {
    SCOPED_TRACE(rt.mode);
    RiskTree tree(false);
    Case c;
    c.mode = rt.mode;
    write_case(tree, c);
    make_batch(tree);
    RunResult r = run_halbern(tree, {"batch"});
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_FALSE(tree.exists("Sr-90Ag_.rsk"));
    EXPECT_EQ(tree.exists("JOB1.tap"), rt.tap);
    const auto rbs = tree.lines("JOB1.rbs");
    EXPECT_EQ(rbs[0].find('|'), rt.mode == 'h' ? 154u : 153u);
    EXPECT_EQ(rbs[2].substr(0, rt.mode == 'h' ? 35 : 32),
              rt.mode == 'h' ? "Nuclide  AMAD  f1/Class    Cancer  " : "Nuclide  Intake   f1    Cancer  ");
    EXPECT_EQ(rbs[2].size(), rt.mode == 'h' ? 156u : 154u);
    const std::size_t blocks = rt.mode == 'g' ? 2 : 1;
    ASSERT_EQ(rbs.size(), 3 + blocks * 3);
    for (std::size_t k = 3; k < rbs.size(); ++k) {
      EXPECT_EQ(static_cast<int>(rbs[k].size()), rt.width) << rbs[k];
      EXPECT_EQ(rbs[k].substr(static_cast<std::size_t>(rt.width) - 30), "RN222.DAT    HALBERN  03-01-04");
    }
    if (rt.mode == 'g') {
      EXPECT_EQ(rbs[3].substr(0, 33), "Sr-90   water   3.0E-01 Liver    ");
      EXPECT_EQ(rbs[4].substr(0, 33), std::string(24, ' ') + "Marrow   ");
      EXPECT_EQ(rbs[5].substr(0, 33), std::string(25, ' ') + "Total   ");
      EXPECT_EQ(rbs[6].substr(0, 33), "Sr-90   food    3.0E-01 Liver    ");
      EXPECT_EQ(tree.lines("JOB1.tab")[0], "Mortality and Morbidity Risk Coefficients (per Bq intake in food)");
      EXPECT_EQ(tree.lines("JOB1.tap")[0], "Mortality and Morbidity Risk Coefficients (per Bq intake in water)");
      EXPECT_EQ(tree.lines("JOB1.tab")[1], "Nuclide     T1/2       f1    Mortality  Morbidity  ");
      // .tab: the second pathway's fifth group; .tap: the first's.
      EXPECT_NEAR(value(tree.lines("JOB1.tab")[2], 29, 10), value(rbs[8], 70, 9), value(rbs[8], 70, 9) * 6e-3);
      EXPECT_NEAR(value(tree.lines("JOB1.tap")[2], 29, 10), value(rbs[5], 70, 9), value(rbs[5], 70, 9) * 6e-3);
      EXPECT_EQ(tree.lines("JOB1.tab")[2].substr(0, 28), "Sr-90   28.79    y   3.0E-01");
    } else if (rt.mode == 'h') {
      EXPECT_EQ(rbs[3].substr(0, 35), "Sr-90   1.000 f E 3.0E-01 Liver    ");
      EXPECT_EQ(tree.lines("JOB1.tab")[1], "Nuclide     T1/2   AMAD   Class/f1  Mortality  Morbidity");
      EXPECT_EQ(tree.lines("JOB1.tab")[2].substr(0, 35), "Sr-90  28.79    y  1.000  f 3.0E-01");
    } else {
      EXPECT_EQ(rbs[3].substr(0, 35), "Sr-90   0.000     0.0E+00 Liver    ");
      EXPECT_EQ(rbs[5].substr(0, 35), std::string(26, ' ') + "Total    ");
    }
    // RSKRSK.RSK: headings, case line, 111 rows a site and the total block, 59 columns.
    const auto all = tree.lines("RSKRSK.RSK");
    ASSERT_EQ(all.size(), 2u + 1 + 3 * 112);
    EXPECT_EQ(all[0], "     ---- Mortality (/Bq) ----   ---- Morbidity (/Bq) ----");
    EXPECT_EQ(all[1], " Age  Male     Female   Both      Male     Female   Both");
    EXPECT_EQ(all[2].size(), rt.mode == 'g' ? 16u : 25u);
    EXPECT_EQ(all[3], "Cancer site: Liver    ");
    for (int a = 0; a <= 110; ++a) EXPECT_EQ(all[static_cast<std::size_t>(4 + a)].size(), 59u);
    EXPECT_EQ(all[227], "Cancer site: Total");
    // Batch runs compute no life lost, and the job log gets its stamp line only.
    EXPECT_NE(tree.text("JOB1.out").find("            HALBERN: Mar 01, 2004, at 10:30"), std::string::npos);
    EXPECT_EQ(tree.text("JOB1.out").find("HALBERN exe file"), std::string::npos);
  }
}

TEST(HalbernRun, AppendedTablesAndDates) {
  RiskTree tree(false);
  Case c;
  write_case(tree, c);
  make_batch(tree);
  ASSERT_EQ(run_halbern(tree, {"batch"}).status, 0);
  // A second case of the job on 31 December 1999; the .tap was removed by hand.
  std::filesystem::remove(tree.work + "/JOB1.tap");
  ASSERT_EQ(run_halbern(tree, {"batch"}, "", qiro::testing::clock_at(1999, 12, 31, 23, 59)).status, 0);
  const auto rbs = tree.lines("JOB1.rbs");
  EXPECT_EQ(rbs.size(), 3u + 2 * 6);
  EXPECT_EQ(rbs.back().substr(146), "12-31-99");
  EXPECT_EQ(rbs[3].substr(146), "03-01-04");
  EXPECT_EQ(tree.lines("JOB1.tab").size(), 4u);
  EXPECT_EQ(tree.lines("JOB1.tap").size(), 3u);  // a new .tap with its heading
  EXPECT_EQ(tree.lines("RSKRSK.RSK").size(), 2u + 2 * (1 + 3 * 112));
}

TEST(HalbernRun, RadiumThyroidAndBothSexes) {
  auto rsk_value = [](RiskTree& tree, const std::string& site, int age, std::size_t column) {
    const auto rsk = tree.lines("Sr-90Ag_.rsk");
    const int at = find(rsk, "Cancer site: " + site);
    EXPECT_GT(at, 0) << site;
    return value(rsk[static_cast<std::size_t>(at + 3 + age)], column, 9);
  };
  for (bool boneFirst : {true, false}) {
    for (const char* nuclide : {"Ra-226", "Sr-90"}) {
      SCOPED_TRACE(std::string(nuclide) + (boneFirst ? " bone first" : " residual first"));
      RiskTree tree(false);
      Case c;
      c.ages = {7300};
      c.nuclide = nuclide;
      SiteDef bone{"BONE", 20, 0.5, "Kidneys"}, res{"residual", 20, 0.5, "Liver"};
      c.sites = boneFirst ? std::vector<SiteDef>{bone, res} : std::vector<SiteDef>{res, bone};
      write_case(tree, c);
      ASSERT_EQ(run_halbern(tree, {}).status, 0);
      const double b = rsk_value(tree, "BONE", 30, 5), r = rsk_value(tree, "residual", 30, 5);
      EXPECT_NEAR(b, 2 * kR * kRho * 50 * 365.24, b * 6e-3);  // the bone site keeps its values
      const double own = kR * kRho * 50 * 365.24;
      EXPECT_NEAR(r, std::string(nuclide) == "Ra-226" ? own + b : own, own * 1e-2);
    }
  }
  // Two thyroid entries for the nuclide divide by both; another nuclide's entry does not.
  RiskTree tree(false);
  Case c;
  c.ages = {7300};
  c.nuclide = "I-131";
  c.sites = {{"ThyRoid", 20, 0.5, "Liver"}, {"Liver", 20, 0.5, "Liver"}};
  c.thyroid = {{"i-131", 3.0}, {"I-129", 5.0}, {"I-131", 2.0}};
  write_case(tree, c);
  ASSERT_EQ(run_halbern(tree, {}).status, 0);
  EXPECT_NEAR(rsk_value(tree, "ThyRoid", 30, 5) * 6, rsk_value(tree, "Liver", 30, 5),
              rsk_value(tree, "Liver", 30, 5) * 1e-2);

  // Both sexes: survival and MaleWeight weight the male column.
  RiskTree sexes(false);
  Case d;
  d.ages = {7300};
  d.maleWeight = 1.05;
  d.surv = [](int s, int) { return s == 1 ? 0.5 : 1.0; };
  write_case(sexes, d);
  // Female coefficients three times the male ones.
  sexes.write_data("RISK.DAT", risk_lines({{"Liver", [](int s, int) { return s == 1 ? kR : 3 * kR; },
                                            [](int, int) { return kC; }},
                                           {"Marrow", [](int, int) { return kR; }, [](int, int) { return kC; }}}));
  ASSERT_EQ(run_halbern(sexes, {}).status, 0);
  const double m = rsk_value(sexes, "Liver", 30, 5), f = rsk_value(sexes, "Liver", 30, 14),
               both = rsk_value(sexes, "Liver", 30, 23);
  const double wm = 1.05 * 0.5, wf = 1.0;
  EXPECT_NEAR(both, (wm * m + wf * f) / (wm + wf), both * 1e-2);
}

TEST(HalbernRun, TwentySitesFillTheSummary) {
  RiskTree tree(false);
  Case c;
  c.ages = {7300};
  c.sites.clear();
  for (int k = 1; k <= 20; ++k) c.sites.push_back({"Site" + std::to_string(k), 20, 0.5, "Liver"});
  write_case(tree, c);
  ASSERT_EQ(run_halbern(tree, {}).status, 0);
  const auto rbs = tree.lines("Sr-90Ag_.rbs");
  // Per pathway: intake line, groups line, 20 blocks of 9 lines, 9 total lines.
  ASSERT_EQ(rbs.size(), 2u * (2 + 20 * 9 + 9));
  EXPECT_EQ(rbs[191], "Sr-90   ingestion intake: food, f1 = 3.0E-01");
  EXPECT_EQ(rbs.back().substr(0, 13), std::string(13, ' '));
  EXPECT_EQ(rbs[rbs.size() - 3].substr(0, 13), "          B  ");
}

TEST(HalbernRun, RiskDataFilesAndRefusals) {
  auto coef = [](int, int) { return kR; };
  auto rows = [&](const std::string& site, int skipAge, int lastAge, int repeatAge) {
    std::vector<std::string> out{" Risk model", std::string(18, ' ') + qiro::pad(site, 9), "  Exposure"};
    for (int a = 0; a <= lastAge; ++a) {
      if (a == skipAge) continue;
      out.push_back(ff::fmt("(I5,8X,1P,4E13.5)", a, coef(1, a), coef(2, a), kC, kC));
      if (a == repeatAge) out.push_back(ff::fmt("(I5,8X,1P,4E13.5)", a, 9.0, 9.0, 9.0, 9.0));
    }
    return out;
  };
  struct Fault {
    const char* what;
    std::string file;
    std::vector<std::string> lines;
    std::string message;
  } faults[] = {
      {"skipped age", "RISK.DAT", rows("Liver", 7, 120, -1),
       "the RISK.DAT block of cancer Liver\n     has age   8 where age   7 is expected. ****"},
      {"block ends early", "RISK.DAT", rows("Liver", -1, 90, -1),
       "the RISK.DAT block of cancer Liver\n     ends before age  91. ****"},
      {"male weight 0", "SURVIVAL.DAT", survival_lines([](int, int) { return 1.0; }, 0.0),
       "the male weight (columns 65-73 of the first row"},
      {"survival 0 at a group's first age", "SURVIVAL.DAT",
       survival_lines([](int, int a) { return a >= 60 ? 0.0 : 1.0; }, 1.05),
       "survival is 0 at age  60,\n     the first age of age group 4. ****"},
      {"short life table", "SURVIVAL.DAT", {"a", "b", "c", "   0"}, "unexpected eof in survival.dat\n1\n"},
      {"group beyond 120", "GROUPS.DAT", groups_lines({{0, 9}, {10, 19}, {20, 59}, {60, 121}, {0, 120}}),
       "age group 4 of GROUPS.DAT (  60 - 121)"},
      {"group of one age", "GROUPS.DAT", groups_lines({{0, 9}, {10, 10}, {20, 59}, {60, 120}, {0, 120}}),
       "must lie within ages 0 to 120 and end after its first age. ****"},
      {"no START", "GROUPS.DAT", {"groups", "0 9"}, "no \"START\" line in GROUPS.DAT"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    RiskTree tree(false);
    write_case(tree, Case{});
    tree.write_data(f.file, f.lines);
    RunResult r = run_halbern(tree, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(f.message), std::string::npos) << r.console;
    EXPECT_FALSE(tree.exists("Sr-90Ag_.rsk"));
  }
  // A repeated age is stored at the next age and overwritten by the row after it; a block named
  // in capitals fills the site; a defined site without a block is warned of and stays 0.
  RiskTree tree(false);
  write_case(tree, Case{});
  auto risk = rows("LIVER", -1, 120, 30);
  tree.write_data("RISK.DAT", risk);
  RunResult r = run_halbern(tree, {});
  ASSERT_EQ(r.status, 0) << r.console;
  const auto rsk = tree.lines("Sr-90Ag_.rsk");
  EXPECT_NEAR(value(rsk[static_cast<std::size_t>(find(rsk, "Cancer site: Liver") + 3 + 20)], 5, 9),
              kR * kRho * 50 * 365.24, kR * kRho * 50 * 365.24 * 6e-3);
  const int marrow = find(rsk, "Cancer site: Marrow");
  EXPECT_EQ(rsk[static_cast<std::size_t>(marrow + 3 + 20)].substr(3, 9), "  0.00E+0");
  EXPECT_NE(tree.text("Sr-90Ag_.log").find(" **** WARNING in subr. READRSK: RISK.DAT holds no block for the cancer "
                                            "Marrow;\n      its risk coefficients are 0. ****"),
            std::string::npos);
}

TEST(HalbernRun, LocalDataFilesAreUsedAndNamed) {
  RiskTree tree(false);
  write_case(tree, Case{});
  // A local INI file and a local RISK.DAT with twice the coefficients.
  qiro::testing::write_file(tree.work + "/halbern.ini", qiro::testing::read_lines(tree.root + "/ini/HALBERN.INI"));
  tree.write("RISK.DAT", risk_lines({{"Liver", [](int, int) { return 2 * kR; }, [](int, int) { return kC; }},
                                     {"Marrow", [](int, int) { return kR; }, [](int, int) { return kC; }}}));
  ASSERT_EQ(run_halbern(tree, {}).status, 0);
  const auto log = tree.lines("Sr-90Ag_.log");
  const int h = find(log, "This is HALBERN log file");
  EXPECT_EQ(log[static_cast<std::size_t>(h + 4)].substr(0, 47), "Local HALBBERN ini file was:       HALBERN.INI ");
  EXPECT_EQ(log[static_cast<std::size_t>(h + 5)].substr(0, 47), "Local risk Coeff file:             RISK.DAT    ");
  EXPECT_EQ(log[static_cast<std::size_t>(h + 6)].substr(0, 47), "Global GROUP definition file:      GROUPS.DAT  ");
  const auto rsk = tree.lines("Sr-90Ag_.rsk");
  EXPECT_NEAR(value(rsk[static_cast<std::size_t>(find(rsk, "Cancer site: Liver") + 3 + 20)], 5, 9),
              2 * kR * kRho * 50 * 365.24, 2 * kR * kRho * 50 * 365.24 * 6e-3);
  EXPECT_EQ(rsk[static_cast<std::size_t>(find(rsk, "Local risk Coeff file:"))].size(), 79u);
}

TEST(HalbernRun, GroupWithoutUsage) {
  // Inhalation with no breathing in the first group: coefficients 0 and a warning.
  RiskTree tree(false);
  Case c;
  c.mode = 'h';
  write_case(tree, c);
  tree.write_data("USAGE.DAT", usage_lines([](int, int, int a) { return a <= 9 ? 0.0 : 20.0; }));
  ASSERT_EQ(run_halbern(tree, {}).status, 0);
  EXPECT_NE(tree.text("Sr-90Ag_.log").find("no usage in age group 1 (  0 -   9);"), std::string::npos);
  const auto rbs = tree.lines("Sr-90Ag_.rbs");
  EXPECT_EQ(rbs[2].substr(13, 10), " 0.000E+00");
  EXPECT_GT(value(rbs[2], 24, 10), 0.0);
}

const std::vector<std::string> kOrgans{"Adrenals", "UB_Wall",  "Bone_Sur", "Brain",   "Breasts",
                                       "Esoph",    "St_Wall",  "SI_Wall",  "ULI_Wall", "LLI_Wall",
                                       "Kidneys",  "Liver",    "Lng_Tiss", "Muscle",  "Ovaries",
                                       "Pancreas", "R_Marrow", "Skin",     "Spleen",  "Testes",
                                       "Thymus",   "Thyroid",  "GB_Wall",  "Ht_Wall", "Uterus"};

std::string grid_value(double v) { return v == 0.0 ? " 0.0     " : ff::fmt("(1P,E9.2)", v); }

// A grid of the nuclides in order; organ o of nuclide n has value v(n, o) (1-based).
void write_grid(RiskTree& tree, const std::string& name, const std::vector<std::string>& nuclides,
                const std::function<double(int, int)>& v, std::vector<std::string> organs = kOrgans) {
  std::vector<std::string> lines;
  lines.push_back(qiro::pad(" Dose Equivalent Rate (Sv/s) per Unit Volume Source", 250) + "|");
  lines.push_back(qiro::pad(" Recl = 251, Format(1X,A7,27E9.2), 828 rcds - 3 head rcds.  03-01-04", 250) + "|");
  std::string head = " Nuclide";
  for (const auto& o : organs) head += " " + qiro::pad(o, 8);
  head += "  H sub R    E    ";
  lines.push_back(qiro::pad(head, 251));
  for (std::size_t n = 0; n < nuclides.size(); ++n) {
    std::string rec = " " + qiro::pad(nuclides[n], 7);
    for (int o = 1; o <= 27; ++o) rec += grid_value(o <= 25 ? v(static_cast<int>(n) + 1, o) : 1e-16);
    lines.push_back(rec);
  }
  qiro::testing::write_file(tree.root + "/dat/ext/" + name, lines);
}

void write_index(RiskTree& tree, const std::vector<std::pair<std::string, int>>& sorted) {
  std::vector<std::string> lines{qiro::pad(ff::fmt("(2I4)", 2, static_cast<int>(sorted.size()) + 1), 40)};
  for (const auto& [n, p] : sorted) lines.push_back(qiro::pad(qiro::pad(n, 19) + ff::fmt("(I4)", p), 40));
  qiro::testing::write_file(tree.root + "/dat/ext/extdfs.idx", lines);
}

// Sites Liver (weight 1) and Colon (0.5 ULI + 0.5 LLI); constant coefficients; survival S.
void write_data(RiskTree& tree, const std::function<double(int, int)>& S) {
  tree.write_data("SURVIVAL.DAT", survival_lines([&](int s, int a) { return S(s, a); }, 1.05));
  auto r = [](int, int) { return kR; };
  tree.write_data("RISK.DAT", risk_lines({{"Liver", r, r}, {"Colon", r, r}, {"Lung", r, r}}));
  tree.write_data("USAGE.DAT", usage_lines([](int, int, int) { return 1.0; }));
  tree.write_data("GROUPS.DAT", groups_lines({{0, 9}, {10, 19}, {20, 59}, {60, 120}, {0, 120}}));
  tree.write_data("HALBERN.DAT", def_lines({{"Liver", 20, 0.5, "Liver"},
                                            {"Colon", 20, 0.25, "0.5*ULI_Wall + 0.5*LLI_Wall"},
                                            {"Lung", 20, 0.5, "0.5*BBi-bas + 0.5*AI"},
                                            {"Lung", 20, 0.5, "Lng_Tiss"}}));
}

void external_job(RiskTree& tree, const std::vector<std::string>& caseLines) {
  tree.write("$BATCH.DIR", {"EXT"});
  tree.write("$externl.dir", {});
  std::vector<std::string> inp{"BATCH CODES", "DOSE_TYPE EXTERNAL", "CASE INPUT"};
  inp.insert(inp.end(), caseLines.begin(), caseLines.end());
  inp.push_back("END CASE");
  tree.write("EXT.inp", inp);
}

double organ(int n, int o) { return 1.0e-17 * n * o; }

void standard_grids(RiskTree& tree) {
  const std::vector<std::string> nuclides{"Co-60", "Cs-137"};
  for (const char* g : {"dfful.sub", "dffulsur.grd", "dffulinf.grd"}) write_grid(tree, g, nuclides, organ);
  write_index(tree, {{"Co-60", 1}, {"Cs-137", 2}});
}

TEST(HalbernExternal, RiskPerUnitExposure) {
  // GrpMort = r GridFac sum(w v) 31557600 x 3.1688E-8 for constant r, whatever the life table.
  for (int table = 0; table < 2; ++table) {
    SCOPED_TRACE(table);
    RiskTree tree(false);
    write_data(tree, table == 0 ? std::function<double(int, int)>([](int, int) { return 1.0; })
                                : [](int s, int a) { return 1e5 * (1.0 - a / (s == 1 ? 130.0 : 150.0)); });
    standard_grids(tree);
    external_job(tree, {"Cs-137", "cs-137", "       ", "Xx-1", "Co-60"});
    RunResult r = run_halbern(tree, {"batch"});
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_NE(r.console.find("\x1b[2J\n\x1b[04;18H" + std::string(44, '-') + "\x1b[05;18H*" + std::string(42, ' ') +
                             "*\x1b[06;18H*  HALBERN BATCH EXTERNAL DOSE/RISK        *"),
              std::string::npos)
        << r.console;
    EXPECT_NE(r.console.find("\x1b[11;30H\x1b[mNuclide:\x1b[11;39H\x1b[mCs-137 \x1b[11;39H\x1b[mCo-60  "),
              std::string::npos);
    const auto rbs = tree.lines("EXT.rbs");
    EXPECT_EQ(rbs[0], qiro::pad("Mortality and Morbidity Risk Coefficients: Risk per Unit Expsoure (/Bq-s)", 148) + "|");
    EXPECT_EQ(rbs[2].substr(0, 28), "Nuclide  Mode      Cancer   ");
    EXPECT_EQ(rbs[2].size(), 149u);
    // Two nuclides x three geometries x (3 sites + total).
    ASSERT_EQ(rbs.size(), 3u + 2 * 3 * 4);
    for (std::size_t k = 3; k < rbs.size(); ++k) EXPECT_EQ(rbs[k].size(), 149u) << rbs[k];
    EXPECT_EQ(rbs[3].substr(0, 28), "Cs-137  Submersion Liver    ");
    EXPECT_EQ(rbs[4].substr(0, 28), std::string(19, ' ') + "Colon    ");
    EXPECT_EQ(rbs[6].substr(0, 28), std::string(19, ' ') + "Total    ");
    EXPECT_EQ(rbs[7].substr(0, 28), "Cs-137  Grnd Plane Liver    ");
    EXPECT_EQ(rbs[11].substr(0, 28), "Cs-137  Soil Layer Liver    ");
    EXPECT_EQ(rbs[15].substr(0, 28), "Co-60   Submersion Liver    ");
    const double f = 31557600.0 * 3.1688e-8;
    const double liver = kR * organ(2, 12) * f, colon = kR * 0.5 * (organ(2, 9) + organ(2, 10)) * f;
    for (int g = 0; g < 5; ++g) {
      EXPECT_NEAR(value(rbs[3], 29 + 9 * g, 9), liver, liver * 6e-3);
      EXPECT_NEAR(value(rbs[3], 74 + 9 * g, 9), liver / 0.5, liver * 1.2e-2);
      EXPECT_NEAR(value(rbs[4], 29 + 9 * g, 9), colon, colon * 6e-3);
      EXPECT_NEAR(value(rbs[11], 29 + 9 * g, 9), 1600 * liver, 1600 * liver * 6e-3);  // soil x 1600
    }
    EXPECT_EQ(rbs[3].substr(119), "RN222.DAT    HALBERN  03-01-04");
    const auto tab = tree.lines("EXT.tab");
    ASSERT_EQ(tab.size(), 6u);
    EXPECT_EQ(tab[1], "         --------- Mortality --------- --------- Morbidity ----------");
    EXPECT_EQ(tab[2], "                    Ground                         Ground");
    EXPECT_EQ(tab[3], "Nuclide Submersion  Plane     Soil     Submersion  Plane     Soil");
    EXPECT_EQ(tab[4].substr(0, 7), "Cs-137 ");
    EXPECT_EQ(tab[4].size(), 68u);
    EXPECT_NEAR(value(tab[4], 28, 10), 1600 * (liver + colon + kR * organ(2, 13) * f), 1600 * liver * 2e-2);
    // The listing and the years lived once; unknown names warned, blank ones skipped silently.
    const std::string out = tree.text("EXT.out");
    EXPECT_EQ(out.find("Cancer/Target tissue definitions."), out.rfind("Cancer/Target tissue definitions."));
    EXPECT_EQ(out.find("   Years of Life Lived"), out.rfind("   Years of Life Lived"));
    EXPECT_NE(out.find("nuclide cs-137 is not in extdfs.idx"), std::string::npos);
    EXPECT_NE(out.find("nuclide Xx-1 is not in extdfs.idx"), std::string::npos);
    EXPECT_NE(out.find(" The cancer Lung specified below was not found:"), std::string::npos);
    EXPECT_EQ(out.find("WARNING in program HALBERN: nuclide  "), std::string::npos);
  }
}

TEST(HalbernExternal, GridsInStepWithTheIndex) {
  // The soil grid lists its organs in another order: its own record 3 places the tissues.
  {
    RiskTree tree(false);
    write_data(tree, [](int, int) { return 1.0; });
    standard_grids(tree);
    std::vector<std::string> reversed(kOrgans.rbegin(), kOrgans.rend());
    write_grid(tree, "dffulinf.grd", {"Co-60", "Cs-137"}, [](int n, int o) { return organ(n, 26 - o); }, reversed);
    external_job(tree, {"Co-60"});
    ASSERT_EQ(run_halbern(tree, {"batch"}).status, 0);
    const auto rbs = tree.lines("EXT.rbs");
    EXPECT_NEAR(value(rbs[11], 29, 9), 1600 * value(rbs[3], 29, 9), 1600 * value(rbs[3], 29, 9) * 1e-2);
  }
  // The ground grid is out of step: the mismatch lines, the rows of geometry 1 and part of 2
  // stay, no summary row.
  RiskTree tree(false);
  write_data(tree, [](int, int) { return 1.0; });
  standard_grids(tree);
  write_grid(tree, "dffulsur.grd", {"Cs-137", "Co-60"}, organ);
  external_job(tree, {"Co-60"});
  RunResult r = run_halbern(tree, {"batch"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("\n Fatal error in reading KRM 12 dose.\nRequested nuclide = Co-60   pointer set to    1\n"
                           "That records is for Cs-137 \nCheck data file\n1\n"),
            std::string::npos)
      << r.console;
  EXPECT_EQ(tree.lines("EXT.rbs").size(), 3u + 4);
  EXPECT_EQ(tree.lines("EXT.tab").size(), 4u);
  // A pointer past the grid's end.
  write_index(tree, {{"Co-60", 7}, {"Cs-137", 2}});
  write_grid(tree, "dffulsur.grd", {"Co-60", "Cs-137"}, organ);
  RunResult past = run_halbern(tree, {"batch"});
  EXPECT_EQ(past.status, 1);
  EXPECT_NE(past.console.find("Requested nuclide = Co-60   pointer set to    7\nThat records is for        \n"),
            std::string::npos)
      << past.console;
}

TEST(HalbernExternal, BatchInputFile) {
  struct Case {
    const char* what;
    std::vector<std::string> inp;
    std::string message;
  } cases[] = {
      {"no .inp", {}, "the batch input file EXT.inp does not exist"},
      {"no CASE I", {"BATCH CODES", "Co-60", "END CASE"}, "has no line \"CASE I\""},
      {"no END CAS", {"CASE I", "Co-60"}, "has no line \"END CAS\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RiskTree tree(false);
    write_data(tree, [](int, int) { return 1.0; });
    standard_grids(tree);
    external_job(tree, {});
    std::filesystem::remove(tree.work + "/EXT.inp");
    if (!c.inp.empty()) tree.write("EXT.inp", c.inp);
    RunResult r = run_halbern(tree, {"batch"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(c.message), std::string::npos) << r.console;
    EXPECT_TRUE(tree.exists("EXT.out"));  // created when missing
  }
  // "CASE I" opens the case lines, as the batch runner reads them.
  RiskTree tree(false);
  write_data(tree, [](int, int) { return 1.0; });
  standard_grids(tree);
  external_job(tree, {});
  tree.write("EXT.inp", {"CASE I", "Co-60", "END CASE"});
  EXPECT_EQ(run_halbern(tree, {"batch"}).status, 0);
  EXPECT_EQ(tree.lines("EXT.tab").size(), 5u);
}

// The console in a real terminal needs tmux.
bool tmux_missing() { return std::system("command -v tmux >/dev/null 2>&1") != 0; }

std::string R(const TmuxPane::Capture& s, std::size_t k) { return k < s.text.size() ? qiro::rtrim(s.text[k]) : ""; }

// Rows compare without their trailing blanks.
std::string row(const std::string& text) { return qiro::rtrim(text); }

// A case of one adult ingestion file on the demo risk data.
void write_case(RiskTree& tree, const std::string& kind, bool caseList) {
  DrtSpec d;
  d.kind = kind;
  d.targets = {"thymus", "st_wall", "liver"};
  write_drt(tree.work, "Sr-90Ag_.drt", d);
  if (caseList) {
    tree.write("$StemNam.DIR", {"Sr-90Ag_", "End List", "ABSORBED DOSE"});
    tree.write("Sr-90Ag_.log", {"case log"});
  }
}

// The program, then a pause that keeps the pane alive (its end would add tmux's own line), with
// the exit status in the file "status".
std::string command(const RiskTree& tree) {
  return "cd '" + tree.work + "' && '" + std::string(HALBERN_EXE) + "'; echo $? > status; sleep 30";
}

bool finished(const RiskTree& tree) {
  return TmuxPane::wait_until([&] { return tree.exists("status"); }, 8000);
}

TEST(HalbernScreen, MenuRunScreens) {
  if (tmux_missing()) GTEST_SKIP() << "tmux is not installed";
  RiskTree tree;
  write_case(tree, "LOW LET", true);
  TmuxPane pane(command(tree));
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.wait_for_text("HALBERN terminated normally"));
  ASSERT_TRUE(finished(tree));
  const auto s = pane.capture();
  SCOPED_TRACE(s.dump());
  // The screen is cleared (the erase sequence and a line end), then the title, the version from
  // column 10 and the three credit lines.
  EXPECT_EQ(R(s, 0), row(""));
  EXPECT_EQ(R(s, 1), row("HALBERN: radiation risk calculations"));
  EXPECT_EQ(R(s, 2), row(std::string(9, ' ') + "Ver. 8.4 (Jly 15, 2006)"));
  EXPECT_EQ(R(s, 6), row(""));
  EXPECT_EQ(R(s, 7), row("Input data files were successfully read."));
  // Row 12 from column 20: the last site computed (its name in 9 columns).
  EXPECT_EQ(R(s, 11), row(std::string(19, ' ') + " Computing risks for cancer: Liver    "));
  EXPECT_EQ(R(s, 14), row("File: Sr-90Ag_.rbs written successfully"));
  EXPECT_EQ(R(s, 15), row("HALBERN terminated normally"));
}

TEST(HalbernScreen, PromptWithCorrection) {
  if (tmux_missing()) GTEST_SKIP() << "tmux is not installed";
  RiskTree tree;
  write_case(tree, "LOW LET", false);
  TmuxPane pane(command(tree));
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.wait_for_text("Enter name of DRT file: ->"));
  EXPECT_EQ(R(pane.capture(), 0), row(" Enter name of DRT file: ->"));
  pane.literal("nofile");
  pane.keys({"Enter"});
  ASSERT_TRUE(pane.wait_for_text("Cannot open file"));
  pane.keys({"Enter"});  // the default: correct the name
  ASSERT_TRUE(pane.wait_until([&] {
    for (const auto& r : pane.capture().text)
      if (qiro::rtrim(r) == " Enter name of DRT file: ->") return true;
    return false;
  })) << pane.capture().dump();
  pane.literal("Sr-90Ag_");
  pane.keys({"Enter"});
  ASSERT_TRUE(pane.wait_for_text("HALBERN terminated normally", 8000));
  EXPECT_TRUE(tree.exists("Sr-90Ag_.rsk"));
}

TEST(HalbernScreen, EquivalentDoseDialog) {
  if (tmux_missing()) GTEST_SKIP() << "tmux is not installed";
  for (const char* answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    RiskTree tree;
    write_case(tree, "EQUIVALENT DOSE", true);
    TmuxPane pane(command(tree));
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(pane.wait_for_text("do you want to continue anyway? (y/n)"));
    const auto s = pane.capture();
    EXPECT_EQ(R(s, 7), row("*** cannot use equivalent dose in risk calc"));
    EXPECT_EQ(R(s, 8), row("do you want to continue anyway? (y/n)"));
    pane.literal(answer);
    pane.keys({"Enter"});
    ASSERT_TRUE(finished(tree));
    EXPECT_EQ(tree.exists("Sr-90Ag_.rsk"), std::string(answer) == "y");
  }
}

}  // namespace
}  // namespace qiro::halbern::test
