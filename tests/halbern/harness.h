// Runs HALBERN inside the test process on a scratch installation tree (bin, ini, dat/rsk,
// dat/ext, wrk/work) with a scripted console and a fixed clock, and writers of the risk data
// files in their layouts.
#pragma once
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "halbern/state.h"
#include "tests/common/drt_fixture.h"
#include "tests/common/scratch.h"

namespace qiro::halbern::test {

// The dose-rate files of the cases.
using testing::DrtSpec;
using testing::write_drt;

// 1 March 2004, 10:30.
qiro::ClockReading fixed_clock();

class RiskTree {
 public:
  // With demo set: the data files of data/dat/rsk; otherwise none (the test writes them).
  explicit RiskTree(bool demo = true);
  ~RiskTree();
  std::string root, work;
  void write(const std::string& path, const std::vector<std::string>& lines) const;  // relative to work
  void write_data(const std::string& name, const std::vector<std::string>& lines) const;  // dat/rsk/<name>
  std::vector<std::string> lines(const std::string& path) const;  // relative to work, CR LF checked
  std::string text(const std::string& path) const;                 // with LF line ends
  bool exists(const std::string& path) const;
  void enter();

 private:
  qiro::testing::ScratchDir scratch_;
  std::string saved_;
  bool entered_ = false;
};

struct RunResult {
  int status = 0;
  std::string console;
};
RunResult run_halbern(RiskTree& tree, const std::vector<std::string>& args, const std::string& input = "",
                      qiro::ClockReading clock = fixed_clock());

// A state with a scripted console, for calling single routines.
struct Bench {
  std::istringstream in;
  std::ostringstream out;
  qiro::Console con{in, out};
  std::unique_ptr<qiro::halbern::State> st;
  explicit Bench(const std::string& input = "");
};
int stop_status(const std::function<void()>& f);

// Risk data files in their layouts.
using BySexAge = std::function<double(int s, int a)>;  // s 1 male, 2 female; a 0..120
std::vector<std::string> survival_lines(const BySexAge& S, double maleWeight);
struct RiskBlock {
  std::string site;
  BySexAge mort, lost;
};
std::vector<std::string> risk_lines(const std::vector<RiskBlock>& blocks);
// Rates per day: p 1 inhalation, 2 and 3 the ingestion pathways.
std::vector<std::string> usage_lines(const std::function<double(int p, int s, int a)>& u,
                                     const std::string& names = "  inhalation  water  food",
                                     const std::string& units = "  (m3/d)  (L/d)  (kg/d)");
std::vector<std::string> groups_lines(const std::vector<std::pair<int, int>>& groups);
// Site lines "name, LetFactor, Lethality, equation"; thyroid entries "name, factor".
struct SiteDef {
  std::string name;
  double letFactor = 20.0, lethality = 0.5;
  std::string equation;
};
std::vector<std::string> def_lines(const std::vector<SiteDef>& sites,
                                   const std::vector<std::pair<std::string, double>>& thyroid = {});

// The demo data file of the repository.
std::vector<std::string> demo_data(const std::string& name);

}  // namespace qiro::halbern::test
