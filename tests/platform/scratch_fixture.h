// A scratch folder for one test: made empty in the system's temporary area, entered,
// and removed with its contents (the previous current folder is restored).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/scratch.h"

namespace qiro::test {

class ScratchFolder : public ::testing::Test {
 protected:
  // Writes bytes to a file below the scratch root, making its folders.
  void put(const std::string& rel, const std::string& bytes) { testing::write_bytes(root_ / rel, bytes); }
  std::string bytes(const std::string& rel) { return testing::slurp(root_ / rel); }
  testing::ScratchDir dir_{"qiro_test_", true};
  std::filesystem::path root_ = dir_.path();
};

}  // namespace qiro::test
