// A small installation tree for VESTIN's tests, written into a scratch folder: standard names,
// region masses, photon SAFs, electron and alpha AFs, respiratory-tract AF tables, a decay data
// set, VESTIN.INI (relative paths from the work folder) and request files in the layout that
// TORVALE writes (74-column records with "." in column 74).
//
// Masses are rounded reference-adult values; the SAFs are smooth, plausible magnitudes chosen so
// that sums and limits can be checked by hand. The decay data are rounded published emissions,
// plus a test nuclide "Tc-99m" whose single photon lies on a SAF energy.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/scratch.h"

namespace qiro::vestin::test {

namespace stdfs = std::filesystem;

using qiro::testing::int_field;
using qiro::testing::pad_field;
using qiro::testing::read_lines;
using qiro::testing::real_field;
using qiro::testing::write_file;

// Standard names as written in the file.
inline const std::vector<std::string>& std_sources() {
  // The order is the numbering: src_index returns position + 1, and the photon SAF file is written
  // in this order. A name inserted in the middle shifts the indices that tests expect, such as 20
  // for Ht_Cont.
  static const std::vector<std::string> v = {
      "Other",    "Liver",    "Kidneys",  "Thyroid",  "Muscle",   "R_Marrow", "C_Bone-S", "C_Bone-V", "T_Bone-S",
      "T_Bone-V", "Body_Tis", "Blood",    "BT-Soft",  "GB_Cont",  "UB_Cont",  "St_Cont",  "SI_Cont",  "ULI_Cont",
      "LLI_Cont", "Ht_Cont",  "Lng_Cont", "Lng_Tiss", "NP_Cont",  "TB_Cont",  "P_Cont",   "LN_Lung",  "ET1-sur",
      "ET2-sur",  "ET2-bnd",  "ET2-seq",  "LN-ET",    "BBi-gel",  "BBi-sol",  "BBi-bnd",  "BBi-seq",  "BBe-gel",
      "BBe-sol",  "BBe-bnd",  "BBe-seq",  "AI",       "LN-TH",    "Reserved", "Spleen"};
  return v;
}
inline const std::vector<std::string>& std_targets() {
  // These 27 names fill the first rows of each source's block of 37 in the photon SAF file; blank
  // records make up the other 10.
  static const std::vector<std::string> v = {
      "Liver",    "Kidneys",  "Thyroid", "Muscle",  "R_Marrow", "Bone_Sur", "GB_Wall", "UB_Wall", "St_Wall",
      "SI_Wall",  "ULI_Wall", "LLI_Wall", "Ht_Wall", "Lng_Tiss", "Lung_TB", "Lung_P",  "Testes",  "ET1-bas",
      "ET2-bas",  "LN-ET",    "BBi-bas", "BBi-sec", "BBe-sec",  "AI",       "LN-TH",   "Lung_NP", "Spleen"};
  return v;
}
inline const std::vector<std::string>& std_ages() {
  // Ages are numbered from 1 elsewhere, so age a is entry a - 1 here. The order must agree with
  // age_suffix and age_scale: 6 is "Adult Male", "AM" and scale 1.0.
  static const std::vector<std::string> v = {"Newborn",    "Age 1",        "Age 5",       "Age 10",
                                             "Age 15",     "Adult Male",   "Adult Female", "Adult Male P"};
  return v;
}
inline std::string lc(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
inline int src_index(const std::string& name) {
  // Case is ignored and the result counts from 1, so "liver" gives 2. An unknown name gives 0,
  // which must not be passed to photon_saf, since that function reads entry s - 1.
  for (std::size_t i = 0; i < std_sources().size(); ++i)
    if (lc(std_sources()[i]) == lc(name)) return static_cast<int>(i) + 1;
  return 0;
}
inline int tgt_index(const std::string& name) {
  for (std::size_t i = 0; i < std_targets().size(); ++i)
    if (lc(std_targets()[i]) == lc(name)) return static_cast<int>(i) + 1;
  return 0;
}

// Region masses (kg) of the adult; other ages scale them.
inline double source_mass(const std::string& n, double scale) {
  // Keys must be lower case because the lookup goes through lc. "Other", "BT-Soft" and "Reserved"
  // have no entry and get mass 0; write_masses leaves out the same three.
  static const std::map<std::string, double> m = {
      {"liver", 1.8},     {"kidneys", 0.31},  {"thyroid", 0.02},  {"muscle", 28.0},   {"r_marrow", 1.5},
      {"c_bone-s", 0.12}, {"c_bone-v", 4.0},  {"t_bone-s", 0.12}, {"t_bone-v", 1.0},  {"body_tis", 70.0},
      {"blood", 5.5},     {"gb_cont", 0.058}, {"ub_cont", 0.2},   {"st_cont", 0.25},  {"si_cont", 0.4},
      {"uli_cont", 0.22}, {"lli_cont", 0.135}, {"ht_cont", 0.5},  {"lng_cont", 0.5},  {"lng_tiss", 1.0},
      {"np_cont", 0.01},  {"tb_cont", 0.01},  {"p_cont", 0.5},    {"ln_lung", 0.015}, {"spleen", 0.18},
      {"et1-sur", 2.0e-5}, {"et2-sur", 4.5e-4}, {"et2-bnd", 4.5e-4}, {"et2-seq", 4.5e-4}, {"ln-et", 0.015},
      {"bbi-gel", 2.0e-3}, {"bbi-sol", 2.0e-3}, {"bbi-bnd", 2.0e-3}, {"bbi-seq", 2.0e-3}, {"bbe-gel", 1.0e-3},
      {"bbe-sol", 1.0e-3}, {"bbe-bnd", 1.0e-3}, {"bbe-seq", 1.0e-3}, {"ai", 1.1},       {"ln-th", 0.015}};
  auto it = m.find(lc(n));
  // At scale 0.80 (Age 15) the liver comes to 1.8 * 0.80 = 1.44 kg.
  return it == m.end() ? 0.0 : it->second * scale;
}
inline double target_mass(const std::string& n, double scale) {
  // Each name in std_targets has an entry. Regions that are also sources, such as the liver or
  // spleen, carry the same mass as in source_mass, so a change to one table belongs in both.
  static const std::map<std::string, double> m = {
      {"liver", 1.8},     {"kidneys", 0.31},  {"thyroid", 0.02},  {"muscle", 28.0},   {"r_marrow", 1.5},
      {"bone_sur", 0.12}, {"gb_wall", 0.01},  {"ub_wall", 0.045}, {"st_wall", 0.15},  {"si_wall", 0.64},
      {"uli_wall", 0.21}, {"lli_wall", 0.16}, {"ht_wall", 0.33},  {"lng_tiss", 1.0},  {"lung_tb", 0.02},
      {"lung_p", 0.98},   {"testes", 0.035},  {"et1-bas", 2.0e-5}, {"et2-bas", 4.5e-4}, {"ln-et", 0.015},
      {"bbi-bas", 4.0e-4}, {"bbi-sec", 4.0e-4}, {"bbe-sec", 1.0e-3}, {"ai", 1.1},     {"ln-th", 0.015},
      {"lung_np", 0.01},  {"spleen", 0.18}};
  auto it = m.find(lc(n));
  return it == m.end() ? 0.0 : it->second * scale;
}

// Photon SAF (kg^-1) of target t from source s at SAF energy k (1..12): self-irradiation near
// 0.3 / M falling with energy, cross-fire a few 1e-3 per kg.
inline double photon_saf(int s, int t, int k, double scale) {
  static const double shape[12] = {1.0, 0.95, 0.85, 0.7, 0.5, 0.4, 0.38, 0.36, 0.34, 0.32, 0.30, 0.26};
  const std::string sn = lc(std_sources()[s - 1]), tn = lc(std_targets()[t - 1]);
  double mt = target_mass(tn, scale);
  // Liver to liver at scale 1 gives 0.3 / 1.8 = 0.167 at k = 1 and 0.3 * 0.26 / 1.8 = 0.043 at k =
  // 12. The mass test keeps a target without a mass from causing a division by zero.
  if (sn == tn && mt > 0.0) return 0.3 * shape[k - 1] / mt;
  // Whole-body irradiation is the same for each target: about 0.9 / 70 * 0.98 = 0.0126 per kg at k
  // = 1 and scale 1.
  if (sn == "body_tis") return 0.9 / source_mass("body_tis", 1.0) / scale * shape[k - 1] / shape[0] * 0.98;
  // The remainder spreads the pairs between 1.0e-3 and 2.0e-3, and exchanging source and target
  // generally changes the value. Liver to kidneys (s 2, t 2) gives 20 % 11 = 9, so 1.9e-3; kidneys
  // to liver (s 3, t 1) gives 24 % 11 = 2, so 1.2e-3. Dividing by scale raises the SAF in smaller
  // bodies.
  return (1.0e-3 + 1.0e-4 * ((s * 7 + t * 3) % 11)) * shape[k - 1] / scale;
}

// One record of demo.rad: the code takes one column and the two numbers twelve each, which makes
// the 25 characters that write_ini states for that file. The code must therefore be a single
// digit.
struct DecayLine {
  int code;
  double yield_pct, energy;
};
// The radiation groups stay apart because the index record gives a separate count for each. The
// empty initializers let a nuclide be built from its four strings alone, with the groups it has
// filled in afterwards.
struct DecayNuclide {
  std::string name, halflife, unit, mode;
  std::vector<DecayLine> ph_lt10{}, ph_ge10{}, beta{}, elec{}, alpha{};
  // When this is set, write_decay_set adds one more radiation record holding sf_pct and nu;
  // otherwise those two are ignored.
  bool fission = false;
  double sf_pct = 0.0, nu = 0.0;
  double emax = 0.0;  // beta spectrum end point; 0 = no spectrum
  int bet_pts = 0;
  // Entered by hand and written to the index as they stand. The 0.089 of Tc-99m is 89% of 0.1, but
  // nothing recomputes it if the line is changed.
  double Ea = 0, Eb = 0, Eg = 0;
};

// The order here is free, since write_decay_set sorts its own copy. Between them the nuclides
// cover a beta spectrum, a beta line without one, a lone photon, both photon groups with
// electrons, fission, and alphas alone.
inline std::vector<DecayNuclide> decay_nuclides() {
  std::vector<DecayNuclide> v;
  DecayNuclide sr{"Sr-90", "28.79", "y ", "B-"};
  sr.beta = {{4, 100.0, 0.1958}};
  sr.emax = 0.546;
  // Point 102 of egrid is 0.55, the first one at or beyond the end point 0.546, so the tabulated
  // spectrum closes with a zero; point 101 is 0.50.
  sr.bet_pts = 102;
  sr.Eb = 0.1958;
  v.push_back(sr);
  DecayNuclide p32{"P-32", "14.262", "d ", "B-"};
  // With emax left at 0, this nuclide has a beta line but no spectrum, so its index record gets 0
  // for both the beta record number and the number of points.
  p32.beta = {{4, 100.0, 0.6949}};
  p32.Eb = 0.6949;
  v.push_back(p32);
  DecayNuclide tc{"Tc-99m", "6.0072", "h ", "IT"};
  tc.ph_ge10 = {{1, 89.0, 0.1}};
  tc.Eg = 0.089;
  v.push_back(tc);
  DecayNuclide am{"Am-241", "432.6", "y ", "A"};
  am.ph_lt10 = {{3, 30.0, 0.0035}};
  am.ph_ge10 = {{2, 13.0, 0.0139}, {1, 35.9, 0.0595}};
  am.elec = {{7, 30.0, 0.0304}, {6, 3.0, 0.2}};
  am.alpha = {{8, 84.8, 5.4856}, {8, 13.1, 5.4429}, {8, 1.66, 5.388}};
  am.Ea = 5.48;
  am.Eb = 0.0152;
  am.Eg = 0.0284;
  v.push_back(am);
  DecayNuclide cf{"Cf-252", "2.645", "y ", "A SF"};
  cf.ph_ge10 = {{2, 6.0, 0.0155}};
  cf.alpha = {{8, 81.6, 6.118}, {8, 15.2, 6.076}};
  cf.fission = true;
  cf.sf_pct = 3.092;
  cf.nu = 3.77;
  cf.Ea = 5.93;
  cf.Eg = 0.001;
  v.push_back(cf);
  DecayNuclide pu{"Pu-239", "2.411E4", "y ", "A"};
  pu.alpha = {{8, 70.77, 5.1566}, {8, 17.11, 5.1443}, {8, 11.94, 5.1055}};
  pu.Ea = 5.15;
  v.push_back(pu);
  return v;
}

// Allowed-shape beta spectrum (per MeV, integral 1) at energy e for end point e0.
inline double beta_shape(double e, double e0) {
  // Beyond the end point the squared factor would turn positive again, so the cut-off has to be
  // explicit. It also returns before the division when e0 is 0.
  if (e <= 0.0 || e >= e0) return 0.0;
  // The integral of e * (e0 - e)^2 from 0 to e0 is e0^4 / 12, hence the factor 12 / e0^4. For e0 =
  // 0.546 the peak lies at e0 / 3 = 0.182 and is about 3.26 per MeV.
  return 12.0 * e * (e0 - e) * (e0 - e) / std::pow(e0, 4);
}

// The 150-point grid of the beta spectra.
inline std::vector<double> egrid() {
  static const double base[27] = {1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0,
                                  3.2, 3.6, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5, 7.0, 7.5, 8.0, 8.5, 9.0};
  // Indices run from 1 to 150. Element 0 is unused, and point 1 keeps the energy 0.
  std::vector<double> g(151, 0.0);
  for (int j = 2; j <= 28; ++j) g[j] = base[j - 2] * 1e-4;
  // Each pass repeats the first 27 nonzero points one decade higher: g[28] is 9.0e-4 and g[29] =
  // 10 * g[2] = 1.0e-3. The bound cuts the fifth pass at j = 15, so the last point is g[150] = 30.
  for (int i = 1; i <= 5; ++i)
    for (int j = 2; j <= 28; ++j)
      if (27 * i + j <= 150) g[27 * i + j] = std::pow(10.0, i) * g[j];
  return g;
}

// Writes the decay data set (demo.ndx, .rad, .bet) of the nuclides into folder, sorted by name.
inline void write_decay_set(const stdfs::path& folder, std::vector<DecayNuclide> nucs) {
  // Names are compared as the padded seven-character fields that go into the index, so "P-32"
  // comes before "Pu-239". The list was passed by value, so the caller's order is unchanged.
  std::sort(nucs.begin(), nucs.end(), [](const DecayNuclide& a, const DecayNuclide& b) {
    return pad_field(a.name, 7) < pad_field(b.name, 7);
  });
  std::vector<std::string> ndx, rad, bet;
  // The header gives the first and last nuclide records. It is record 1 itself, so six nuclides
  // occupy records 2 to 7.
  ndx.push_back(pad_field(int_field(2, 4) + int_field(static_cast<int>(nucs.size()) + 1, 4), 160));
  const auto grid = egrid();
  for (const auto& n : nucs) {
    // The offset counts the radiation records ahead of this nuclide, so its own start at off + 1.
    // Am-241 sorts first with offset 0 and 8 records, and Cf-252 follows with offset 8.
    int off = static_cast<int>(rad.size());
    auto add = [&](const std::vector<DecayLine>& g) {
      for (const auto& l : g) rad.push_back(int_field(l.code, 1) + real_field(l.yield_pct, 12, "%*.5E") + real_field(l.energy, 12, "%*.5E"));
    };
    // The groups must be added in the order in which their counts are written to the index record
    // below, or the counts would divide the records wrongly.
    add(n.ph_lt10);
    add(n.ph_ge10);
    add(n.beta);
    add(n.elec);
    add(n.alpha);
    // The fission record reuses the yield and energy columns for sf_pct and nu. It goes last, is
    // included in cnt, and has its own 0 or 1 at the end of the index record.
    if (n.fission) rad.push_back(int_field(9, 1) + real_field(n.sf_pct, 12, "%*.5E") + real_field(n.nu, 12, "%*.5E"));
    int cnt = static_cast<int>(rad.size()) - off;
    int betrec = 0;
    if (n.emax > 0.0) {
      // This is the record number, from 1, of the name that heads the spectrum; 0 means there is
      // none. The end point and the bet_pts values follow it, 104 records in all for Sr-90.
      betrec = static_cast<int>(bet.size()) + 1;
      bet.push_back(pad_field(n.name, 9));
      bet.push_back(real_field(n.emax, 9, "%*.5f"));
      for (int i = 1; i <= n.bet_pts; ++i) bet.push_back(real_field(beta_shape(grid[i], n.emax), 9, "%*.3E"));
    }
    // Columns are fixed, so a changed width moves all later fields. The fields fill 139 columns,
    // and the record is then padded to the 160 stated in write_ini.
    std::string s = pad_field(n.name, 7) + pad_field(n.halflife, 8) + pad_field(n.unit, 2) + pad_field(n.mode, 8) + int_field(off, 7) + int_field(cnt, 5) +
                    int_field(betrec, 6) + int_field(n.emax > 0.0 ? n.bet_pts : 0, 4);
    // Three pairs of zero fields, 45 columns together, hold the place between the beta fields and
    // the energies.
    for (int k = 0; k < 3; ++k) s += int_field(0, 4) + real_field(0.0, 11, "%*.4E");
    s += real_field(n.Ea, 7, "%*.4f") + real_field(n.Eb, 8, "%*.5f") + real_field(n.Eg, 8, "%*.5f");
    s += int_field(static_cast<int>(n.ph_lt10.size()), 4) + int_field(static_cast<int>(n.ph_ge10.size()), 4) +
         int_field(static_cast<int>(n.beta.size()), 4) + int_field(static_cast<int>(n.elec.size()), 5) +
         int_field(static_cast<int>(n.alpha.size()), 4) + int_field(n.fission ? 1 : 0, 3);
    ndx.push_back(pad_field(s, 160));
  }
  // Without any spectrum demo.bet would have no records, so one blank record is written.
  if (bet.empty()) bet.push_back(pad_field("", 9));
  write_file(folder / "demo.ndx", ndx);
  write_file(folder / "demo.rad", rad);
  write_file(folder / "demo.bet", bet);
}

inline std::string age_suffix(int a) {
  // Valid for a from 1 to 8; the empty entry 0 is there so that the age number can be used
  // directly as the index.
  static const char* s[] = {"", "A00", "A01", "A05", "A10", "A15", "AM", "AF", "AMP"};
  return s[a];
}
inline double age_scale(int a) {
  // The factor multiplies region masses and divides photon SAFs. Ages 6 and 8 share 1.0, so their
  // tables differ in the age name alone.
  static const double s[] = {0, 0.05, 0.14, 0.27, 0.45, 0.80, 1.0, 0.85, 1.0};
  return s[a];
}

// The whole tree under root: root/ini, root/dat/{mis,saf,nuc}, root/bin/vestin, root/wrk/work.
struct Tree {
  stdfs::path root;
  // The folder lies two levels below root, which is what makes the "..\\..\\" paths in the ini and
  // request files lead back to root.
  stdfs::path work() const { return root / "wrk" / "work"; }

  void write_std_names() const {
    std::vector<std::string> l{"SOURCE REGIONS"};
    for (const auto& s : std_sources()) l.push_back(pad_field(s, 9) + "y");
    l.push_back("END SOURCE REGIONS");
    l.push_back("TARGET REGIONS");
    for (const auto& t : std_targets()) l.push_back(pad_field(t, 9) + "y");
    l.push_back("END TARGET REGIONS");
    l.push_back("AGE NAMES");
    for (const auto& a : std_ages()) l.push_back(a);
    l.push_back("END AGE NAMES");
    write_file(root / "dat" / "mis" / "StdNames.txt", l);
  }

  void write_masses(int a) const {
    const double sc = age_scale(a);
    std::string age = std_ages()[a - 1];
    std::vector<std::string> l{age, "MASS TARGET"};
    for (const auto& t : std_targets()) l.push_back(pad_field(t, 10) + real_field(target_mass(t, sc), 10, "%*.3E"));
    l.push_back("END T MASSES");
    l.push_back(age);
    l.push_back("MASS SOURCE");
    // The three names skipped here have no entry in source_mass and would otherwise be written
    // with mass 0.
    for (const auto& s : std_sources())
      if (s != "Reserved" && s != "Other" && s != "BT-Soft") l.push_back(pad_field(s, 10) + real_field(source_mass(s, sc), 10, "%*.3E"));
    l.push_back("END S MASSES");
    write_file(root / "dat" / "saf" / ("RegMass." + age_suffix(a)), l);
  }

  void write_photon_safs(int a) const {
    const double sc = age_scale(a);
    std::vector<std::string> l{pad_field(std_ages()[a - 1], 126), pad_field("PHOTON SAFS", 126)};
    const int ns = static_cast<int>(std_sources().size()), nt = static_cast<int>(std_targets().size());
    // Each source takes exactly 37 records, so a pair can be found by position: after the two
    // headings it is record 2 + 37 * (s - 1) + t. Thyroid from Liver (s 2, t 3) is record 42.
    for (int s = 1; s <= ns; ++s)
      for (int t = 1; t <= 37; ++t) {
        if (t > nt) {
          l.push_back(std::string(126, ' '));
          continue;
        }
        // Ten columns of target, eight of source and twelve values of nine columns make 126, the
        // record length given in the ini file.
        std::string r = pad_field(std_targets()[t - 1], 10) + pad_field(std_sources()[s - 1], 8);
        for (int k = 1; k <= 12; ++k) r += real_field(photon_saf(s, t, k, sc), 9, "%*.2E");
        l.push_back(pad_field(r, 126));
      }
    write_file(root / "dat" / "saf" / ("PSAFTX66." + age_suffix(a)), l);
  }

  // Electron and alpha AFs: the self pairs of the organs absorb everything.
  void write_el_alpha(int a) const {
    std::vector<std::string> l{std_ages()[a - 1], "ELECTRON AFS"};
    for (const char* n : {"Liver", "Kidneys", "Thyroid", "Muscle", "Spleen"})
      l.push_back(pad_field(n, 10) + pad_field(n, 9) + real_field(1.0, 10, "%*.4f"));
    l.push_back(pad_field("Lng_Tiss", 10) + pad_field("Lng_Tiss", 9) + real_field(1.0, 10, "%*.4f"));
    // This is the one pair of two different regions in the electron table. The alpha table has
    // none, and it has no Lng_Tiss pair either.
    l.push_back(pad_field("Thyroid", 10) + pad_field("Liver", 9) + real_field(0.002, 10, "%*.4f"));
    l.push_back("END ELECTRON AFS");
    l.push_back(std_ages()[a - 1]);
    l.push_back("ALPHA AFS");
    for (const char* n : {"Liver", "Kidneys", "Thyroid", "Muscle", "Spleen"})
      l.push_back(pad_field(n, 10) + pad_field(n, 9) + real_field(1.0, 10, "%*.4f"));
    l.push_back("END ALPHA AFS");
    write_file(root / "dat" / "saf" / ("ElAlphAF." + age_suffix(a)), l);
  }

  void write_lung_tables() const {
    // Electrons: 3 pairs at 6 energies; alphas: 2 pairs at 4 energies from 2 MeV.
    std::vector<std::string> e{"    3    6", pad_field("", 7) + pad_field("BBi-gel", 8) + pad_field("BBi-bnd", 8) + pad_field("AI", 8),
                               pad_field("", 7) + pad_field("BBi-bas", 8) + pad_field("BBi-bas", 8) + pad_field("BBi-sec", 8)};
    const double ee[6] = {0.01, 0.05, 0.1, 0.5, 1.0, 4.0};
    for (int i = 0; i < 6; ++i)
      e.push_back(real_field(ee[i], 6, "%*.3f") + real_field(0.02 + 0.01 * i, 8, "%*.4f") + real_field(0.05 + 0.01 * i, 8, "%*.4f") +
                  real_field(0.001 * (i + 1), 8, "%*.4f"));
    write_file(root / "dat" / "mis" / "AF_Elec.lng", e);
    // The counts are separated by a comma here and set in five-column fields in the electron file.
    // The BBi-bnd and BBi-gel columns are also in the opposite order, so the headings must decide
    // which pair a column belongs to.
    std::vector<std::string> al{"2,4", pad_field("", 7) + pad_field("BBi-bnd", 8) + pad_field("BBi-gel", 8),
                                pad_field("", 7) + pad_field("BBi-bas", 8) + pad_field("BBi-bas", 8)};
    const double ea[4] = {2.0, 4.0, 6.0, 8.0};
    for (int i = 0; i < 4; ++i)
      al.push_back(real_field(ea[i], 6, "%*.3f") + real_field(0.1 + 0.05 * i, 8, "%*.4f") + real_field(0.02 * i, 8, "%*.4f"));
    write_file(root / "dat" / "mis" / "AF_Alpha.lng", al);
  }

  void write_ini(const std::string& gamdos = "pchip loglog") const {
    std::vector<std::string> l;
    // The number is the record length of a fixed-length file, such as 160 for demo.ndx, and 0 for
    // the rest. For "gamdos" the quoted text is an option string instead of a path.
    auto rec = [&](const std::string& key, const std::string& path, int n) {
      l.push_back(pad_field(key, 14) + "'" + path + "' " + std::to_string(n));
    };
    rec("index.dat", "..\\..\\dat\\nuc\\demo.ndx", 160);
    rec("beta.dat", "..\\..\\dat\\nuc\\demo.bet", 9);
    rec("radition.dat", "..\\..\\dat\\nuc\\demo.rad", 25);
    rec("StdNames.txt", "..\\..\\dat\\mis\\StdNames.txt", 0);
    rec("gamdos", gamdos, 0);
    rec("AF_Alpha.lng", "..\\..\\dat\\mis\\AF_Alpha.lng", 0);
    rec("AF_Elec.lng", "..\\..\\dat\\mis\\AF_Elec.lng", 0);
    // All eight ages are listed whichever ones were written, so an entry may name a file that does
    // not exist in the tree.
    for (int a = 1; a <= 8; ++a) {
      rec("RegMass." + age_suffix(a), "..\\..\\dat\\saf\\RegMass." + age_suffix(a), 0);
      rec("PSAFTX66." + age_suffix(a), "..\\..\\dat\\saf\\PSAFTX66." + age_suffix(a), 126);
      rec("ElAlphAF." + age_suffix(a), "..\\..\\dat\\saf\\ElAlphAF." + age_suffix(a), 0);
    }
    write_file(root / "ini" / "VESTIN.INI", l);
  }

  // The default ages 5 and 6 are "Age 15" and "Adult Male", the same two that RequestSpec asks
  // for. A request for another age needs that age passed here as well.
  void write_all(const std::vector<int>& ages = {5, 6}) const {
    write_std_names();
    for (int a : ages) {
      write_masses(a);
      write_photon_safs(a);
      write_el_alpha(a);
    }
    write_lung_tables();
    write_decay_set(root / "dat" / "nuc", decay_nuclides());
    write_ini();
    write_file(root / "bin" / "vestin", {"program"});
    // The folder must exist before enter_work, because current_path throws when its target is
    // missing.
    stdfs::create_directories(work());
  }
};

// A request file as TORVALE writes it: 74-column records with "." in column 74.
struct RequestSpec {
  std::string stem = "sr90ha01";
  std::string index_path = "..\\..\\dat\\nuc\\demo.ndx";
  std::vector<std::string> titles = {"<< TORVALE Ver. 8.3 (Jly 15, 2006) --- Run Dec 21, 2026, at 12:00 >>"};
  std::vector<std::string> nuclides = {"Sr-90"};
  bool absorbed = true;
  std::vector<std::string> ages = {"Age 15", "Adult Male"};
  std::vector<std::string> sources = {"Liver", "Other"};
  std::vector<std::string> targets = {"Liver", "Thyroid"};
};

inline std::string rec74(const std::string& text) {
  std::string r = pad_field(text, 73);
  return r + ".";
}

inline std::vector<std::string> request_lines(const RequestSpec& q) {
  std::vector<std::string> l;
  l.push_back(rec74("This is user request file " + pad_field(q.stem, 8) + ".REQ"));
  l.push_back(rec74(pad_field(q.index_path, 64)));
  l.push_back(rec74("TITLE                   | Delimiter TITLE"));
  for (const auto& t : q.titles) l.push_back(rec74(t));
  l.push_back(rec74("END TITLE               | Delimiter END TITLE"));
  l.push_back(rec74("NUCLIDES                | Delimiter NUCLIDES"));
  // Padding to 24 puts the bar in column 25, in line with the delimiter records around it.
  for (const auto& n : q.nuclides) l.push_back(rec74(pad_field(n, 24) + "|"));
  l.push_back(rec74("END NUCLIDES            | Delimiter END NUCLIDES"));
  l.push_back(rec74(q.absorbed ? "ABSORBED DOSE           |" : "EQUIVALENT DOSE         |"));
  // The table type follows the dose choice, so the one flag q.absorbed sets both records: LOW-HI
  // LET with absorbed dose, TOTAL ONLY with equivalent dose.
  l.push_back(rec74(q.absorbed ? "LOW-HI LET              | Table type" : "TOTAL ONLY              | Table type"));
  l.push_back(rec74("AGE GROUPS              | Delimeter AGE GROUPS"));
  for (const auto& a : q.ages) l.push_back(rec74(pad_field(a, 24) + "|"));
  l.push_back(rec74("END AGE GROUPS          | Delimeter END AGE GROUPS"));
  l.push_back(rec74("SOURCE REGIONS          | Delimeter SOURCE REGIONS"));
  for (const auto& s : q.sources) l.push_back(rec74(pad_field(s, 24) + "|"));
  l.push_back(rec74("END SOURCE REGIONS      | Delimeter END SOUR"));
  l.push_back(rec74("TARGET REGIONS          | Delimeter TARGET REGIONS"));
  for (const auto& t : q.targets) l.push_back(rec74(pad_field(t, 24) + "|"));
  l.push_back(rec74("END TARGET REGIONS      | Delimeter END TARG"));
  return l;
}

// A scratch tree with the current folder moved to its work folder for the test.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the root is set here. A test must call tree_.write_all() before enter_work, since the
    // work folder does not exist until then.
    tree_.root = scratch_.path();
    old_ = stdfs::current_path();
  }
  // gtest calls this before the fixture's members are destroyed, so the process has left the
  // scratch tree by the time scratch_ goes away.
  void TearDown() override { stdfs::current_path(old_); }
  void enter_work() { stdfs::current_path(tree_.work()); }
  void write_request(const RequestSpec& q) { write_file(tree_.work() / (q.stem + ".req"), request_lines(q)); }
  // Menu-run files: the case list and the case log.
  void write_case(const std::string& stem) {
    // The stem ties the menu-run files together: it is the first line of the list and the name of
    // the log, and it must equal the stem of the request passed to write_request.
    write_file(tree_.work() / "$StemNam.DIR", {stem, "End List", "ABSORBED DOSE"});
    write_file(tree_.work() / (stem + ".log"), {"TORVALE log"});
  }
  qiro::testing::ScratchDir scratch_{"qiro_vestin_"};
  Tree tree_;
  stdfs::path old_;
};

}  // namespace qiro::vestin::test
