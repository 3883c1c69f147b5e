// The dose-rate files of a case read into the site rates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halbern/drtin.h"
#include "halbern/riskdef.h"
#include "tests/common/scratch.h"
#include "tests/halbern/harness.h"

namespace qiro::halbern::test {
namespace {

TEST(HalbernRisk, SiteRatesOfTheDoseRateFiles) {
  // SiteRate = w x 365.24 x rate for each part, whatever the number of source-name lines; the
  // first file's targets place the tissues, each file keeps its own time count.
  struct Case {
    int nSrc;
    std::string kind;
    int parts;
  } cases[] = {{8, "LOW LET", 1}, {9, "BOTH LET", 2}, {24, "HIGH LET", 1}, {25, "LOW LET", 1},
               {33, "BOTH LET", 2}, {56, "LOW LET", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nSrc);
    qiro::testing::ScratchDir dir("halbern_rates", true);
    for (int f = 1; f <= 2; ++f) {
      DrtSpec d;
      d.nSrc = c.nSrc;
      d.kind = c.kind;
      d.expAge = f == 1 ? 365 : 7300;
      d.ages = {365, 7300};
      d.times = f == 1 ? std::vector<double>{0, 1, 10, 100, 1000} : std::vector<double>{0, 1, 10, 100};
      d.rate = [f](int t, int L, int i) { return 1.0e-9 * (t + 10 * L + 100 * i + 1000 * f); };
      write_drt(dir.path().string(), f == 1 ? "Sr-90Ag_.drt" : "Sr-90Bg_.drt", d);
    }
    Bench b;
    State& st = *b.st;
    DefUse(st);
    RdDef(st, def_lines({{"Marrow", 20, 0.5, "0.3*R_Marrow + 0.7*KIDNEYS"}, {"Liver", 20, 0.5, "Liver"}}));
    st.NumAge = 2;
    st.Stem[1] = "Sr-90Ag_";
    st.Stem[2] = "Sr-90Bg_";
    RdDrt(st);
    EXPECT_EQ(st.LetCount, c.parts);
    EXPECT_EQ(st.nTgt, 3);
    EXPECT_EQ(st.TgtName[3], "r_marrow");
    EXPECT_EQ(st.TimeCount[1], 5);
    EXPECT_EQ(st.TimeCount[2], 4);
    for (int f = 1; f <= 2; ++f)
      for (int L = 1; L <= c.parts; ++L)
        for (int i = 1; i <= st.TimeCount[f]; ++i) {
          auto rate = [&](int t) { return static_cast<float>(1.0e-9 * (t + 10 * L + 100 * i + 1000 * f)); };
          const float want = 0.3f * 365.24f * rate(3) + 0.7f * 365.24f * rate(2);
          EXPECT_NEAR(st.SiteRate[i][1][f][L], want, want * 1e-6);
          EXPECT_NEAR(st.SiteRate[i][2][f][L], 365.24f * rate(1), rate(1) * 1e-3);
        }
    EXPECT_EQ(st.SiteRate[5][1][2][1], 0.0f);  // nothing past the adult file's own times
  }
}

}  // namespace
}  // namespace qiro::halbern::test
