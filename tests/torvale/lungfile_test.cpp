// The lung model files and the initial lung contents of an inhalation case.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tests/torvale/model_fixture.h"
#include "torvale/deposition.h"
#include "torvale/lungfile.h"
#include "torvale/modelfile.h"
#include "torvale/sources.h"

namespace qiro::torvale::test {
namespace {

// The tests run the lung file readers, then initcond_deposition on the model they filled.
// Compartments, transfers and table entries count from 1, so content vectors get one entry more
// than they have compartments.
class LungModel : public ModelFixture {
 protected:
  // The inhalation model as far as the lung needs it: lung compartments, blood, the sinks.
  void read_lung(const std::string& file, char letter) {
    model().dep.LungModel = letter;
    STDNAM(ctx_, model());
    TIMELNG(ctx_, model(), chain_, file);
    add_grid_age(ctx_, model(), 7300, "test");
    // Blood is added by hand because the lung files send material to it; it is in place before
    // DATALNG runs, so the transfer from lng_cont_a has a receiver.
    add_comp(ctx_, model(), "blood", "test");
    COMPRAKE(ctx_, model(), chain_);
    DATALNG(ctx_, model(), chain_, file);
  }
};

// Each class's pulmonary shares sum to 1, so the total deposit is D1 + D2 + D3.
TEST_F(LungModel, Icrp30ClassesDepositByRegionalAndClassFractions) {
  struct Case {
    const char* file;
    char cls;
    std::vector<double> p;  // class fractions of compartment lines 1 to 8
  };
  const Case cases[] = {
      {"icrp30d.lng", 'D', {0.5, 0.5, 0.95, 0.05, 0.8, 0.2, 1.0, 0.0}},
      {"icrp30w.lng", 'W', {0.1, 0.9, 0.5, 0.5, 0.15, 0.4, 0.4, 0.05}},
      {"icrp30y.lng", 'y', {0.01, 0.99, 0.01, 0.99, 0.05, 0.4, 0.4, 0.15}},
  };
  for (const auto& c : cases) {
    // Each file starts from an empty model, so compartments and transfers of the file before it do
    // not pile up.
    model_ = std::make_unique<ModelState>();
    read_lung(c.file, 'a');
    auto& dep = model().dep;
    // The regional fractions must be filled before initcond_deposition. The expected values use
    // the same three fields, so this test checks how they are split, not their size.
    AMADPAR(1.0f, dep.D1, dep.D2, dep.D3);
    std::vector<double> content(model().ncomp + 1, 0.0);
    initcond_deposition(ctx_, model(), 'a', c.cls, 'e', 5000, content);
    // Region of each compartment line: 1 and 2 share D1, 3 and 4 share D2, 5 to 8 share D3. For W,
    // compartment 6 is expected to hold D3 * 0.4.
    const double D[9] = {0, dep.D1, dep.D1, dep.D2, dep.D2, dep.D3, dep.D3, dep.D3, dep.D3};
    const int last = (c.cls == 'D' || c.cls == 'd') ? 6 : 8;
    double total = 0;
    for (int j = 1; j <= model().ncomp; ++j) {
      // The test on last also keeps j inside D and p, since the model has more than eight
      // compartments.
      const double expected = j <= last ? D[j] * c.p[j - 1] : 0.0;
      EXPECT_NEAR(content[j], expected, 1e-6) << c.file << " compartment " << j;
      total += content[j];
    }
    EXPECT_NEAR(total, dep.D1 + dep.D2 + dep.D3, 1e-6) << c.file;
  }
}

TEST_F(LungModel, Icrp30LungJoinsTheModelWithItsRegionsAndRates) {
  read_lung("icrp30y.lng", 'a');
  auto& m = model();
  // Compartments in file order, the parked feces after the lung and GI compartments.
  EXPECT_EQ(comp("lng_cont_a"), 1);
  EXPECT_EQ(comp("lng_cont_j"), 10);
  EXPECT_EQ(comp("st_cont"), 11);
  EXPECT_EQ(comp("feces"), m.ncomp);
  // The lung compartments c to j count in two regions each, a and b in one.
  auto regions_of = [&](int c) {
    std::vector<std::string> r;
    for (int s = 1; s <= m.nSOrg; ++s)
      for (int i : m.srcmap.comps[s])
        if (i == c) r.push_back(m.csour[s]);
    // Sorting frees the check from the order of the source regions. Capitals sort before small
    // letters, so LN_Lung comes ahead of Lng_Cont.
    std::sort(r.begin(), r.end());
    return r;
  };
  EXPECT_EQ(regions_of(comp("lng_cont_a")), std::vector<std::string>{"NP_Cont"});
  EXPECT_EQ(regions_of(comp("lng_cont_c")), (std::vector<std::string>{"Lng_Cont", "TB_Cont"}));
  EXPECT_EQ(regions_of(comp("lng_cont_g")), (std::vector<std::string>{"Lng_Cont", "P_Cont"}));
  EXPECT_EQ(regions_of(comp("lng_cont_j")), (std::vector<std::string>{"LN_Lung", "Lng_Cont"}));
  EXPECT_TRUE(regions_of(comp("feces")).empty());
  // One transfer per line in reading order; names in another case or with blanks are accepted.
  EXPECT_EQ(m.irmatrix[comp("lng_cont_a")][comp("blood")], 1);
  EXPECT_EQ(m.irmatrix[comp("st_cont")][comp("si_cont")], 11);
  EXPECT_EQ(m.ntran, 14);
  // trate is indexed by transfer, age and member; transfer 1 is the one irmatrix gave above for
  // lng_cont_a to blood.
  EXPECT_FLOAT_EQ(m.trate[1][1][1], 50.0f);
  EXPECT_FLOAT_EQ(m.trate[12][1][1], 6.0f);
  EXPECT_FLOAT_EQ(m.dep.table[1][10], 0.1f);
}

TEST_F(LungModel, TraceModeListsTheLungCompartmentsAndRates) {
  // Trace must be on before the files are read, because the lines are logged during reading.
  ctx_.trace = true;
  read_lung("icrp30w.lng", 'a');
  const std::string log = log_text();
  for (const char* line : {"LNG/GI-Tract Compartments", "  1 lng_cont_a", " fname12 =icrp30w.lng",
                           "Respiratory/GI-Tract Coefficients", "LNG_CONT_A ->Blood      5.000E+01"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(LungModel, SpecialFileIsTakenFromTheLungModelLetterNotItsName) {
  read_lung("icrp71x.lng", 'c');
  EXPECT_EQ(model().dep.M, 2);
  EXPECT_EQ(model().dep.N, 6);
  for (int j = 1; j <= 6; ++j) {
    EXPECT_FLOAT_EQ(model().dep.table[j][1], 0.2f);
    EXPECT_FLOAT_EQ(model().dep.table[j][2], 0.3f);
  }
  std::vector<double> content(model().ncomp + 1, 0.0);
  initcond_deposition(ctx_, model(), 'c', 'v', 'e', 2000, content);
  EXPECT_NEAR(content[1], 0.2, 1e-7);
  EXPECT_NEAR(content[2], 0.3, 1e-7);
  EXPECT_EQ(content[3], 0.0);
  // The contents sum to 0.5, so the message about a zero total must not appear.
  EXPECT_EQ(console_text().find("total deposit"), std::string::npos);
}

TEST_F(LungModel, Icrp66RowsAreInterpolatedByAgeAtIntake) {
  auto& dep = model().dep;
  dep.N = 3;
  dep.M = 2;
  // The tenths of a value tell its row and the hundredths its column: 0.42 is row 4, compartment
  // 2.
  for (int j = 1; j <= 6; ++j)
    for (int k = 1; k <= 2; ++k) dep.table[j][k] = 0.1f * j + 0.01f * k;
  // Weight of row 4 (3650 days) at age 5000: 475 / 1825 = 0.26, which gives 0.26 * 0.41 + 0.74 *
  // 0.51 = 0.484.
  const double w = (5475.0 - 5000.0) / (5475.0 - 3650.0);
  struct Case {
    char exposure;
    int age;
    double e1;  // expected content of compartment 1
  };
  // Ages below 100 or above 7300 days take the first or last row without extrapolation. Exposure o
  // uses row 1 at whatever age is given, and the letter may be in either case.
  const Case cases[] = {{'e', 50, 0.11},   {'e', 100, 0.11},  {'e', 1825, 0.31}, {'e', 7300, 0.61},
                        {'e', 9000, 0.61}, {'E', 5000, w * 0.41 + (1 - w) * 0.51},
                        {'e', 200, (265.0 / 265.0 - 100.0 / 265.0) * 0.11 + (100.0 / 265.0) * 0.21},
                        {'o', 5000, 0.11}, {'O', 7300, 0.11}};
  for (const auto& c : cases) {
    std::vector<double> content(5, 0.0);
    initcond_deposition(ctx_, model(), 'b', 'F', c.exposure, c.age, content);
    EXPECT_NEAR(content[1], c.e1, 1e-6) << c.exposure << " " << c.age;
    EXPECT_NEAR(content[2], c.e1 + 0.01, 1e-6) << c.exposure << " " << c.age;
    // Only the M = 2 table columns are deposited; entries past them keep their zeros.
    EXPECT_EQ(content[3], 0.0);
    EXPECT_EQ(content[4], 0.0);
  }
}

TEST_F(LungModel, ZeroTotalDepositIsReported) {
  model().dep.N = 2;
  model().dep.M = 2;
  std::vector<double> content(3, 0.0);
  // Nothing was put in the deposition table. The call is expected to report this and return, since
  // a stop would fail the test.
  initcond_deposition(ctx_, model(), 'b', 'S', 'e', 365, content);
  EXPECT_NE(console_text().find("the total deposit in the respiratory tract is zero"), std::string::npos);
}

}  // namespace
}  // namespace qiro::torvale::test
