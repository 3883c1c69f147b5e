// Whole VESTIN runs on the scratch tree: menu, batch and stand-alone runs, the SEE files they
// write, and values checked against sums done by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/console.h"
#include "platform/recordfile.h"
#include "support/seeread.h"
#include "tests/common/scratch.h"
#include "tests/vestin/harness.h"
#include "vestin/run.h"

namespace qiro::vestin::test {
namespace {

qiro::ClockReading fixed_clock() { return qiro::testing::clock_at(2026, 12, 21, 9, 4); }

class RunTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    tree_.write_all();
    enter_work();
  }
  // Runs VESTIN with the console input given; returns the exit status.
  int run(const std::vector<std::string>& args = {}, const std::string& input = "") {
    std::istringstream in(input);
    out_.str("");
    qiro::Console con(in, out_);
    return qiro::testing::exit_status([&] { return qiro::vestin::Main(args, con, [] { return fixed_clock(); }); });
  }
  // The SEE value of (target, row letter, source) at age position k (0-based) of a SEE file.
  double value(const std::string& file, const std::string& target, char letter, const std::string& source, int k = 0) {
    qiro::seefile::Header h;
    try {
      h = qiro::seefile::read_header(file);
    } catch (const qiro::seefile::SeeError& e) {
      ADD_FAILURE() << file << ": " << e.what();
      return NAN;
    }
    int s = -1, t = -1;
    for (int i = 0; i < h.nSrc; ++i)
      if (lc(qiro::vestin::rtrim(h.sources[i].name)) == lc(source)) s = i;
    for (int i = 0; i < h.nTgt; ++i)
      if (lc(qiro::vestin::rtrim(h.targets[i].name)) == lc(target)) t = i;
    EXPECT_GE(s, 0);
    EXPECT_GE(t, 0);
    auto lines = read_lines(file);
    // Rows of each target: count them from the first page.
    std::string header = lines[h.hdrLines - 1];
    const int page = s / 7;
    int rec = h.hdrLines - 1;  // 0-based index of the first record after the header
    std::vector<std::string> rows;
    int rows_per_target = 0;
    for (int i = rec + 3; i < static_cast<int>(lines.size()) && lines[i].substr(0, 8) == lines[rec + 3].substr(0, 8); ++i)
      ++rows_per_target;
    const int page_len = 3 + rows_per_target * h.nTgt;
    int base = rec + (k * h.pagesPerAge + page) * page_len + 3 + t * rows_per_target;
    for (int r = 0; r < rows_per_target; ++r) {
      const std::string& row = lines[base + r];
      if (row[9] != letter) continue;
      std::string field = row.substr(10 + (s % 7) * 10, 10);
      if (qiro::vestin::rtrim(field) == "       0.0" || field.find("0.0") == 3) return 0.0;
      return std::stod(field);
    }
    ADD_FAILURE() << "no row " << letter << " for " << target;
    return NAN;
  }
  std::ostringstream out_;
};

TEST_F(RunTest, MenuRunWritesSeeFiles) {
  RequestSpec q;
  q.nuclides = {"Sr-90", "Tc-99m"};
  write_request(q);
  write_case(q.stem);
  ASSERT_EQ(run(), 0) << out_.str();
  EXPECT_TRUE(stdfs::exists("Sr90dl.SEE"));
  EXPECT_TRUE(stdfs::exists("Tc99mdl.SEE"));
  auto lines = read_lines("Sr90dl.SEE");
  for (const auto& l : lines) {
    ASSERT_EQ(l.size(), 80u) << l;
    EXPECT_NE(l[79], ' ') << l;
  }
  // Pure beta emitter, AF 1 in the 1.8 kg liver of the adult: E_mean / 1.8 * 1.602E-13.
  EXPECT_NEAR(value("Sr90dl.SEE", "Liver", 'l', "Liver", 1), 0.1958 / 1.8 * 1.602e-13, 5e-4 * 1.74e-14);
}

