// The data VESTIN reads before it computes: standard names, region masses and the mass of
// "other", photon SAFs with the derived SAF of "other", electron AFs, respiratory-tract tables,
// the beta-spectrum grid and spectra.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/recordfile.h"
#include "support/decaydata.h"
#include "support/regmass.h"
#include "support/stdnames.h"
#include "tests/vestin/harness.h"
#include "vestin/lngaf.h"
#include "vestin/masses.h"
#include "vestin/request.h"
#include "vestin/runio.h"
#include "vestin/safdata.h"
#include "vestin/stdlists.h"

namespace vestintest {
namespace {

class InputsTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    tree_.write_all({6});
    enter_work();
  }
  // Reads the request (ages: Adult Male) with the standard names of the tree.
  void prepare(Harness& h, const std::vector<std::string>& sources, const std::vector<std::string>& targets = {"Liver"}) {
    RequestSpec q;
    q.ages = {"Adult Male"};
    q.sources = sources;
    q.targets = targets;
    write_request(q);
    h.st.menu = true;
    qiro::vestin::ReqOpen(h.st, q.stem);
    qiro::vestin::RdStd(h.st);
    qiro::vestin::LookUpFixed(h.st);
    qiro::vestin::RdCalc(h.st);
  }
};

TEST_F(InputsTest, StandardNamesAndTheirLimits) {
  {
    Harness h;
    qiro::vestin::RdStd(h.st);
    EXPECT_EQ(h.st.std.src[1], "other   ");
    EXPECT_EQ(h.st.std.src_w[6], "R_Marrow");
    EXPECT_EQ(h.st.std.src[42], "reserved");  // keeps its position
    EXPECT_EQ(h.st.std.src[43], "spleen  ");
    EXPECT_EQ(h.st.std.age[6], "adult male          ");
    EXPECT_EQ(h.st.std.age[9 - 1], "adult male p        ");
  }
  // 61 source names stop the run with the names at positions 60 and 61.
  std::vector<std::string> l{"Source Regions"};
  for (int i = 1; i <= 61; ++i) l.push_back("src" + std::to_string(i));
  l.push_back("END SOUR");
  write_file("StdNames.txt", l);
  Harness h("b.log");
  EXPECT_TRUE(h.stops([&] { qiro::vestin::RdStd(h.st); }));
  EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: too many source regions",
                                  "      (maximum = 60) or \"end sour\" delimiter missing.  Source regions read",
                                  "      as numbers 60 and 61 were \"src60   \" and \"src61   \" ****", ""})) << dump(h.log());
  // 38 targets and 9 ages, after sources ended by a lower-case delimiter.
  std::vector<std::string> t{"source regions", "liver", "end sour", "TARGET REGIONS"};
  for (int i = 1; i <= 38; ++i) t.push_back("tgt" + std::to_string(i));
  write_file("StdNames.txt", t);
  Harness ht("t.log");
  EXPECT_TRUE(ht.stops([&] { qiro::vestin::RdStd(ht.st); }));
  EXPECT_TRUE(has_block(ht.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: too many target regions",
                                   "      (maximum = 37) or \"end targ\" delimiter missing.  Target regions read",
                                   "      as numbers 37 and 38 were \"tgt37   \" and \"tgt38   \" ****", ""}))
      << dump(ht.log());
  std::vector<std::string> a{"SOURCE REGIONS", "Liver", "END SOUR", "TARGET REGIONS", "Liver", "END TARG", "AGE NAMES"};
  for (int i = 1; i <= 9; ++i) a.push_back("Age group " + std::to_string(i));
  write_file("StdNames.txt", a);
  Harness ha("a.log");
  EXPECT_TRUE(ha.stops([&] { qiro::vestin::RdStd(ha.st); }));
  EXPECT_TRUE(has_block(ha.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: too many age groups",
                                   "      (max= 8) or \"end age names\" delimiter missing.  Age groups read as numbers",
                                   "       8 and 9 were \"age group 8         \" and \"age group 9         \" ****", ""}))
      << dump(ha.log());
  a[6] = "AGE NAMES X";
  write_file("StdNames.txt", a);
  Harness hb("ab.log");
  EXPECT_TRUE(hb.stops([&] { qiro::vestin::RdStd(hb.st); }));
  EXPECT_TRUE(has_block(hb.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: unexpected header;",
                                   "      header read was \"age names x   \"; expected header to be \"age names     \"****",
                                   ""}));
  write_file("StdNames.txt", {"SOURCE REGION X"});
  Harness h2("c.log");
  EXPECT_TRUE(h2.stops([&] { qiro::vestin::RdStd(h2.st); }));
  EXPECT_TRUE(has_block(h2.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: unexpected header;",
                                   "      header read was \"source region \"; expected header to be \"source regions\"****",
                                   ""})) << dump(h2.log());
}

