// A scratch installation tree for the tests that need files: <root>/wrk/work is made the
// current folder for the life of the object and everything is removed afterwards.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qiro::testing {

class ScratchTree {
 public:
  ScratchTree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qiro_support_XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    work_ = root_ / "wrk" / "work";
    std::filesystem::create_directories(work_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(work_);
  }
  ~ScratchTree() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(root_, ec);
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& work() const { return work_; }

  // Writes a file (path relative to the root or absolute) with the given bytes.
  std::filesystem::path write(const std::filesystem::path& rel, const std::string& bytes) const {
    const auto p = rel.is_absolute() ? rel : root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::filesystem::path root_, work_, old_;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qiro::testing
