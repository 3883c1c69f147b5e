// A VESTIN run state on string streams, with its log in a file of the scratch tree, and the
// standard lists of the fixture loaded, for tests of single routines.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/stop.h"
#include "tests/vestin/vestin_fixture.h"
#include "vestin/state.h"
#include "vestin/text.h"

namespace qiro::vestin::test {

struct Harness {
  std::istringstream in;
  std::ostringstream out;
  qiro::Console con{in, out};
  qiro::vestin::State st;
  std::string log_path;

  explicit Harness(const std::string& log = "test.log") : log_path(log) {
    st.msg.con = &con;
    st.log_file.open(log_path, qiro::TextWriter::Mode::create);
    st.msg.log = &st.log_file;
  }
  // The fixture's standard lists, set directly.
  void load_std() {
    for (std::size_t i = 0; i < std_sources().size(); ++i) {
      st.std.src[i + 1] = qiro::vestin::pad(lc(std_sources()[i]), 8);
      st.std.src_w[i + 1] = qiro::vestin::pad(std_sources()[i], 8);
    }
    for (std::size_t i = 0; i < std_targets().size(); ++i) {
      st.std.tgt[i + 1] = qiro::vestin::pad(lc(std_targets()[i]), 8);
      st.std.tgt_w[i + 1] = qiro::vestin::pad(std_targets()[i], 8);
    }
    for (std::size_t i = 0; i < std_ages().size(); ++i) {
      st.std.age[i + 1] = qiro::vestin::pad(lc(std_ages()[i]), 20);
      st.std.age_w[i + 1] = qiro::vestin::pad(std_ages()[i], 20);
    }
  }
  std::vector<std::string> log() {
    st.log_file.flush();
    return read_lines(log_path);
  }
  std::vector<std::string> screen() const {
    std::vector<std::string> l;
    std::istringstream s(out.str());
    std::string x;
    while (std::getline(s, x)) l.push_back(x);
    return l;
  }
  // Runs f; true when it stopped the run.
  template <class F>
  bool stops(F&& f) {
    try {
      f();
    } catch (const qiro::Stop&) {
      return true;
    }
    return false;
  }
};

// True when the lines contain want as a contiguous block.
inline bool has_block(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  if (want.size() > lines.size()) return false;
  for (std::size_t i = 0; i + want.size() <= lines.size(); ++i) {
    bool ok = true;
    for (std::size_t j = 0; j < want.size() && ok; ++j) ok = lines[i + j] == want[j];
    if (ok) return true;
  }
  return false;
}

inline std::string dump(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "[" + l + "]\n";
  return s;
}

}  // namespace qiro::vestin::test
