// Test helpers: a fresh work folder per test (the programs work in the current folder),
// a console on string streams, and small file helpers.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "torvale/context.h"

namespace torvale_test {

class WorkDir {
 public:
  explicit WorkDir(const std::string& name) {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::path(QIRO_BINARY_DIR) / "tests" / "torvale_program" / "work" / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~WorkDir() { std::filesystem::current_path(old_); }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
};

// Writes lines with CR LF ends.
inline void write_file(const std::string& path, const std::vector<std::string>& lines) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                          ? std::filesystem::path(".")
                                          : std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  for (const auto& l : lines) f << l << "\r\n";
}

inline std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Lines of a file without their CR LF ends.
inline std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream s(read_file(path));
  std::string l;
  while (std::getline(s, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

struct ScriptedConsole {
  explicit ScriptedConsole(const std::string& input = "") : in(input), console(in, out) {
    ctx.console = &console;
  }
  std::istringstream in;
  std::ostringstream out;
  qiro::Console console;
  qiro::torvale::RunContext ctx;
};

}  // namespace torvale_test
