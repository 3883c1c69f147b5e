// Checks of the shipped demo data set (data/dat, data/ini): every file is read the way the
// programs read it, and the files agree with each other (every nuclide of the index is found,
// every region of the models is a standard name with a mass at every age, the absorbed-fraction
// tables cover the standard pairs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/recordfile.h"
#include "platform/stop.h"
#include "platform/textfile.h"
#include "support/decaydata.h"
#include "support/regmass.h"
#include "support/stdnames.h"
#include "torvale/context.h"
#include "torvale/deffile.h"
#include "torvale/timegrid.h"

namespace qiro::test {
namespace {

namespace fs = std::filesystem;
// The root comes from the build-time macro QIRO_SOURCE_DIR, so the tests read the data in the
// source tree whatever the working directory is.
const std::string kData = std::string(QIRO_SOURCE_DIR) + "/data";
const std::string kDat = kData + "/dat";
const std::string kBio = kDat + "/bio/demo";
// The order matters: the TORVALE.INI check takes the first six entries by index, so "AF" has to
// stay last.
const std::vector<std::string> kSuffixes = {"A00", "A01", "A05", "A10", "A15", "AM", "AF"};

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
// Cuts a fixed-column field and pads it with blanks to the full width, so short lines read as if
// blank-filled: col("abc", 2, 4) gives "bc" and two blanks, and a field wholly past the end is all
// blanks. `from` must be at least 1, because from - 1 is unsigned.
std::string col(const std::string& line, size_t from, size_t width) {  // 1-based columns
  if (line.size() < from) return std::string(width, ' ');
  std::string s = line.substr(from - 1, width);
  s.resize(width, ' ');
  return s;
}
std::vector<std::string> lines_of(const std::string& path) {
  auto l = qiro::read_all_lines(path);
  EXPECT_TRUE(l.has_value()) << path;
  return l ? *l : std::vector<std::string>{};
}
// Drops the blanks, inner ones too, before converting, so "1.5 E-3" reads as 1.5E-3. Trailing
// characters that are not part of the number record a failure but still return the leading value;
// an all-blank field makes std::stod throw, which ends the test as failed.
double number(const std::string& field) {
  std::string f;
  for (char c : field)
    if (c != ' ') f += c;
  size_t used = 0;
  const double v = std::stod(f, &used);
  EXPECT_EQ(used, f.size()) << "\"" << field << "\"";
  return v;
}

// The list is read on the first call and then shared by the tests of this process. It is read
// under the VESTIN rules; the TORVALE reading is made separately where the two are compared.
const qiro::StdNames& std_names() {
  static const qiro::StdNames names = qiro::read_std_names(kDat + "/mis/STDNAMES.TXT", qiro::vestin_std_rules());
  return names;
}
// Names are trimmed so that lookups can use plain literals. Duplicates merge in the set, which is
// what lets the collision check compare its size with that of the list.
std::set<std::string> lower_set(const std::vector<qiro::StdNameEntry>& v) {
  std::set<std::string> out;
  for (const auto& e : v) out.insert(trim(e.lower));
  return out;
}

// ---------------------------------------------------------------------------- decay data
TEST(DemoDecayData, EveryNuclideIsFoundAndItsDaughtersExist) {
  qiro::decay::DecayIndex index(kDat + "/nuc/demo.ndx");
  qiro::decay::RadiationFile rad(kDat + "/nuc/demo.rad");
  qiro::decay::BetaFile bet(kDat + "/nuc/demo.bet");
  const auto head = index.head();
  // Without this an empty index would skip the loop below and pass with nothing checked.
  ASSERT_GE(head.last, head.first);
  for (int n = head.first; n <= head.last; ++n) {
    const auto rec = index.record(n);
    SCOPED_TRACE(rec.NucNam);
    // Looking up a record's own name must lead back to the same record. Together with the strict
    // ordering on the next line, this rules out two records with one name.
    EXPECT_EQ(index.NucFind(rec.NucNam), n);
    if (n > head.first) { EXPECT_LT(index.name_at(n - 1), index.name_at(n)) << "index not sorted"; }
    double fission_branch = 0.0;
    int fission_daughters = 0;
    for (int k = 0; k < 3; ++k) {
      const int d = rec.DauRec[k];
      // Zero marks an unused daughter slot. The loop goes on instead of stopping, so a daughter
      // stored after a gap is still checked.
      if (d == 0) continue;
      EXPECT_GT(rec.Branch[k], 0.0);
      EXPECT_LE(rec.Branch[k], 1.0);
      // The fission marker is handled before the range check because it does not point to a
      // nuclide record and has no name to look up.
      if (d == qiro::decay::kFissionRecord) {
        // Spontaneous fission: the last daughter, the chain member "Sf".
        fission_branch = rec.Branch[k];
        ++fission_daughters;
        // Testing k == 2 first keeps the look-ahead within the three slots: for the last slot
        // DauRec[k + 1] is not evaluated.
        EXPECT_TRUE(k == 2 || rec.DauRec[k + 1] == 0) << "fission is not the last daughter";
        continue;
      }
      // Fatal, because the next line uses d to fetch a name from the index.
      ASSERT_TRUE(d >= head.first && d <= head.last) << "daughter record " << d;
      EXPECT_EQ(index.NucFind(index.name_at(d)), d);
    }
    EXPECT_LE(fission_daughters, 1);
    // SpFiss must agree with the daughter list: 1 when a fission daughter is present, 0 when there
    // is none.
    EXPECT_EQ(rec.SpFiss, fission_daughters);
    EXPECT_GE(rec.Ealpha, 0.0);
    EXPECT_GE(rec.Ebeta, 0.0);
    EXPECT_GE(rec.Egamma, 0.0);
    // The counts by type must add up to the total, for instance 2 + 3 + 1 + 0 + 4 + 1 = 11. The
    // alpha sum further down finds its records by position from these counts.
    EXPECT_EQ(rec.RadCnt, rec.nPhotLT10 + rec.nPhotGE10 + rec.nBeta + rec.nElec + rec.nAlpha + rec.SpFiss);
    const auto recs = rad.records(rec.RadOff, rec.RadCnt);
    for (const auto& r : recs) {
      EXPECT_GT(r.Frequency, 0.0);
      EXPECT_GT(r.Energy, 0.0);
    }
    if (rec.SpFiss == 1 && !recs.empty()) {
      // The fission record closes the nuclide's records: the branch per 100 decays and the
      // mean neutrons per fission; the alpha lines share what fission leaves.
      const auto& f = recs.back();
      // Frequency is per 100 decays and the index branch is a fraction, hence the factor: a
      // frequency of 3.0 has to match a branch of 0.03.
      EXPECT_NEAR(f.Frequency * 0.01, fission_branch, 1e-6);
      EXPECT_GT(f.Energy, 2.0);
      EXPECT_LT(f.Energy, 5.0);
      double alpha = 0.0;
      // The alpha records stand directly before the closing fission record. With RadCnt 11 and
      // nAlpha 4, i runs from 6 to 9 and record 10 is the fission one.
      for (int i = rec.RadCnt - 1 - rec.nAlpha; i < rec.RadCnt - 1; ++i) alpha += recs[static_cast<std::size_t>(i)].Frequency;
      EXPECT_LE(alpha + f.Frequency, 100.0 + 1e-6);
    }
    if (rec.nBeta > 0) {
      // A beta emitter needs a record number in the beta file; the assertion stops the test before
      // a spectrum is requested with a zero or negative one.
      ASSERT_GT(rec.BetRec, 0);
      const auto spec = bet.spectrum(rec.BetRec, rec.BetPts);
      EXPECT_EQ(trim(spec.name), trim(rec.NucNam));
      EXPECT_GT(spec.Emax, 0.0);
      EXPECT_TRUE(std::all_of(spec.Y.begin(), spec.Y.end(), [](double y) { return y >= 0.0; }));
    }
  }
}

// ---------------------------------------------------------------------------- standard names
TEST(DemoStandardNames, BothProgramsReadTheFileAndFindTheirNames) {
  const auto& v = std_names();
  const auto t = qiro::read_std_names(kDat + "/mis/STDNAMES.TXT", qiro::torvale_std_rules());
  EXPECT_EQ(t.sources.size(), v.sources.size());

  // The lower-cased sets come from the VESTIN reading. From the TORVALE reading, just the number
  // of sources is compared.
  const auto src = lower_set(v.sources), tgt = lower_set(v.targets);
  for (const char* s : {"r_marrow", "c_bone-s", "c_bone-v", "t_bone-s", "t_bone-v", "body_tis", "blood", "bt-soft",
                        "other", "gb_cont", "ub_cont", "st_cont", "si_cont", "uli_cont", "lli_cont", "ht_cont",
                        "lng_cont", "lng_tiss", "muscle", "et1-sur", "et2-sur", "et2-bnd", "et2-seq", "ln-et",
                        "bbi-gel", "bbi-sol", "bbi-bnd", "bbi-seq", "bbe-gel", "bbe-sol", "bbe-bnd", "bbe-seq",
                        "ai", "ln-th", "np_cont", "tb_cont", "p_cont", "ln_lung"})
    EXPECT_TRUE(src.count(s)) << "source " << s;
  // The programs' fixed targets and the organs of the effective dose.
  for (const char* s : {"r_marrow", "bone_sur", "gb_wall", "ub_wall", "st_wall", "si_wall", "uli_wall", "lli_wall",
                        "ht_wall", "lng_tiss", "lung_tb", "lung_p", "testes", "et1-bas", "et2-bas", "ln-et",
                        "bbi-bas", "bbi-sec", "bbe-sec", "ai", "ln-th", "liver", "thyroid", "breasts", "thymus",
                        "skin", "ovaries", "adrenals", "kidneys", "pancreas", "spleen", "uterus", "brain", "muscle"})
    EXPECT_TRUE(tgt.count(s)) << "target " << s;
  // Written forms that TORVALE compares exactly.
  std::set<std::string> written;
  // This set takes e.name, not e.lower, so that upper and lower case count in the comparison.
  for (const auto& e : v.sources) written.insert(trim(e.name));
  for (const char* s : {"Body_Tis", "Ht_Cont", "C_Bone-V", "T_Bone-V", "C_Bone-S", "T_Bone-S", "Other"})
    EXPECT_TRUE(written.count(s)) << s;
  // The age names of the request file at positions 1 to 6; "adult female" at 7.
  const std::vector<std::string> ages = {"newborn", "age 1", "age 5", "age 10", "age 15", "adult male", "adult female"};
  // Fatal, so that the loop below can index both lists with the same i.
  ASSERT_EQ(v.ages.size(), ages.size());
  for (size_t i = 0; i < ages.size(); ++i) { EXPECT_EQ(trim(v.ages[i].lower), ages[i]); }
  // No two names of a list collide once lower-cased.
  EXPECT_EQ(src.size(), v.sources.size());
  // A name that occurs twice after lower-casing would leave the set smaller than the list.
  EXPECT_EQ(tgt.size(), v.targets.size());
}

// ---------------------------------------------------------------------------- region masses
TEST(DemoRegionMasses, EveryStandardNameHasAMassAtEveryAge) {
  const auto& names = std_names();
  for (const auto& sfx : kSuffixes) {
    SCOPED_TRACE(sfx);
    const auto m = qiro::read_region_masses(kDat + "/saf/RegMass." + sfx);
    EXPECT_EQ(lower(trim(m.targets.label)), "mass target");
    EXPECT_EQ(lower(trim(m.sources.label)), "mass source");
    std::map<std::string, double> tm, sm;
    // Keys are trimmed but keep their case, so the mass file has to spell a region exactly as
    // STDNAMES.TXT does.
    for (const auto& r : m.targets.rows) tm[trim(r.name)] = r.mass;
    for (const auto& r : m.sources.rows) sm[trim(r.name)] = r.mass;
    for (const auto& t : names.targets) {
      // The presence test comes before the use of tm[...], because operator[] on a missing name
      // would insert it with mass 0 and hide the real cause.
      ASSERT_TRUE(tm.count(trim(t.name))) << "target " << t.name;
      EXPECT_GT(tm[trim(t.name)], 0.0) << t.name;
    }
    for (const auto& s : names.sources) {
      const std::string n = trim(s.name);
      ASSERT_TRUE(sm.count(n)) << "source " << n;
      // These two sources must be listed, yet with mass zero. A positive mass here is a failure,
      // while the other sources fail on zero.
      if (n == "Other" || n == "BT-Soft")
        EXPECT_EQ(sm[n], 0.0) << n << " is formed by the programs";
      else
        EXPECT_GT(sm[n], 0.0) << n;
    }
    EXPECT_EQ(trim(m.sources.rows.front().name), "Other") << "Other first: VESTIN replaces its running mass there";
    // A plausibility bound: the body tissue has to outweigh the sum of four of its parts at each
    // age.
    EXPECT_GT(sm["Body_Tis"], sm["Muscle"] + sm["Liver"] + sm["C_Bone-V"] + sm["T_Bone-V"]);
    // "AF" is left out here, as it is in the RegMass keys checked for TORVALE.INI. For the other
    // suffixes the sources-only reader must find as many rows as the full reader.
    if (sfx != "AF") {
      const auto t = qiro::read_source_masses(kDat + "/saf/RegMass." + sfx);
      EXPECT_EQ(t.sources.rows.size(), m.sources.rows.size());
    }
  }
}

// ---------------------------------------------------------------------------- absorbed fractions
TEST(DemoAbsorbedFractions, PhotonFilesHoldEveryStandardPairByRecordNumber) {
  const auto& names = std_names();
  for (const auto& sfx : kSuffixes) {
    SCOPED_TRACE(sfx);
    qiro::RecordFile f;
    ASSERT_TRUE(f.open(kDat + "/saf/PSAFTX66." + sfx, qiro::RecordFile::Mode::read));
    // The length follows from the layout read below: 18 columns for the names and their gaps plus
    // 12 values of 9 columns, 18 + 108 = 126.
    EXPECT_EQ(f.record_length(), 126);
    EXPECT_EQ(lower(trim(f.read(2).value_or(""))), "photon safs");
    const auto m = qiro::read_region_masses(kDat + "/saf/RegMass." + sfx);
    std::map<std::string, double> tmass;
    // The key is the stored lower-cased name without trimming, matching the names.targets[t].lower
    // used for the lookup below.
    for (const auto& r : m.targets.rows) tmass[r.lower] = r.mass;
    for (size_t s = 0; s < names.sources.size(); ++s) {
      for (size_t t = 0; t < names.targets.size(); ++t) {
        // Records are addressed by position: 37 targets per source, after two leading records. The
        // first pair is record 3; s = 2 and t = 5 give 74 + 5 + 3 = 82. Adding or reordering a
        // standard name therefore shifts the records, and the two name comparisons below show it.
        const auto rec = f.read(static_cast<std::int64_t>(s * 37 + t + 3));
        ASSERT_TRUE(rec.has_value()) << names.sources[s].name << " " << names.targets[t].name;
        ASSERT_EQ(lower(col(*rec, 1, 8)), names.targets[t].lower);
        ASSERT_EQ(lower(col(*rec, 11, 8)), names.sources[s].lower);
        for (int k = 0; k < 12; ++k) {
          // The fields start at columns 19, 28 and so on up to 118; the twelfth ends at column
          // 126, the end of the record.
          const double saf = number(col(*rec, 19 + 9 * k, 9));
          EXPECT_GE(saf, 0.0);
          // A specific absorbed fraction is per unit of target mass, so multiplying by the mass
          // gives the fraction itself: 0.002 times 310 is 0.62. The small excess over 1 allows for
          // the rounding of the printed values.
          EXPECT_LE(saf * tmass[names.targets[t].lower], 1.0 + 1e-3) << *rec;  // an absorbed fraction
        }
      }
    }
  }
}

// Walks through the file with one running line index. The electron block and then the alpha block
// each consist of two heading lines, of which the second holds the title, the pair lines, and a
// line starting with "end ".
TEST(DemoAbsorbedFractions, ElectronAndAlphaFilesNameStandardRegions) {
  const auto& names = std_names();
  const auto src = lower_set(names.sources), tgt = lower_set(names.targets);
  for (const auto& sfx : kSuffixes) {
    SCOPED_TRACE(sfx);
    const auto lines = lines_of(kDat + "/saf/ElAlphAF." + sfx);
    size_t i = 0;
    for (const std::string block : {"electron afs", "alpha afs"}) {
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lower(trim(col(lines[i + 1], 1, 12))), block);
      i += 2;
      // Collects the regions that occur as source and target of one pair. After the block, a
      // target that is also a standard source must be among them.
      std::set<std::string> self;
      for (; i < lines.size() && lower(col(lines[i], 1, 8)).rfind("end ", 0) != 0; ++i) {
        const std::string t = lower(trim(col(lines[i], 1, 8))), s = lower(trim(col(lines[i], 11, 8)));
        EXPECT_TRUE(tgt.count(t)) << lines[i];
        EXPECT_TRUE(src.count(s)) << lines[i];
        const double af = number(col(lines[i], 20, 10));
        EXPECT_TRUE(af >= 0.0 && af <= 1.0) << lines[i];
        if (s == t) self.insert(t);
      }
      ASSERT_LT(i, lines.size()) << "block without its end line";
      // Steps over the end line, so that the alpha block starts at its own first heading line.
      ++i;
      for (const auto& t : tgt)
        if (src.count(t)) { EXPECT_TRUE(self.count(t)) << "no self-absorption pair for " << t; }
    }
  }
}

TEST(DemoAbsorbedFractions, RespiratoryTractTablesFitTheirCapacities) {
  const auto& names = std_names();
  const auto src = lower_set(names.sources), tgt = lower_set(names.targets);
  // The limits are the largest pair and energy counts accepted for each table. A first_energy of
  // 0.0 means that the starting energy is not compared.
  struct Table { const char* file; size_t max_pairs, max_energies; double first_energy; };
  for (const Table tab : {Table{"AF_Alpha.lng", 17, 28, 2.0}, Table{"AF_Elec.lng", 19, 49, 0.0}}) {
    SCOPED_TRACE(tab.file);
    const auto lines = lines_of(kDat + "/saf/" + tab.file);
    std::istringstream head(lines.at(0));
    size_t n = 0, m = 0;
    head >> n >> m;
    ASSERT_TRUE(n > 0 && n <= tab.max_pairs && m > 1 && m <= tab.max_energies);
    // One line of counts, one of source names, one of target names, then m energy rows. The exact
    // size makes the later accesses to lines[3 + r] valid.
    ASSERT_EQ(lines.size(), m + 3);
    for (size_t p = 0; p < n; ++p) {
      // The names start one column further right than the values: pair 0 has its name in columns 8
      // to 15 and its value in columns 7 to 14.
      EXPECT_TRUE(src.count(lower(trim(col(lines[1], 8 + 8 * p, 8))))) << p;
      EXPECT_TRUE(tgt.count(lower(trim(col(lines[2], 8 + 8 * p, 8))))) << p;
    }
    // Starts below zero so that a table may begin at energy 0 and still pass the strictly rising
    // check.
    double last = -1.0;
    for (size_t r = 0; r < m; ++r) {
      const std::string& row = lines[3 + r];
      const double e = number(col(row, 1, 6));
      EXPECT_GT(e, last);
      if (r == 0 && tab.first_energy > 0) { EXPECT_DOUBLE_EQ(e, tab.first_energy); }
      last = e;
      for (size_t p = 0; p < n; ++p) {
        const double af = number(col(row, 7 + 8 * p, 8));
        EXPECT_TRUE(af >= 0.0 && af <= 1.0) << row;
      }
    }
  }
}

// ---------------------------------------------------------------------------- model files
// The source region of a compartment as TORVALE forms it: the name without a final "_x",
// cut to 8 characters (the ICRP-30 lung compartments map to fixed regions).
std::string region_of(const std::string& comp) {
  // Expects a trimmed name, since trailing blanks would turn into underscores. The suffix has to
  // go before the cut to 8 characters: "ub_cont_1" becomes "ub_cont", whereas cutting first would
  // leave "ub_cont_" with a suffix that is no longer recognised.
  std::string n = lower(comp);
  for (auto& c : n)
    if (c == ' ') c = '_';
  if (n.rfind("lng_cont_", 0) == 0) return "lng_cont";
  if (n.size() >= 2 && n[n.size() - 2] == '_') n.resize(n.size() - 2);
  return n.substr(0, 8);
}
// Matches by prefix, so numbered or suffixed forms such as "urine_2" count as well. Excretion
// compartments are exempt from the source region check, as they are no standard regions.
bool is_sink(const std::string& comp) {
  const std::string n = lower(comp);
  return n.rfind("feces", 0) == 0 || n.rfind("urine", 0) == 0 || n.rfind("excreta", 0) == 0;
}

// Runs the TORVALE readers on string streams, so their messages can be shown when a test fails.
// The member order matters: console is built on in and out and must be declared after them.
// googletest makes a new fixture for each test, so no output carries over.
struct ReaderFixture : ::testing::Test {
  std::istringstream in;
  std::ostringstream out;
  qiro::Console console{in, out};
  qiro::torvale::RunContext ctx;
  void SetUp() override {
    ctx.console = &console;
    ctx.batch = true;
  }
};

using DemoModelFiles = ReaderFixture;

TEST_F(DemoModelFiles, SystemicAndRouteFilesParseAndNameStandardRegions) {
  const auto src = lower_set(std_names().sources);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(kBio))
    if (e.path().extension() == ".def" || e.path().extension() == ".git") files.push_back(e.path().string());
  // Directory iteration has no defined order; sorting makes the order of the files, and so of the
  // failures, repeatable.
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 19u);  // 18 elements and the GI tract
  for (const auto& path : files) {
    SCOPED_TRACE(path);
    // A reader that gives up throws Stop. Catching it inside the loop records the failure with the
    // console text and goes on to the next file.
    try {
      qiro::torvale::DefFile f(ctx, path, "TEST");
      EXPECT_LE(f.ages().front(), 100) << "the youngest standard age at intake lies below the first age";
      qiro::torvale::DefTransfer t;
      int lines = 0;
      while (f.next(t, true)) {
        ++lines;
        // A transfer carries one rate per age of the file, so the two counts must be equal.
        ASSERT_EQ(static_cast<int>(t.rates.size()), f.nage());
        for (float r : t.rates) { EXPECT_GE(r, 0.0f) << t.donor << " -> " << t.receiver; }
        // Material that has reached an excretion compartment stays there, so such a compartment
        // may receive but not give.
        EXPECT_FALSE(is_sink(t.donor)) << t.donor;
        if (!is_sink(t.receiver)) { EXPECT_TRUE(src.count(region_of(trim(t.receiver)))) << t.receiver; }
      }
      // Makes a file that opens but yields no transfer fail.
      EXPECT_GT(lines, 0);
    } catch (const qiro::Stop&) {
      ADD_FAILURE() << out.str();
    }
  }
}

