// Helpers of the decay tests: the fixture data set, a scratch folder, index records written
// in the layout of the index file, and a TORVALE run context on string streams.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/textfile.h"
#include "torvale/context.h"

namespace qiro::decaytest {

inline std::string fixture(const std::string& ext) {
  return std::string(QIRO_SOURCE_DIR) + "/tests/decay/data/fixture." + ext;
}

// One index record as a data set writer lays it out (160 columns).
struct IndexRow {
  std::string name, halflife = "1.0", unit = "d ", mode = "B-";
  int RadOff = 0, RadCnt = 0, BetRec = 0, BetPts = 0;
  std::vector<std::pair<int, double>> daughters;  // record number (9999 fission), fraction
  double Ea = 0, Eb = 0, Eg = 0;
  int counts[5] = {0, 0, 0, 0, 0};
  int SpFiss = 0;
};

inline std::string field(const std::string& s, std::size_t w) {
  std::string o = s.substr(0, std::min(s.size(), w));
  o.resize(w, ' ');
  return o;
}
inline std::string num(long long v, int w) {
  std::string s = std::to_string(v);
  return std::string(w > static_cast<int>(s.size()) ? w - s.size() : 0, ' ') + s;
}
inline std::string real(double v, int w, const char* fmt) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, w, v);
  return buf;
}

inline std::string index_record(const IndexRow& r) {
  std::string s = field(r.name, 7) + field(r.halflife, 8) + field(r.unit, 2) + field(r.mode, 8) + num(r.RadOff, 7) +
                  num(r.RadCnt, 5) + num(r.BetRec, 6) + num(r.BetPts, 4);
  for (int k = 0; k < 3; ++k) {
    const bool has = k < static_cast<int>(r.daughters.size());
    s += num(has ? r.daughters[k].first : 0, 4) + real(has ? r.daughters[k].second : 0.0, 11, "%*.4E");
  }
  s += real(r.Ea, 7, "%*.4f") + real(r.Eb, 8, "%*.5f") + real(r.Eg, 8, "%*.5f");
  s += num(r.counts[0], 4) + num(r.counts[1], 4) + num(r.counts[2], 4) + num(r.counts[3], 5) + num(r.counts[4], 4);
  s += num(r.SpFiss, 3);
  return field(s, 160);
}

// An index whose nuclide records are rows 2.. (head gives first and last unless overridden).
inline std::string index_file(const std::vector<IndexRow>& rows, int first = 2, int last = -1,
                              const char* eol = "\r\n") {
  if (last < 0) last = static_cast<int>(rows.size()) + 1;
  std::string out = field(num(first, 4) + num(last, 4), 160) + eol;
  for (const auto& r : rows) out += index_record(r) + eol;
  return out;
}

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qiro_decay_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string put(const std::string& name, const std::string& bytes) {
    const auto p = root_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::filesystem::path root_;
};

// A run context whose console reads from `input` and writes to `out`; log optional.
struct TestRun {
  std::istringstream in;
  std::ostringstream out;
  Console console{in, out};
  TextWriter log;
  torvale::RunContext ctx;
  explicit TestRun(const std::string& input = "", bool batch = false) : in(input) {
    ctx.console = &console;
    ctx.batch = batch;
  }
  void open_log(const std::string& path) {
    log.open(path, TextWriter::Mode::create);
    ctx.log = &log;
  }
};

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace qiro::decaytest
