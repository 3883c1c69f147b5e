/*
 * Builds what the PLORINE tests run on: a State tied to string streams and a fixed clock,
 * response, skin and bremsstrahlung tables filled from simple formulas, and small decay data sets
 * written as fixed-width records. The table setters write straight into the State and also fill in
 * the derivatives or spline coefficients, so a test can call the dose routines without reading a
 * response file. write_decay_set links its three files by the offsets and counts it puts in the
 * index records. TreeHarness lays out an installation with the demo data inside the scratch
 * folder, and its run makes a new State and hands control to ExtMain.
 */
#include "tests/plorine/harness.h"

#include <cmath>
#include <cstdio>

#include "plorine/kernels.h"
#include "plorine/gridfile.h"
#include "support/pchip.h"
#include "support/text.h"

namespace qiro::plorine::test {

using namespace qiro::plorine;

const std::array<const char*, 25> kOrganNames = {
    "Adrenals", "Bone_Surface", "Brain",   "Breasts", "Esophagus", "GB_Wall", "Ht_Wall",  "Kidneys", "LLI_Wall",
    "Liver",    "Lng_Tiss",     "Muscle",  "Ovaries", "Pancreas",  "R_Marrow", "SI_Wall", "Skin",    "Spleen",
    "St_Wall",  "Testes",       "Thymus",  "Thyroid", "UB_Wall",   "ULI_Wall", "Uterus"};

Harness::Harness(const std::string& input) : in(input) {
  // Made in the body, once con exists, because the State works on that console; con in turn refers
  // to in and out, which are declared before it.
  st = std::make_unique<State>(con, [] { return qiro::testing::clock_at(2026, 3, 5, 9, 4, 0, 0); });
}

void set_power_response(State& st, const std::array<double, 12>& E, const std::vector<double>& a,
                        const std::vector<double>& p) {
  RespTable& t = st.rsp;
  t.RespE = E;
  for (int j = 0; j < 12; ++j) t.RespLE[j] = std::log(E[j]);
  for (int i = 0; i < kOrg; ++i) {
    t.OrgNam[i] = qiro::pad(kOrganNames[i], 16);
    for (int j = 0; j < 12; ++j) {
      t.Resp[i][j] = a[i] * std::pow(E[j], p[i]);
      // In log-log form a power law is a straight line of slope p[i], so PCHIM returns that slope
      // at the points and interpolation gives the power law back. Both a[i] and the energies must
      // be positive, and E must increase. With a = 3 and p = 0 the row is log 3 throughout and its
      // derivatives are 0.
      t.RespL[i][j] = std::log(a[i]) + p[i] * t.RespLE[j];
    }
    int ierr = 0;
    qiro::PCHIM(12, t.RespLE.data(), t.RespL[i].data(), t.RespD[i].data(), 1, ierr);
  }
  // Comes last because it works on the organ names stored in the loop above.
  check_organs(st);
}

void set_linear_skin(State& st, const std::vector<double>& E, double alpha) {
  SkinTable& s = st.skn;
  s.nSkn = static_cast<int>(E.size());
  for (int k = 0; k < s.nSkn; ++k) {
    s.SknE[k] = E[k];
    s.SknR[k] = alpha * E[k];
    // The slope of a straight line is known, so no derivative routine is needed.
    s.SknD[k] = alpha;
  }
}

void set_brem_table(State& st, double c) {
  BremTable& t = st.brm;
  for (int row = 0; row < kBrmE; ++row) {
    // Spaces the rows evenly in log energy: 10 keV at row 0, about 548 at row 13 and 30000 at row
    // 26. The divisor must stay 26.0, since an integer division would give 0 for the rows before
    // the last.
    t.col[0][row] = 10.0 * std::pow(3000.0, row / 26.0);
    for (int j = 1; j <= kBrmK; ++j) t.col[j][row] = c * (1.0 - BrmR[j - 1]);
  }
  // Column 0 holds the energies, column j the values, and 12, 24 and 36 columns further on stand
  // the three spline coefficients of column j. For j = 1 these are columns 13, 25 and 37.
  for (int j = 1; j <= kBrmK; ++j)
    SplCoef(kBrmE, t.col[0].data(), t.col[j].data(), t.col[12 + j].data(), t.col[24 + j].data(),
            t.col[36 + j].data());
}

namespace {
std::string rad_record(const std::array<double, 3>& r) {
  char buf[64];
  // One digit and two fields of 12 make 25 characters; a code of two digits would shift both
  // numbers. {8, 100.0, 6.1} gives "8 1.00000E+02 6.10000E+00".
  std::snprintf(buf, sizeof buf, "%1d%12.5E%12.5E", static_cast<int>(r[0]), r[1], r[2]);
  return buf;
}
}  // namespace

std::string write_decay_set(const sfs::path& folder, const std::vector<FixtureNuclide>& nuclides) {
  std::vector<std::string> ndx, rad, bet;
  // Record 1 holds the numbers of the first and last nuclide records. One nuclide gives 2 and 2,
  // which is why a test asks the index for record 2.
  ndx.push_back(qiro::pad(qiro::testing::int_field(2, 4) + qiro::testing::int_field(1 + nuclides.size(), 4), 160));
  for (const auto& n : nuclides) {
    // RadOff counts the records before this nuclide, so it starts at 0, while BetPtr below is a
    // record number that starts at 1. The four groups must be added in this order, because the
    // index gives just their counts.
    const int RadOff = static_cast<int>(rad.size());
    for (const auto& r : n.photons) rad.push_back(rad_record(r));
    for (const auto& r : n.betas) rad.push_back(rad_record(r));
    for (const auto& r : n.electrons) rad.push_back(rad_record(r));
    for (const auto& r : n.tail) rad.push_back(rad_record(r));
    const int RadCnt = static_cast<int>(rad.size()) - RadOff;
    int BetPtr = 0, BetPts = 0;
    if (n.Emax > 0.0) {
      BetPtr = static_cast<int>(bet.size()) + 1;
      // Counts the spectrum values and the closing zero, but not the name and endpoint records.
      // Three values give BetPts 4 and a block of 6 records.
      BetPts = static_cast<int>(n.spectrum.size()) + 1;
      bet.push_back(qiro::pad(n.spectrum_name.empty() ? n.name : n.spectrum_name, 9));
      char buf[32];
      std::snprintf(buf, sizeof buf, "%9.3E", n.Emax);
      bet.push_back(buf);
      for (double y : n.spectrum) {
        std::snprintf(buf, sizeof buf, "%9.3E", y);
        bet.push_back(buf);
      }
      bet.push_back(qiro::pad("0.000E+00", 9));
    }
    using qiro::testing::int_field;
    std::string rec = qiro::pad(n.name, 7) + qiro::pad(n.halflife, 8) + qiro::pad(n.unit, 2) + qiro::pad(n.mode, 8) +
                      int_field(RadOff, 7) + int_field(RadCnt, 5) + int_field(BetPtr, 6) + int_field(BetPts, 4);
    // The fields so far fill 47 columns; the padding puts the next group at column 93, and the
    // blanks between stay unset.
    rec = qiro::pad(rec, 92) + "    0.0     0.0     0.0" + int_field(n.nPhotLT10, 4) +
          int_field(static_cast<long long>(n.photons.size()), 4) + int_field(static_cast<long long>(n.betas.size()), 4) +
          int_field(static_cast<long long>(n.electrons.size()), 5) + int_field(0, 4) + int_field(n.SpFiss, 3);
    ndx.push_back(qiro::pad(rec, 160));
  }
  // Gives a set without beta or radiation records one blank record of the usual width, so neither
  // file is empty.
  if (bet.empty()) bet.push_back(std::string(9, ' '));
  if (rad.empty()) rad.push_back(std::string(25, ' '));
  qiro::testing::write_file(folder / "x.ndx", ndx);
  qiro::testing::write_file(folder / "x.rad", rad);
  qiro::testing::write_file(folder / "x.bet", bet);
  return (folder / "x.ndx").string();
}

sfs::path demo_data() { return sfs::path(QIRO_SOURCE_DIR) / "data" / "dat"; }

}  // namespace qiro::plorine::test