TEST_F(DemoModelFiles, TimeGridsFitTheSolver) {
  try {
    const auto st = qiro::torvale::read_step_table(ctx, kBio + "/timin.dat");
    int NumWrt = qiro::torvale::kMaxOutputTimes;
    const auto times = qiro::torvale::read_output_times(ctx, kBio + "/writim.dat", NumWrt);
    ASSERT_GT(times.count(), 10);
    ASSERT_LE(times.count(), 150);
    // No output time lies within rounding distance of a step end (a block would then come one
    // step late or early), and the steps reach 100 years after intake.
    std::vector<double> ends;
    double t = 0.0;
    // The running sum gives the end of each step, counted from intake at 0. The step numbers are
    // 1-based.
    for (int i = 1; i <= st.N[1]; ++i) ends.push_back(t += qiro::torvale::step_length(st, i));
    // 100 years of 365 days; the tolerance takes up the rounding of the long sum.
    EXPECT_GE(t, 36500.0 - 1e-6);
    for (int k = 1; k <= times.count(); ++k) {
      const double T = times.T_out[k];
      if (k > 1) { EXPECT_GT(T, times.T_out[k - 1]); }
      // Finds the step containing T, the first whose end is not before T. With ends 1, 3, 7 and T
      // = 4 that is the step from 3 to 7, of length 4, and the distances 3 and 1 both exceed 0.4.
      // T = 3 would fail, as its distance to the end is 0.
      const auto next = std::lower_bound(ends.begin(), ends.end(), T);
      // Has to be fatal: past the last step `next` is the end iterator and must not be
      // dereferenced.
      ASSERT_NE(next, ends.end()) << T << " after the last step";
      const double step = *next - (next == ends.begin() ? 0.0 : *(next - 1));
      EXPECT_GT(*next - T, 0.1 * step) << T;
      EXPECT_GT(T - (*next - step), 0.1 * step) << T;
    }
  } catch (const qiro::Stop&) {
    FAIL() << out.str();
  }
}

