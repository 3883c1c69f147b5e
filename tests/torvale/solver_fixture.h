// Small compartment models filled directly into the model state, a sink that records the
// solver's rows, and a case log in a temporary folder.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/textfile.h"
#include "tests/common/scratch.h"
#include "torvale/context.h"
#include "torvale/feeders.h"
#include "torvale/kinsolv.h"
#include "torvale/model_state.h"

namespace qiro::torvale::test {

using namespace qiro::torvale;

struct Row {
  std::string member;
  double t = 0.0;
  std::vector<double> values;
  double error = 0.0;
};

struct RecordingSink : ActivitySink {
  std::vector<std::string> cpt_names, act_names;
  std::vector<Row> cpt, act;
  void cpt_heading(const std::vector<std::string>& c) override { cpt_names = c; }
  void act_heading(const std::vector<std::string>& c) override { act_names = c; }
  void cpt_row(const std::string& m, double t, const std::vector<double>& v, double e) override {
    cpt.push_back({m, t, v, e});
  }
  void act_row(const std::string& m, double t, const std::vector<double>& v) override { act.push_back({m, t, v, 0.0}); }
};

// A temporary work folder with the case log open in it; the console writes to a string.
struct TempRun {
  qiro::testing::ScratchDir scratch;
  std::filesystem::path dir = scratch.path();
  qiro::TextWriter log;
  std::istringstream in;
  std::ostringstream out;
  qiro::Console console{in, out};
  RunContext ctx;

  explicit TempRun(const std::string& name, std::string input = "")
      : scratch("qiro_solver_" + name + "_"), in(std::move(input)) {
    log.open((dir / "case.log").string(), qiro::TextWriter::Mode::create);
    ctx.console = &console;
    ctx.log = &log;
    ctx.batch = true;
  }
  ~TempRun() { log.close(); }
  std::string path(const std::string& file) const { return (dir / file).string(); }
  void write_file(const std::string& file, const std::string& text) const { qiro::testing::write_bytes(path(file), text); }
  std::string log_text() {
    log.flush();
    return qiro::testing::slurp(path("case.log"));
  }
};

// Builds a model of named compartments with transfers whose rates are the same at every
// grid age for every member given.
struct ModelBuilder {
  ModelState model;
  explicit ModelBuilder(std::vector<int> grid = {0}) {
    model.nagegrid = static_cast<int>(grid.size());
    for (std::size_t k = 0; k < grid.size(); ++k) model.agegrid[k + 1] = grid[k];
  }
  int comp(const std::string& name, int owner = 1) {
    model.compnam[++model.ncomp] = name;
    model.compown[model.ncomp] = owner;
    return model.ncomp;
  }
  int transfer(int from, int to) {
    int& t = model.irmatrix[from][to];
    if (t == 0) t = ++model.ntran;
    return t;
  }
  // Rate of member m on from -> to at every grid age.
  void rate(int from, int to, float r, int m = 1) {
    const int t = transfer(from, to);
    for (int k = 1; k <= model.nagegrid; ++k) model.trate[t][k][m] = r;
  }
  // One source region per body compartment, named after it (8 characters).
  void regions_per_compartment(int nbody) {
    model.nSOrg = nbody;
    for (int c = 1; c <= nbody; ++c) {
      model.csour[c] = model.compnam[c].substr(0, 8);
      model.srcmap.comps[c] = {c};
    }
  }
};

}  // namespace qiro::torvale::test
