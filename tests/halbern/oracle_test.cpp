// The colon's mortality by age at intake of the demo ingestion case against an independent
// computation (oracle_risk.py, scipy's monotone cubic) on copies of the demo dose-rate files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "halbern/drtin.h"
#include "halbern/intrisk.h"
#include "halbern/riskdata.h"
#include "halbern/riskdef.h"
#include "tests/halbern/harness.h"

namespace halbern_test {
namespace {

using namespace qiro::halbern;

struct Oracle {
  int age, sex;
  double value;
};
const Oracle kOracle[] = {
#include "tests/halbern/oracle_risk.inc"
};

TEST(HalbernOracle, ColonOfTheDemoCase) {
  qiro::testing::ScratchDir dir("halbern_oracle", true);
  const std::string src = std::string(QIRO_SOURCE_DIR);
  for (const char* f : {"Sr-90Ag_.drt", "Sr-90Bg_.drt"})
    std::filesystem::copy_file(src + "/tests/halbern/data/" + f, dir.path() / f);
  Bench b;
  State& st = *b.st;
  const std::string rsk = src + "/data/dat/rsk/";
  st.UsagePath = rsk + "USAGE.DAT";
  st.SurvPath = rsk + "SURVIVAL.DAT";
  st.RiskPath = rsk + "RISK.DAT";
  st.RnPath = rsk + "RN222.DAT";
  DefUse(st);
  RdDef(st, demo_data("HALBERN.DAT"));
  UsageHead(st, demo_data("USAGE.DAT"));
  st.NumAge = 2;
  st.Stem[1] = "Sr-90Ag_";
  st.Stem[2] = "Sr-90Bg_";
  RdDrt(st);
  ASSERT_EQ(st.TimeCount[1], 81);
  ASSERT_EQ(st.TimeCount[2], 80);
  RdUsage(st, st.InMode);
  READRSK(st, st.InMode);
  int colon = 0;
  for (int k = 1; k <= st.nCan; ++k)
    if (qiro::rtrim(st.CanName[k]) == "Colon") colon = k;
  ASSERT_GT(colon, 0);
  const AgeRisk r = SiteAgeRisk(st, colon);
  for (const auto& o : kOracle) {
    SCOPED_TRACE(std::to_string(o.age) + " " + std::to_string(o.sex));
    EXPECT_NEAR(r.Mort[o.sex][o.age], o.value, std::abs(o.value) * 2e-6);
  }
}

}  // namespace
}  // namespace halbern_test
