// The stored randomised PCHIP sets of tests/support/pchip_oracle.txt (made by
// tests/support/oracle_pchip.py from scipy), one line a set:
// "kind n | x*16 | f*64 | ierr | d | xe*16 (4) | fe (4) | ia ib pchid | a*16 b*16 integral".
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qiro::pchip::test {

using Vec = std::vector<double>;

// One data set of the randomised comparison.
struct OracleSet {
  int kind = 0, n = 0, changes = 0;
  Vec x, f, d, xe, fe;
  int ia = 0, ib = 0;
  double pchid = 0, a = 0, b = 0, integral = 0;
};

inline std::vector<OracleSet> read_oracle() {
  std::ifstream in(std::string(QIRO_SOURCE_DIR) + "/tests/support/pchip_oracle.txt");
  std::vector<OracleSet> sets;
  std::string line;
  while (std::getline(in, line)) {
    for (char& c : line)
      if (c == '|') c = ' ';
    std::istringstream s(line);
    OracleSet o;
    s >> o.kind >> o.n;
    auto read_n = [&](Vec& v, int count, double scale) {
      v.resize(static_cast<std::size_t>(count));
      for (auto& e : v) {
        s >> e;
        e /= scale;
      }
    };
    read_n(o.x, o.n, 16);
    read_n(o.f, o.n, 64);
    s >> o.changes;
    read_n(o.d, o.n, 1);
    read_n(o.xe, 4, 16);
    read_n(o.fe, 4, 1);
    s >> o.ia >> o.ib >> o.pchid >> o.a >> o.b >> o.integral;
    o.a /= 16;
    o.b /= 16;
    if (s) sets.push_back(std::move(o));
  }
  return sets;
}

}  // namespace qiro::pchip::test
