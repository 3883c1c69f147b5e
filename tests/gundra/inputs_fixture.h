// The set-up of the input tests: a bench whose log is <work>/test.log, in a tree whose work
// folder is current.
#pragma once
#include <string>
#include <vector>

#include "gundra/ckact.h"
#include "gundra/cksee.h"
#include "tests/gundra/harness.h"

namespace qiro::gundra::test {

// A bench whose log is <work>/test.log, in a tree whose work folder is current.
struct Scratch {
  Tree tree;
  Bench bench;
  State& st;
  explicit Scratch(const std::string& input = "") : bench(input), st(*bench.st) {
    tree.enter();
    st.log.open("test.log", qiro::TextWriter::Mode::create);
    st.BatchRun = true;
  }
  std::string log() {
    st.log.flush();
    return tree.text("test.log");
  }
  // The SEE names of the absorbed-dose files, as the menu run asks them.
  void see_names() {
    st.MenuFlag = 1;
    st.DoseQ = "absorbed dose";
    qiro::gundra::SeeNames(st);
  }
  void add_act(int k, const std::string& stem) {
    st.nAct = k;
    st.ActFile[k] = stem + ".act";
    st.DrtFile[k] = stem + ".drt";
    st.DrtTemp[k] = stem + ".drt.tmp";
  }
};

// State after CkAct for one file with the given nuclides.
inline void heads_done(Scratch& s, const std::vector<std::string>& nuclides) {
  ActSpec a;
  a.nuclides = nuclides;
  write_act(s.tree.work, a);
  s.add_act(1, "sr90ha01");
  qiro::gundra::CkAct(s.st);
}

}  // namespace qiro::gundra::test
