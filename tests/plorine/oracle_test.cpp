// Demo nuclides in air submersion against an independent computation (oracle_demo_dose.py,
// scipy's monotone cubic interpolation on the same demo files).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "plorine/beta.h"
#include "plorine/extmain.h"
#include "plorine/respfile.h"
#include "tests/plorine/harness.h"

namespace plorine_test {
namespace {

using namespace qiro::plorine;

struct PhotonCase {
  const char* name;
  std::array<double, 25> organ;
};
struct SkinCase {
  const char* name;
  double skin;
};
#define PHOTON(n, ...) PhotonCase{n, __VA_ARGS__},
#define SKIN(n, v)
const std::vector<PhotonCase> kPhoton = {
#include "tests/plorine/demo_dose_oracle.inc"
};
#undef PHOTON
#undef SKIN
#define PHOTON(n, ...)
#define SKIN(n, v) SkinCase{n, v},
const std::vector<SkinCase> kSkin = {
#include "tests/plorine/demo_dose_oracle.inc"
};
#undef PHOTON
#undef SKIN

struct AirRun : Harness {
  AirRun() {
    const auto data = demo_data();
    for (const char* f : {"subresp.dat", "subskin.dat", "bremair.dat"}) sfs::copy_file(data / "ext" / f, f);
    st->index.open((data / "nuc" / "demo.ndx").string());
    st->rad.open((data / "nuc" / "demo.rad").string());
    st->bet.open((data / "nuc" / "demo.bet").string());
    st->geo.SkinFac = 8.5643481E-18;
    RedRsp(*st, "subresp.dat");
    RedBrm(*st, "bremair.dat");
    EGrid(*st);
    RedSkn(*st, "subskin.dat");
  }
  qiro::TextWriter grid{"grid.txt", qiro::TextWriter::Mode::create};
  void run(const std::string& name) {
    st->NucNam = NUCCASE(name);
    st->rec = st->index.record(NucFind(*st, st->NucNam), qiro::decay::RecordPart::radiation);
    DoNuclide(*st, grid);
  }
};

TEST(PlorineOracleTest, PhotonOrganValues) {
  AirRun r;
  ASSERT_EQ(kPhoton.size(), 6u);
  for (const auto& c : kPhoton) {
    r.run(c.name);
    ASSERT_EQ(r.st->rec.BetRec, 0) << c.name;
    for (int i = 0; i < 25; ++i) {
      if (i == r.st->iSkin - 1) continue;  // holds the skin dose too
      EXPECT_NEAR(r.st->OrgDose[i], c.organ[i], 1e-10 * c.organ[i]) << c.name << " organ " << i + 1;
    }
  }
}

TEST(PlorineOracleTest, SkinValues) {
  AirRun r;
  ASSERT_EQ(kSkin.size(), 7u);
  for (const auto& c : kSkin) {
    r.run(c.name);
    EXPECT_NEAR(r.st->SkinDose, c.skin, 1e-10 * c.skin) << c.name;
  }
}

}  // namespace
}  // namespace plorine_test