// A lung file has its counts in the second line, n compartments from the fifth line on, then
// transfers up to "EOF Data". The deposition file is compared last, by position, with the first
// compartments of icrp66f.
TEST(DemoModelFilesFormat, LungFilesListTheirCompartmentsAndDepositionComesFirst) {
  const auto src = lower_set(std_names().sources);
  for (const std::string name : {"icrp66f", "icrp66m", "icrp66s", "icrp30d", "icrp30w", "icrp30y", "pu_ins"}) {
    SCOPED_TRACE(name);
    const auto lines = lines_of(kBio + "/" + name + ".lng");
    const int n = static_cast<int>(number(col(lines.at(1), 1, 4)));
    if (name.rfind("icrp", 0) != 0) {  // a special file carries its own deposition fractions
      const int m = static_cast<int>(number(col(lines.at(1), 5, 4)));
      ASSERT_TRUE(m > 0 && m <= 12 && m <= n);
      double total = 0.0;
      for (int i = 0; i < m; ++i) total += number(col(lines.at(4 + i), 11, 10));
      EXPECT_TRUE(total > 0.2 && total < 0.95) << total;
    }
    // Blood is a valid end of a transfer without being listed as a lung compartment, so it is put
    // in beforehand.
    std::set<std::string> comps = {"blood"};
    for (int i = 0; i < n; ++i) {
      const std::string c = lower(trim(col(lines.at(4 + i), 1, 10)));
      comps.insert(c);
      if (!is_sink(c)) { EXPECT_TRUE(src.count(region_of(c))) << c; }
      // The fifth character selects icrp30d, icrp30w and icrp30y. Their first ten compartments
      // must be lng_cont_a to lng_cont_j in this order.
      if (name[4] == '3' && i < 10) { EXPECT_EQ(c, std::string("lng_cont_") + static_cast<char>('a' + i)); }
    }
    size_t i = 4 + n;
    int transfers = 0;
    for (; i < lines.size() && col(lines[i], 1, 8) != "EOF Data"; ++i, ++transfers) {
      EXPECT_TRUE(comps.count(lower(trim(col(lines[i], 1, 10))))) << lines[i];
      EXPECT_TRUE(comps.count(lower(trim(col(lines[i], 13, 10))))) << lines[i];
      EXPECT_GT(number(col(lines[i], 23, 11)), 0.0) << lines[i];
    }
    // The loop also ends when the lines run out; an index still inside the file shows that the end
    // line was met.
    EXPECT_LT(i, lines.size()) << "no end line";
    EXPECT_GT(transfers, 5);
  }
  // The deposition entries of ICRP66.DEP are the first compartments of the ICRP-66 files.
  const auto lng = lines_of(kBio + "/icrp66f.lng");
  qiro::RecordFile dep;
  ASSERT_TRUE(dep.open(kBio + "/ICRP66.DEP", qiro::RecordFile::Mode::read));
  const std::string r2 = dep.read(2).value(), r4 = dep.read(4).value();
  const int namad = static_cast<int>(number(col(r2, 1, 4))), m = static_cast<int>(number(col(r2, 5, 4)));
  ASSERT_TRUE(namad > 1 && namad <= 15 && m > 0 && m <= 12);
  // Record 4 describes the file itself: the record length and the format of the entries, which
  // must fit the columns read below.
  EXPECT_EQ(static_cast<int>(number(col(r4, 1, 4))), dep.record_length());
  EXPECT_EQ(trim(col(r4, 6, 12)), "(A7,7E10.3)");
  EXPECT_EQ(dep.record_count(), 90 + m);
  std::vector<int> starts;
  // Six blocks of m entries, with two further records between starts, and a seventh at record 91.
  // For m = 10 the starts are 7, 19, 31, 43, 55 and 67. At the limit m = 12 the sixth block covers
  // records 77 to 88 and stays clear of 91. The last block ends at 90 + m, the record count tested
  // above.
  for (int j = 0; j < 6; ++j) starts.push_back(7 + j * (m + 2));
  starts.push_back(91);
  for (int start : starts) {
    double total = 0.0;
    for (int k = 0; k < m; ++k) {
      const std::string rec = dep.read(start + k).value();
      // Names are compared over 7 columns, the width of the name field here. Just the .lng side is
      // lower-cased, so the deposition file must already hold lower-case names.
      EXPECT_EQ(trim(col(rec, 1, 7)), lower(trim(col(lng.at(4 + k), 1, 7)))) << start + k;
      for (int a = 0; a < namad; ++a) {
        const double f = number(col(rec, 8 + 10 * a, 10));
        EXPECT_GT(f, 0.0) << rec;
        if (a == 2) total += f;  // 1 micrometre
      }
    }
    EXPECT_TRUE(total > 0.2 && total < 0.95) << "total deposit at 1 um, block at record " << start;
  }
}