// Independent values: a photon on a SAF energy gives Y E SAF with either interpolation; an
// alpha in an organ without bone gets the recoil factor; a beta emitter without a spectrum
// still gets its rows.
TEST_F(RunTest, IndependentValues) {
  const double j = 1.602e-13;
  const double saf_liver_01 = 6.67e-2;  // 0.3 x 0.4 / 1.8 as written in the SAF file
  const double s_pu = 0.7077 * 5.1566 + 0.1711 * 5.1443 + 0.1194 * 5.1055;
  for (const char* gamdos : {"pchip loglog", "Linear"}) {
    SCOPED_TRACE(gamdos);
    tree_.write_ini(gamdos);
    RequestSpec q;
    q.nuclides = {"Tc-99m", "Pu-239", "P-32"};
    write_request(q);
    write_case(q.stem);
    ASSERT_EQ(run(), 0) << out_.str();
    EXPECT_NEAR(value("Tc99mdl.SEE", "Liver", 'l', "Liver", 1), 0.89 * 0.1 * saf_liver_01 * j, 6e-4 * 9.5e-16);
    const double pu = s_pu * (1.0 + 4.0026 / (239 - 4)) / 1.8 * j;
    EXPECT_NEAR(value("Pu239dl.SEE", "Liver", 'h', "Liver", 1), pu, 6e-4 * pu);
    const double p32 = 0.6949 / 1.8 * j;
    EXPECT_NEAR(value("P32dl.SEE", "Liver", 'l', "Liver", 1), p32, 6e-4 * p32);
  }
}

// File structure: 80 columns, column 80 never blank, the header count of the reader, and the
// pages and rows of each table type ("l" + "h" = "t").
TEST_F(RunTest, FileStructureAndRows) {
  RequestSpec q;
  q.nuclides = {"Am-241", "Cf-252", "Sf"};
  q.sources = {"Liver", "Other", "R_Marrow", "C_Bone-S", "T_Bone-V", "St_Cont", "Kidneys", "Thyroid", "Spleen"};
  q.targets = {"Liver", "Thyroid", "R_Marrow", "Bone_Sur", "St_Wall", "Testes"};
  write_request(q);
  write_case(q.stem);
  ASSERT_EQ(run(), 0) << out_.str();
  for (const char* f : {"Am241dl.SEE", "Cf252dl.SEE", "Sfdl.SEE"}) {
    SCOPED_TRACE(f);
    auto lines = read_lines(f);
    for (const auto& l : lines) {
      ASSERT_EQ(l.size(), 80u) << l;
      ASSERT_NE(l[79], ' ') << l;
    }
    qiro::seefile::Header h;
    ASSERT_NO_THROW(h = qiro::seefile::read_header(f));
    EXPECT_EQ(h.nSrc, 9);
    EXPECT_EQ(h.pagesPerAge, 2);
    const int header = 21 + 4 * 2 + 1 + 9 + 6;
    EXPECT_EQ(h.hdrLines, header + 1);
    const int rows = std::string(f) == "Sfdl.SEE" ? 0 : 3;
    EXPECT_EQ(static_cast<int>(lines.size()), header + 2 * 2 * (3 + rows * 6));
    // The record arithmetic of the dose-rate program finds every row by its number.
    qiro::RecordFile rf;
    ASSERT_TRUE(rf.open(f, qiro::RecordFile::Mode::read));
    const long anchor = qiro::seefile::find_anchor(rf, 40);
    EXPECT_EQ(anchor, 6);
    const std::string letters = rows ? "lht" : "";
    const int R = 3 + h.nTgt * rows;
    for (int i = 0; i < h.nAge; ++i)
      for (int p = 1; p <= h.pagesPerAge; ++p)
        for (int t = 1; t <= h.nTgt; ++t)
          for (int k = 1; k <= rows; ++k) {
            long rec = anchor + h.hdrLines - 7 + (i * h.pagesPerAge + (p - 1)) * R + 3 + (t - 1) * rows + k;
            qiro::seefile::Row row;
            const int nv = std::min(7, h.nSrc - 7 * (p - 1));
            ASSERT_NO_THROW(qiro::seefile::read_row(rf, rec, nv, row)) << rec;
            EXPECT_EQ(row.target, h.targets[t - 1].name);
            EXPECT_EQ(row.letter, letters[k - 1]);
          }
    if (rows == 0) continue;
    for (std::size_t i = header; i < lines.size(); ++i) {
      if (lines[i][9] != 'l') continue;
      for (int c = 0; c < 7; ++c) {
        auto num = [&](const std::string& row) {
          std::string fld = row.substr(10 + 10 * c, 10);
          return qiro::vestin::rtrim(fld).empty() ? 0.0 : std::stod(fld);
        };
        double l = num(lines[i]), hi = num(lines[i + 1]), t = num(lines[i + 2]);
        EXPECT_NEAR(l + hi, t, 1e-3 * t) << lines[i];
      }
    }
  }
  // The fission member has every value zero and no radiation flags.
  auto sf = qiro::seefile::read_header("Sfdl.SEE");
  EXPECT_EQ(std::string(sf.flags.begin(), sf.flags.end()), "nnnnnn");
}

