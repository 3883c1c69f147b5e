// The chain report's fixture: a recording report screen, a scratch folder with the decay
// fixture and synthetic index files, and index rows of given daughters and half-lives.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/decaydata.h"
#include "tests/support/decay_fixture.h"
#include "viewers/sornik32/report.h"

namespace qiro::sornik::test {

// Records the report: lines as they are, "<pause>" + text, "<clear>".
struct Recorder : ReportScreen {
  std::vector<std::string> out;
  void Line(const std::string& text) override { out.push_back(text); }
  void Pause(const std::string& text) override { out.push_back("<pause>" + text); }
  void Clear() override { out.push_back("<clear>"); }
  bool has(const std::string& s) const { return std::find(out.begin(), out.end(), s) != out.end(); }
};

class Report : public decay::test::Scratch {
 protected:
  ChainReport run(const std::string& parent, Recorder& rec, const std::string& index_path = decay::test::fixture("ndx")) {
    decay::DecayIndex index(index_path);
    return BLDCHN(index, testing::pad_field(parent, 7), rec);
  }
  std::string index(const std::vector<decay::test::IndexRow>& rows) { return put("set" + std::to_string(++n_) + ".ndx", decay::test::index_file(rows)); }
  int n_ = 0;
};

inline decay::test::IndexRow row(const std::string& name, std::vector<std::pair<int, double>> daughters = {}, const char* halflife = "1.0",
             double Eb = 0.0) {
  decay::test::IndexRow r{name};
  r.halflife = halflife;
  r.daughters = std::move(daughters);
  r.Eb = Eb;
  return r;
}

}  // namespace qiro::sornik::test
