// GUNDRA on activity and SEE files of two demo inhalation cases (Sr-90 with Y-90, type F, ages
// 365 and 7300 d; Pu-239, type M, ages 100 and 7300 d: low- and high-LET, infant blending),
// against doses computed independently by oracle_demo_doses.py and stored in each case folder
// as expected.txt. Every printed dose rate and committed dose of the dose-rate files and every
// dose of the database rows must be the correct 4-digit rounding of the expected value: the
// tolerance is half a unit in the last printed digit, plus 2e-6 relative for the single
// precision sums (a value that close to a rounding boundary may print either way), plus 3e-45
// absolute for rates below the normal single-precision range (spacing 1.4e-45 there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/gundra/harness.h"

namespace gundra_test {
namespace {

struct Block {
  std::string file, name, letter;  // letter: component; for the remainder "split" or "normal"
  double committed = 0;
  std::string extra;  // genetic dose, or the remainder heading's organ; "-" for none
  std::vector<double> rates;
};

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
  if (expected == 0) return p == 0;
  if (p == 0) return false;
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(p))) - 3);
  return std::fabs(p - expected) <= 0.5 * unit * (1 + 1e-3) + 2e-6 * std::fabs(expected) + 3e-45;
}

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

void check_case(const DemoCase& c) {
  const std::vector<std::string>& stems = c.stems;
  const std::string data = std::string(QIRO_SOURCE_DIR) + "/tests/gundra/data/" + c.folder + "/";
  Tree tree;
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.path().filename() != "expected.txt")
      std::filesystem::copy_file(entry.path(), tree.work + "/" + entry.path().filename().string());
  tree.write(stems.front() + ".log", "---- case log\n");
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
      EXPECT_EQ(drt[h].substr(drt[h].rfind(": ") + 2), (b.extra + "        ").substr(0, 8)) << drt[h];
    }
    std::vector<std::string> fields;
    int k = h + 1;
    while (fields.size() < b.rates.size() && k < static_cast<int>(drt.size())) {
      for (std::size_t j = 0; j < drt[k].size(); j += 10) fields.push_back(drt[k].substr(j, 10));
      ++k;
    }
    ASSERT_EQ(fields.size(), b.rates.size());
    for (std::size_t i = 0; i < fields.size(); ++i, ++checked)
      EXPECT_TRUE(printed_ok(fields[i], b.rates[i])) << "time " << i + 1 << ": " << fields[i] << " vs " << b.rates[i];
    const std::string& line = drt[k];
    ASSERT_EQ(line.rfind("Committed Dose (", 0), 0u) << line;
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
  std::size_t row = 2;
  for (const auto& stem : stems) {
    std::vector<const Block*> mine;
    for (const Block& b : blocks)
      if (b.file.substr(0, b.file.size() - 4) == stem) mine.push_back(&b);
    ASSERT_GE(mine.size(), 2u);
    std::vector<std::string> letters;
    for (std::size_t i = 0; i + 2 < mine.size(); ++i)
      if (std::find(letters.begin(), letters.end(), mine[i]->letter) == letters.end()) letters.push_back(mine[i]->letter);
    for (std::size_t n = 0; n < letters.size(); ++n, ++row) {
      SCOPED_TRACE(stem + " database row " + letters[n]);
      std::vector<double> want;
      for (std::size_t i = 0; i + 2 < mine.size(); ++i)
        if (mine[i]->letter == letters[n]) want.push_back(mine[i]->committed);
      if (n == 0) {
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
  EXPECT_GT(checked, 30 * static_cast<int>(stems.size()));
}

TEST(GundraDemoOracle, DoseRatesCommittedDosesAndDatabaseRows) {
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
}  // namespace gundra_test
