// Nothing lost, nothing silently wrong: the demo case (Sr-90 ingested at 365 and 7300 days,
// absorbed dose) run in batch on an installed tree, then run again in ways that must fail:
// under a file-size limit, with a damaged input, killed midway. A failed run ends with status 1
// and its message, and leaves every earlier output byte for byte as it was, with no temporary
// file behind; a killed run's temporaries go with the next run of the case.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

#include "tests/integration/road_tree.h"

namespace qiro::integration::test {
namespace {

const std::string kJob = "DEMO";
const std::vector<std::string> kPrograms = {"torvale", "vestin", "gundra"};

InstalledTree* tree = nullptr;

class Reliability : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tree = new InstalledTree(); }
  static void TearDownTestSuite() {
    delete tree;
    tree = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(tree->ok()) << tree->install_log(); }
};

// The batch runner's files of the demo case; bio is the biokinetic folder of record 2.
void write_case(const sfs::path& work, const std::string& nuclide_field = "Sr-90  ",
                const std::string& ages = "  365 7300", const std::string& bio = "..\\..\\dat\\bio\\demo") {
  std::string r2 = bio;
  r2.resize(51, ' ');
  write_crlf(work / "$BATCH.DIR", {kJob});
  write_crlf(work / (kJob + ".out"), {"Case = 1    " + nuclide_field + " g A  0 S  2"});
  write_crlf(work / "$casedat.inp", {nuclide_field + " g A  0 S  2", r2 + bio, ages, "e   0.0E+00"});
}

// Runs a program in batch; with limit_kb, under that file-size limit and with SIGXFSZ ignored,
// so that a write past the limit fails as a full disk does.
Outcome run(const sfs::path& work, const std::string& program, int limit_kb = 0) {
  std::string cmd = "../../bin/" + program + " batch";
  if (limit_kb > 0) cmd = "ulimit -f " + std::to_string(limit_kb) + "; trap '' XFSZ; exec " + cmd;
  return shell("cd '" + work.string() + "' && bash -c \"" + cmd + "\" < /dev/null");
}

// Every output of the case: the files the programs write for the next program or the user,
// the logs aside (a failed run records its failure there).
using Snapshot = std::map<std::string, std::string>;
Snapshot outputs(const sfs::path& work) {
  Snapshot s;
  for (const auto& name : file_names(work)) {
    const std::string l = lower(name);
    if (l.size() > 4 && (l.substr(l.size() - 4) == ".log" || l.substr(l.size() - 4) == ".out")) continue;
    s[name] = slurp(work / name);
  }
  return s;
}

// Files that no finished run may leave: temporaries and scratch files.
std::vector<std::string> leftovers(const sfs::path& work) {
  std::vector<std::string> out;
  const std::regex temporary(R"(.*(\.pending|\.tmp\d*|\.\$..)$)", std::regex::icase);
  for (const auto& name : file_names(work))
    if (std::regex_match(name, temporary)) out.push_back(name);
  return out;
}

std::vector<std::string> names_of(const Snapshot& s) {
  std::vector<std::string> n;
  for (const auto& [k, v] : s) n.push_back(k);
  return n;
}

// The demo case run through all three programs in a fresh work folder.
sfs::path good_case(const std::string& name) {
  const sfs::path work = tree->work_folder(name);
  write_case(work);
  for (const auto& p : kPrograms) {
    const Outcome r = run(work, p);
    EXPECT_EQ(r.status, 0) << p << "\n" << r.console;
  }
  return work;
}

