// Photon, fission-photon, electron, beta and bremsstrahlung folding; the effective dose and
// the grid records; the geometry questions.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "plorine/beta.h"
#include "plorine/brems.h"
#include "plorine/extmain.h"
#include "plorine/gridfile.h"
#include "plorine/kernels.h"
#include "plorine/photon.h"
#include "support/text.h"
#include "tests/plorine/harness.h"

namespace plorine_test {
namespace {

using namespace qiro::plorine;

// Checks the steps that turn radiation data into organ doses and grid records, largely against
// sums and integrals with a closed form. The tests fill the response tables in the shared State
// with simple functions, then call one folding routine or, through DoNuclide, the whole chain.
// Tables, open decay files and the index record in st->rec have to be in place before a nuclide is
// run. The later tests follow the doses into OrgOut, WRLINE and GrdHead, and script the answers
// that MedGeo turns into file names and factors.
const std::array<double, 12> kE = {0.01, 0.015, 0.02, 0.03, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0};

// Gives the 25 organs different values, so an organ mixed up with its neighbour changes the
// result. With base -0.5 and step 0.1 the exponents run from -0.5 to 1.9.
std::vector<double> organ_values(double base, double step) {
  std::vector<double> v;
  for (int i = 0; i < 25; ++i) v.push_back(base + step * i);
  return v;
}

TEST(PlorineGammaDTest, PowerResponsesSumOverTheLinesIncludingExtrapolatedOnes) {
  Harness h;
  const auto a = organ_values(1e-14, 1e-15), p = organ_values(-0.5, 0.1);
  // A power law is a straight line in log-log form, so the sum can be met to rounding between
  // table energies and also beyond both ends, at 0.008 and 14.0.
  set_power_response(*h.st, kE, a, p);
  h.st->PhE = {0.008, 0.0662, 0.662, 1.33, 14.0};  // below and above the table as well
  h.st->PhY = {0.1, 0.2, 0.85, 0.5, 0.01};
  const auto E = h.st->PhE, Y = h.st->PhY;
  std::array<double, kOrgSlots> out{};
  GammaD(*h.st, out);
  for (int i = 0; i < 25; ++i) {
    double sum = 0;
    for (std::size_t k = 0; k < E.size(); ++k) sum += Y[k] * a[i] * std::pow(E[k], p[i]);
    EXPECT_NEAR(out[i], sum, 1e-12 * sum) << i;
  }
}

TEST(PlorineGammaSFTest, ConstantResponseGivesTheSpectrumSums) {
  struct Case {
    const char* name;
    double T, W;
  };
  for (const Case c : {Case{"Cf-252 ", 6.2173, 1.0808}, Case{"Cm-248 ", 6.6580, 1.2394}}) {
    Harness h;
    set_power_response(*h.st, kE, std::vector<double>(25, 3.0), std::vector<double>(25, 0.0));
    const auto fp = qiro::decay::SponFiss(c.name, 0.03f, 3.0f);
    EXPECT_NEAR(fp.b, c.T, 1e-4);
    EXPECT_NEAR(fp.P, c.W, 1e-4);
    std::array<double, kOrgSlots> dose{};
    // Starting from 1.0 shows that GammaSF adds to the dose it is given instead of replacing it.
    dose.fill(1.0);
    GammaSF(*h.st, dose, 0.03, 1e-4, fp);
    const double S1 = 8.636050, S2 = 7.517500;
    // For Cf-252 the bracket is about 8.636 + 1.0808 × 7.5175 = 16.761, and the factor 9e-6 makes
    // the added dose about 1.508e-4.
    for (int i = 0; i < 25; ++i) EXPECT_NEAR(dose[i], 1.0 + 1e-4 * 3.0 * 0.03 * (S1 + fp.P * S2), 1e-10) << c.name;
  }
}

TEST(PlorineElectTest, LinearResponseFromTheFirstEnergyOnInAnyLineOrder) {
  Harness h;
  set_linear_skin(*h.st, {0.05, 0.2, 1.0}, 2.5);
  // The last electron in file order lies below the table, as an Auger line would.
  h.st->ElE = {0.3, 2.0, 0.01};
  h.st->ElY = {0.4, 0.1, 0.9};
  // The two lines from 0.05 up give 2.5 × 0.32 = 0.8, the one at 2.0 by carrying the table on past
  // 1.0. The line at 0.01 adds nothing, and its place at the end must not disturb the others.
  EXPECT_NEAR(Elect(*h.st), 2.5 * (0.4 * 0.3 + 0.1 * 2.0), 1e-13);
  h.st->ElE = {0.01, 0.02};
  h.st->ElY = {0.5, 0.5};
  EXPECT_EQ(Elect(*h.st), 0.0);
}

// A decay set of one beta emitter with the spectrum Y = Emax - E on the grid.
struct BetaCase : Harness {
  // The steps depend on each other: the grid comes first because the spectrum is sampled on it,
  // and the set has to be written before its files are opened and the index record is read.
  explicit BetaCase(double Emax, int points, double skin_start, double rho = 2.0) {
    EGrid(*st);
    FixtureNuclide n{"Be-1"};
    n.betas = {{4, 100.0, Emax / 3}};
    n.Emax = Emax;
    for (int k = 0; k < points - 1; ++k) n.spectrum.push_back(std::max(0.0, Emax - st->EG[k]));
    write_decay_set(dir.path(), {n});
    st->index.open("x.ndx");
    st->rad.open("x.rad");
    st->bet.open("x.bet");
    st->NucNam = "Be-1   ";
    st->rec = st->index.record(2, qiro::decay::RecordPart::radiation);
    auto& s = st->skn;
    s.nSkn = 2;
    s.SknE[0] = skin_start, s.SknE[1] = 20.0;
    s.SknR[0] = s.SknR[1] = rho;
    s.SknD[0] = s.SknD[1] = 0.0;
  }
};

TEST(PlorineBetaSpTest, LinearSpectrumAndConstantResponse) {
  BetaCase c(0.95, 110, 1e-4);
  double skin = 0;
  int status = -9;
  BetaSp(*c.st, skin, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(c.st->BetPts, 110);
  // The area under 0.95 - E is 0.95²/2 = 0.45125, so with the response 2.0 the result is 0.9025,
  // held to one part in a thousand.
  EXPECT_NEAR(skin, 2.0 * 0.95 * 0.95 / 2, 1e-3 * 0.9025);
}

TEST(PlorineBetaSpTest, AnEndpointJustAboveAGridPointEndsThere) {
  // The endpoint is just 5e-6 above the grid point 0.9, too close for a point of its own, so the
  // spectrum has 109 points and ends at EG[108] with a value still above zero.
  BetaCase c(0.9 + 5e-6, 110, 1e-4);
  double skin = 0;
  int status = -9;
  BetaSp(*c.st, skin, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(c.st->BetPts, 109);
  EXPECT_EQ(c.st->BetE[108], c.st->EG[108]);
  EXPECT_GT(c.st->BetY[108], 0.0);
}

TEST(PlorineBetaSpTest, ASpectrumBelowTheSkinTableGivesZero) {
  BetaCase c(0.95, 110, 2.0);
  double skin = 1;
  int status = -9;
  BetaSp(*c.st, skin, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(skin, 0.0);
}

TEST(PlorineBetaSpTest, ABlockOfAnotherNuclideStops) {
  BetaCase c(0.95, 110, 1e-4);
  FixtureNuclide n{"Be-1"};
  n.Emax = 0.5;
  n.spectrum = {0.1, 0.2};
  n.spectrum_name = "Zz-9";
  write_decay_set(c.dir.path(), {n});
  // Opened again so that the reads come from the rewritten file; the count of 3 set below fits its
  // two values and the endpoint.
  c.st->bet.open("x.bet");
  c.st->rec = c.st->index.record(2, qiro::decay::RecordPart::radiation);
  c.st->rec.BetPts = 3;
  double skin = 0;
  int status = 0;
  EXPECT_THROW(BetaSp(*c.st, skin, status), qiro::Stop);
  EXPECT_NE(c.output().find("names \"Zz-9   \""), std::string::npos) << c.output();
}

TEST(PlorineBremsTest, LinearTableAndLinearSpectrumGiveTheClosedForm) {
  Harness h;
  EGrid(*h.st);
  State& st = *h.st;
  const double Emax = 0.95, c = 0.8;
  st.BetPts = 110;
  // 109 grid points lie below 0.95 and the endpoint becomes point 110 with value zero; SplCoef
  // needs both arrays complete, since it fits across the 110 points.
  for (int k = 0; k < 109; ++k) st.BetE[k] = st.EG[k], st.BetY[k] = Emax - st.EG[k];
  st.BetE[109] = Emax;
  st.BetY[109] = 0.0;
  SplCoef(110, st.BetE.data(), st.BetY.data(), st.BetB.data(), st.BetC.data(), st.BetD.data());
  set_brem_table(st, c);
  set_power_response(st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 1.0));
  std::array<double, kOrgSlots> out{};
  Bremsstrahlung(st, out);
  // The photon points begin at EG(56), which is 0.01 and also the first energy of kE, so 55 of the
  // 110 points drop out.
  ASSERT_EQ(st.nBrem, 110 - 55);
  for (int m = 0; m < st.nBrem - 1; ++m) {
    const double k = st.BrE[m];
    // A linear spectrum times a factor rising linearly from k integrates to a cube: at k = 0.45
    // this is 0.8 × 0.125 / 270, about 3.70e-4.
    const double expected = c * std::pow(Emax - k, 3) / (600 * k);
    EXPECT_NEAR(st.BrI[m], expected, 1e-10 * expected) << "k = " << k;
  }
  EXPECT_EQ(st.BrI[st.nBrem - 1], 0.0);
  EXPECT_EQ(st.BrmCalls, 5LL * (st.nBrem - 1));  // every quadrature stopped after 2 iterations
  // Response E: the organ value is the running integral of k BrI(k).
  std::vector<double> w, cum(st.nBrem);
  for (int m = 0; m < st.nBrem; ++m) w.push_back(st.BrE[m] * st.BrI[m]);
  CumInt(st.BrE.data(), w.data(), st.nBrem, cum.data());
  EXPECT_NEAR(out[0], cum.back(), 1e-12 * cum.back());
}

// The demo decay set through DoNuclide.
struct Demo : Harness {
  Demo() {
    const auto nuc = demo_data() / "nuc";
    st->index.open((nuc / "demo.ndx").string());
    st->rad.open((nuc / "demo.rad").string());
    st->bet.open((nuc / "demo.bet").string());
    EGrid(*st);
    set_power_response(*st, kE, std::vector<double>(25, 2.0), std::vector<double>(25, 0.0));
    set_brem_table(*st, 1.0);
    set_linear_skin(*st, {0.07, 1.0, 10.0}, 1.0);
  }
  qiro::TextWriter grid{"grid.txt", qiro::TextWriter::Mode::create};
  // The order matters: NucFind needs the name in the padded form NUCCASE gives, and DoNuclide
  // works from the record loaded into st->rec.
  void run(const std::string& name) {
    st->NucNam = NUCCASE(name);
    st->rec = st->index.record(NucFind(*st, st->NucNam), qiro::decay::RecordPart::radiation);
    DoNuclide(*st, grid);
  }
};

TEST(PlorineDemoDoseTest, Cf252FissionPhotonsAndItsLine) {
  Demo d;
  d.run("Cf-252");
  EXPECT_NEAR(d.st->OrgDose[0], 0.518385 * 2.0, 1e-5 * 0.518385 * 2.0);
}

TEST(PlorineDemoDoseTest, BremsstrahlungPointsOfTheDemoBetas) {
  struct Case {
    const char* name;
    int nBrem;
  };
  for (const Case c : {Case{"Co-60", 60}, Case{"Pb-210", 0}, Case{"H-3", 0}}) {
    // A fresh Demo per nuclide keeps the 60 points of Co-60 from being carried over to a nuclide
    // that has none.
    Demo d;
    d.run(c.name);
    EXPECT_EQ(d.st->nBrem, c.nBrem) << c.name;
  }
}

std::array<double, kGridValues> out_of(State& st, const std::string& grid_path = "g.txt") {
  qiro::TextWriter g(grid_path, qiro::TextWriter::Mode::create);
  std::array<double, kGridValues> v{};
  OrgOut(st, g, &v);
  return v;
}

TEST(PlorineOrgOutTest, OneOrganAtOne) {
  struct Case {
    const char* organ;
    double E, remainder;
  };
  // 31.084 divides the shares of the remainder organs: Muscle gets 28.0/31.084 = 0.9008 of the
  // remainder and 0.05 times that, 0.04504, of the effective dose. The two colon walls divide 0.12
  // in the ratio 0.16 to 0.21.
  const double M = 31.084;
  const std::vector<Case> cases = {
      {"Ovaries", 0.2, 0},       {"Testes", 0.2, 0},         {"LLI_Wall", 0.12 * 0.16 / 0.37, 0},
      {"ULI_Wall", 0.12 * 0.21 / 0.37, 0}, {"Lng_Tiss", 0.12, 0}, {"R_Marrow", 0.12, 0},
      {"St_Wall", 0.12, 0},      {"Breasts", 0.05, 0},       {"UB_Wall", 0.05, 0},
      {"Liver", 0.05, 0},        {"Esophagus", 0.05, 0},     {"Thyroid", 0.05, 0},
      {"Bone_Surface", 0.01, 0}, {"Skin", 0.01, 0},          {"Muscle", 0.05 * 28.0 / M, 28.0 / M},
      {"Adrenals", 0.05 * 0.014 / M, 0.014 / M}, {"Ht_Wall", 0.05 * 0.33 / M, 0.33 / M}};
  for (const Case& c : cases) {
    Harness h;
    set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
    int at = 0;
    // Looked up by name, since the index in OrgNam is also the index in OrgDose; the names there
    // are padded with blanks.
    for (int i = 0; i < 25; ++i)
      if (qiro::rtrim(h.st->rsp.OrgNam[i]) == c.organ) at = i;
    h.st->OrgDose[at] = 1.0;
    const auto v = out_of(*h.st);
    // v[0] to v[24] hold the organs, v[25] the remainder and v[26] the effective dose.
    EXPECT_NEAR(v[26], c.E, 1e-15) << c.organ;
    EXPECT_NEAR(v[25], c.remainder, 1e-15) << c.organ;
  }
  EXPECT_NEAR(0.05 * 28.0 / M, 0.0450392, 1e-7);
}

TEST(PlorineOrgOutTest, AllOrgansEqualAndASkinDose) {
  Harness h;
  set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
  h.st->OrgDose.fill(0.0);
  for (int i = 0; i < 25; ++i) h.st->OrgDose[i] = 3.0e-15;
  // The skin dose is added to organ 17 in the record and in OrgDose alike. The weights sum to 1,
  // so the effective dose is 3.0e-15 plus 0.01 × 2.0e-14 = 3.2e-15, and the remainder stays
  // unchanged.
  h.st->SkinDose = 2.0e-14;
  const auto v = out_of(*h.st);
  EXPECT_NEAR(v[16], 3.0e-15 + 2.0e-14, 1e-28);  // Skin
  EXPECT_NEAR(h.st->OrgDose[16], 3.0e-15 + 2.0e-14, 1e-28);
  EXPECT_NEAR(v[25], 3.0e-15, 1e-28);
  EXPECT_NEAR(v[26], 3.0e-15 + 0.01 * 2.0e-14, 1e-27);
}

TEST(PlorineOrgOutTest, ANonFiniteValueStopsWithoutARecord) {
  Harness h;
  set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
  h.st->NucNam = "Co-60  ";
  h.st->OrgDose[7] = std::nan("");
  EXPECT_THROW(out_of(*h.st), qiro::Stop);
  EXPECT_EQ(h.output(),
            " **** FATAL ERROR in subr. OrgOut: the value of Kidneys for nuclide Co-60\n"
            "      is not a finite number; no record is written for it ****\n");
  EXPECT_EQ(qiro::testing::slurp("g.txt"), "");
}

TEST(PlorineWRLINETest, FieldsOfTheRecord) {
  Harness h;
  std::vector<double> zero(27, 0.0);
  std::string expected = " Po-218 ";
  // Zero is written as 0.0 in a field of nine; 8 + 27 × 9 gives the 251 characters of a record.
  for (int k = 0; k < 27; ++k) expected += " 0.0     ";
  EXPECT_EQ(WRLINE(*h.st, "Po-218 ", zero.data(), 27), expected);
  EXPECT_EQ(expected.size(), 251u);
  // A minus sign fills the ninth place, so the second value touches the first. 1.0E-100 is written
  // as 0.0, which spares the field a three-digit exponent.
  const double v[4] = {1.0E-17, -1.0E-17, 1.0E-100, 1.2345E-13};
  EXPECT_EQ(WRLINE(*h.st, "Cs-137", v, 4), " Cs-137  1.00E-17-1.00E-17 0.0      1.23E-13");
  std::vector<double> many(31, 1.0);
  EXPECT_THROW(WRLINE(*h.st, "Co-60", many.data(), 31), qiro::Stop);
  EXPECT_EQ(h.output(),
            " **** FATAL ERROR: number of values in array passed to subroutine WRLINE\n"
            "      is  31; maximum allowed is  30 ****\n");
}

TEST(PlorineGrdHeadTest, HeadingRecordsOfEveryGeometry) {
  struct Case {
    char medium, dist;
    const char* thick;
    const char* title;
  };
  const std::vector<Case> cases = {
      {'a', ' ', "  ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^^3) - Air Submersion"},
      {'w', ' ', "  ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^^3) - Water Immersion"},
      {'s', 's', "  ", " Dose Equivalent Rate (Sv/s) per Unit Surface Source (Bq/m^2)"},
      {'s', 'v', "1 ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 1 cm Soil"},
      {'s', 'v', "5 ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 5 cm Soil"},
      {'s', 'v', "15", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 15 cm Soil"},
      {'s', 'v', "I ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in infinite Soil"}};
  std::string names = " Nuclide Adrenals Bone_Sur Brain    Breasts  Esophagu GB_Wall  Ht_Wall  Kidneys  LLI_Wall"
                      " Liver    Lng_Tiss Muscle   Ovaries  Pancreas R_Marrow SI_Wall  Skin     Spleen   St_Wall "
                      " Testes   Thymus   Thyroid  UB_Wall  ULI_Wall Uterus    H sub R    E    ";
  for (const Case& c : cases) {
    Harness h;
    set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
    h.st->geo.Medium = c.medium, h.st->geo.Dist = c.dist, h.st->geo.Thick = c.thick;
    {
      qiro::TextWriter g("grid", qiro::TextWriter::Mode::create);
      GrdHead(*h.st, g, qiro::testing::clock_at(2007, 3, 5, 9, 4));
    }
    // The heading has three lines of 251 characters before the line end: two padded to 250 and
    // closed by a bar, and the column names, which fill 251 by themselves. The fixed clock gives
    // 03-05-07.
    const std::string expected = qiro::pad(c.title, 250) + "|\r\n" +
                                 qiro::pad(" Recl = 251, Format(1X,A7,27E9.2), 828 rcds - 3 head rcds.  03-05-07", 250) +
                                 "|\r\n" + names + "\r\n";
    EXPECT_EQ(qiro::testing::slurp("grid"), expected) << c.title;
    EXPECT_EQ(names.size(), 251u);
  }
}

TEST(PlorineMedGeoTest, AnswersChooseFilesAndFactors) {
  struct Case {
    const char* answers;
    const char* resp;
    const char* skin;
    const char* brem;
    const char* grid;
    double GeoFac;
  };
  // After s and v the thickness is judged by its first character unless it is 15, so 10 and 1x
  // count as 1 and 50 as 5. An answer of 2 is refused and the next line is read.
  const std::vector<Case> cases = {
      {"a\n", "subresp.dat", "subskin.dat", "bremair.dat", "dfful.sub", 1.0},
      {"w\n", "immresp.dat", "immskin.dat", "bremwat.dat", "dfful.imm", 1.0},
      {"s\ns\n", "grdsurf.dat", "grdskin.dat", "bremsoil.dat", "dffulsur.grd", static_cast<double>(1.0E-4f)},
      {"s\nv\n15\n", "grdvol15.dat", "skinvol.grd", "bremsoil.dat", "dfful15.grd", 1e-6},
      {"s\nv\n1\n", "grdvol1.dat", "skinvol.grd", "bremsoil.dat", "dfful1.grd", 1e-6},
      {"s\nv\n10\n", "grdvol1.dat", "skinvol.grd", "bremsoil.dat", "dfful1.grd", 1e-6},
      {"s\nv\n1x\n", "grdvol1.dat", "skinvol.grd", "bremsoil.dat", "dfful1.grd", 1e-6},
      {"s\nv\n5\n", "grdvol5.dat", "skinvol.grd", "bremsoil.dat", "dfful5.grd", 1e-6},
      {"s\nv\n50\n", "grdvol5.dat", "skinvol.grd", "bremsoil.dat", "dfful5.grd", 1e-6},
      {"s\nv\nI\n", "grdinfin.dat", "skinvol.grd", "bremsoil.dat", "dffulinf.grd", 1e-6},
      {"s\nv\ni\n", "grdinfin.dat", "skinvol.grd", "bremsoil.dat", "dffulinf.grd", 1e-6},
      {"s\nv\n2\n15\n", "grdvol15.dat", "skinvol.grd", "bremsoil.dat", "dfful15.grd", 1e-6}};
  for (const Case& c : cases) {
    Harness h(c.answers);
    MedGeo(*h.st);
    const Geometry& g = h.st->geo;
    EXPECT_EQ(g.RespFile, c.resp) << c.answers;
    EXPECT_EQ(g.SkinFile, c.skin) << c.answers;
    EXPECT_EQ(g.BremFile, c.brem) << c.answers;
    EXPECT_EQ(g.GridFile, c.grid) << c.answers;
    // Compared exactly: the surface factor is the single-precision 1.0E-4 widened to double,
    // 9.99999975E-05, and a double literal would not equal it.
    EXPECT_EQ(g.GeoFac, c.GeoFac) << c.answers;
    EXPECT_EQ(g.SkinFac, 8.5643481E-18);
  }
  Harness two("s\nv\n2\n15\n");
  MedGeo(*two.st);
  const std::string prompt = " (1) cm, (5) cm, (15) cm, or (I)nfinite thickness? ->";
  const std::string shown = two.output();
  EXPECT_EQ(shown.find(prompt, shown.find(prompt) + 1) != std::string::npos, true);  // asked again after "2"
  Harness surface("s\ns\n");
  MedGeo(*surface.st);
  EXPECT_EQ(qiro::ff::fmt("(1PE14.8)", surface.st->geo.GeoFac), "9.99999975E-05");
  Harness cut("s\nv\n");
  EXPECT_THROW(MedGeo(*cut.st), qiro::Stop);
}

}  // namespace
}  // namespace plorine_test

namespace plorine_test {
namespace {

// A fission name without its fission flag: a log line and no fission part (its last record
// is an alpha line, not a fission record).
TEST(PlorineGammaSFTest, AFissionNameWithoutTheFlagGetsNoFissionPhotons) {
  Harness h;
  FixtureNuclide n{"Cf-252"};
  n.mode = "A";
  n.tail = {{8, 100.0, 6.1}};
  write_decay_set(h.dir.path(), {n});
  h.st->index.open("x.ndx");
  h.st->rad.open("x.rad");
  h.st->bet.open("x.bet");
  set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
  set_linear_skin(*h.st, {0.05, 1.0}, 1.0);
  // DoNuclide reports the fission name in st->log, so the log is open before the call and closed
  // before the file is read.
  h.st->log.open("Plorine.log", qiro::TextWriter::Mode::create);
  h.st->NucNam = "Cf-252 ";
  h.st->rec = h.st->index.record(2, qiro::decay::RecordPart::radiation);
  qiro::TextWriter grid("grid", qiro::TextWriter::Mode::create);
  DoNuclide(*h.st, grid);
  h.st->log.close();
  for (int i = 0; i < 25; ++i) EXPECT_EQ(h.st->OrgDose[i], 0.0);
  EXPECT_EQ(qiro::testing::read_lines("Plorine.log")[0],
            " Cf-252: no spontaneous fission in its index record (SpFiss  0); no fission photons");
}

}  // namespace
}  // namespace plorine_test