// The shared readers under the rules of both programs that read the files.
TEST_F(InputsTest, SharedReadersUnderBothRules) {
  write_file("a.txt", {"SOURCE REGIONS", "Liver    y", "Reserved", "end sour", "TARGET REGIONS", "Liver    y",
                       "END TARGET REGIONS", "AGE NAMES", "Adult Male", "END AGE NAMES"});
  auto v = qiro::read_std_names("a.txt", qiro::vestin_std_rules());
  EXPECT_EQ(v.sources.size(), 2u);
  EXPECT_EQ(v.sources[0].flag, 'y');
  EXPECT_EQ(v.sources[1].name, "Reserved");
  EXPECT_EQ(v.ages[0].lower, pad_field("adult male", 20));
  // TORVALE compares the delimiter exactly: a lower-case "end sour" does not end its list.
  try {
    qiro::read_std_names("a.txt", qiro::torvale_std_rules());
    ADD_FAILURE() << "no error";
  } catch (const qiro::StdNamesError& e) {
    EXPECT_EQ(e.kind, qiro::StdNamesError::Kind::sources_end_of_file);
  }
  // TORVALE's scan of a mass file: exact labels and names, masses from columns 11-20.
  write_file("m.txt", {"Adult", "MASS TARGET", "Liver      1.8", "END T MAS", "Adult", "MASS SOURCE", "Liver      1.800",
                       "liver      9.9", "Body_Tis   7.0E+01", "END S MAS"});
  auto m = qiro::read_source_masses("m.txt");
  ASSERT_EQ(m.sources.rows.size(), 3u);
  EXPECT_EQ(m.sources.rows[1].name, "liver   ");
  EXPECT_DOUBLE_EQ(m.sources.rows[2].mass, 70.0);
  auto all = qiro::read_region_masses("m.txt");
  EXPECT_EQ(all.targets.label, "MASS TARGET ");
  EXPECT_EQ(all.targets.rows.size(), 1u);
  write_file("n.txt", {"Adult", "MASS TARGET", "Liver      x.y"});
  try {
    qiro::read_region_masses("n.txt");
    ADD_FAILURE() << "no error";
  } catch (const qiro::RegMassError& e) {
    EXPECT_EQ(e.kind, qiro::RegMassError::Kind::bad_number);
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.read.targets.label, "MASS TARGET ");
  }
  try {
    qiro::read_source_masses("n.txt");
    ADD_FAILURE() << "no error";
  } catch (const qiro::RegMassError& e) {
    EXPECT_EQ(e.kind, qiro::RegMassError::Kind::no_source_block);
  }
}

// The mass of "other" for a table of requests (adult masses of the fixture).
TEST_F(InputsTest, MassOfOther) {
  struct Case {
    std::vector<std::string> sources;
    double other;
  };
  const std::vector<Case> cases = {
      {{"Liver", "Other"}, 70.0 - 0.5 - 1.8},
      {{"Other", "C_Bone-S"}, 70.0 - 0.5 - 4.0 - 1.0},             // both bone volumes come off
      {{"Other", "C_Bone-V"}, 70.0 - 0.5 - 4.0 - 1.0},             // requested volume and the other one
      {{"Other", "C_Bone-V", "T_Bone-V"}, 70.0 - 0.5 - 4.0 - 1.0},  // both requested
      {{"Other", "Blood", "St_Cont", "Ht_Cont"}, 70.0 - 0.5},      // contents and blood stay in
      {{"Liver"}, 70.0 - 0.5 - 1.8},                                // formed without "other" requested
      {{"Other", "R_Marrow", "Muscle"}, 70.0 - 0.5 - 1.5 - 28.0},
  };
  for (bool other_row : {false, true}) {
    if (other_row) {
      // A row for "other" in the file, first of the block, changes nothing.
      auto lines = read_lines(tree_.root / "dat" / "saf" / "RegMass.AM");
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "MASS SOURCE") lines.insert(lines.begin() + i + 1, pad_field("Other", 10) + "  5.000E+00");
      write_file("RegMass.AM", lines);
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(c.sources[0] + (c.sources.size() > 1 ? "+" + c.sources[1] : std::string()));
      Harness h;
      prepare(h, c.sources);
      qiro::vestin::MassIn(h.st, 0);
      EXPECT_NEAR(h.st.mass.src[0][1], c.other, 1e-9);
      EXPECT_NEAR(h.st.mass.src[0][13], 65.0, 1e-9);  // bt-soft = body_tis - both bone volumes
      EXPECT_NEAR(h.st.mass.tgt[0][1], 1.8, 1e-12);
    }
  }
}

