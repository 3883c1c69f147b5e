// Regional lung doses on states built by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "gundra/dosrat.h"
#include "gundra/effdos.h"
#include "gundra/integral.h"
#include "gundra/lungdos.h"
#include "tests/gundra/doses_fixture.h"
#include "tests/gundra/harness.h"

namespace qiro::gundra::test {
namespace {

using qiro::pad;
using qiro::gundra::State;

const std::vector<std::string> kLungRegions{"ET1-bas", "ET2-bas", "LN-ET", "BBi-bas", "BBi-sec", "bbe-sec", "AI", "LN-Th"};

TEST(LungDos, RegionsWeightedByTheApportionment) {
  Bench b;
  State& st = *b.st;
  prepare(st, kLungRegions, {0, 1, 2}, 3650.0f);
  st.SeeKind = "HIGH LET";
  st.LungFlag = true;
  for (int t = 1; t <= st.nTgt; ++t)
    for (int i = 1; i <= 3; ++i) st.DR[2][i][t] = 1.0e-9f;
  float tEnd = 0;
  qiro::gundra::LungDos(st, 1, tEnd);
  EXPECT_FLOAT_EQ(tEnd, 25550.0f - 3650.0f);
  EXPECT_EQ(st.LR[1][1][1], 0.0f);
  EXPECT_NEAR(st.LRH[1][1], 20.0f * 1.0e-9f * (0.001f + 0.998f + 0.001f), 1e-15);
  EXPECT_NEAR(st.LR[1][2][2], 1.0e-9f * (0.333f + 0.333f + 0.333f + 0.001f), 1e-15);
  // EtMass: the three extrathoracic regions only (targets 1 to 3).
  EXPECT_NEAR(st.EtMass[4], 0.1f * 6 + 0.04f * 3, 1e-6);
  EXPECT_NEAR(st.LRDose[2], st.LRH[1][2] * 2.0f, 1e-16);  // constant rate over two days
}

}  // namespace
}  // namespace qiro::gundra::test