#include "platform/stop.h"
#include "plorine/extmain.h"

namespace qiro::plorine::test {

TreeHarness::TreeHarness(const std::string& input) : Harness(input) {
  root = sfs::current_path();
  work = root / "wrk" / "work";
  ext = root / "dat" / "ext";
  sfs::create_directories(work);
  sfs::create_directories(root / "dat" / "nuc");
  sfs::create_directories(ext);
  sfs::create_directories(root / "ini");
  sfs::create_directories(root / "bin");
  qiro::testing::write_bytes(root / "bin" / "plorine", "program file\n");
  for (const auto& e : sfs::directory_iterator(demo_data() / "nuc")) sfs::copy_file(e.path(), root / "dat" / "nuc" / e.path().filename());
  for (const auto& e : sfs::directory_iterator(demo_data() / "ext")) sfs::copy_file(e.path(), ext / e.path().filename());
  // The paths are absolute because the program runs from wrk/work. The closing number is 160 for
  // the index, the width write_decay_set also pads to, 251 for the grid files and 0 for the
  // response tables.
  std::vector<std::string> ini = {"index.dat '" + (root / "dat" / "nuc" / "demo.ndx").string() + "' 160"};
  for (const char* f : {"subresp.dat", "subskin.dat", "bremair.dat", "immresp.dat", "immskin.dat", "bremwat.dat",
                        "grdsurf.dat", "grdskin.dat", "grdvol1.dat", "grdvol5.dat", "grdvol15.dat", "grdinfin.dat",
                        "skinvol.grd", "bremsoil.dat"})
    ini.push_back(std::string(f) + " '" + (ext / f).string() + "' 0");
  for (const char* f : {"dfful.sub", "dfful.imm", "dffulsur.grd", "dfful1.grd", "dfful5.grd", "dfful15.grd",
                        "dffulinf.grd"})
    ini.push_back(std::string(f) + " '" + (ext / f).string() + "' 251");
  qiro::testing::write_file(root / "ini" / "PLORINE.INI", ini);
  sfs::current_path(work);
}

int TreeHarness::run() {
  return qiro::run_main([&] {
    // Each call starts from a new State, but the console streams are kept: output piles up over
    // several runs, and the caller must refill the input before another one.
    st = std::make_unique<State>(con, [] { return qiro::testing::clock_at(2007, 3, 5, 9, 4, 0, 0); });
    return qiro::plorine::ExtMain(*st);
  });
}

}  // namespace qiro::plorine::test
