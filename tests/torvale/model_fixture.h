// A scratch work folder holding copies of the model files of data/, and a run context
// whose console and case log the tests read back.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/textfile.h"
#include "tests/common/scratch.h"
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale::test {

class ModelFixture : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Writes a file into the work folder (lines end in CR LF).
  void write_file(const std::string& name, const std::vector<std::string>& lines);
  void set_chain(const std::vector<std::string>& names);
  void console_input(const std::string& text) { in_.str(text); in_.clear(); }
  std::string console_text() const { return out_.str(); }
  std::string log_text();
  std::string dirblock_text();
  // Runs body, which must end the run; returns the console text and the log text joined.
  std::string expect_stop(const std::function<void()>& body);
  // Index of a compartment, 0 when absent.
  int comp(const std::string& name) const;
  // Sorts the age grid (the assembly does this between the passes).
  void sort_grid();

  std::unique_ptr<qiro::testing::ScratchDir> scratch_;
  std::filesystem::path dir_, old_dir_;
  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<Console> console_;
  TextWriter log_, dirblock_;
  RunContext ctx_;
  std::unique_ptr<ModelState> model_;
  ModelState& model() { return *model_; }
  Chain chain_;
};

}  // namespace qiro::torvale::test
