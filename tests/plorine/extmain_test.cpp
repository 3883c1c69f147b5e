// PLORINE's main routine and its steps: the geometry questions, the nuclide names and the index
// search, the decay records, whole nuclides on the demo data (against an independent computation,
// oracle_demo_dose.py and oracle_demo_brems.py), the console run in a scratch tree, the installed
// program on the demo data through all seven geometries, and the program at a terminal in tmux.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "plorine/beta.h"
#include "plorine/brems.h"
#include "plorine/extmain.h"
#include "plorine/gridfile.h"
#include "plorine/respfile.h"
#include "support/text.h"
#include "tests/common/tmux_pane.h"
#include "tests/integration/tree_suite.h"
#include "tests/plorine/harness.h"

namespace qiro::plorine::test {
namespace {

using qiro::testing::read_lines;
using qiro::testing::slurp;
using qiro::testing::TmuxPane;

// Takes the program from its questions to its finished grid files in widening steps: geometry
// answers, nuclide lookup, decay records, whole nuclides against independently computed tables,
// console runs in a scratch tree and the installed program itself. In Demo and AirRun a nuclide
// takes one path: NUCCASE shapes the name, NucFind gives its index number, st->rec takes that
// record and DoNuclide works from it with the response tables loaded earlier. The console tests
// feed scripted answers and then read the grid file and the log, while the terminal tests type
// into a tmux pane and wait for the screen.
TEST(PlorineMedGeoTest, AnswersChooseFilesAndFactors) {
  struct Case {
    const char* answers;
    const char* resp;
    const char* skin;
    const char* brem;
    const char* grid;
    double GeoFac;
  };
  // In the last case 2 is not a thickness on offer, so the question comes again and takes 15. In
  // 10, 1x and 50 the first character decides, giving the files for 1 cm and 5 cm.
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

// The demo decay set through DoNuclide.
struct Demo : Harness {
  // EGrid and the three response tables are set up here because DoNuclide folds the decay data
  // with them. The flat photon response of 2.0 makes an organ dose twice the photon sum.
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
  // The name has to be in the demo index: NucFind returns 0 for an unknown one, which is no
  // nuclide's record number.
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
  // Co-60 has 115 beta points, of which the first 55 lie below 0.01, leaving 60. A new Demo per
  // case keeps that count from reaching the next nuclide.
  for (const Case c : {Case{"Co-60", 60}, Case{"Pb-210", 0}, Case{"H-3", 0}}) {
    Demo d;
    d.run(c.name);
    EXPECT_EQ(d.st->nBrem, c.nBrem) << c.name;
  }
}

TEST(PlorineNucNameTest, LetterCase) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The result is seven characters wide, padded with blanks: the element gets one capital, and the
  // closing m of a metastable state is lower case whichever way it was typed.
  for (const Case c : {Case{"cs-137", "Cs-137 "}, Case{"BA-137M", "Ba-137m"}, Case{"ba-137M", "Ba-137m"},
                       Case{"h-3", "H-3    "}, Case{"Xe-131M", "Xe-131m"}})
    EXPECT_EQ(NUCCASE(c.in), c.out);
}

// The demo decay data set opened as PLORINE opens it.
struct DemoSet : Harness {
  DemoSet() {
    const auto nuc = demo_data() / "nuc";
    st->index.open((nuc / "demo.ndx").string());
    st->rad.open((nuc / "demo.rad").string());
    st->bet.open((nuc / "demo.bet").string());
    EGrid(*st);
  }
  void select(const std::string& name) {
    st->NucNam = NUCCASE(name);
    const int n = NucFind(*st, st->NucNam);
    // ASSERT_GT needs a void function; on a missing name it returns from select before record 0 is
    // asked for.
    ASSERT_GT(n, 0) << name;
    st->rec = st->index.record(n, qiro::decay::RecordPart::radiation);
  }
};

TEST(PlorineDemoDataTest, NucFindFindsTheDemoNuclides) {
  DemoSet d;
  const auto lines = qiro::testing::read_lines(demo_data() / "ext" / "EXTDEMO.INP");
  ASSERT_EQ(lines.size(), 24u);
  // Starting from 0 makes the first comparison reject a name that was not found, since NucFind
  // reports that as 0.
  int last = 0;
  for (const auto& name : lines) {
    const int n = NucFind(*d.st, NUCCASE(name));
    EXPECT_GT(n, last) << name;  // the list is in index order
    last = n;
  }
  EXPECT_EQ(NucFind(*d.st, "Xx-999 "), 0);
}

TEST(PlorineDemoDataTest, RecordsOfPb214Cf252AndCo60) {
  DemoSet d;
  d.select("Pb-214");
  const auto& r = d.st->rec;
  // A nuclide's electrons follow its two photon groups and its betas, so the start is RadOff plus
  // these three counts. The cast makes the sum 64 bits wide from the first addition.
  auto el = d.st->rad.records(static_cast<std::int64_t>(r.RadOff) + r.nPhotLT10 + r.nPhotGE10 + r.nBeta, r.nElec);
  ASSERT_EQ(el.size(), 3u);
  EXPECT_NEAR(el[0].Energy, 0.1609, 1e-4);
  EXPECT_NEAR(el[1].Energy, 0.2053, 1e-4);
  EXPECT_NEAR(el[2].Energy, 0.057, 1e-4);

  d.select("Cf-252");
  // RadOff plus RadCnt is the nuclide's last record, which for Cf-252 carries the fission branch;
  // the frequency is per hundred decays, hence the factor 0.01.
  const auto fr = d.st->rad.record(static_cast<std::int64_t>(d.st->rec.RadOff) + d.st->rec.RadCnt);
  EXPECT_NEAR(fr.Frequency * 0.01, 0.03092, 1e-12);
  EXPECT_EQ(d.st->rec.SpFiss, 1);

  d.select("Co-60");
  // DemoSet loads no skin table, and BetaSp needs one before it can fold the spectrum.
  set_linear_skin(*d.st, {1e-4, 10.0}, 1.0);
  EXPECT_EQ(d.st->rec.BetPts, 115);
  double skin = 0;
  int status = 0;
  BetaSp(*d.st, skin, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(d.st->BetPts, 115);
  // Of the 115 points, 114 sit on the energy grid and the last is the endpoint 1.492 with value
  // zero.
  EXPECT_NEAR(d.st->BetE[114], 1.492, 1e-12);
  EXPECT_EQ(d.st->BetE[113], d.st->EG[113]);
  EXPECT_EQ(d.st->BetY[114], 0.0);
  EXPECT_GT(d.st->BetY[113], 0.0);  // value 114 was read
}

// A hand-made set with a bad photon code and a bad electron code.
TEST(PlorineDecayRecordTest, BadRadiationCodesStopWithTheirMessages) {
  struct Case {
    FixtureNuclide n;
    std::string expected;
  };
  FixtureNuclide ph{"Aa-1"};
  // The second photon carries code 4, the code given to the beta records. In el the first electron
  // is valid and the second carries 5 where 6 or 7 is expected, so the check has to reach past the
  // first.
  ph.photons = {{1, 50.0, 0.1}, {4, 10.0, 0.2}};
  FixtureNuclide el{"Aa-1"};
  el.betas = {{4, 100.0, 0.3}};
  el.electrons = {{6, 5.0, 0.05}, {5, 1.0, 0.07}};
  // Ioffs is 1 because the one beta stands before the electrons.
  for (const Case& c : {Case{ph, "Problem reading photon data\n"},
                        Case{el, "Problem reading electron data\nICODE 6/7 expected, code read was   5\n"
                                 "Ioffs =        1\n# electrons =     2\n"}}) {
    Harness h;
    write_decay_set(h.dir.path(), {c.n});
    h.st->index.open("x.ndx");
    h.st->rad.open("x.rad");
    h.st->bet.open("x.bet");
    set_power_response(*h.st, {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 3, 5, 8, 10}, std::vector<double>(25, 1.0),
                       std::vector<double>(25, 1.0));
    set_linear_skin(*h.st, {0.01, 10.0}, 1.0);
    h.st->NucNam = "Aa-1   ";
    h.st->rec = h.st->index.record(NucFind(*h.st, "Aa-1   "), qiro::decay::RecordPart::radiation);
    qiro::TextWriter grid("grid", qiro::TextWriter::Mode::create);
    EXPECT_THROW(DoNuclide(*h.st, grid), qiro::Stop);
    EXPECT_EQ(h.output(), c.expected);
  }
}

struct PhotonCase {
  const char* name;
  std::array<double, 25> organ;
};
struct SkinCase {
  const char* name;
  double skin;
};
// The included file is a list of PHOTON and SKIN lines, read twice with different meanings: here
// PHOTON makes an element and SKIN expands to nothing. The variadic parameter is needed because
// the 25 values hold commas, at which the preprocessor splits arguments.
#define PHOTON(n, ...) PhotonCase{n, __VA_ARGS__},
#define SKIN(n, v)
const std::vector<PhotonCase> kPhoton = {
#include "tests/plorine/demo_dose_oracle.inc"
};
#undef PHOTON
#undef SKIN
// The roles are swapped for the second reading. The #undef pair before it is needed, as a macro
// may not be redefined with a different body.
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
  // Loads the air geometry from the demo tables without going through MedGeo. SkinFac is therefore
  // set by hand, before RedSkn, and the three files are copied so that their bare names are found
  // in the current folder.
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
  // One AirRun serves the whole list of nuclides, so the comparisons also show that nothing is
  // left over from the nuclide before.
  AirRun r;
  ASSERT_EQ(kPhoton.size(), 6u);
  for (const auto& c : kPhoton) {
    r.run(c.name);
    // The expected values hold photon doses alone; a nuclide with a beta spectrum could add
    // bremsstrahlung to the same organs.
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
      // BetaSp fills BetPts, BetE and BetY, which Bremsstrahlung then integrates, so it has to run
      // first; the skin value it returns is not used here.
      BetaSp(*r.st, skin, status);
      ASSERT_EQ(status, 0) << c.name;
      std::array<double, kOrgSlots> out{};
      if (tight)
        Bremsstrahlung(*r.st, out, 1e-9, 20);
      else
        Bremsstrahlung(*r.st, out);
      const double tol = tight ? 3e-3 : (std::string(c.name) == "Co-60" ? 4e-2 : 3e-3);
      // Indexes from 0 of the organs 1, 17 and 20 in BremsCase.
      const std::array<int, 3> organ = {0, 16, 19};
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(out[organ[k]], c.organ[k], tol * c.organ[k]) << c.name << " organ " << organ[k] + 1 << " tight "
                                                                 << tight;
    }
  }
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> data_records(const sfs::path& grid) {
  auto lines = read_lines(grid);
  // The first three lines are the heading. With fewer lines, say 2, the start is held at the end,
  // and the result is empty instead of running past it.
  return std::vector<std::string>(lines.begin() + std::min<std::size_t>(3, lines.size()), lines.end());
}

TEST(PlorineRunTest, TypedListWithAMissingNuclideAndATwin) {
  // The script in order: typed input, four names, End, air, and a blank line for the key press
  // after the missing nuclide.
  TreeHarness t("i\nco-60\nXx-999\ncs-137\nCO-60\nEnd\na\n\n");
  ASSERT_EQ(t.run(), 0) << t.output();
  const std::string out = t.output();
  EXPECT_TRUE(has(out, " PLORINE: External Dose Calculation\n          Ver. 6.0 (Jly 21, 2005)\n")) << out;
  EXPECT_TRUE(has(out, "\"End\" or blank response exits input routine.\nNuclide -> ")) << out;
  EXPECT_TRUE(has(out, " WARNING-Cannot find decay data for Xx-999 \nPress any key to continue\n")) << out;
  EXPECT_TRUE(has(out, " Nuclide    T1/2    Ndecay  Dec Mode Photon ElectBeta Brem\n"
                       "Co-60   5.2714  y       39 B-          2    0    2   60\n")) << out;
  EXPECT_TRUE(has(out, "\n Elapsed time (100 s) =       0\n")) << out;

  const auto grid = read_lines(t.ext / "dfful.sub");
  ASSERT_EQ(grid.size(), 6u);
  for (const auto& r : grid) EXPECT_EQ(r.size(), 251u);
  EXPECT_EQ(grid[3], grid[5]);  // Co-60 twice, Cs-137 between
  EXPECT_EQ(grid[3].substr(0, 8), " Co-60  ");
  EXPECT_EQ(grid[4].substr(0, 8), " Cs-137 ");

  const auto log = read_lines("Plorine.log");
  ASSERT_GE(log.size(), 13u);
  EXPECT_EQ(log[0], "            PLORINE: Mar 05, 2007, at 09:04");
  EXPECT_EQ(log[1].substr(0, 35), "PLORINE code compilation was:      ");
  EXPECT_EQ(log[2].substr(0, 47), "Radiation index data file was:     DEMO.NDX    ");
  EXPECT_EQ(log[5].substr(0, 47), "Photon response data file was:     SUBRESP.DAT ");
  EXPECT_EQ(log[6].substr(0, 34), "Bremsstrahlung data file was:     ");
  EXPECT_EQ(log[7].substr(0, 35), "Electron skin response file was:   ");
  EXPECT_EQ(log[8], std::string(75, '-'));
  EXPECT_EQ(log[9], " Nuclide    T1/2    Ndecay  Dec Mode Photon Elect Beta Brem");
  EXPECT_EQ(log[10].substr(0, 55), "Co-60   5.2714  y       39 B-          2    0    2   60");
  EXPECT_EQ(log[11], " WARNING-Cannot find decay data for Xx-999 ");
  // The log shows the skin's photon part and the electron and beta part apart; the grid
  // record holds their sum.
  double photon = 0, electron = 0, skin = 0;
  qiro::ff::read("(55X,2E9.0)", log[10], photon, electron);
  // One blank and a seven-character name make 8, and skin is the 17th value, so its field starts
  // after 8 + 16 × 9 = 152 characters.
  const int skin_col = 8 + 16 * 9;
  qiro::ff::read("(E9.0)", grid[3].substr(skin_col, 9), skin);
  EXPECT_GT(electron, 0.0);
  // The numbers are printed with three digits, so one near 1.00 can be off by 0.5 %; hence the
  // wide 0.6 %.
  EXPECT_NEAR(skin, photon + electron, 0.006 * skin);
}

TEST(PlorineRunTest, AListFileInTheWorkFolder) {
  // nolist does not exist, so the name is asked for again; mylist then finds MYLIST.INP, with the
  // extension added and letter case ignored.
  TreeHarness t("f\nnolist\nmylist\na\n");
  qiro::testing::write_file("MYLIST.INP", {"H-3", "Po-218", "Co-60"});
  ASSERT_EQ(t.run(), 0) << t.output();
  EXPECT_TRUE(has(t.output(), "\nInput does not exist nolist.INP\nTry again or <Enter> to abort.\n")) << t.output();
  const auto recs = data_records(t.ext / "dfful.sub");
  ASSERT_EQ(recs.size(), 3u);
  // H-3 gives a record of zeros, not a missing one: 8 characters and 27 fields of nine.
  std::string zero = " H-3    ";
  for (int k = 0; k < 27; ++k) zero += " 0.0     ";
  EXPECT_EQ(recs[0], zero);
  // A request file adds a line to the log, so index 5 holds its name here, where a typed run has
  // the photon response file.
  EXPECT_EQ(read_lines("Plorine.log")[5].substr(0, 47), "Radionuclide request file was:     MYLIST.INP  ");
}

TEST(PlorineRunTest, AnEmptyListNameAborts) {
  TreeHarness t("f\n\n");
  EXPECT_EQ(t.run(), 1);
  EXPECT_TRUE(has(t.output(), "User aborting VESKAR\n"));
}

TEST(PlorineRunTest, AppendingKeepsOneHeading) {
  TreeHarness t("i\nCo-60\n\na\n");
  ASSERT_EQ(t.run(), 0) << t.output();
  // A second and a third run append.
  for (int again = 0; again < 2; ++again) {
    // Resets the flags left behind if the earlier run reached the end of the stream; while they
    // are set, reads from the new text fail.
    t.in.clear();
    // The closing y agrees to append, a question that arises now because dfful.sub exists.
    t.in.str("i\nCs-137\n\na\ny\n");
    ASSERT_EQ(t.run(), 0) << t.output();
  }
  const auto grid = read_lines(t.ext / "dfful.sub");
  ASSERT_EQ(grid.size(), 6u);
  EXPECT_EQ(grid[0].substr(0, 30), " Dose Equivalent Rate (Sv/s) p");
  EXPECT_EQ(grid[3].substr(0, 8), " Co-60  ");
  EXPECT_EQ(grid[4], grid[5]);
}

TEST(PlorineRunTest, AppendingToAnEmptyFileWritesTheHeading) {
  TreeHarness t("i\nCo-60\n\na\ny\n");
  // The empty file exists, so the append question is asked; with no heading to keep, the three
  // lines are written before the record, giving four.
  qiro::testing::write_bytes(t.ext / "dfful.sub", "");
  ASSERT_EQ(t.run(), 0) << t.output();
  EXPECT_EQ(read_lines(t.ext / "dfful.sub").size(), 4u);
}

TEST(PlorineRunTest, AppendingToOtherColumnsStopsUnwritten) {
  TreeHarness t("i\nCo-60\n\na\ny\n");
  // Three lines like a real heading, but with other column names. Records added below them would
  // be read under the wrong columns, so the run ends with 1 and the bytes stay as they are.
  const std::string other = "title\r\nlayout\r\n Nuclide Other columns\r\n";
  qiro::testing::write_bytes(t.ext / "dfful.sub", other);
  EXPECT_EQ(t.run(), 1);
  EXPECT_EQ(slurp(t.ext / "dfful.sub"), other);
  EXPECT_TRUE(has(t.output(), "no record was added to it ****")) << t.output();
}

TEST(PlorineRunTest, ANewNameThatExistsIsOverwrittenOnlyWhenTold) {
  // After a, the answers are: no append, no overwrite, an empty name, old.grd, no overwrite,
  // new.grd.
  TreeHarness t("i\nCo-60\n\na\nn\nn\n\nold.grd\nn\nnew.grd\n");
  qiro::testing::write_bytes(t.ext / "dfful.sub", "kept\r\n");
  qiro::testing::write_bytes("old.grd", "kept too\r\n");
  ASSERT_EQ(t.run(), 0) << t.output();
  EXPECT_EQ(slurp(t.ext / "dfful.sub"), "kept\r\n");
  EXPECT_EQ(slurp("old.grd"), "kept too\r\n");
  EXPECT_EQ(read_lines("new.grd").size(), 4u);
  const std::string out = t.output();
  // Empty name: asked again; existing name: asked whether to overwrite.
  const auto first = out.find("Input new file name -> ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_TRUE(has(out.substr(first), "Input new file name -> Input new file name -> ")) << out;
  EXPECT_TRUE(has(out.substr(first), "Over write the existing file ->")) << out;
}

TEST(PlorineRunTest, EndOfInputStopsAndKeepsTheRecordsWritten) {
  // The scripts break off at different points. The last one lacks the line that answers the pause
  // after the missing nuclide, so it ends when Co-60 is already done.
  const std::vector<std::string> cut = {"", "i\n", "i\nCo-60\n", "i\nCo-60\n\n", "i\nCo-60\n\ns\nv\n",
                                        "i\nCo-60\nXx-999\n\na\n"};
  for (const auto& input : cut) {
    TreeHarness t(input);
    EXPECT_EQ(t.run(), 1) << input;
    EXPECT_TRUE(has(t.output(), "the console input ended")) << input << t.output();
  }
  TreeHarness t("i\nCo-60\nXx-999\n\na\n");
  EXPECT_EQ(t.run(), 1);
  EXPECT_EQ(data_records(t.ext / "dfful.sub").size(), 1u);
}

TEST(PlorineRunTest, MoreThan2000NamesAreCutWithAWarning) {
  TreeHarness t("f\nmany\na\n");
  // 2000 names fill the list exactly; of the two added, Po-218 is the first beyond the limit and
  // has to be named in the warning.
  std::vector<std::string> names(2000, "H-3");
  names.push_back("Po-218");
  names.push_back("Co-60");
  qiro::testing::write_file("MANY.INP", names);
  ASSERT_EQ(t.run(), 0) << t.output().substr(0, 2000);
  EXPECT_EQ(data_records(t.ext / "dfful.sub").size(), 2000u);
  const std::string warning = " WARNING-The list holds 2002 nuclides; only the first 2000 are done.\n"
                              "         The first one left out is Po-218.\n";
  EXPECT_TRUE(has(t.output(), warning));
  std::string log = slurp("Plorine.log");
  EXPECT_TRUE(has(log, "The first one left out is Po-218.\r\n"));
}

TEST(PlorineRunTest, ABadResponseFileStopsBeforeTheGridIsTouched) {
  TreeHarness t("i\nCo-60\n\na\n");
  auto lines = read_lines(t.ext / "subresp.dat");
  // Replaces the organ name in place, padded to its 16 columns, so the line keeps its layout and
  // just the name is wrong.
  lines[8].replace(1, 16, qiro::pad("Pineal", 16));
  qiro::testing::write_file(t.ext / "subresp.dat", lines);
  qiro::testing::write_bytes(t.ext / "dfful.sub", "earlier\r\n");
  // The script has no answer for the append question although dfful.sub exists; the organ name
  // stops the run before that question comes.
  EXPECT_EQ(t.run(), 1);
  EXPECT_TRUE(has(t.output(), "Error in organ names: Pineal          \nCorrect the organ name.\n")) << t.output();
  EXPECT_EQ(slurp(t.ext / "dfful.sub"), "earlier\r\n");
}

// The decay data set in the work folder itself: index.dat with index.rad and index.bet.
TEST(PlorineRunTest, ADecayDataSetInTheWorkFolder) {
  TreeHarness t("i\nCo-60\n\na\n");
  const auto nuc = t.root / "dat" / "nuc";
  sfs::copy_file(nuc / "demo.ndx", "index.dat");
  sfs::copy_file(nuc / "demo.rad", "index.rad");
  sfs::copy_file(nuc / "demo.bet", "index.bet");
  sfs::remove(nuc / "demo.ndx");
  ASSERT_EQ(t.run(), 0) << t.output();
  const auto log = qiro::testing::read_lines("Plorine.log");
  EXPECT_EQ(log[2].substr(0, 47), "Radiation index data file was:     INDEX.DAT   ");
  EXPECT_EQ(log[3].substr(0, 47), "Radiation data file was:           INDEX.RAD   ");
  EXPECT_EQ(log[4].substr(0, 47), "Beta spectrum data file was:       INDEX.BET   ");
  EXPECT_EQ(read_lines(t.ext / "dfful.sub").size(), 4u);
}

// From here on Geometry means this pair of answers and grid file; it hides the program's own
// Geometry, which the first test uses.
struct Geometry {
  const char* answers;
  const char* grid;
};
const std::vector<Geometry> kGeometries = {{"a", "dfful.sub"},          {"w", "dfful.imm"},
                                           {"s\ns", "dffulsur.grd"},    {"s\nv\n1", "dfful1.grd"},
                                           {"s\nv\n5", "dfful5.grd"},   {"s\nv\n15", "dfful15.grd"},
                                           {"s\nv\nI", "dffulinf.grd"}};

struct GridRecord {
  std::string name;
  std::vector<double> v = std::vector<double>(27);
};

// The data records as the risk mode reads them, (1X,A7,1P,27E9.0).
std::vector<GridRecord> read_grid(const sfs::path& p, std::vector<std::string>& lines) {
  bool crlf = false;
  lines = qiro::integration::test::crlf_lines(p, crlf);
  EXPECT_TRUE(crlf) << p;
  std::vector<GridRecord> out;
  const qiro::ff::Format f("(1X,A7,1P,27E9.0)");
  for (std::size_t k = 3; k < lines.size(); ++k) {
    GridRecord r;
    r.name = std::string(7, ' ');
    std::vector<qiro::ff::Target> t{&r.name};
    // The targets point into r, so they are built anew for each record and r is copied out after
    // the read.
    for (double& x : r.v) t.emplace_back(&x);
    qiro::ff::read_record(f, lines[k], t);
    out.push_back(r);
  }
  return out;
}

class PlorineTreeTest : public qiro::integration::test::TreeSuite {};

TEST_F(PlorineTreeTest, DemoNuclidesThroughEveryGeometry) {
  ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  const auto ext = tree_->root() / "dat" / "ext";
  const auto work = tree_->work_folder("ext");
  sfs::copy_file(ext / "EXTDEMO.INP", work / "EXTDEMO.INP");
  bool crlf = false;
  const auto names = qiro::integration::test::crlf_lines(ext / "EXTDEMO.INP", crlf);
  ASSERT_EQ(names.size(), 24u);

  for (const Geometry& g : kGeometries) {
    // The geometry answers carry no final newline, so one is added to complete the last of them.
    const auto r = tree_->run_console(work, "plorine", std::string("f\nEXTDEMO\n") + g.answers + "\n");
    ASSERT_EQ(r.status, 0) << g.grid << "\n" << r.console;
    std::vector<std::string> lines;
    const auto recs = read_grid(ext / g.grid, lines);
    ASSERT_EQ(lines.size(), 27u) << g.grid;
    for (const auto& l : lines) EXPECT_EQ(l.size(), 251u) << g.grid;
    for (std::size_t k = 0; k < recs.size(); ++k) {
      EXPECT_EQ(qiro::integration::test::rtrim(recs[k].name), names[k]) << g.grid;
      const bool none = names[k] == "H-3" || names[k] == "Po-218";
      for (double x : recs[k].v) {
        EXPECT_TRUE(std::isfinite(x) && x >= 0.0) << g.grid << " " << names[k];
        if (none) {
          EXPECT_EQ(x, 0.0) << g.grid << " " << names[k];
        }
      }
      if (std::string(g.grid) == "dfful.imm") {
        // Immersion: the same photon dose to every organ; only the skin gets electrons.
        for (int i = 0; i < 25; ++i) {
          if (i != 16) {
            EXPECT_EQ(recs[k].v[i], recs[k].v[0]) << names[k] << " organ " << i;
          }
        }
      }
    }
    if (std::string(g.grid) == "dfful.sub") {
      // Co-60 in a semi-infinite cloud: published effective dose rate coefficients are about
      // 1.2E-13 Sv/s per Bq/m^3.
      const double E = recs[7].v[26];
      ASSERT_EQ(qiro::integration::test::rtrim(recs[7].name), "Co-60");
      // A band of a factor of three either way, 4e-14 to 3.6e-13, checks the order of magnitude
      // and not the digits.
      EXPECT_GT(E, 1.2e-13 / 3);
      EXPECT_LT(E, 1.2e-13 * 3);
    }
  }

  // The same list typed gives the same records; a run that appends keeps one heading.
  std::vector<std::string> before;
  read_grid(ext / "dfful.sub", before);
  std::string typed = "i\n";
  for (const auto& n : names) typed += n + "\n";
  // After the air answer, n declines to append and y allows the file to be overwritten.
  auto r = tree_->run_console(work, "plorine", typed + "end\na\nn\ny\n");
  ASSERT_EQ(r.status, 0) << r.console;
  std::vector<std::string> after;
  read_grid(ext / "dfful.sub", after);
  EXPECT_EQ(after, before);
  r = tree_->run_console(work, "plorine", "f\nEXTDEMO\na\ny\n");
  ASSERT_EQ(r.status, 0) << r.console;
  std::vector<std::string> twice;
  read_grid(ext / "dfful.sub", twice);
  // 27 lines plus 24 new records; line k of the first run returns at k + 24.
  ASSERT_EQ(twice.size(), 51u);
  for (std::size_t k = 3; k < 27; ++k) EXPECT_EQ(twice[k + 24], before[k]);
}

TEST_F(PlorineTreeTest, OutsideATreeTheProgramFileIsNotFound) {
  ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  // The program looks for its own file two folders up. From lone/a/b that leads to lone/bin, which
  // does not exist, although the program started is the installed one.
  const auto lone = tree_->root() / "lone" / "a" / "b";
  sfs::create_directories(lone);
  const auto r = qiro::integration::test::shell("cd '" + lone.string() + "' && printf 'f\\n' | '" +
                             (tree_->root() / "bin" / "plorine").string() + "'");
  EXPECT_EQ(r.status, 1) << r.console;
  EXPECT_NE(r.console.find(" **** FATAL ERROR in subr. GetDir: program was attempting to get directory\n"
                           "      information on file \"..\\..\\bin\\plorine.exe\"\n"),
            std::string::npos)
      << r.console;
}

// The screen as capture-pane -p shows it: rows without their trailing blanks, one a line.
std::string screen(TmuxPane& pane) {
  std::string out;
  for (const auto& row : pane.capture().text) out += qiro::integration::test::rtrim(row) + "\n";
  return out;
}

// Types text literally, then Enter.
void type(TmuxPane& pane, const std::string& text) {
  // Text goes literally so that tmux does not take a word such as end for a key name, while Enter
  // has to be sent as a key. An empty text is just Enter, which accepts the default shown.
  if (!text.empty()) pane.literal(text);
  pane.keys({"Enter"});
}

// Waits until the screen shows text, which may span rows (at most 10 s).
bool wait_for(TmuxPane& pane, const std::string& text) {
  return TmuxPane::wait_until([&] { return screen(pane).find(text) != std::string::npos; }, 10000);
}

// PLORINE in the work folder; its exit status is shown after it.
const std::string kRun = "../../bin/plorine; echo EXIT=$?";

class PlorineTmuxTest : public qiro::integration::test::TreeSuite {
 protected:
  void SetUp() override {
    // Without tmux the tests are skipped, not failed: GTEST_SKIP returns from SetUp and the test
    // body is not run.
    if (qiro::integration::test::shell("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  }
};

TEST_F(PlorineTmuxTest, ATypedListWithAMissingNuclide) {
  const auto work = tree_->work_folder("tmux1");
  TmuxPane t(kRun, 80, 25, work.string());
  ASSERT_TRUE(t.started());
  // The f after the question mark is the default on offer. Waiting for the prompt makes sure that
  // the program has reached its question before anything is typed.
  ASSERT_TRUE(wait_for(t, "Use pre-defined (f)ile or (i)nput nuclides -> ([f]/i)? f")) << screen(t);
  const std::string first = screen(t);
  EXPECT_NE(first.find(" PLORINE: External Dose Calculation\n          Ver. 6.0 (Jly 21, 2005)\n"),
            std::string::npos)
      << first;
  type(t, "i");
  ASSERT_TRUE(wait_for(t, "\"End\" or blank response exits input routine.\nNuclide ->")) << screen(t);
  type(t, "Co-60");
  type(t, "Xx-999");
  type(t, "end");
  ASSERT_TRUE(wait_for(t, "Source media: (a)ir, (w)ater, or (s)oil -> ([a]/w/s)? a")) << screen(t);
  type(t, "");
  ASSERT_TRUE(wait_for(t, "Press any key to continue")) << screen(t);
  const std::string paused = screen(t);
  // The warning ends without the blank that the captured output of the scripted runs has, because
  // screen trims each row.
  EXPECT_NE(paused.find(" Nuclide    T1/2    Ndecay  Dec Mode Photon ElectBeta Brem\n"
                        "Co-60   5.2714  y       39 B-          2    0    2   60\n"
                        " WARNING-Cannot find decay data for Xx-999\n"),
            std::string::npos)
      << paused;
  EXPECT_EQ(paused.find("Elapsed time"), std::string::npos) << "the program waits for Enter";
  type(t, "");
  ASSERT_TRUE(wait_for(t, "EXIT=")) << screen(t);
  const std::string done = screen(t);
  EXPECT_NE(done.find(" Elapsed time (100 s) ="), std::string::npos) << done;
  EXPECT_NE(done.find("EXIT=0"), std::string::npos) << done;
}

TEST_F(PlorineTmuxTest, InputCutShortEndsWithAMessage) {
  const auto work = tree_->work_folder("tmux2");
  TmuxPane t(kRun, 80, 25, work.string());
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(wait_for(t, "Use pre-defined (f)ile or (i)nput nuclides -> ([f]/i)? f")) << screen(t);
  type(t, "i");
  ASSERT_TRUE(wait_for(t, "Nuclide ->")) << screen(t);
  // Ctrl-D on an empty line is the end of input for a program reading a terminal; the shell then
  // runs echo and shows status 1.
  t.keys({"C-d"});
  ASSERT_TRUE(wait_for(t, "EXIT=")) << screen(t);
  const std::string done = screen(t);
  EXPECT_NE(done.find(" **** FATAL ERROR in subr. ExtMain: the console input ended\n"
                      "      before an answer was given ****"),
            std::string::npos)
      << done;
  EXPECT_NE(done.find("EXIT=1"), std::string::npos) << done;
}

}  // namespace
}  // namespace qiro::plorine::test