// The SEEs of a nuclide do not depend on the other nuclides of the request or their order.
TEST_F(RunTest, ResultsIndependentOfCompany) {
  auto tables = [&](const std::string& file) {
    auto lines = read_lines(file);
    auto h = qiro::seefile::read_header(file);
    return std::vector<std::string>(lines.begin() + h.hdrLines - 1, lines.end());
  };
  RequestSpec q;
  q.sources = {"Liver", "Other", "R_Marrow", "Kidneys"};
  q.targets = {"Liver", "Thyroid", "R_Marrow", "Bone_Sur", "Kidneys"};
  q.nuclides = {"Sr-90", "Am-241"};
  write_request(q);
  write_case(q.stem);
  ASSERT_EQ(run(), 0);
  auto am = tables("Am241dl.SEE"), sr = tables("Sr90dl.SEE");
  q.nuclides = {"Tc-99m", "Am-241", "Cf-252", "Sr-90"};
  write_request(q);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(tables("Am241dl.SEE"), am);
  EXPECT_EQ(tables("Sr90dl.SEE"), sr);
}

// A batch run asks nothing: it overwrites existing SEE files, appends its line to the job log,
// and without a case list it stops with a message instead of asking for the request.
TEST_F(RunTest, BatchRun) {
  write_file("$BATCH.DIR", {"job1"});
  write_file("job1.out", {"start"});
  RequestSpec q;
  write_request(q);
  write_case(q.stem);
  write_file("Sr90dl.SEE", {"old"});
  ASSERT_EQ(run({"batch"}), 0) << out_.str();
  EXPECT_EQ(out_.str().find("Calculating"), std::string::npos);
  auto job = read_lines("job1.out");
  ASSERT_EQ(job.size(), 2u);
  EXPECT_EQ(job[1], std::string(12, ' ') + "VESTIN:  Dec 21, 2026, at 09:04");
  EXPECT_GT(read_lines("Sr90dl.SEE").size(), 40u);
  // Without a case list there is no request to take.
  stdfs::remove("$StemNam.DIR");
  EXPECT_EQ(run({"batch"}), 1);
  EXPECT_NE(out_.str().find("a batch run needs the case list $StemNam.dir"), std::string::npos);
  // Without the job marker a batch run stops at once.
  stdfs::remove("$BATCH.DIR");
  EXPECT_EQ(run({"batch"}), 1);
  EXPECT_NE(out_.str().find("$BATCH.DIR does not exist"), std::string::npos);
}

