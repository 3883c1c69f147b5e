// VESTIN's run state: everything one run reads and computes, owned by the main program and
// passed to every routine. Tables are indexed by standard index (1-based, slot 0 unused), so
// source s is 1..60, target t 1..37 and an age index 1..8, as in the standard names file.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/pending_outputs.h"
#include "platform/recordfile.h"
#include "platform/textfile.h"
#include "support/decaydata.h"
#include "support/limits.h"
#include "support/messages.h"
#include "support/text.h"

namespace qiro::vestin {

constexpr int kMaxStdAge = 8;
constexpr int kMaxReqAge = 7;
constexpr int kMaxTitles = 9;
constexpr int kNSafE = 12;
constexpr int kMaxRad = 4000;
constexpr int kGridPts = 150;
constexpr int kSkip = 99;  // FIndex result for a request name not in the standard list

// The 12 photon SAF energies, MeV.
inline constexpr std::array<float, kNSafE> kSafE = {0.01f, 0.015f, 0.02f, 0.03f, 0.05f, 0.1f,
                                                    0.2f,  0.5f,   1.0f,  1.5f,  2.0f,  4.0f};
// Suffixes of the per-age data files by standard age index.
inline constexpr std::array<const char*, kMaxStdAge + 1> kAgeSuffix = {"",    "A00", "A01", "A05", "A10",
                                                                       "A15", "AM",  "AF",  "AMP"};

// Standard lists (lower case and as written); empty positions stay empty and match no name.
struct StdLists {
  std::array<std::string, kMaxSources + 1> src, src_w;
  std::array<std::string, kMaxTargets + 1> tgt, tgt_w;
  std::array<std::string, kMaxStdAge + 1> age, age_w;
  std::string file = "StdNames.txt";
};

// The working request.
struct Request {
  std::string file_name;              // stem + ".req"
  std::vector<std::string> titles;    // 80 columns each
  std::vector<std::string> nuclides;  // 7 columns each
  std::string quantity;               // 15 columns, lower case
  std::string table_type;             // 10 columns, lower case
  float w1 = 1.0f, w2 = 1.0f;
  std::vector<int> ages, sources, targets;  // standard indices in request order
  int icrp66 = 0;
  int lung_source = 0;
  // Name flags of the sources r_marrow, c_bone-s, c_bone-v, t_bone-s, t_bone-v, other, bt-soft.
  bool r_marrow = false, c_bone_s = false, c_bone_v = false, t_bone_s = false, t_bone_v = false,
       other = false, bt_soft = false;
  int bone_source = 0;
  int marrow_free = 0;
  bool absorbed() const { return quantity.rfind("absorbed dose", 0) == 0; }
};

// Standard indices of the regions the computation treats by name (0 when not looked up).
struct Fixed {
  int s_r_marrow = 0, s_c_bone_s = 0, s_c_bone_v = 0, s_t_bone_s = 0, s_t_bone_v = 0, s_body_tis = 0,
      s_blood = 0, s_bt_soft = 0, s_other = 0, s_gb_cont = 0, s_ub_cont = 0, s_st_cont = 0, s_si_cont = 0,
      s_uli_cont = 0, s_lli_cont = 0, s_ht_cont = 0, s_lng_cont = 0, s_lng_tiss = 0, s_muscle = 0;
  int t_r_marrow = 0, t_bone_sur = 0, t_gb_wall = 0, t_ub_wall = 0, t_st_wall = 0, t_si_wall = 0,
      t_uli_wall = 0, t_lli_wall = 0, t_ht_wall = 0, t_lng_tiss = 0, t_lung_tb = 0, t_lung_p = 0,
      t_testes = 0;
  // ICRP-66 respiratory-tract regions.
  int s_et1_sur = 0, s_et2_sur = 0, s_et2_bnd = 0, s_et2_seq = 0, s_ln_et = 0, s_bbi_gel = 0, s_bbi_sol = 0,
      s_bbi_bnd = 0, s_bbi_seq = 0, s_bbe_gel = 0, s_bbe_sol = 0, s_bbe_bnd = 0, s_bbe_seq = 0, s_ai = 0,
      s_ln_th = 0;
  int t_et1_bas = 0, t_et2_bas = 0, t_ln_et = 0, t_bbi_bas = 0, t_bbi_sec = 0, t_bbe_sec = 0, t_ai = 0,
      t_ln_th = 0;
};

// Region masses, kg, per requested age slot (0-based slot k, standard index of the region).
struct Masses {
  std::array<std::array<double, kMaxTargets + 1>, kMaxReqAge> tgt{};
  std::array<std::array<double, kMaxSources + 1>, kMaxReqAge> src{};
};

// Decay data of one requested nuclide: the shared decay reader's record. The member "Sf" of a
// chain has none (its name alone, every SEE zero).
using Nuclide = qiro::decay::NuclideDecay;
inline bool no_data(const Nuclide& nuc) { return qiro::rtrim(nuc.name) == "Sf"; }

// Absorbed-fraction tables of the current age group.
struct SafTables {
  // GSAFIn(s, t, k), BSAFIn(t, s), ASAFIn(t, s), kg^-1.
  std::vector<float> g = std::vector<float>((kMaxSources + 1) * (kMaxTargets + 1) * kNSafE, 0.0f);
  std::vector<float> b = std::vector<float>((kMaxTargets + 1) * (kMaxSources + 1), 0.0f);
  std::vector<float> a = std::vector<float>((kMaxTargets + 1) * (kMaxSources + 1), 0.0f);
  std::string age_in;  // 20 columns, lower case
  float& gsaf(int s, int t, int k) { return g[(s * (kMaxTargets + 1) + t) * kNSafE + (k - 1)]; }
  float gsaf(int s, int t, int k) const { return g[(s * (kMaxTargets + 1) + t) * kNSafE + (k - 1)]; }
  float& bsaf(int t, int s) { return b[t * (kMaxSources + 1) + s]; }
  float bsaf(int t, int s) const { return b[t * (kMaxSources + 1) + s]; }
  float& asaf(int t, int s) { return a[t * (kMaxSources + 1) + s]; }
  float asaf(int t, int s) const { return a[t * (kMaxSources + 1) + s]; }
};

// One respiratory-tract absorbed-fraction table (AF_Alpha.lng or AF_Elec.lng).
struct LngTable {
  int n = 0, m = 0;
  std::vector<std::string> src, tgt;   // lower case, 8 columns
  std::vector<float> e;                // M energies
  std::vector<std::vector<float>> af;  // M rows of N values
  bool loaded = false;
};

// The interpolation table shared by the respiratory-tract routines.
struct InterpTable {
  int n = 0;
  std::vector<double> x, f, d;
};

// Radiation group of the current kind.
struct RadGroup {
  std::vector<int> code;
  std::vector<float> y, e;  // yield per decay, MeV
  int size() const { return static_cast<int>(y.size()); }
};

// SEE accumulators of the current nuclide and age: SeeAcc (o, p, b, e, a) and SeeSf (1..6).
enum Kind { kO = 0, kP = 1, kB = 2, kE = 3, kA = 4 };
struct SeeTables {
  std::vector<float> acc = std::vector<float>(5 * (kMaxSources + 1) * (kMaxTargets + 1), 0.0f);
  std::vector<float> sf = std::vector<float>(6 * (kMaxSources + 1) * (kMaxTargets + 1), 0.0f);
  float& see(int kind, int s, int t) { return acc[(kind * (kMaxSources + 1) + s) * (kMaxTargets + 1) + t]; }
  float see(int kind, int s, int t) const { return acc[(kind * (kMaxSources + 1) + s) * (kMaxTargets + 1) + t]; }
  float& seesf(int c, int s, int t) { return sf[((c - 1) * (kMaxSources + 1) + s) * (kMaxTargets + 1) + t]; }
  float seesf(int c, int s, int t) const { return sf[((c - 1) * (kMaxSources + 1) + s) * (kMaxTargets + 1) + t]; }
  void clear() {
    std::fill(acc.begin(), acc.end(), 0.0f);
    std::fill(sf.begin(), sf.end(), 0.0f);
  }
};

// Run state.
struct State {
  Messages msg;
  qiro::TextWriter log_file;  // the case log, the KAPRUN log, or FOR050 in other runs
  qiro::PendingOutputs out;   // the SEE files, published when every age group is written
  std::string program = "vestin";
  std::string version = "VESTIN   Ver. 8.4 (Jly 15, 2006)";
  std::string banner;
  bool batch = false;
  std::string job_log;
  bool menu = false;
  bool kaprun = false;
  std::string stem, log_name;
  std::string index_path, rad_path, bet_path;
  int interp = 1;  // 1 PCHIP log-log, 2 linear

  StdLists std;
  Request req;
  Fixed fx;
  Masses mass;
  std::vector<Nuclide> nuc;
  std::array<int, 5> any_kind{};  // run-wide flags: photons <10, >=10, beta, electrons, alpha
  bool any_fission = false;
  std::vector<std::string> see_names;  // file name of each nuclide's SEE file
  std::vector<std::string> age_text;   // region-mass file age text per slot

  SafTables saf;
  bool photon_safs_loaded = false;
  bool el_alpha_loaded = false;
  LngTable lng_alpha, lng_elec;
  InterpTable it;
  std::array<float, kGridPts + 1> grid{};
  std::vector<float> bet_e, bet_y;  // beta spectrum of the current nuclide
  SeeTables see;

  // Current age slot (0-based) and standard age index.
  int slot = 0;
  int age_index = 1;

  // Open decay-data files.
  qiro::RecordFile index_file, rad_file, bet_file;

  // Paths of the data files actually read, by age slot (for the SEE header directory lines).
  std::vector<std::string> mass_paths, gsaf_paths, elaf_paths;
  std::string std_path;

  double mt(int t) const { return mass.tgt[slot][t]; }
  double ms(int s) const { return mass.src[slot][s]; }
};

}  // namespace qiro::vestin
