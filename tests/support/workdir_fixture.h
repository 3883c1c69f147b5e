// A scratch installation tree for the tests that need files: <root>/wrk/work is made the
// current folder for the life of the object and everything is removed afterwards.
#pragma once
#include <filesystem>
#include <string>

#include "tests/common/scratch.h"

namespace qiro::test {

class ScratchTree {
 public:
  ScratchTree() {
    std::filesystem::create_directories(work_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(work_);
  }
  ~ScratchTree() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& work() const { return work_; }

  // Writes a file (path relative to the root or absolute) with the given bytes.
  std::filesystem::path write(const std::filesystem::path& rel, const std::string& bytes) const {
    const auto p = rel.is_absolute() ? rel : root_ / rel;
    testing::write_bytes(p, bytes);
    return p;
  }

 private:
  testing::ScratchDir dir_{"qiro_support_"};
  std::filesystem::path root_ = dir_.path(), work_ = root_ / "wrk" / "work", old_;
};

}  // namespace qiro::test