// A run that stops halfway (a nuclide without decay data) leaves no SEE file written, and in a
// batch run it does not wait for a key.
TEST_F(RunTest, StoppedRunLeavesNoTables) {
  write_file("$BATCH.DIR", {"job1"});
  RequestSpec q;
  q.nuclides = {"Sr-90", "Xx-99"};
  write_request(q);
  write_case(q.stem);
  EXPECT_EQ(run({"batch"}), 1);
  EXPECT_NE(out_.str().find("Decay data not present for Xx-99"), std::string::npos);
  for (const auto& e : stdfs::directory_iterator("."))
    EXPECT_EQ(e.path().string().find(".SEE"), std::string::npos) << e.path();

  // A menu run that stops after naming its files (an unreadable region-mass file) leaves the SEE
  // file an earlier run wrote under the same name as it was, and no half-written file.
  q.nuclides = {"Sr-90"};
  write_request(q);
  ASSERT_EQ(run(), 0) << out_.str();
  const auto earlier = read_lines("Sr90dl.SEE");
  ASSERT_GT(earlier.size(), 40u);
  write_file("RegMass.AM", {"Adult Male", "MASS TARGET", "Liver     abcdefghij"});
  EXPECT_EQ(run(), 1);
  EXPECT_NE(out_.str().find("mass could not be read"), std::string::npos) << out_.str();
  EXPECT_EQ(read_lines("Sr90dl.SEE"), earlier);
  EXPECT_FALSE(stdfs::exists("Sr90dl.SEE.pending"));

  // More than 1000 photons of 10 keV or more stop the run when the decay data are read, with the
  // message in the log too, before any SEE file of the request is named.
  stdfs::remove("RegMass.AM");
  auto nucs = decay_nuclides();
  DecayNuclide many{"Xx-60", "5.27", "y ", "B-"};
  for (int i = 0; i < 1001; ++i) many.ph_ge10.push_back({1, 0.05, 0.02 + 0.001 * i});
  nucs.push_back(many);
  write_decay_set(tree_.root / "dat" / "nuc", nucs);
  q.nuclides = {"Sr-90", "Xx-60"};
  write_request(q);
  EXPECT_EQ(run(), 1);
  const std::vector<std::string> msg{
      " **** FATAL ERROR in nuclide decay data file : too many photons;",
      "      max of photons of 10 keV or more = 1000.  Error occurred for nuclide Xx-60  ."};
  // The console drops the control column.
  EXPECT_NE(out_.str().find(msg[0].substr(1) + "\n" + msg[1].substr(1)), std::string::npos) << out_.str();
  EXPECT_TRUE(has_block(read_lines(q.stem + ".log"), msg)) << dump(read_lines(q.stem + ".log"));
  EXPECT_FALSE(stdfs::exists("Xx60dl.SEE"));
}

// The marker of the outside driver KAPRUN names the case: its log gets the header, the decay
// data come from VESTIN.INI, nothing is asked, and the marker is deleted.
TEST_F(RunTest, KaprunRun) {
  RequestSpec q;
  q.stem = "kap1";
  q.index_path = "nowhere.ndx";  // not used: only a menu run takes the path from the request
  write_request(q);
  write_file("$KAPRUN.dir", {"kap1"});
  write_file("kap1.log", {"earlier"});
  ASSERT_EQ(run({}, "\n"), 0) << out_.str();
  EXPECT_NE(out_.str().find("VESTIN is now being run from KAPRUN"), std::string::npos);
  EXPECT_FALSE(stdfs::exists("$KAPRUN.dir"));
  auto log = read_lines("kap1.log");
  ASSERT_GT(log.size(), 4u);
  EXPECT_EQ(log[1], std::string(79, '-'));
  EXPECT_EQ(log[2], "This is VESTIN   log file kap1.log    ");
  EXPECT_EQ(log[3], "<< VESTIN   Ver. 8.4 (Jly 15, 2006) --- Run Dec 21, 2026, at 09:04 >>");
  EXPECT_EQ(log.back(), " Program VESTIN ended normally.");
  EXPECT_TRUE(stdfs::exists("Sr90dl.SEE"));
}