TEST(DemoModelFilesFormat, F1BladderAgeAndApportionmentFiles) {
  for (const auto& e : fs::directory_iterator(kBio)) {
    if (e.path().extension() != ".gf1") continue;
    SCOPED_TRACE(e.path().string());
    const auto lines = lines_of(e.path().string());
    const int n = static_cast<int>(number(col(lines.at(1), 1, 4)));
    ASSERT_EQ(lines.size(), static_cast<size_t>(5 + n));
    // Below any valid age, so that a first age of 0 passes while repeated or falling ages fail.
    int last = -1;
    for (int i = 0; i < n; ++i) {
      std::istringstream in(lines[5 + i]);
      double f1 = -1;
      int age = -1;
      in >> f1 >> age;
      EXPECT_TRUE(f1 > 0.0 && f1 <= 1.0) << lines[5 + i];
      EXPECT_GT(age, last);
      last = age;
    }
  }
  const auto bld = lines_of(kBio + "/icrp67.bld");
  const int nage = static_cast<int>(number(col(bld.at(1), 1, 3)));
  ASSERT_EQ(bld.size(), static_cast<size_t>(6 + nage));
  EXPECT_EQ(lower(trim(col(bld.back(), 1, 10))), "ub_cont");
  EXPECT_EQ(lower(trim(col(bld.back(), 13, 10))), "urine");

  const auto age = lines_of(kBio + "/intakexp.age");
  const int count = static_cast<int>(number(col(age.at(1), 1, 6)));
  ASSERT_TRUE(count >= 1 && count <= 10 && age.size() == static_cast<size_t>(2 + count));
  EXPECT_EQ(trim(age.back()), "7300");

  const auto las = lines_of(kDat + "/mis/lungas.dat");
  ASSERT_EQ(las.size(), 9u);
  EXPECT_FALSE(trim(las[0]).empty());
  EXPECT_DOUBLE_EQ(number(col(las[1], 21, 10)), 18250.0);
  // Two separate groups of fractions, the third to fifth lines and the sixth to ninth, must each
  // add up to 1.
  EXPECT_NEAR(number(col(las[2], 11, 10)) + number(col(las[3], 11, 10)) + number(col(las[4], 11, 10)), 1.0, 1e-9);
  EXPECT_NEAR(number(col(las[5], 11, 10)) + number(col(las[6], 11, 10)) + number(col(las[7], 11, 10)) +
                  number(col(las[8], 11, 10)), 1.0, 1e-9);
}