std::size_t lines_in(const std::string& bytes) { return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')); }

std::uintmax_t size_of_log(const sfs::path& work) {
  std::uintmax_t n = 0;
  for (const auto& name : file_names(work))
    if (lower(name).size() > 4 && lower(name).substr(lower(name).size() - 4) == ".log") n = std::max(n, sfs::file_size(work / name));
  return n;
}

TEST_F(Reliability, AWriteErrorStopsTheRunAndLeavesTheEarlierOutputs) {
  for (const auto& program : kPrograms) {
    SCOPED_TRACE(program);
    const sfs::path work = good_case("limit_" + program);
    const Snapshot before = outputs(work);
    // The limit lies above the case log and below the program's own outputs (each above 27 KB),
    // so that the first write to fail is one of those outputs.
    const int limit_kb = static_cast<int>(size_of_log(work) / 1024) + 8;
    ASSERT_LT(limit_kb, 27) << "the case log has grown past the outputs";
    const Outcome r = run(work, program, limit_kb);
    EXPECT_EQ(r.status, 1) << r.console;
    const std::map<std::string, std::string> output = {
        {"torvale", R"(Sr-90Ag_\.act)"}, {"vestin", R"(Sr90dl\.SEE)"}, {"gundra", R"(Sr-90Ag_\.drt)"}};
    EXPECT_TRUE(std::regex_search(r.console, std::regex(" \\*\\*\\*\\* FATAL ERROR while writing file " + output.at(program) +
                                                        ":\n      File too large \\*\\*\\*\\*")))
        << r.console;
    EXPECT_EQ(outputs(work), before);
    EXPECT_EQ(leftovers(work), std::vector<std::string>{});
    // Without the limit the same rerun succeeds.
    EXPECT_EQ(run(work, program).status, 0);
  }
}

TEST_F(Reliability, AFullDiskStopsTheRunNamingTheFile) {
  // /dev/full stands for a disk that is full: GUNDRA's batch log line goes there.
  const sfs::path work = good_case("full");
  const Snapshot before = outputs(work);
  sfs::remove(work / (kJob + ".out"));
  sfs::create_symlink("/dev/full", work / (kJob + ".out"));
  const Outcome r = run(work, "gundra");
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_NE(r.console.find(" **** FATAL ERROR while writing file " + kJob + ".out:\n      disk full ****"),
            std::string::npos)
      << r.console;
  EXPECT_EQ(outputs(work), before);
  EXPECT_EQ(leftovers(work), std::vector<std::string>{});
}

// A damaged copy of an installed data file, put in the work folder where the programs look
// first; edit turns the file's lines into the damaged ones.
void damaged_copy(const sfs::path& work, const sfs::path& installed,
                  const std::function<void(std::vector<std::string>&)>& edit) {
  bool crlf = false;
  auto lines = crlf_lines(installed, crlf);
  edit(lines);
  write_crlf(work / installed.filename(), lines);
}

std::vector<std::string> until(std::vector<std::string> lines, const std::string& last) {
  auto it = std::find(lines.begin(), lines.end(), last);
  if (it != lines.end()) lines.erase(it + 1, lines.end());
  return lines;
}

TEST_F(Reliability, AFailedRerunLeavesEveryEarlierOutputAsItWas) {
  const sfs::path work = good_case("rerun");
  const Snapshot before = outputs(work);
  const std::string db_before = before.at(kJob + ".gdb");
  struct Rerun {
    const char* what;
    const char* program;
    std::function<void()> damage;
    std::function<void()> repair;
    const char* message;
  };
  const sfs::path dat = tree->root() / "dat";
  const std::vector<Rerun> reruns = {
      {"output times cut before their END line", "torvale",
       [&] { damaged_copy(work, dat / "bio/demo/writim.dat", [](auto& l) { l = until(l, "49.9875"); }); },
       [&] { sfs::remove(work / "writim.dat"); }, "writim.dat"},
      {"a region mass of zero", "vestin",
       [&] {
         damaged_copy(work, dat / "saf/RegMass.AM", [](auto& l) {
           for (auto& line : l)
             if (line.rfind("Liver", 0) == 0) line = std::regex_replace(line, std::regex(R"(\d\.\d+E[+-]\d+)"), "0.00E+00");
         });
       },
       [&] { sfs::remove(work / "RegMass.AM"); }, "mass"},
      {"an integration period of zero", "gundra",
       [&] {
         damaged_copy(work, dat / "mis/lungas.dat", [](auto& l) { l[1] = "       0.0    7300.0   18250.0"; });
       },
       [&] { sfs::remove(work / "lungas.dat"); }, "lungas.dat"},
  };
  for (const auto& r : reruns) {
    SCOPED_TRACE(r.what);
    r.damage();
    const Outcome o = run(work, r.program);
    EXPECT_EQ(o.status, 1) << o.console;
    EXPECT_NE(o.console.find(r.message), std::string::npos) << o.console;
    r.repair();
    EXPECT_EQ(outputs(work), before);
    EXPECT_EQ(leftovers(work), std::vector<std::string>{});
  }
  // GUNDRA fails at the second age: the first age's row is not added to the table either.
  const auto second = find_file(work, "Sr-90Bg_.act");
  const std::string act = slurp(second);
  std::string bad = act;
  const auto at = bad.rfind("\nSr-90  ");  // the last row of Sr-90: name, time, then 11-column values
  ASSERT_NE(at, std::string::npos);
  bad.replace(at + 1 + 17, 11, "1.0000E+300");
  { std::ofstream(second, std::ios::binary) << bad; }
  const Outcome o = run(work, "gundra");
  EXPECT_EQ(o.status, 1) << o.console;
  { std::ofstream(second, std::ios::binary) << act; }
  EXPECT_EQ(outputs(work), before);
  EXPECT_EQ(slurp(work / (kJob + ".gdb")), db_before);
  // A corrected rerun adds the row of each age once.
  ASSERT_EQ(run(work, "gundra").status, 0);
  EXPECT_EQ(lines_in(slurp(work / (kJob + ".gdb"))), lines_in(db_before) + 2);
}

TEST_F(Reliability, AKilledRunLeavesNothingThatTheNextRunKeeps) {
  const sfs::path reference = good_case("reference");
  for (const auto& program : kPrograms) {
    SCOPED_TRACE(program);
    const sfs::path work = good_case("killed_" + program);
    // Temporaries of this program's outputs as a run killed while writing leaves them, then a
    // real kill midway.
    const std::map<std::string, std::vector<std::string>> own = {
        {"torvale", {".act", ".req", "m.dir"}}, {"vestin", {".see"}}, {"gundra", {".drt", ".gdb"}}};
    for (const auto& name : file_names(work)) {
      const std::string l = lower(name);
      for (const auto& ext : own.at(program))
        if (l.size() > ext.size() && l.substr(l.size() - ext.size()) == ext) write_crlf(work / (name + ".pending"), {"cut"});
    }
    for (int delay_ms : {5, 20, 60}) {
      const pid_t pid = fork();
      if (pid == 0) {
        if (chdir(work.c_str()) != 0) _exit(127);
        execl(("../../bin/" + program).c_str(), program.c_str(), "batch", static_cast<char*>(nullptr));
        _exit(127);
      }
      usleep(static_cast<useconds_t>(delay_ms) * 1000);
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    ASSERT_EQ(run(work, program).status, 0);
    EXPECT_EQ(leftovers(work), std::vector<std::string>{});
    EXPECT_EQ(names_of(outputs(work)), names_of(outputs(reference)));
  }
}

// Replaces the first line that starts with prefix; the line must be there.
void replace_line(std::vector<std::string>& lines, const std::string& prefix, const std::string& with) {
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  ASSERT_NE(it, lines.end()) << prefix;
  *it = with;
}

// One damaged input of the demo case: the programs before run on good data, then the damage,
// then the program that must refuse it.
struct Damage {
  const char* what;
  const char* program;
  std::function<void(const sfs::path& work)> apply;
  const char* message;
};

TEST_F(Reliability, EveryDamagedInputEndsInItsMessageAndStatusOne) {
  const sfs::path dat = tree->root() / "dat";
  const auto in_work = [&](const std::string& installed, std::function<void(std::vector<std::string>&)> edit) {
    return [installed, edit, dat](const sfs::path& work) { damaged_copy(work, dat / installed, edit); };
  };
  // A copy of the biokinetic folder in the work folder, named in $casedat.inp.
  const auto in_bio = [&](const std::string& file, std::function<void(std::vector<std::string>&)> edit) {
    return [file, edit, dat](const sfs::path& work) {
      sfs::create_directories(work / "bio");
      for (const auto& e : sfs::directory_iterator(dat / "bio/demo")) sfs::copy_file(e.path(), work / "bio" / e.path().filename());
      damaged_copy(work / "bio", dat / "bio/demo" / file, edit);
      write_case(work, "Sr-90  ", "  365 7300", "bio");
    };
  };
  // A copy of the decay data set named in the request file, as VESTIN takes it.
  const auto in_nuc = [&](const std::string& file, std::function<void(std::vector<std::string>&)> edit) {
    return [file, edit, dat](const sfs::path& work) {
      sfs::create_directories(work / "nuc");
      for (const char* f : {"demo.ndx", "demo.rad", "demo.bet"}) sfs::copy_file(dat / "nuc" / f, work / "nuc" / f);
      damaged_copy(work / "nuc", dat / "nuc" / file, edit);
      const sfs::path req = find_file(work, "Sr-90Ag_.req");
      bool crlf = false;
      auto lines = crlf_lines(req, crlf);
      std::string index = (work / "nuc" / "demo.ndx").string();
      index.resize(64, ' ');
      lines[1] = index + lines[1].substr(64);
      write_crlf(req, lines);
    };
  };
  const auto in_case = [](const std::string& nuclide, const std::string& ages) {
    return [nuclide, ages](const sfs::path& work) { write_case(work, nuclide, ages); };
  };
  // The last data row of the first activity file with a value past any float.
  const auto huge_activity = [](const sfs::path& work) {
    const sfs::path act = find_file(work, "Sr-90Ag_.act");
    std::string bytes = slurp(act);
    const auto at = bytes.rfind("\nSr-90  ");
    bytes.replace(at + 1 + 17, 11, "1.0000E+300");
    std::ofstream(act, std::ios::binary) << bytes;
  };
  const auto huge_see = [](const sfs::path& work) {
    const sfs::path see = find_file(work, "Sr90dl.SEE");
    bool crlf = false;
    auto lines = crlf_lines(see, crlf);
    for (auto& l : lines)
      if (l.rfind("R_Marrow l", 0) == 0) {
        l.replace(10, 10, "1.000E+300");
        break;
      }
    write_crlf(see, lines);
  };
  const std::vector<Damage> table = {
      // TORVALE
      {"output times cut before END", "torvale", in_work("bio/demo/writim.dat", [](auto& l) { l = until(l, "49.9875"); }),
       "the output time list ends before its END line"},
      {"a rate of 9.99E+99", "torvale",
       in_bio("Sr.def", [](auto& l) { replace_line(l, "Blood       UB_Cont", "Blood       UB_Cont    9.9900E+99 1.7300E+00 1.7300E+00 1.7300E+00 1.7300E+00 1.7300E+00"); }),
       "line   12: rate  1 is above  1.0E+08 per day ****"},
      {"a negative rate", "torvale",
       in_bio("Sr.def", [](auto& l) { replace_line(l, "Blood       UB_Cont", "Blood       UB_Cont    1.7300E+00 1.7300E+00 -1.730E+00 1.7300E+00 1.7300E+00 1.7300E+00"); }),
       "line   12: rate  3 is negative ****"},
      {"a negative GI rate", "torvale",
       in_work("bio/demo/icrp30.git", [](auto& l) { replace_line(l, "SI_Cont     ULI_Cont", "SI_Cont     ULI_Cont   -6.000E+00 6.0000E+00"); }),
       "is negative ****"},
      {"a duplicated index line", "torvale",
       [dat](const sfs::path& work) {
         damaged_copy(work, dat / "nuc/demo.ndx", [](auto& l) { l.insert(l.begin() + 5, l[5]); });
         sfs::rename(work / "demo.ndx", work / "index.dat");  // found in the work folder under its INI key
       },
       "gives nuclide records 2 to 25, but the file holds 26 records"},
      {"a nuclide name with junk", "torvale", in_case("SrInf  ", "  365 7300"),
       "Nuclide name SrInf is neither a nuclide (as Sr-90) nor an element symbol (as Sr)."},
      {"a stable name with a blank mass", "torvale", in_case("Sr  0  ", "  365 7300"), "is neither a nuclide"},
      {"a blank age field", "torvale", in_case("Sr-90  ", "  365     "), "age 2 cannot be read."},
      // VESTIN
      {"a region mass of zero", "vestin",
       in_work("saf/RegMass.AM", [](auto& l) { replace_line(l, "Liver", "Liver     0.0000E+00"); }),
       "computed mass for target \"liver\" is negative or zero;"},
      {"a yield of 1E300", "vestin",
       in_nuc("demo.rad", [](auto& l) { l[107] = "5 1.0000E+300 1.95800E-01"; }), "is not a finite number"},
      {"a deleted radiation line", "vestin", in_nuc("demo.rad", [](auto& l) { l.erase(l.begin() + 50); }),
       "radiation records of Y-90    do not match the index: records 127 to 127 lie beyond the end of "},
      // GUNDRA
      {"an integration period of zero", "gundra",
       in_work("mis/lungas.dat", [](auto& l) { l[1] = "       0.0    7300.0   18250.0"; }),
       "the integration age (columns 1-10) must be above 0."},
      {"a negative integration period", "gundra",
       in_work("mis/lungas.dat", [](auto& l) { l[1] = "   25550.0    7300.0  -18250.0"; }),
       "the adult integration period (columns 21-30) must be above 0."},
      {"a fraction above 1", "gundra", in_work("mis/lungas.dat", [](auto& l) { l[3] = "ET2            1.500"; }),
       "the apportionment fraction (columns 11-20) must lie in 0 to 1."},
      {"a fraction below 0", "gundra", in_work("mis/lungas.dat", [](auto& l) { l[8] = "LN-Th         -0.001"; }),
       "the apportionment fraction (columns 11-20) must lie in 0 to 1."},
      {"an activity of 1E300", "gundra", huge_activity, "FATAL ERROR in activity file SR-90AG_.ACT"},
      {"a SEE of 1E300", "gundra", huge_see, "FATAL ERROR"},
  };
  int row = 0;
  for (const Damage& d : table) {
    SCOPED_TRACE(d.what);
    const sfs::path work = tree->work_folder("dmg" + std::to_string(++row));
    write_case(work);
    for (const auto& p : kPrograms) {
      if (p == d.program) break;
      ASSERT_EQ(run(work, p).status, 0) << p;
    }
    d.apply(work);
    const Snapshot before = outputs(work);
    const Outcome r = run(work, d.program);
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_NE(r.console.find(d.message), std::string::npos) << r.console;
    EXPECT_EQ(outputs(work), before);
    EXPECT_EQ(leftovers(work), std::vector<std::string>{});
  }
}

// An activity file that ends early by the case's own output times (a list with its END line
// that stops at 50 days) gives committed doses cut short: GUNDRA refuses it.
TEST_F(Reliability, AnActivityFileEndingBeforeTheIntegrationPeriodIsRefused) {
  const sfs::path work = tree->work_folder("short_times");
  write_case(work);
  damaged_copy(work, tree->root() / "dat/bio/demo/writim.dat", [](auto& l) {
    l = until(l, "49.9875");
    l.push_back("END");
  });
  ASSERT_EQ(run(work, "torvale").status, 0);
  ASSERT_EQ(run(work, "vestin").status, 0);
  const Outcome r = run(work, "gundra");
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_NE(r.console.find("FATAL ERROR in activity file SR-90AG_.ACT: its last time is 5.000E+01 d,"), std::string::npos)
      << r.console;
  EXPECT_NE(r.console.find("but the doses of an intake at age   365.0 d are integrated to 2.518E+04 d;"), std::string::npos)
      << r.console;
  EXPECT_TRUE(find_file(work, "Sr-90Ag_.drt").empty());
  EXPECT_TRUE(find_file(work, kJob + ".gdb").empty());
}

}  // namespace
}  // namespace qiro::integration::test