// A stand-alone run asks for the request, pauses, and offers to rename existing SEE files.
TEST_F(RunTest, StandAloneRunRenamesExistingFiles) {
  RequestSpec q;
  q.stem = "case1";
  write_request(q);
  write_file("Sr90dl.SEE", {"old"});
  // Request stem, Enter, rename, a bad extension, ".se2", Enter.
  ASSERT_EQ(run({}, "case1\n\nr\nx!\n.se2\n\n"), 0) << out_.str();
  EXPECT_EQ(read_lines("Sr90dl.SEE"), std::vector<std::string>{"old"});
  EXPECT_GT(read_lines("Sr90dl.se2").size(), 40u);
  EXPECT_NE(out_.str().find("The extension must be 1 to 3 letters or digits"), std::string::npos);
  EXPECT_TRUE(stdfs::exists("FOR050"));
}

// VESTIN on the demo data against independent values: the requests TORVALE wrote for demo cases
// (Sr-90 ingestion, Co-60 injection, Cs-137 and Pu-239 inhalation) and a wide request with bone,
// airway and composite sources, run on a copy of the demo files in data/demo_see/. The expected
// SEEs were computed from the same files by oracle_demo_see.py (double precision, written into
// demo_see_expected.inc); the SEE file prints 4 significant digits, so a printed value must lie
// within half a unit of its last digit of the expected value (plus 2e-6 relative for VESTIN's
// single-precision sums), and an expected zero must print as "0.0".

namespace stdfs = std::filesystem;
using qiro::testing::pad_field;
using qiro::testing::read_lines;
using qiro::testing::write_file;

struct Expected {
  const char* cas;
  const char* gamdos;
  const char* file;
  int age;
  const char* target;
  char row;
  const char* source;
  double see;
};

const Expected kExpected[] = {
#include "tests/vestin/demo_see_expected.inc"
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The printed fields of a SEE file by (target, row letter, source, age position), read from
// the header's region lists and the 80-column pages of 7 sources.
using SeeKey = std::tuple<std::string, char, std::string, int>;
std::map<SeeKey, std::string> read_see_fields(const stdfs::path& file) {
  const auto lines = read_lines(file);
  std::map<SeeKey, std::string> out;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find("= # of source regions") == std::string::npos) ++i;
  if (i == lines.size()) return out;
  const int ns = std::atoi(lines[i].substr(0, 2).c_str());
  const int pages = std::atoi(lines[i].substr(6, 2).c_str());
  std::vector<std::string> sources;
  for (int s = 0; s < ns; ++s) sources.push_back(lower(trim(lines[i + 2 + s].substr(1, 8))));
  const int nt = std::atoi(lines[i + 2 + ns].substr(0, 2).c_str());
  int page_count = 0, age = -1;
  std::vector<std::string> page_sources;
  for (std::size_t k = i + 2 + ns + 2 + nt; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find("(Gy/nt)") != std::string::npos || l.find("(Sv/nt)") != std::string::npos) {
      const int page = page_count++ % pages;
      if (page == 0) ++age;
      page_sources.assign(sources.begin() + 7 * page, sources.begin() + std::min(ns, 7 * page + 7));
      k += 2;
      continue;
    }
    if (l.size() < 10) continue;
    for (std::size_t j = 0; j < page_sources.size(); ++j) {
      const std::string field = l.substr(10 + 10 * j, 10);
      out[{lower(trim(l.substr(0, 8))), l[9], page_sources[j], age}] = field.substr(0, 4) == " 0.0" ? "0.0" : trim(field);
    }
  }
  return out;
}

// True when the printed text shows the expected value at 1PE10.3 within the stated tolerance.
bool agrees(const std::string& text, double expected) {
  if (expected == 0.0) return text == "0.0";
  if (text == "0.0" || text.size() != 9 || text[5] != 'E') return false;
  const double printed = std::stod(text);
  const int exponent = std::atoi(text.substr(6).c_str());
  const double half_unit = 0.5 * std::pow(10.0, exponent - 3);
  return std::fabs(printed - expected) <= half_unit + 2e-6 * std::fabs(expected);
}