TEST(DemoModelFilesFormat, ChoiceListsHaveTheirSections) {
  // Reduces a file to its section words in order of appearance. Case counts, and a data line that
  // begins with one of these letter groups would be taken as a section word too.
  auto keywords = [](const std::string& path) {
    std::vector<std::string> k;
    for (const auto& l : lines_of(path)) {
      const std::string c = col(l, 1, 4);
      if (c.rfind("NUC", 0) == 0 || c.rfind("INT", 0) == 0 || c.rfind("USE", 0) == 0 || c.rfind("BIO", 0) == 0 ||
          c.rfind("END", 0) == 0 || c.rfind("ELE", 0) == 0)
        k.push_back(trim(c.substr(0, c == "USER" ? 4 : 3)));
    }
    return k;
  };
  EXPECT_EQ(keywords(kBio + "/$BIODEF.DAT"), (std::vector<std::string>{"NUC", "END", "INT", "END", "USE", "END"}));
  EXPECT_EQ(keywords(kBio + "/$F1DEF.DAT"), (std::vector<std::string>{"BIO", "END", "USER", "END"}));
  EXPECT_EQ(keywords(kDat + "/mis/$LNGDEF.DAT"), (std::vector<std::string>{"ELE", "END"}));
}

// ---------------------------------------------------------------------------- INI templates
std::map<std::string, std::string> ini_records(const std::string& name) {
  std::map<std::string, std::string> out;
  const auto lines = lines_of(kData + "/ini/" + name);
  EXPECT_LE(lines.size(), 40u) << name << ": only the first 40 records are searched";
  for (const auto& l : lines) {
    std::istringstream in(l);
    std::string key;
    in >> key;
    std::string rest;
    std::getline(in, rest);
    rest = trim(rest);
    std::string value = rest;
    if (!rest.empty() && rest[0] == '\'') value = rest.substr(1, rest.find('\'', 1) - 1);
    else value = rest.substr(0, rest.find(' '));
    // A repeated key is reported here; the assignment below then keeps the later value.
    EXPECT_FALSE(out.count(lower(key))) << name << ": key twice: " << key;
    out[lower(key)] = value;
  }
  return out;
}

