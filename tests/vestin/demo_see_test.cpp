// VESTIN on the demo data against independent values: the requests TORVALE wrote for demo cases
// (Sr-90 ingestion, Co-60 injection, Cs-137 and Pu-239 inhalation) and a wide request with bone,
// airway and composite sources, run on a copy of the demo files in data/demo_see/. The expected
// SEEs were computed from the same files by oracle_demo_see.py (double precision, written into
// demo_see_expected.inc); the SEE file prints 4 significant digits, so a printed value must lie
// within half a unit of its last digit of the expected value (plus 2e-6 relative for VESTIN's
// single-precision sums), and an expected zero must print as "0.0".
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
#include "tests/common/scratch.h"
#include "vestin/run.h"

namespace {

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
