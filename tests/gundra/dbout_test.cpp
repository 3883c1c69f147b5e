// The text helpers LowCase, UpCase and RMin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gundra/dbout.h"
#include "gundra/dosrat.h"
#include "gundra/effdos.h"
#include "gundra/pchia.h"
#include "gundra/seein.h"
#include "gundra/ckages.h"
#include "support/pchip.h"

namespace qiro::gundra::test {
namespace {

// LowCase pads its result to 8 characters, while UpCase pads to the width it is given.
TEST(TextCase, LowCaseUpCaseAndRMin) {
  EXPECT_EQ(LowCase("ULI_Wall"), "uli_wall");
  EXPECT_EQ(LowCase("AI"), "ai      ");
  EXPECT_EQ(UpCase("l", 1), "L");
  EXPECT_EQ(UpCase("Sr-90", 7), "SR-90  ");
  const float a[4] = {365.0f, 100.0f, 3650.0f, 100.0f};
  EXPECT_EQ(RMin(a, 4), 100.0f);
  // With a count of 0 RMin returns the first element, so the array must hold at least one value.
  EXPECT_EQ(RMin(a, 0), 365.0f);
}

}  // namespace
}  // namespace qiro::gundra::test