class DemoSee : public ::testing::TestWithParam<const char*> {
 protected:
  // The tree: dat/{nuc,mis,saf} copied from the fixture, VESTIN.INI with relative paths, the
  // program file, and a work folder with the request and a case list for a menu run.
  void make_tree(const std::string& stem, const std::string& gamdos) {
    const stdfs::path fixture = stdfs::path(QIRO_SOURCE_DIR) / "tests" / "vestin" / "data" / "demo_see";
    const stdfs::path root = scratch_.path();
    stdfs::create_directories(root / "dat");
    for (const char* sub : {"nuc", "mis", "saf"})
      stdfs::copy(fixture / sub, root / "dat" / sub, stdfs::copy_options::recursive);
    std::vector<std::string> ini;
    auto rec = [&](const std::string& key, const std::string& path, int n) {
      ini.push_back(pad_field(key, 14) + "'" + path + "' " + std::to_string(n));
    };
    rec("index.dat", "..\\..\\dat\\nuc\\demo.ndx", 160);
    rec("beta.dat", "..\\..\\dat\\nuc\\demo.bet", 9);
    rec("radition.dat", "..\\..\\dat\\nuc\\demo.rad", 25);
    rec("StdNames.txt", "..\\..\\dat\\mis\\STDNAMES.TXT", 0);
    rec("RegMass.AM", "..\\..\\dat\\saf\\RegMass.AM", 0);
    rec("PSAFTX66.AM", "..\\..\\dat\\saf\\PSAFTX66.AM", 126);
    rec("ElAlphAF.AM", "..\\..\\dat\\saf\\ElAlphAF.AM", 0);
    rec("AF_Alpha.lng", "..\\..\\dat\\saf\\AF_Alpha.lng", 0);
    rec("AF_Elec.lng", "..\\..\\dat\\saf\\AF_Elec.lng", 0);
    rec("gamdos", gamdos, 0);
    write_file(root / "ini" / "VESTIN.INI", ini);
    write_file(root / "bin" / "vestin", {"program"});
    work_ = root / "wrk" / stem;
    stdfs::create_directories(work_);
    stdfs::copy_file(fixture / "req" / (stem + ".req"), work_ / (stem + ".req"));
    write_file(work_ / "$StemNam.DIR", {stem, "End List", "ABSORBED DOSE"});
    write_file(work_ / (stem + ".log"), {"TORVALE log"});
  }
  int run_vestin() {
    const auto old = stdfs::current_path();
    stdfs::current_path(work_);
    std::istringstream in;
    qiro::Console con(in, out_);
    const int rc = qiro::testing::exit_status(
        [&] { return qiro::vestin::Main({}, con, [] { return qiro::testing::clock_at(2026, 12, 21); }); });
    stdfs::current_path(old);
    return rc;
  }
  qiro::testing::ScratchDir scratch_{"qiro_demo_see_"};
  stdfs::path work_;
  std::ostringstream out_;
};

TEST_P(DemoSee, SeeValuesMatchIndependentComputation) {
  const std::string stem = GetParam();
  std::string gamdos;
  for (const auto& e : kExpected)
    if (stem == e.cas) gamdos = e.gamdos;
  ASSERT_FALSE(gamdos.empty());
  make_tree(stem, gamdos);
  ASSERT_EQ(run_vestin(), 0) << out_.str();
  std::map<std::string, std::map<SeeKey, std::string>> files;
  int compared = 0;
  for (const auto& e : kExpected) {
    if (stem != e.cas) continue;
    auto& fields = files[e.file];
    if (fields.empty()) {
      fields = read_see_fields(work_ / e.file);
      ASSERT_FALSE(fields.empty()) << e.file;
    }
    const auto it = fields.find({e.target, e.row, e.source, e.age});
    ASSERT_NE(it, fields.end()) << e.file << " " << e.target << " " << e.row << " " << e.source;
    EXPECT_TRUE(agrees(it->second, e.see)) << e.file << ": " << e.target << " <- " << e.source << " row " << e.row
                                           << ": printed " << it->second << ", expected " << e.see;
    ++compared;
  }
  EXPECT_GT(compared, 40);
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoSee, ::testing::Values("Sr-90Ag_", "Co-60Aj_", "Cs137AF1", "Pu239AS1", "Wide66hf"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace qiro::vestin::test