TEST(DemoIniTemplates, EveryKeyTheProgramsLookUpNamesAShippedFile) {
  // The templates still hold this placeholder, so it is replaced by hand below: @QIRO_ROOT@/dat/x
  // is looked for as kData + "/dat/x".
  const std::string root = "@QIRO_ROOT@";
  auto check = [&](const std::string& ini, const std::vector<std::string>& keys) -> std::map<std::string, std::string> {
    const auto recs = ini_records(ini);
    for (const auto& k : keys) {
      SCOPED_TRACE(ini + " " + k);
      // A missing key is recorded without ending the test, so one run reports the faulty keys of a
      // template together.
      if (!recs.count(lower(k))) {
        ADD_FAILURE() << "key missing";
        continue;
      }
      const std::string v = recs.at(lower(k));
      if (v.rfind(root + "/dat/", 0) != 0) {
        ADD_FAILURE() << "not a path of the tree: " << v;
        continue;
      }
      EXPECT_TRUE(fs::is_regular_file(kData + v.substr(root.size()))) << v;
      // The length after the placeholder is what counts; at the limit of 40 characters, 24 of the
      // 64 columns remain for the real root.
      EXPECT_LE(v.size() - root.size(), 40u) << "leaves too little of the 64 columns for the root";
    }
    return recs;
  };
  std::vector<std::string> tor = {"index.dat", "stdnames.txt", "timin.dat", "writim.dat", "intakexp.age",
                                  "icrp30.git", "icrp67.bld", "icrp66.dep"};
  for (const char* l : {"icrp66f.lng", "icrp66m.lng", "icrp66s.lng", "icrp30d.lng", "icrp30w.lng", "icrp30y.lng",
                        "pu_ins.lng"})
    tor.push_back(l);
  // Stops before the last suffix, so no adult female mass file is expected in TORVALE.INI.
  for (int i = 0; i < 6; ++i) tor.push_back("RegMass." + lower(kSuffixes[i]));
  const auto t = check("TORVALE.INI.in", tor);
  // This entry is a setting and not a path, so it is compared directly instead of going through
  // check; the same holds for gamdos further down.
  EXPECT_EQ(t.at("thalfdays"), "1.0");

  std::vector<std::string> ves = {"index.dat", "beta.dat", "radition.dat", "StdNames.txt", "AF_Alpha.lng",
                                  "AF_Elec.lng"};
  for (const auto& s : kSuffixes)
    for (const char* f : {"RegMass.", "PSAFTX66.", "ElAlphAF."}) ves.push_back(f + s);
  const auto v = check("VESTIN.INI.in", ves);
  EXPECT_EQ(v.at("gamdos"), "pchip loglog");

  check("GUNDRA.INI.in", {"lungas.dat"});

  const auto menu = lines_of(kData + "/ini/QIROMENU.INI.in");
  ASSERT_EQ(menu.size(), 3u);
  // The menu lines are compared whole, with backslashes and without trimming, so even a trailing
  // blank would fail.
  EXPECT_EQ(menu[1], "\\bio\\demo");
  EXPECT_EQ(menu[2], "\\wrk\\work");
  EXPECT_TRUE(fs::is_directory(kDat + "/bio/demo"));
}

}  // namespace
}  // namespace qiro::test
