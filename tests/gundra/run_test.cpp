// Whole GUNDRA runs on scratch trees: file layouts, anchor lines, run modes and the database.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/gundra/harness.h"

namespace gundra_test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

TEST(GundraRun, MenuRunWritesDoseRateFile) {
  Tree tree;
  ActSpec act;
  write_act(tree.work, act);
  SeeSpec see;
  write_see(tree.work, see);
  write_case_list(tree, {"sr90ha01"});
  RunResult r = run_gundra(tree, {}, "\n\n\n\n\n\n\n\n\n\n\n\n");
  EXPECT_EQ(r.status, 0) << r.console;
  ASSERT_TRUE(tree.exists("sr90ha01.drt")) << r.console;
  std::cout << tree.read("sr90ha01.drt") << std::endl;
  std::cout << tree.read("sr90ha01.log") << std::endl;
}

}  // namespace
}  // namespace gundra_test
