// The set-up of the input-reader tests: a scratch tree of the six ages entered at its work
// folder, and a request read with the tree's standard names.
#pragma once
#include <string>
#include <vector>

#include "tests/vestin/harness.h"
#include "vestin/request.h"
#include "vestin/stdlists.h"

namespace qiro::vestin::test {

class InputsTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    tree_.write_all({6});
    enter_work();
  }
  // Reads the request (ages: Adult Male) with the standard names of the tree.
  void prepare(Harness& h, const std::vector<std::string>& sources, const std::vector<std::string>& targets = {"Liver"}) {
    RequestSpec q;
    q.ages = {"Adult Male"};
    q.sources = sources;
    q.targets = targets;
    write_request(q);
    h.st.menu = true;
    qiro::vestin::ReqOpen(h.st, q.stem);
    qiro::vestin::RdStd(h.st);
    qiro::vestin::LookUpFixed(h.st);
    qiro::vestin::RdCalc(h.st);
  }
};

}  // namespace qiro::vestin::test
