/*
 * Builds a scratch installation, runs the program's main routine inside the test process and
 * writes data files in the layouts it reads. A RiskTree lays out the directories and an ini file
 * that maps data file names to paths in the tree. A test then adds its data and case files and
 * passes the tree to run_halbern, which enters the work directory and collects status and console
 * text. Bench gives a State without a tree. The current directory belongs to the whole process, so
 * an entered tree holds it until its destructor runs.
 */
#include "tests/halbern/harness.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "halbern/riskmain.h"
#include "platform/fortran_format.h"
#include "platform/stop.h"

namespace qiro::halbern::test {

namespace ff = qiro::ff;

qiro::ClockReading fixed_clock() { return qiro::testing::clock_at(2004, 3, 1, 10, 30); }

std::vector<std::string> demo_data(const std::string& name) {
  return qiro::testing::read_lines(std::string(QIRO_SOURCE_DIR) + "/data/dat/rsk/" + name);
}

RiskTree::RiskTree(bool demo) : scratch_("halbern_tree_") {
  root = scratch_.path().string();
  work = root + "/wrk/work";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(root + "/dat/rsk");
  std::filesystem::create_directories(root + "/dat/ext");
  qiro::testing::write_bytes(root + "/bin/halbern", "program\n");
  std::vector<std::string> ini;
  for (const char* f : {"RISK.DAT", "GROUPS.DAT", "HALBERN.DAT", "USAGE.DAT", "SURVIVAL.DAT", "RN222.DAT"})
    ini.push_back(std::string(f) + " '" + root + "/dat/rsk/" + f + "' 0");
  // The closing numbers, 40 and 251, equal the record widths that the external tests write, so the
  // two must change together.
  ini.push_back("extdfs.idx '" + root + "/dat/ext/extdfs.idx' 40");
  for (const char* f : {"dfful.sub", "dffulsur.grd", "dffulinf.grd"})
    ini.push_back(std::string(f) + " '" + root + "/dat/ext/" + f + "' 251");
  qiro::testing::write_file(root + "/ini/HALBERN.INI", ini);
  // Without demo data only RN222.DAT is written, though the ini file names the others too; a test
  // must supply those its run reads.
  if (demo)
    for (const char* f : {"RISK.DAT", "GROUPS.DAT", "HALBERN.DAT", "USAGE.DAT", "SURVIVAL.DAT", "RN222.DAT"})
      write_data(f, demo_data(f));
  else
    write_data("RN222.DAT", {"      1.00      0.40"});
}

RiskTree::~RiskTree() {
  // This body runs before scratch_ is destroyed, so the process has left the tree by then. chdir
  // reports failure by its result instead of throwing, and a failure is ignored.
  if (entered_ && chdir(saved_.c_str()) != 0) {
  }
}

void RiskTree::write(const std::string& path, const std::vector<std::string>& lines) const {
  qiro::testing::write_file(work + "/" + path, lines);
}

void RiskTree::write_data(const std::string& name, const std::vector<std::string>& lines) const {
  qiro::testing::write_file(root + "/dat/rsk/" + name, lines);
}

std::vector<std::string> RiskTree::lines(const std::string& path) const {
  return qiro::testing::read_lines(work + "/" + path);
}

std::string RiskTree::text(const std::string& path) const {
  std::string t = qiro::testing::slurp(work + "/" + path);
  std::erase(t, '\r');
  return t;
}

bool RiskTree::exists(const std::string& path) const { return std::filesystem::exists(work + "/" + path); }

void RiskTree::enter() {
  // Only the first call saves the directory; a second run on the same tree would otherwise save
  // the work directory as the place to return to.
  if (!entered_) {
    saved_ = std::filesystem::current_path().string();
    entered_ = true;
  }
  std::filesystem::current_path(work);
}

RunResult run_halbern(RiskTree& tree, const std::vector<std::string>& args, const std::string& input,
                      qiro::ClockReading clock) {
  tree.enter();
  std::istringstream in(input);
  std::ostringstream out;
  qiro::Console con(in, out);
  auto st = std::make_unique<qiro::halbern::State>(con, [clock] { return clock; });
  RunResult r;
  try {
    r.status = qiro::halbern::RiskMain(*st, args);
  } catch (const qiro::Stop& s) {
    // A stop ends like a normal return: its status goes to the result and its code follows the
    // console text on a line of its own. Other exceptions pass through to the test.
    r.status = s.status;
    out << s.code << "\n";
  }
  r.console = out.str();
  return r;
}

Bench::Bench(const std::string& input) : in(input) {
  // st is built after con, which it takes, and con in turn is bound to the in and out streams.
  st = std::make_unique<qiro::halbern::State>(con, [] { return fixed_clock(); });
}

int stop_status(const std::function<void()>& f) {
  return qiro::testing::exit_status([&] {
    f();
    return 0;
  });
}

std::vector<std::string> survival_lines(const BySexAge& S, double maleWeight) {
  std::vector<std::string> out{"life table", "for tests", "     Age               Male     Female"};
  for (int a = 0; a <= 120; ++a) {
    std::string row = qiro::pad(ff::fmt("(I7,10X,1P,2E11.4)", a, S(1, a), S(2, a)), 64);
    // Only the age 0 row carries the male weight, in columns 65 to 73 just past the padding; 1.05
    // is written as 1.0500.
    if (a == 0) row += ff::fmt("(F9.4)", maleWeight);
    out.push_back(row);
  }
  return out;
}

std::vector<std::string> risk_lines(const std::vector<RiskBlock>& blocks) {
  std::vector<std::string> out{"risk coefficients for tests"};
  for (const auto& b : blocks) {
    out.push_back(" Risk model for cancer site");
    out.push_back(std::string(18, ' ') + qiro::pad(b.site, 9));
    out.push_back("  Exposure age");
    for (int a = 0; a <= 120; ++a)
      out.push_back(ff::fmt("(I5,8X,1P,4E13.5)", a, b.mort(1, a), b.mort(2, a), b.lost(1, a), b.lost(2, a)));
  }
  return out;
}

std::vector<std::string> usage_lines(const std::function<double(int, int, int)>& u, const std::string& names,
                                     const std::string& units) {
  std::vector<std::string> out{"usage for tests", names, units, "    Age"};
  // The six values go pathway by pathway, male before female.
  for (int a = 0; a <= 120; ++a)
    out.push_back(ff::fmt("(F7.0,1P,6E10.3)", double(a), u(1, 1, a), u(1, 2, a), u(2, 1, a), u(2, 2, a), u(3, 1, a),
                          u(3, 2, a)));
  return out;
}

std::vector<std::string> groups_lines(const std::vector<std::pair<int, int>>& groups) {
  std::vector<std::string> out{"groups for tests", "START"};
  for (auto [lo, hi] : groups) out.push_back(ff::fmt("(2I4)", lo, hi));
  return out;
}

std::vector<std::string> def_lines(const std::vector<SiteDef>& sites,
                                   const std::vector<std::pair<std::string, double>>& thyroid) {
  std::vector<std::string> out{"definitions for tests", "START"};
  for (const auto& s : sites)
    out.push_back(qiro::pad(s.name, 9) + "   " + ff::fmt("(F5.2,F5.3)", s.letFactor, s.lethality) + " " + s.equation);
  // Each of the two sections closes with its own END, and the STA section is written even when
  // thyroid is empty.
  out.push_back("END");
  out.push_back("STA");
  for (const auto& [n, f] : thyroid) out.push_back(qiro::pad(n, 8) + ff::fmt("(1P,E10.3)", f));
  out.push_back("END");
  return out;
}

}  // namespace qiro::halbern::test