TEST_F(InputsTest, MassErrors) {
  auto lines = read_lines(tree_.root / "dat" / "saf" / "RegMass.AM");
  for (auto& l : lines)
    if (l.rfind("St_Cont", 0) == 0) l = pad_field("St_Cont", 10) + " 0.000E+00";
  write_file("RegMass.AM", lines);
  {
    Harness h;
    prepare(h, {"Liver", "St_Cont"});
    EXPECT_TRUE(h.stops([&] { qiro::vestin::MassIn(h.st, 0); }));
    EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR: computed mass for source \"st_cont\" is negative or zero;",
                                    "      mass =  0.000E+00 in subroutine MassIn; Age = \"adult male          \" ****", ""})) << dump(h.log());
  }
  lines[1] = "MASS TARGETS";
  write_file("RegMass.AM", lines);
  {
    Harness h("b.log");
    prepare(h, {"Liver"});
    EXPECT_TRUE(h.stops([&] { qiro::vestin::MassIn(h.st, 0); }));
    EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR in standard input file RegMass.AM  : unexpected label in",
                                    "      header; label read was \"mass targets\"; expected label to be \"mass target \";",
                                    "      error is in Mass input ****", ""})) << dump(h.log());
  }
}

// M_other SAF_other + the requested sources' M_s SAF_s + heart contents + unrequested bone
// volumes = M_body SAF_body, at every energy, when nothing is clipped.
TEST_F(InputsTest, PhotonSafMassBalance) {
  for (const auto& sources : std::vector<std::vector<std::string>>{{"Liver", "Kidneys", "Other", "Blood"},
                                                                   {"Liver", "Other", "C_Bone-S"}}) {
    Harness h;
    prepare(h, sources, {"Liver", "Muscle"});
    qiro::vestin::MassIn(h.st, 0);
    qiro::RecordFile f;
    ASSERT_TRUE(f.open(stdfs::path(tree_.root / "dat" / "saf" / "PSAFTX66.AM").string(), qiro::RecordFile::Mode::read));
    qiro::vestin::GammIn(h.st, 0, f);
    const auto& fx = h.st.fx;
    auto ms = [&](int s) { return h.st.mass.src[0][s]; };
    for (int t : h.st.req.targets)
      for (int k = 1; k <= 12; ++k) {
        double lhs = ms(fx.s_other) * h.st.saf.gsaf(fx.s_other, t, k) + ms(fx.s_ht_cont) * h.st.saf.gsaf(fx.s_ht_cont, t, k);
        for (int s : h.st.req.sources)
          if (s != fx.s_other && s != fx.s_blood && s != fx.s_c_bone_s) lhs += ms(s) * h.st.saf.gsaf(s, t, k);
        if (h.st.req.c_bone_s)
          for (int b : {fx.s_c_bone_v, fx.s_t_bone_v}) {
            auto rec = f.read((b - 1) * 37 + t + 2);
            lhs += ms(b) * std::stod(rec->substr(18 + 9 * (k - 1), 9));
          }
        double rhs = ms(fx.s_body_tis) * h.st.saf.gsaf(fx.s_body_tis, t, k);
        EXPECT_GT(h.st.saf.gsaf(fx.s_other, t, k), 0.0f);
        EXPECT_NEAR(lhs, rhs, 1e-6 * rhs) << "t=" << t << " k=" << k;
      }
    // Blood takes the whole-body SAFs.
    EXPECT_EQ(h.st.saf.gsaf(fx.s_blood, 1, 5) != 0.0f, h.st.req.sources.size() == 4);
  }
}

