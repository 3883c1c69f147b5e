// The independent solutions of the decay chains in bateman_cases.inc (oracle_bateman.py): for
// each case, at each time, the activity of every member relative to the parent's initial
// activity and its time integral.
#pragma once
#include <utility>
#include <vector>

namespace qiro::torvale::test {

struct Point {
  double t;
  std::vector<std::pair<double, double>> members;
};
struct OracleCase {
  const char* name;
  std::vector<Point> points;
};
inline const std::vector<OracleCase> kBatemanCases = {
#include "tests/torvale/bateman_cases.inc"
};

}  // namespace qiro::torvale::test
