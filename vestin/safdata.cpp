/*
 * Fills the absorbed-fraction tables of one age in st.saf: photons from a file read by record
 * number, electrons and alphas from two consecutive blocks of a text file. Values for single
 * regions are read first, and composite sources are then derived from them and the region masses.
 * Region names are checked against the standard lists, so lists, request and masses must be loaded
 * beforehand. The order inside each reader matters, since later steps overwrite or use earlier
 * entries.
 */
#include "vestin/safdata.h"

#include "platform/fortran_format.h"
#include "vestin/masses.h"
#include "vestin/request.h"
#include "vestin/text.h"

namespace qiro::vestin {
namespace {

const std::string dq = "\"", six = "      ";

// Names are compared at eight columns, blanks included, so name must come padded as in the
// standard lists.
bool in_list(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == pad(n, 8)) return true;
  return false;
}

// Holds references to the State and the open file, so it must not outlive either.
struct PhotonReader {
  State& st;
  int slot;
  qiro::RecordFile& file;
  std::string file_name;

  // Reads the pair (s, t) and checks its names; returns the 12 SAFs and the names read.
  std::array<float, kNSafE> read(int s, int t, std::string* tgt_read = nullptr, std::string* src_read = nullptr) {
    // Two header records come first, then kMaxTargets records per source, with s and t counted
    // from 1: s = 1, t = 1 is record 3, and s = 2, t = 1 is record kMaxTargets + 3.
    long long rec = static_cast<long long>(s - 1) * kMaxTargets + t + 2;
    auto text = file.read(rec);
    if (!text)
      st.msg.fatal({"", " **** FATAL ERROR in standard input file " + pad(file_name, 12) + ": record " +
                            std::to_string(rec) + " is missing ****",
                    ""});
    std::string tr = lower(cols(*text, 0, 8)), sr = lower(cols(*text, 10, 8));
    // The record number is computed, not searched for, so a file built on another region list
    // would yield SAFs of the wrong pair without this check.
    if (tr != st.std.tgt[t] || sr != st.std.src[s])
      st.msg.fatal({"", " **** FATAL ERROR in standard input file " + pad(file_name, 12) + ": source & target names",
                    six + "read were " + dq + sr + dq + " & " + dq + tr + dq + "; expected " + dq + pad(st.std.src[s], 8) +
                        dq + " & " + dq + pad(st.std.tgt[t], 8) + dq,
                    six + "Probable problem: source & target regions in gamma SAF file and file",
                    six + st.std.file + " do not match ****", ""});
    std::array<float, kNSafE> v{};
    for (int k = 0; k < kNSafE; ++k) {
      try {
        // Fields are 9 wide from offset 18: the first covers columns 19-27, the second 28-36.
        v[k] = static_cast<float>(qiro::ff::read_real_field(cols(*text, 18 + 9 * k, 9)));
      } catch (const qiro::ff::FormatError&) {
        st.msg.fatal({"", " **** FATAL ERROR in standard input file " + pad(file_name, 12) + ": a SAF of record " +
                              std::to_string(rec) + " could not be read ****",
                      ""});
      }
    }
    if (tgt_read) *tgt_read = tr;
    if (src_read) *src_read = sr;
    return v;
  }
};

// The electron or alpha block: AFs over target masses, walls from contents, composite sources.
void read_el_alpha(State& st, int slot, qiro::TextReader& in, bool alpha) {
  const char* caller = alpha ? "AlphIn" : "BetaIn";
  const char* end = alpha ? "end alph" : "end elec";
  std::string file = age_file_name(st, "ElAlphAF.", slot);
  // Relies on fatal not returning, because the line is dereferenced right after the call.
  auto eof = [&]() {
    st.msg.fatal({"", " **** FATAL ERROR in standard input file " + pad(file, 12) + ": unexpected end of data",
                  six + "while reading " + (alpha ? "alpha" : "electron") + " AFs ****", ""});
  };
  auto age = in.next();
  if (!age) eof();
  auto label = in.next();
  if (!label) eof();
  // Kept because the adult-female rule at the end tests it.
  st.saf.age_in = CkHead(st, slot, *age, *label, caller, alpha ? "alpha afs" : "electron afs");
  auto& table = alpha ? st.saf.a : st.saf.b;
  std::fill(table.begin(), table.end(), 0.0f);
  // The index order is target, source here, the reverse of gsaf.
  auto saf = [&](int t, int s) -> float& { return alpha ? st.saf.asaf(t, s) : st.saf.bsaf(t, s); };
  for (;;) {
    auto line = in.next();
    if (!line) eof();
    std::string tn = lower(cols(*line, 0, 8));
    // Tested before the look-ups, or the end line would be taken for a target name and stop the
    // run.
    if (tn == end) break;
    std::string sn = lower(cols(*line, 10, 8));
    int s = FIndex(st, sn, "", 's', caller, slot);
    int t = FIndex(st, tn, "", 't', caller, slot);
    double af = 0.0;
    try {
      af = qiro::ff::read_real_field(cols(*line, 19, 10));
    } catch (const qiro::ff::FormatError&) {
      st.msg.fatal({"", " **** FATAL ERROR in standard input file " + pad(file, 12) + ": absorbed fraction",
                    six + "could not be read in line " + dq + *line + dq + " ****", ""});
    }
    double m = st.mt(t);
    // Dividing by the target mass gives the specific fraction: 0.5 over a mass of 250 is 0.002. A
    // zero mass gives 0 instead of a division by zero.
    saf(t, s) = m != 0.0 ? static_cast<float>(af / m) : 0.0f;
  }
  const Fixed& f = st.fx;
  const float nu = alpha ? 0.01f : 1.0f;
  const std::pair<int, int> walls[] = {{f.t_gb_wall, f.s_gb_cont},   {f.t_ub_wall, f.s_ub_cont},
                                       {f.t_st_wall, f.s_st_cont},   {f.t_si_wall, f.s_si_cont},
                                       {f.t_uli_wall, f.s_uli_cont}, {f.t_lli_wall, f.s_lli_cont},
                                       {f.t_ht_wall, f.s_ht_cont}};
  // A wall gets half of 1 / contents mass, times 0.01 for alphas: contents of 250 give 0.002 for
  // electrons and 0.00002 for alphas. This follows the file loop and so replaces a value read for
  // the same pair.
  for (auto [t, s] : walls) saf(t, s) = static_cast<float>(nu / (2.0 * st.ms(s)));
  const bool icrp66 = st.req.icrp66 == 1;
  for (int t : st.req.targets) {
    // Activity spread evenly over the body gives 1 / body mass. Blood uses the body mass too, not
    // its own.
    saf(t, f.s_body_tis) = saf(t, f.s_blood) = static_cast<float>(1.0 / st.ms(f.s_body_tis));
    // For the soft-tissue and "other" sources these two targets keep what the file gave, or zero.
    if (t == f.t_r_marrow || t == f.t_bone_sur) continue;
    saf(t, f.s_bt_soft) = static_cast<float>(1.0 / st.ms(f.s_bt_soft));
    std::string tested = st.std.tgt[t];
    // These five targets are looked up as lng_tiss, so requesting that source takes them out of
    // "other" together.
    if (icrp66 && (t == f.t_bbi_sec || t == f.t_bbi_bas || t == f.t_bbe_sec || t == f.t_ai || t == f.t_ln_th))
      tested = pad("lng_tiss", 8);
    // A target that is itself a counted source is not part of "other" and gets 0 from it. The
    // three targets named next stay in "other" whatever the request.
    bool counts = IsReqS(st, tested) == 1;
    if (icrp66 && (t == f.t_et1_bas || t == f.t_et2_bas || t == f.t_ln_et)) counts = false;
    saf(t, f.s_other) = counts ? 0.0f : static_cast<float>(1.0 / st.ms(f.s_other));
    // Takes back the value set just above, as this target does not exist in an adult female.
    if (st.saf.age_in == pad("adult female", 20) && t == f.t_testes) saf(t, f.s_other) = 0.0f;
  }
}

}  // namespace