TEST_F(InputsTest, ElectronAndAlphaSafs) {
  Harness h;
  prepare(h, {"Liver", "Other", "St_Cont"}, {"Liver", "Thyroid", "St_Wall", "R_Marrow"});
  qiro::vestin::MassIn(h.st, 0);
  qiro::TextReader f(stdfs::path(tree_.root / "dat" / "saf" / "ElAlphAF.AM").string());
  qiro::vestin::BetaIn(h.st, 0, f);
  qiro::vestin::AlphIn(h.st, 0, f);
  const auto& fx = h.st.fx;
  const auto& saf = h.st.saf;
  EXPECT_FLOAT_EQ(saf.bsaf(1, 2), 1.0f / 1.8f);       // liver <- liver, AF 1
  EXPECT_FLOAT_EQ(saf.bsaf(3, 2), 0.002f / 0.02f);    // thyroid <- liver
  EXPECT_FLOAT_EQ(saf.bsaf(fx.t_st_wall, fx.s_st_cont), 1.0f / (2 * 0.25f));
  EXPECT_FLOAT_EQ(saf.asaf(fx.t_st_wall, fx.s_st_cont), 0.01f / (2 * 0.25f));
  EXPECT_FLOAT_EQ(saf.bsaf(1, fx.s_body_tis), 1.0f / 70.0f);
  EXPECT_FLOAT_EQ(saf.bsaf(1, fx.s_blood), 1.0f / 70.0f);
  EXPECT_FLOAT_EQ(saf.bsaf(1, fx.s_bt_soft), 1.0f / 65.0f);
  EXPECT_EQ(saf.bsaf(1, fx.s_other), 0.0f);  // liver is a requested source
  EXPECT_FLOAT_EQ(saf.bsaf(3, fx.s_other), static_cast<float>(1.0 / (70.0 - 0.5 - 1.8)));
  EXPECT_EQ(saf.bsaf(fx.t_r_marrow, fx.s_bt_soft), 0.0f);  // bone targets are left to the bone rules
}

