// A test suite that shares one installed tree: installed before the suite's first test and
// removed after its last, so each suite pays for one cmake --install.
//
//   class PlorineTreeTest : public qiro::integration::test::TreeSuite {};
//   TEST_F(PlorineTreeTest, ...) { ASSERT_TRUE(tree_->ok()) << tree_->install_log(); ... }
#pragma once
#include <gtest/gtest.h>

#include "tests/integration/road_tree.h"

namespace qiro::integration::test {

class TreeSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tree_ = new InstalledTree(); }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }
  static inline InstalledTree* tree_ = nullptr;
};

}  // namespace qiro::integration::test
