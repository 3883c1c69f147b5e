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
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace solver_test {
namespace {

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
  std::ifstream in(stdfs::path(QIRO_SOURCE_DIR) / "tests/torvale_solver/data/demo_cases/expected.txt");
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
class Tree {
 public:
  Tree(double h, const std::vector<double>& times) {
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
  ~Tree() {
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
  const Tree coarse(0.01, times), fine(0.005, times);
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
}  // namespace solver_test