TEST_F(InputsTest, EnergyGridAndBetaSpectra) {
  Harness h;
  qiro::vestin::EGrid(h.st);
  const auto& g = h.st.grid;
  EXPECT_EQ(g[1], 0.0f);
  EXPECT_FLOAT_EQ(g[2], 1.0e-4f);
  EXPECT_FLOAT_EQ(g[28], 9.0e-4f);
  EXPECT_FLOAT_EQ(g[29], 1.0e-3f);
  EXPECT_FLOAT_EQ(g[101], 0.5f);
  EXPECT_FLOAT_EQ(g[110], 1.0f);
  EXPECT_FLOAT_EQ(g[136], 9.0f);
  EXPECT_FLOAT_EQ(g[150], 30.0f);
  // Two spectra of 102 points: end points 0.546 (above grid point 101) and 0.5 (not above it).
  std::vector<std::string> bet;
  for (double emax : {0.546, 0.5}) {
    bet.push_back(pad_field("Sr-90", 9));
    bet.push_back(real_field(emax, 9, "%*.5f"));
    for (int i = 1; i <= 102; ++i) bet.push_back(real_field(1.0 / emax, 9, "%*.4f"));
  }
  write_file("test.bet", bet);
  qiro::decay::BetaFile bf("test.bet");
  qiro::vestin::Nuclide nuc;
  nuc.name = "Sr-90  ";
  nuc.BetRec = 1;
  nuc.BetPts = 102;
  qiro::vestin::BetSpec(h.st, bf, nuc);
  EXPECT_FLOAT_EQ(h.st.bet_e[100], 0.5f);
  EXPECT_FLOAT_EQ(h.st.bet_e[101], 0.546f);
  nuc.BetRec = 105;
  qiro::vestin::BetSpec(h.st, bf, nuc);
  EXPECT_FLOAT_EQ(h.st.bet_e[101], 0.50001f);
  // A spectrum of one value, and a name that differs, stop the run.
  nuc.BetPts = 1;
  EXPECT_TRUE(h.stops([&] { qiro::vestin::BetSpec(h.st, bf, nuc); }));
  nuc.BetPts = 102;
  nuc.name = "Y-90   ";
  EXPECT_TRUE(h.stops([&] { qiro::vestin::BetSpec(h.st, bf, nuc); }));
  EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR while reading beta spectra: nuclide name read",
                                  "      was Sr-90  ; expected nuclide to be Y-90   . ****"})) << dump(h.log());

  // A uniform spectrum with a constant AF of 1 deposits Emax / 2 per decay.
  h.st.req.icrp66 = 1;
  h.st.lng_elec.n = 1;
  h.st.lng_elec.m = 3;
  h.st.lng_elec.src = {"bbi-gel "};
  h.st.lng_elec.tgt = {"bbi-bas "};
  h.st.lng_elec.e = {0.01f, 0.1f, 4.0f};
  h.st.lng_elec.af = {{1.0f}, {1.0f}, {1.0f}};
  nuc.name = "Sr-90  ";
  nuc.BetRec = 1;
  int counter = 0;
  ++counter;
  double r = qiro::vestin::LngInteg(h.st, "bbi-gel ", "bbi-bas ", bf, 4.0e-4, counter, nuc);
  EXPECT_NEAR(r, 0.546 / 2 / 4.0e-4, 1e-4 * r);
  // A pair that is not in the table gives 0 and does not use up the spectrum read.
  ++counter;
  EXPECT_EQ(qiro::vestin::LngInteg(h.st, "ai      ", "bbi-bas ", bf, 4.0e-4, counter, nuc), 0.0);
  EXPECT_EQ(counter, 1);
  // An AF whose PCHIP extrapolation beyond its last energy falls below zero counts as zero there
  // (expected value: oracle_lnginteg.py; without the clip it would be 1814.95).
  h.st.lng_elec.e = {0.01f, 0.1f, 0.2f};
  h.st.lng_elec.af = {{1.0f}, {1.0f}, {0.0f}};
  ++counter;
  r = qiro::vestin::LngInteg(h.st, "bbi-gel ", "bbi-bas ", bf, 4.0e-4, counter, nuc);
  const double clipped =
#include "tests/vestin/lnginteg_clipped.inc"
      ;
  EXPECT_NEAR(r, clipped, 1e-5 * r);
}

TEST_F(InputsTest, RespiratoryTablesAndTheirChecks) {
  Harness h;
  auto t = qiro::vestin::read_lng_table(h.st, "AF_Elec.lng", 19, 49);
  EXPECT_EQ(t.n, 3);
  EXPECT_EQ(t.m, 6);
  EXPECT_EQ(t.src[0], "bbi-gel ");
  EXPECT_EQ(t.tgt[2], "bbi-sec ");
  EXPECT_FLOAT_EQ(t.af[5][1], 0.10f);
  h.st.lng_elec = t;
  EXPECT_EQ(qiro::vestin::LngPair(h.st, "bbi-bnd ", "bbi-bas ", 'e'), 0);
  EXPECT_DOUBLE_EQ(h.st.it.f[0], 0.05f);
  EXPECT_EQ(qiro::vestin::LngPair(h.st, "bbi-bnd ", "bbi-sec ", 'e'), 1);
  // More pairs than the table holds, and energies that do not rise, stop the run.
  auto lines = read_lines(tree_.root / "dat" / "mis" / "AF_Alpha.lng");
  write_file("AF_Alpha.lng", [&] { auto l = lines; l[0] = "18 4"; return l; }());
  EXPECT_TRUE(h.stops([&] { qiro::vestin::read_lng_table(h.st, "AF_Alpha.lng", 17, 28); }));
  write_file("AF_Alpha.lng", [&] { auto l = lines; std::swap(l[4], l[5]); return l; }());
  EXPECT_TRUE(h.stops([&] { qiro::vestin::read_lng_table(h.st, "AF_Alpha.lng", 17, 28); }));
  auto log = h.log();
  EXPECT_TRUE(has_block(log, {"", " **** FATAL ERROR in standard input file AF_Alpha.lng: table size N =  18, M =   4 is out of range;",
                              "      the table holds 1 to 17 pairs and 2 to 28 energies ****", ""})) << dump(log);
}

}  // namespace
}  // namespace vestintest
