// Helpers of the decay tests: the fixture data set, a scratch folder and index records written
// in the layout of the index file.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/scratch.h"

namespace qiro::decay::test {

inline std::string fixture(const std::string& ext) {
  return std::string(QIRO_SOURCE_DIR) + "/tests/support/decay_data/fixture." + ext;
}

// One index record as a data set writer lays it out (160 columns).
struct IndexRow {
  std::string name, halflife = "1.0", unit = "d ", mode = "B-";
  int RadOff = 0, RadCnt = 0, BetRec = 0, BetPts = 0;
  std::vector<std::pair<int, double>> daughters{};  // record number (9999 fission), fraction
  double Ea = 0, Eb = 0, Eg = 0;
  int counts[5] = {0, 0, 0, 0, 0};
  int SpFiss = 0;
};

using qiro::testing::int_field;
using qiro::testing::pad_field;
using qiro::testing::real_field;
using qiro::testing::slurp;

inline std::string index_record(const IndexRow& r) {
  std::string s = pad_field(r.name, 7) + pad_field(r.halflife, 8) + pad_field(r.unit, 2) + pad_field(r.mode, 8) + int_field(r.RadOff, 7) +
                  int_field(r.RadCnt, 5) + int_field(r.BetRec, 6) + int_field(r.BetPts, 4);
  for (int k = 0; k < 3; ++k) {
    const bool has = k < static_cast<int>(r.daughters.size());
    s += int_field(has ? r.daughters[k].first : 0, 4) + real_field(has ? r.daughters[k].second : 0.0, 11, "%*.4E");
  }
  s += real_field(r.Ea, 7, "%*.4f") + real_field(r.Eb, 8, "%*.5f") + real_field(r.Eg, 8, "%*.5f");
  s += int_field(r.counts[0], 4) + int_field(r.counts[1], 4) + int_field(r.counts[2], 4) + int_field(r.counts[3], 5) + int_field(r.counts[4], 4);
  s += int_field(r.SpFiss, 3);
  return pad_field(s, 160);
}

// An index whose nuclide records are rows 2.. (head gives first and last unless overridden).
inline std::string index_file(const std::vector<IndexRow>& rows, int first = 2, int last = -1,
                              const char* eol = "\r\n") {
  if (last < 0) last = static_cast<int>(rows.size()) + 1;
  std::string out = pad_field(int_field(first, 4) + int_field(last, 4), 160) + eol;
  for (const auto& r : rows) out += index_record(r) + eol;
  return out;
}

class Scratch : public ::testing::Test {
 protected:
  std::string put(const std::string& name, const std::string& bytes) {
    const auto p = root_ / name;
    qiro::testing::write_bytes(p, bytes);
    return p.string();
  }
  qiro::testing::ScratchDir dir_{"qiro_decay_"};
  std::filesystem::path root_ = dir_.path();
};

}  // namespace qiro::decay::test
