// Demo nuclides in air submersion against an independent computation (oracle_demo_dose.py,
// scipy's monotone cubic interpolation on the same demo files).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "plorine/beta.h"
#include "plorine/brems.h"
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

struct BremsCase {
  const char* name;
  std::array<double, 3> organ;  // organs 1, 17, 20
};
#define BREMS(n, ...) BremsCase{n, __VA_ARGS__},
const std::vector<BremsCase> kBrems = {
#include "tests/plorine/demo_brems_oracle.inc"
};
#undef BREMS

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

// The bremsstrahlung part alone, against adaptive quadrature and Simpson's rule of another
// code. Integrated to a tight tolerance the program agrees to 0.3 %; with its own stopping rule
// (a relative change below 0.001 between two Simpson iterations) the kinked spectrum of Co-60
// (a 0.32 MeV branch over a weak 1.49 MeV one) stops early and differs by up to 3 %.
TEST(PlorineOracleTest, BremsstrahlungOrganValues) {
  AirRun r;
  ASSERT_EQ(kBrems.size(), 5u);
  for (const bool tight : {true, false}) {
    for (const auto& c : kBrems) {
      r.st->NucNam = NUCCASE(c.name);
      r.st->rec = r.st->index.record(NucFind(*r.st, r.st->NucNam), qiro::decay::RecordPart::radiation);
      double skin = 0;
      int status = 0;
      BetaSp(*r.st, skin, status);
      ASSERT_EQ(status, 0) << c.name;
      std::array<double, kOrgSlots> out{};
      if (tight)
        Bremsstrahlung(*r.st, out, 1e-9, 20);
      else
        Bremsstrahlung(*r.st, out);
      const double tol = tight ? 3e-3 : (std::string(c.name) == "Co-60" ? 4e-2 : 3e-3);
      const std::array<int, 3> organ = {0, 16, 19};
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(out[organ[k]], c.organ[k], tol * c.organ[k]) << c.name << " organ " << organ[k] + 1 << " tight "
                                                                 << tight;
    }
  }
}

}  // namespace
}  // namespace plorine_test
