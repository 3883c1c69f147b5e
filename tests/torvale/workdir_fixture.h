// Test helpers: a fresh work folder per test (the programs work in the current folder),
// a console on string streams, and small file helpers.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/common/scratch.h"
#include "torvale/context.h"

namespace qiro::torvale::test {

class WorkDir {
 public:
  explicit WorkDir(const std::string& name) {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::path(QIRO_BINARY_DIR) / "tests" / "torvale" / "work" / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~WorkDir() { std::filesystem::current_path(old_); }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
};

// Files written with CR LF ends and read back.
using qiro::testing::read_lines;
using qiro::testing::slurp;
using qiro::testing::write_file;

struct ScriptedConsole {
  explicit ScriptedConsole(const std::string& input = "") : in(input), console(in, out) {
    ctx.console = &console;
  }
  std::istringstream in;
  std::ostringstream out;
  qiro::Console console;
  qiro::torvale::RunContext ctx;
};

}  // namespace qiro::torvale::test