// Stores the requested sources and meanwhile keeps a balance from which "other" follows. The
// whole-body step must precede "other" and soft tissue, which use its limited values.
void GammIn(State& st, int slot, qiro::RecordFile& file) {
  PhotonReader rd{st, slot, file, age_file_name(st, "PSAFTX66.", slot)};
  auto r1 = file.read(1), r2 = file.read(2);
  // A missing header record is passed on as an empty line, so CkHead deals with it.
  st.saf.age_in = CkHead(st, slot, r1 ? *r1 : "", r2 ? *r2 : "", "GammIn", "photon safs");
  std::fill(st.saf.g.begin(), st.saf.g.end(), 0.0f);
  const Fixed& f = st.fx;
  const Request& q = st.req;
  // Balance of SAF times mass per target and energy: regions outside "other" are subtracted, the
  // whole body is added. It is held in double to limit rounding in the differences. Row 0 is
  // unused, as targets count from 1.
  std::vector<std::array<double, kNSafE>> w(kMaxTargets + 1, std::array<double, kNSafE>{});

  // Requested sources.
  for (int s : q.sources) {
    // Both are derived further down instead of being read.
    if (s == f.s_bt_soft || s == f.s_other) continue;
    int read_s = s == f.s_blood ? f.s_body_tis : s;
    // Marks sources that are not subtracted here. ht_cont is among them because the heart pass
    // below subtracts it whether requested or not, and doing both would count it twice.
    bool keep = in_list(st.std.src[s], {"body_tis", "blood", "c_bone-s", "t_bone-s", "lng_cont", "gb_cont",
                                        "st_cont", "si_cont", "uli_cont", "lli_cont", "ub_cont", "ht_cont",
                                        "np_cont", "tb_cont", "p_cont", "ln_lung"});
    for (int t : q.targets) {
      auto v = rd.read(read_s, t);
      for (int k = 1; k <= kNSafE; ++k) {
        st.saf.gsaf(s, t, k) = v[k - 1];
        if (!keep) w[t][k - 1] -= static_cast<double>(v[k - 1]) * st.ms(s);
      }
    }
  }
  // Bone volumes that are not requested.
  auto bone_pass = [&](int b) {
    for (int t : q.targets) {
      auto v = rd.read(b, t);
      for (int k = 0; k < kNSafE; ++k) w[t][k] -= static_cast<double>(v[k]) * st.ms(b);
    }
  };
  // Once a bone region is requested, both bone volumes leave "other". A requested volume was
  // already subtracted in the source loop, hence the negated tests; with no bone region requested,
  // bone stays in "other".
  if (!q.c_bone_v && (q.c_bone_s || q.t_bone_s || q.t_bone_v)) bone_pass(f.s_c_bone_v);
  if (!q.t_bone_v && (q.t_bone_s || q.c_bone_s || q.c_bone_v)) bone_pass(f.s_t_bone_v);
  // Heart contents.
  for (int t : q.targets) {
    auto v = rd.read(f.s_ht_cont, t);
    for (int k = 1; k <= kNSafE; ++k) {
      w[t][k - 1] -= static_cast<double>(v[k - 1]) * st.ms(f.s_ht_cont);
      st.saf.gsaf(f.s_ht_cont, t, k) = v[k - 1];
    }
  }
  // Whole body, limited to 1 / M(body_tis) except for the bone surfaces.
  const double mbody = st.ms(f.s_body_tis);
  const float limit = static_cast<float>(1.0 / mbody);
  for (int t : q.targets) {
    std::string tr, sr;
    auto v = rd.read(f.s_body_tis, t, &tr, &sr);
    for (int k = 1; k <= kNSafE; ++k) {
      float value = v[k - 1];
      if (value > limit && t != f.t_bone_sur) {
        // The warning needs "other" in the request and an excess over 1 percent: with a limit of
        // 2.00E-5, a value of 2.01E-5 is lowered silently, while 2.05E-5 is lowered and logged.
        if (q.other && limit * 1.01f < value) {
          st.msg.to_log("");
          st.msg.to_log(" **** WARNING: for " + tr + "<-" + sr + "& iE=" + qiro::ff::fmt("(I2)", k) +
                        ", gamma saf changed from" + qiro::ff::fmt("(1PE10.3)", value));
          st.msg.to_log(six + "to limiting value of" + qiro::ff::fmt("(1PE10.3)", limit) +
                        "; may be error in gamma saf input file ****");
          st.msg.to_log("");
        }
        value = limit;
      }
      // Uses the limited value, so that the balance agrees with the stored SAF.
      w[t][k - 1] += static_cast<double>(value) * mbody;
      st.saf.gsaf(f.s_body_tis, t, k) = value;
    }
  }
  // Other: the whole body less the regions accounted for, over the mass of "other".
  for (int t : q.targets)
    for (int k = 1; k <= kNSafE; ++k) {
      // A body SAF of 2E-5 at mass 70000 gives 1.4; a region with 1E-5 at mass 2000 takes away
      // 0.02; 1.38 over an "other" of 68000 is 2.03E-5. A negative difference becomes 0.
      double v = w[t][k - 1] / st.ms(f.s_other);
      st.saf.gsaf(f.s_other, t, k) = v > 0.0 ? static_cast<float>(v) : 0.0f;
    }
  // Soft tissue: the whole body less both bone volumes.
  if (q.bt_soft) {
    for (int t : q.targets) {
      auto cv = rd.read(f.s_c_bone_v, t);
      auto tv = rd.read(f.s_t_bone_v, t);
      for (int k = 1; k <= kNSafE; ++k) {
        // Stored even when the bone volumes are not requested sources.
        st.saf.gsaf(f.s_c_bone_v, t, k) = cv[k - 1];
        st.saf.gsaf(f.s_t_bone_v, t, k) = tv[k - 1];
        // Starts from the whole-body entry written above, so the limit applied there carries over.
        double v = (static_cast<double>(st.saf.gsaf(f.s_body_tis, t, k)) * mbody -
                    static_cast<double>(cv[k - 1]) * st.ms(f.s_c_bone_v) -
                    static_cast<double>(tv[k - 1]) * st.ms(f.s_t_bone_v)) /
                   st.ms(f.s_bt_soft);
        st.saf.gsaf(f.s_bt_soft, t, k) = static_cast<float>(v);
      }
    }
  }
}

// Stops behind "end elec", which leaves the reader at the alpha header for AlphIn.
void BetaIn(State& st, int slot, qiro::TextReader& file) { read_el_alpha(st, slot, file, false); }
void AlphIn(State& st, int slot, qiro::TextReader& file) { read_el_alpha(st, slot, file, true); }

}  // namespace qiro::vestin
