// The road of a case through the programs, on an installed tree: TORVALE writes the activity
// files, the case list and the request; VESTIN reads the request and writes one SEE file per
// chain member; GUNDRA reads both and writes the dose-rate files and the dose-coefficient table.
// Each file is checked as its reader takes it: the request's fixed records, the activity rows
// by record number (shared reader), the SEE pages by GUNDRA's record arithmetic (shared reader),
// the anchor lines of the dose-rate files, and the work folder left with no stray files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/recordfile.h"
#include "support/actread.h"
#include "support/seeread.h"
#include "tests/common/scratch.h"
#include "tests/integration/road_tree.h"

namespace qiro::integration::test {
namespace {

struct Case {
  std::string name;
  std::vector<std::string> casedat;  // the batch runner's $casedat.inp, records 1, 3 and 4
  std::string parent;                // as the programs spell it (7 columns, blanks dropped)
  char route;                        // g, h, j
  char dose;                         // a, e
  std::vector<int> ages;
  bool icrp30_lung;  // ICRP-30 lung targets; GUNDRA then warns of the ICRP-66 regions it weighs
};

std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

const std::string kJob = "ROAD";

// Record 2 of $casedat.inp: the biokinetic folder (33 columns), the special biokinetic and f1
// stems (9 columns each), the f1 folder.
std::string bio_record() {
  std::string r = "..\\..\\dat\\bio\\demo";
  r.resize(51, ' ');
  return r + "..\\..\\dat\\bio\\demo";
}

// The batch runner's files for one case: the job name, the batch log with the case line, and
// the case records.
void write_case(const sfs::path& work, const Case& c) {
  qiro::testing::write_batch_case(work, kJob, "Case = 1    " + c.casedat[0],
                                  {c.casedat[0], bio_record(), c.casedat[1], c.casedat[2]});
}

const Case kCases[] = {
    // Two members, two ages, absorbed dose: LOW-HI LET tables and a .drt per age.
    {"sr90", {"Sr-90   g A  0 S  2", "  365 7300", "e   0.0E+00"}, "Sr-90", 'g', 'a', {365, 7300}, false},
    // ICRP-66 inhalation, equivalent dose: TOTAL ONLY tables, .hrt, the inhalation table.
    {"cs137", {"Cs-137  h E  0 S  1", " 7300", "e F 1.0E+00"}, "Cs-137", 'h', 'e', {7300}, false},
    // Injection at birth: every age group in the request and in the SEE files; three source
    // regions, so 74-column activity records.
    {"h3", {"H-3     j E  0 S  1", "    0", "e   0.0E+00"}, "H-3", 'j', 'e', {0}, false},
    // A long chain with independent kinetics, ages typed oldest first.
    {"ra226", {"Ra-226  g E  0 I  2", " 7300 1825", "e   0.0E+00"}, "Ra-226", 'g', 'e', {7300, 1825}, false},
    // ICRP-30 lung, class Y, occupational.
    {"pu239", {"Pu-239  h A  0 S  1", " 7300", "o Y 1.0E+00"}, "Pu-239", 'h', 'a', {7300}, true},
    // A special lung file (class V, AMAD 0: the file's own).
    {"pu239v", {"Pu-239  h E  0 S  1", " 7300", "e V 0.0E+00 pu_ins"}, "Pu-239", 'h', 'e', {7300}, false},
    // ICRP-66 type M at three ages, absorbed dose; an alpha emitter with its daughter.
    {"am241", {"Am-241  h A  0 S  3", "  365 1825 7300", "e M 5.0E+00"}, "Am-241", 'h', 'a', {365, 1825, 7300}, false},
    // Ingestion with a daughter noble gas, ages of ten and fifteen years.
    {"i131", {"I-131   g E  0 S  2", " 3650 5475", "e   0.0E+00"}, "I-131", 'g', 'e', {3650, 5475}, false},
    // Spontaneous fission: Cf-252, Cm-248 and the member "Sf" (no rows in LOW-HI LET tables),
    // absorbed dose at two ages, then ICRP-66 type M with TOTAL ONLY tables ("Sf": zero rows).
    {"cf252", {"Cf-252  g A  3 S  2", "  365 7300", "e   0.0E+00"}, "Cf-252", 'g', 'a', {365, 7300}, false},
    {"cf252m", {"Cf-252  h E  3 S  1", " 7300", "e M 1.0E+00"}, "Cf-252", 'h', 'e', {7300}, false},
};

// ------------------------------------------------------------------ the request file

struct Request {
  std::vector<std::string> nuclides, age_groups, sources, targets;
  std::string dose_line, table_line;
};

// The data records between a section's opening and closing records.
std::vector<std::string> section(const std::vector<std::string>& recs, const std::string& open,
                                 const std::string& close) {
  std::vector<std::string> out;
  auto it = std::find_if(recs.begin(), recs.end(), [&](const std::string& r) { return r.rfind(open, 0) == 0; });
  EXPECT_NE(it, recs.end()) << open;
  if (it == recs.end()) return out;
  for (++it; it != recs.end() && it->rfind(close, 0) != 0; ++it) {
    EXPECT_EQ((*it)[24], '|') << *it;
    out.push_back(rtrim(it->substr(0, 24)));
  }
  EXPECT_NE(it, recs.end()) << close;
  return out;
}

std::vector<std::string> expected_age_groups(int youngest) {
  std::vector<std::string> g;
  const std::pair<int, const char*> tests[] = {
      {365, "Newborn"}, {1825, "Age 1"}, {3650, "Age 5"}, {5475, "Age 10"}, {7300, "Age 15"}};
  for (const auto& [limit, name] : tests)
    if (youngest < limit) g.push_back(name);
  g.push_back("Adult Male");
  return g;
}

Request check_request(const InstalledTree& tree, const sfs::path& work, const Case& c, const std::string& stem) {
  SCOPED_TRACE("request file of " + stem);
  Request q;
  const sfs::path path = find_file(work, stem + ".req");
  EXPECT_FALSE(path.empty());
  if (path.empty()) return q;
  bool crlf = false;
  const auto recs = crlf_lines(path, crlf);
  EXPECT_TRUE(crlf);
  // The menu's dose-type switch rewrites records by number: 74 columns, "." in column 74.
  for (std::size_t i = 0; i < recs.size(); ++i) {
    EXPECT_EQ(recs[i].size(), 74u) << "record " << i + 1;
    if (recs[i].size() == 74) {
      EXPECT_EQ(recs[i][73], '.') << "record " << i + 1;
    }
  }
  EXPECT_EQ(sfs::file_size(path), 76 * recs.size());
  if (recs.size() < 19) {
    ADD_FAILURE() << "request too short";
    return q;
  }
  EXPECT_EQ(recs[0].substr(0, 42), "This is user request file " + stem + ".REQ    ");
  // The index path VESTIN takes from the first 64 columns is the index TORVALE opened.
  const std::string index = rtrim(recs[1].substr(0, 64));
  EXPECT_EQ(index, tree.ini_value("TORVALE.INI", "index.dat"));
  EXPECT_EQ(index, tree.ini_value("VESTIN.INI", "index.dat"));
  EXPECT_TRUE(sfs::exists(index)) << index;

  q.nuclides = section(recs, "NUCLIDES ", "END NUCLIDES");
  q.age_groups = section(recs, "AGE GROUPS ", "END AGE GROUPS");
  q.sources = section(recs, "SOURCE REGIONS ", "END SOURCE REGIONS");
  q.targets = section(recs, "TARGET REGIONS ", "END TARGET REGIONS");
  auto dose = std::find_if(recs.begin(), recs.end(), [](const std::string& r) { return r.rfind("END NUCLIDES", 0) == 0; });
  if (dose != recs.end() && dose + 2 < recs.end()) {
    q.dose_line = rtrim((dose + 1)->substr(0, 24));
    q.table_line = rtrim((dose + 2)->substr(0, 24));
  }
  EXPECT_FALSE(q.nuclides.empty());
  if (!q.nuclides.empty()) {
    EXPECT_EQ(q.nuclides.front(), c.parent);
  }
  EXPECT_EQ(q.dose_line, c.dose == 'a' ? "ABSORBED DOSE" : "EQUIVALENT DOSE");
  EXPECT_EQ(q.table_line, c.dose == 'a' ? "LOW-HI LET" : "TOTAL ONLY");
  EXPECT_EQ(q.age_groups, expected_age_groups(*std::min_element(c.ages.begin(), c.ages.end())));
  // The lung targets of the case's lung model only (names compared in any letter case).
  const std::set<std::string> icrp30 = {"lung_np", "lung_tb", "lung_p", "lng_tiss"};
  const std::set<std::string> icrp66 = {"et1-bas", "et2-bas", "ln-et", "bbi-bas", "bbi-sec", "bbe-sec", "ai", "ln-th"};
  const bool icrp30_lung = c.icrp30_lung;
  int kept = 0;
  for (const auto& t : q.targets) {
    EXPECT_EQ((icrp30_lung ? icrp66 : icrp30).count(lower(t)), 0u) << "target " << t;
    kept += static_cast<int>((icrp30_lung ? icrp30 : icrp66).count(lower(t)));
  }
  EXPECT_GT(kept, 0);
  return q;
}

// ------------------------------------------------------------------ activity files

void check_activity_file(const sfs::path& work, const Case& c, const Request& q, const std::string& case_stem,
                         const std::string& stem, int age) {
  SCOPED_TRACE("activity file of " + stem);
  const sfs::path path = find_file(work, stem + ".act");
  ASSERT_FALSE(path.empty());
  qiro::actfile::Head head;
  ASSERT_NO_THROW(head = qiro::actfile::read_head(path.string(), 80));
  const auto& n = head.counts;
  EXPECT_EQ(head.line1.substr(0, 42), "This is TORVALE activity file " + case_stem + ".act");
  EXPECT_EQ(n.nNuc, static_cast<int>(q.nuclides.size()));
  EXPECT_EQ(n.nSOrg, static_cast<int>(q.sources.size()));
  EXPECT_EQ(n.ExpAge, age);
  EXPECT_EQ(n.InMode, c.route);
  std::vector<std::string> src;
  for (const auto& s : head.srcNames) src.push_back(rtrim(s));
  EXPECT_EQ(src, q.sources) << "the request lists the activity file's columns";

  // Fixed records: every line L columns, "$" in column L of the head, and of the heading and
  // data rows too when they are narrower than 74 columns.
  const int L = qiro::actfile::record_length(n.nSOrg);
  const bool narrow_rows = 17 + 11 * (n.nSOrg + 1) < 74;
  EXPECT_EQ(head.recl, L);
  bool crlf = false;
  const auto lines = crlf_lines(path, crlf);
  EXPECT_TRUE(crlf);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(static_cast<int>(lines[i].size()), L) << "line " << i + 1;
    if (static_cast<int>(i) < head.hdrCount || narrow_rows) {
      EXPECT_EQ(lines[i].back(), '$') << "line " << i + 1;
    }
  }
  EXPECT_EQ(static_cast<long>(lines.size()), head.hdrCount + 1L + static_cast<long>(n.NumTim) * n.nNuc);

  // Rows by record number, as GUNDRA fetches them; the parent's times strictly increase.
  qiro::RecordFile file;
  ASSERT_TRUE(file.open(path.string(), qiro::RecordFile::Mode::read));
  float last = -1.0f;
  for (int t = 1; t <= n.NumTim; ++t)
    for (int m = 1; m <= n.nNuc; ++m) {
      qiro::actfile::Row row;
      const long rec = qiro::actfile::row_record(head.hdrCount, n.nNuc, t, m);
      ASSERT_NO_THROW(qiro::actfile::read_row(file, rec, n.nSOrg + 1, row)) << rec;
      ASSERT_EQ(rtrim(row.nuclide), q.nuclides[static_cast<std::size_t>(m - 1)]) << "record " << rec;
      if (m == 1) {
        EXPECT_GT(row.time, last) << "record " << rec;
        last = row.time;
      }
    }
}

// ------------------------------------------------------------------ SEE files

std::string see_name(const std::string& nuclide, const Request& q) {
  std::string n;
  for (char ch : nuclide)
    if (ch != '-') n += ch;
  return n + (q.dose_line == "ABSORBED DOSE" ? "d" : "h") + (q.table_line == "LOW-HI LET" ? "l" : "t") + ".SEE";
}

void check_see_file(const sfs::path& work, const Request& q, const std::string& nuclide) {
  const std::string name = see_name(nuclide, q);
  SCOPED_TRACE("SEE file " + name);
  const sfs::path path = find_file(work, name);
  ASSERT_FALSE(path.empty());
  qiro::seefile::Header h;
  ASSERT_NO_THROW(h = qiro::seefile::read_header(path.string()));
  EXPECT_EQ(rtrim(h.nuclide), nuclide);
  EXPECT_EQ(lower(rtrim(h.doseQ)), lower(q.dose_line));
  EXPECT_EQ(lower(rtrim(h.tabType)), lower(q.table_line));
  std::vector<std::string> ages, src, tgt;
  for (const auto& a : h.ageNames) ages.push_back(rtrim(a));
  for (const auto& s : h.sources) src.push_back(rtrim(s.name));
  for (const auto& t : h.targets) tgt.push_back(rtrim(t.name));
  EXPECT_EQ(ages, q.age_groups);
  EXPECT_EQ(src, q.sources);
  EXPECT_EQ(tgt, q.targets);
  EXPECT_EQ(h.srcPerPage, 7);
  EXPECT_EQ(h.pagesPerAge, (h.nSrc + 6) / 7);

  bool crlf = false;
  const auto recs = crlf_lines(path, crlf);
  EXPECT_TRUE(crlf);
  // GUNDRA's record arithmetic: the last header record, then pages of 3 heading records and
  // one row per target and row letter.
  const int last_header = h.anchorRecord + h.hdrLines - 7;
  EXPECT_EQ(last_header, 21 + 4 * h.nAge + h.nTitle + h.nSrc + h.nTgt);
  for (std::size_t i = 0; i < recs.size(); ++i) {
    ASSERT_EQ(recs[i].size(), 80u) << "record " << i + 1;
    if (static_cast<int>(i) < last_header) {
      EXPECT_NE(recs[i][79], ' ') << "record " << i + 1;
    }
  }
  const int pages = h.nAge * h.pagesPerAge;
  const int body = static_cast<int>(recs.size()) - last_header;
  ASSERT_GT(pages, 0);
  ASSERT_EQ(body % pages, 0) << body << " table records for " << pages << " pages";
  const int R = body / pages;
  ASSERT_EQ((R - 3) % h.nTgt, 0) << R << " records a page";
  const int C = (R - 3) / h.nTgt;
  ASSERT_LE(C, 3);
  // The member "Sf" has no kinds: only the TOTAL ONLY table has a row for it, zero throughout.
  if (nuclide == "Sf") {
    EXPECT_EQ(C, q.table_line == "TOTAL ONLY" ? 1 : 0);
  }
  qiro::RecordFile file;
  ASSERT_TRUE(file.open(path.string(), qiro::RecordFile::Mode::read));
  std::string letters;
  for (int g = 1; g <= h.nAge; ++g)
    for (int p = 1; p <= h.pagesPerAge; ++p) {
      const int s1 = (p - 1) * 7 + 1, s2 = std::min(p * 7, h.nSrc);
      for (int t = 1; t <= h.nTgt; ++t)
        for (int k = 1; k <= C; ++k) {
          const long rec = last_header + ((g - 1) * h.pagesPerAge + (p - 1)) * R + 3 + (t - 1) * C + k;
          qiro::seefile::Row row;
          ASSERT_NO_THROW(qiro::seefile::read_row(file, rec, s2 - s1 + 1, row)) << rec;
          ASSERT_EQ(row.target, h.targets[static_cast<std::size_t>(t - 1)].name) << "record " << rec;
          if (g == 1 && p == 1 && t == 1) letters += row.letter;
          ASSERT_EQ(row.letter, letters[static_cast<std::size_t>(k - 1)]) << "record " << rec;
          if (nuclide == "Sf") {
            for (double v : row.values) ASSERT_EQ(v, 0.0) << "record " << rec;
          }
        }
    }
  if (q.table_line == "TOTAL ONLY") {
    EXPECT_TRUE(letters.empty() || letters == "t") << letters;
  }
  if (q.table_line == "LOW-HI LET") {
    EXPECT_TRUE(letters.empty() || letters == "l" || letters == "h" || letters == "lht") << letters;
    // Fission photons and betas are low-LET: a fission emitter always has "l" rows.
    if (h.flags[5] == 'y') {
      EXPECT_EQ(letters, "lht");
    }
  }
}

// ------------------------------------------------------------------ dose-rate files

// The committed effective dose of a dose-rate file, as printed.
std::string committed_effective(const std::vector<std::string>& lines) {
  auto eff = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Effective Dose Rate", 0) == 0; });
  auto com = std::find_if(eff, lines.end(), [](const std::string& l) { return l.rfind("Committed Dose (Sv/Bq) = ", 0) == 0; });
  return com == lines.end() ? "" : rtrim(com->substr(25));
}

void check_dose_rates(const sfs::path& work, const Case& c, const std::vector<std::string>& stems) {
  const std::string ext = c.dose == 'a' ? ".drt" : ".hrt";
  const std::string other = c.dose == 'a' ? ".hrt" : ".drt";
  const std::string table = std::string(".") + c.route + "db";
  bool crlf = false;
  const auto db = crlf_lines(find_file(work, kJob + table), crlf);
  EXPECT_FALSE(db.empty()) << kJob + table;
  for (std::size_t k = 0; k < stems.size(); ++k) {
    SCOPED_TRACE("dose rates of " + stems[k]);
    EXPECT_TRUE(find_file(work, stems[k] + other).empty());
    const sfs::path path = find_file(work, stems[k] + ext);
    ASSERT_FALSE(path.empty());
    const auto lines = crlf_lines(path, crlf);
    EXPECT_TRUE(crlf);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(rtrim(lines[0]), "This is GUNDRA dose rate file " + stems[k] + ext);
    // The lines the later programs find by their text.
    for (const char* anchor : {"END DIRE", "END HEADER RECORDS", "Effective Dose Rate", "Committed Dose"})
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(anchor, 0) == 0; }))
          << anchor;
    const std::string e50 = committed_effective(lines);
    ASSERT_FALSE(e50.empty());
    EXPECT_GT(std::stod(e50), 0.0);
    // The same value in the case's row of the dose-coefficient table (e_50 is the fourth field
    // from the end of a row), with the biokinetic file and its date from the activity file's
    // "DEF" directory line (name in columns 36-47, date in 59-66).
    qiro::actfile::Head head;
    ASSERT_NO_THROW(head = qiro::actfile::read_head(find_file(work, stems[k] + ".act").string(), 80));
    auto def = std::find_if(head.dirLines.begin(), head.dirLines.end(),
                            [](const std::string& l) { return l.rfind("DEF", 0) == 0; });
    ASSERT_NE(def, head.dirLines.end());
    const std::string def_file = rtrim(def->substr(35, 12)), def_date = def->substr(58, 8);
    bool found = false;
    for (const auto& row : db) {
      const auto w = words(row);
      if (w.size() < 6 || w[0] != c.parent || w[1] != std::to_string(c.ages[k])) continue;
      found = true;
      EXPECT_EQ(w[w.size() - 4], e50) << row;
      EXPECT_EQ(w[w.size() - 3], def_file) << row;
      EXPECT_EQ(w[w.size() - 2], def_date) << row;
    }
    EXPECT_TRUE(found) << "no row for age " << c.ages[k];
  }
}

// ------------------------------------------------------------------ logs

// The part of the case log that a program wrote, from its header line to the next program's.
std::string log_part(const std::string& log, const std::string& program) {
  const auto at = log.find("This is " + program);
  if (at == std::string::npos) return "";
  const auto next = log.find("This is ", at + 8 + program.size());
  return log.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

void check_logs(const sfs::path& work, const Case& c, const std::string& case_stem, std::size_t nuclides,
                const std::vector<std::string>& run) {
  const std::string log = slurp(find_file(work, case_stem + ".log"));
  for (const auto& program : run) {
    const std::string upper = program == "torvale" ? "TORVALE" : program == "vestin" ? "VESTIN" : "GUNDRA";
    SCOPED_TRACE(upper + " in the case log");
    std::string part = log_part(log, upper);
    if (program == "torvale") part = log.substr(0, log.find("This is VESTIN"));
    EXPECT_FALSE(part.empty());
    EXPECT_EQ(part.find("FATAL"), std::string::npos) << part;
    if (program == "torvale") {
      std::size_t count = 0;
      for (auto at = part.find("Computations ended normally."); at != std::string::npos;
           at = part.find("Computations ended normally.", at + 1))
        ++count;
      EXPECT_EQ(count, c.ages.size());
      EXPECT_NE(part.find("VESTIN request file written: " + case_stem + ".req"), std::string::npos);
    } else {
      EXPECT_NE(part.find(" Program " + upper + " ended normally."), std::string::npos) << part;
    }
    // The request TORVALE wrote reads in VESTIN with no message at all.
    if (program == "vestin") {
      EXPECT_EQ(part.find("****"), std::string::npos) << part;
    }
    if (program == "gundra") {
      if (c.ages.size() > 1) {
        EXPECT_NE(part.find(" Headers in all activity files matched OK."), std::string::npos);
      }
      if (nuclides > 1) {
        EXPECT_NE(part.find(" Headers in all SEE files matched OK."), std::string::npos);
      }
      EXPECT_NE(part.find(" Source organ names in activity & SEE files matched OK"), std::string::npos);
      if (!c.icrp30_lung) {
        EXPECT_EQ(part.find("Major WARNING"), std::string::npos) << part;
        EXPECT_EQ(part.find("Intermediate-level WARNING"), std::string::npos) << part;
      }
    }
  }
  // The batch log: the runner's case line, then one dated line of each program, in order.
  bool crlf = false;
  const auto job = crlf_lines(work / (kJob + ".out"), crlf);
  EXPECT_TRUE(crlf);
  std::size_t from = 1;
  for (const auto& program : run) {
    std::string head = program == "torvale" ? "TORVALE: " : program == "vestin" ? "VESTIN:  " : "GUNDRA:  ";
    head = std::string(12, ' ') + head;
    auto it = std::find_if(job.begin() + static_cast<long>(std::min(from, job.size())), job.end(),
                           [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    ASSERT_NE(it, job.end()) << "no line \"" << head << "\" in the batch log";
    from = static_cast<std::size_t>(it - job.begin()) + 1;
  }
}

// ------------------------------------------------------------------ the road

class Road : public ::testing::TestWithParam<Case> {};

// Runs the case through the built programs in a work folder of the tree and checks every file.
void road_case(const InstalledTree& tree, const Case& c) {
  const sfs::path work = tree.work_folder(c.name);
  write_case(work, c);

  const auto programs = built_programs();
  for (const auto& program : programs) {
    const Outcome r = tree.run(work, program);
    ASSERT_EQ(r.status, 0) << program << ":\n" << r.console;
    if (!c.icrp30_lung) {
      EXPECT_EQ(r.console, "") << program << " is silent in batch";
    }
  }

  // The case list: one stem per age, "End List", the dose quantity.
  bool crlf = false;
  const auto list = crlf_lines(find_file(work, "$StemNam.DIR"), crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(list.size(), c.ages.size() + 2);
  const std::vector<std::string> stems(list.begin(), list.begin() + static_cast<long>(c.ages.size()));
  EXPECT_EQ(list[c.ages.size()], "End List");
  EXPECT_EQ(list.back(), c.dose == 'a' ? "ABSORBED DOSE" : "EQUIVALENT DOSE");
  const std::string case_stem = stems.front();

  const Request q = check_request(tree, work, c, case_stem);
  for (std::size_t k = 0; k < stems.size(); ++k) check_activity_file(work, c, q, case_stem, stems[k], c.ages[k]);
  std::set<std::string> expected = {"$batch.dir", "$casedat.inp", "$stemnam.dir", lower(kJob) + ".out",
                                    lower(case_stem) + ".log", lower(case_stem) + ".req"};
  for (const auto& s : stems) expected.insert(lower(s) + ".act");
  if (tree.has("vestin"))
    for (const auto& n : q.nuclides) {
      check_see_file(work, q, n);
      expected.insert(lower(see_name(n, q)));
    }
  if (tree.has("gundra")) {
    check_dose_rates(work, c, stems);
    for (const auto& s : stems) expected.insert(lower(s) + (c.dose == 'a' ? ".drt" : ".hrt"));
    expected.insert(lower(kJob) + "." + c.route + "db");
  }
  check_logs(work, c, case_stem, q.nuclides.size(), programs);

  // Nothing else is left in the work folder: no scratch or half-written files.
  std::set<std::string> present;
  for (const auto& f : file_names(work)) present.insert(lower(f));
  EXPECT_EQ(present, expected);
}

TEST_P(Road, EveryProgramReadsWhatTheOneBeforeWrote) {
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  road_case(tree, GetParam());
}

INSTANTIATE_TEST_SUITE_P(DemoCases, Road, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every nuclide of the demo decay data index as a parent, by each route, adult, equivalent dose.
std::vector<std::string> demo_index_nuclides() {
  bool crlf = false;
  const auto recs = crlf_lines(sfs::path(QIRO_SOURCE_DIR) / "data" / "dat" / "nuc" / "demo.ndx", crlf);
  std::vector<std::string> names;
  for (std::size_t i = 1; i < recs.size(); ++i)
    if (!rtrim(recs[i].substr(0, 7)).empty()) names.push_back(rtrim(recs[i].substr(0, 7)));
  return names;
}

class EveryNuclide : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryNuclide, TakesTheRoadByEveryRoute) {
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  const std::string& nuclide = GetParam();
  for (const char route : {'g', 'j', 'h'}) {
    std::string rec1 = nuclide;
    rec1.resize(7, ' ');
    rec1 += std::string(" ") + route + " E  0 S  1";
    const Case c{std::string(1, route), {rec1, " 7300", route == 'h' ? "e M 1.0E+00" : "e   0.0E+00"}, nuclide, route,
                 'e', {7300}, false};
    SCOPED_TRACE(nuclide + " by route " + route);
    road_case(tree, c);
  }
}

INSTANTIATE_TEST_SUITE_P(DemoData, EveryNuclide,
                         ::testing::ValuesIn(demo_index_nuclides()),
                         [](const auto& info) {
                           std::string n;
                           for (char ch : info.param)
                             if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
                           return n;
                         });

// ------------------------------------------------------------------ menu runs

// The lines of a file from the first one that begins with a text on (what follows the
// header, whose banners and file dates depend on the run).
std::vector<std::string> body_from(const sfs::path& p, const std::string& first) {
  bool crlf = false;
  const auto lines = crlf_lines(p, crlf);
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(first, 0) == 0; });
  return {it, lines.end()};
}

// After TORVALE, VESTIN and GUNDRA started as the menu's rows start them (no argument, the case
// from $StemNam.DIR) write the same SEE tables and dose rates as in a batch run.
TEST(MenuRun, VestinAndGundraGiveTheResultsOfTheBatchRun) {
  const auto built = built_programs();
  if (std::find(built.begin(), built.end(), "gundra") == built.end()) GTEST_SKIP() << "GUNDRA not built";
  const Case& c = kCases[0];
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  const sfs::path batch = tree.work_folder("batch"), menu = tree.work_folder("menu");
  for (const auto& work : {batch, menu}) {
    write_case(work, c);
    const Outcome t = tree.run(work, "torvale");
    ASSERT_EQ(t.status, 0) << t.console;
  }
  for (const char* program : {"vestin", "gundra"}) {
    const Outcome b = tree.run(batch, program);
    ASSERT_EQ(b.status, 0) << b.console;
  }
  sfs::remove(menu / "$BATCH.DIR");
  for (const char* program : {"vestin", "gundra"}) {
    const Outcome m = tree.run(menu, program, false);
    ASSERT_EQ(m.status, 0) << m.console;
  }
  const std::string log = slurp(find_file(menu, "Sr-90Ag_.log"));
  EXPECT_NE(log.find(" Program VESTIN ended normally."), std::string::npos) << log;
  EXPECT_NE(log.find(" Program GUNDRA ended normally."), std::string::npos) << log;
  for (const char* see : {"Sr90dl.SEE", "Y90dl.SEE"}) {
    qiro::seefile::Header h;
    ASSERT_NO_THROW(h = qiro::seefile::read_header(find_file(batch, see).string())) << see;
    const auto m = body_from(find_file(menu, see), "'" + rtrim(h.nuclide));
    EXPECT_GT(m.size(), 100u) << see;
    EXPECT_EQ(m, body_from(find_file(batch, see), "'" + rtrim(h.nuclide))) << see;
  }
  for (const char* drt : {"Sr-90Ag_.drt", "Sr-90Bg_.drt"}) {
    const auto m = body_from(find_file(menu, drt), "END HEADER RECORDS");
    EXPECT_GT(m.size(), 100u) << drt;
    EXPECT_EQ(m, body_from(find_file(batch, drt), "END HEADER RECORDS")) << drt;
  }
  // The dose-coefficient table belongs to batch runs.
  EXPECT_TRUE(find_file(menu, kJob + ".gdb").empty());
}

// The interactive road, as the menu's rows 1 to 3 start it: TORVALE asks the case at the console
// (tritium injected in an adult, equivalent dose, no age file, no titles), then VESTIN and
// GUNDRA take it from the case list. The SEE tables and dose rates are those of the batch road.
TEST(MenuRun, CaseTypedAtTheConsoleGivesTheResultsOfTheBatchRun) {
  const auto built = built_programs();
  if (std::find(built.begin(), built.end(), "gundra") == built.end()) GTEST_SKIP() << "GUNDRA not built";
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  const sfs::path console = tree.work_folder("console"), batch = tree.work_folder("batch");
  const Outcome t = tree.run_console(console, "torvale", "H-3\nn\n1\n7300\ne\nn\nj\n\n");
  ASSERT_EQ(t.status, 0) << t.console;
  EXPECT_NE(t.console.find("Program TORVALE ended normally."), std::string::npos) << t.console;
  for (const char* program : {"vestin", "gundra"}) {
    const Outcome r = tree.run(console, program, false);
    ASSERT_EQ(r.status, 0) << program << ":\n" << r.console;
  }
  const Case c{"h3adult", {"H-3     j E  0 S  1", " 7300", "e   0.0E+00"}, "H-3", 'j', 'e', {7300}, false};
  write_case(batch, c);
  for (const auto& program : built) ASSERT_EQ(tree.run(batch, program).status, 0) << program;

  bool crlf = false;
  EXPECT_EQ(crlf_lines(find_file(console, "$StemNam.DIR"), crlf), crlf_lines(find_file(batch, "$StemNam.DIR"), crlf));
  const auto see = body_from(find_file(console, "H3ht.SEE"), "'H-3");
  EXPECT_GT(see.size(), 50u);
  EXPECT_EQ(see, body_from(find_file(batch, "H3ht.SEE"), "'H-3"));
  const auto hrt = body_from(find_file(console, "H-3__Aj_.hrt"), "END HEADER RECORDS");
  EXPECT_GT(hrt.size(), 100u);
  EXPECT_EQ(hrt, body_from(find_file(batch, "H-3__Aj_.hrt"), "END HEADER RECORDS"));
}

// The menu's dose-type switch rewrites two records of the request in place, by record number,
// and the dose line of the case list; VESTIN and GUNDRA are then run again. Sr-90 and Y-90 emit
// betas only (radiation weight 1), so the committed effective dose stays the same number.
TEST(MenuRun, DoseTypeSwitchedInTheRequestThenVestinAndGundraAgain) {
  const auto built = built_programs();
  if (std::find(built.begin(), built.end(), "gundra") == built.end()) GTEST_SKIP() << "GUNDRA not built";
  const Case& c = kCases[0];
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  const sfs::path work = tree.work_folder("work");
  write_case(work, c);
  for (const auto& program : built) ASSERT_EQ(tree.run(work, program).status, 0) << program;
  bool crlf = false;
  const std::string absorbed = committed_effective(crlf_lines(find_file(work, "Sr-90Bg_.drt"), crlf));
  ASSERT_FALSE(absorbed.empty());

  {
    qiro::RecordFile req;
    ASSERT_TRUE(req.open(find_file(work, "Sr-90Ag_.req").string(), qiro::RecordFile::Mode::update));
    ASSERT_EQ(req.record_length(), 74);
    std::int64_t n = 1;
    for (auto r = req.read(n); r && r->rfind("END NUCLI", 0) != 0; r = req.read(++n)) {
    }
    auto dose = req.read(n + 1), table = req.read(n + 2);
    ASSERT_TRUE(dose && table);
    ASSERT_EQ(dose->substr(0, 8), "ABSORBED");
    ASSERT_TRUE(req.write(n + 1, "EQUIVALENT DOSE" + dose->substr(15)));
    ASSERT_TRUE(req.write(n + 2, "TOTAL ONLY" + table->substr(10)));
  }
  auto list = crlf_lines(find_file(work, "$StemNam.DIR"), crlf);
  ASSERT_EQ(list.back(), "ABSORBED DOSE");
  list.back() = "EQUIVALENT DOSE";
  write_crlf(find_file(work, "$StemNam.DIR"), list);

  sfs::remove(work / "$BATCH.DIR");
  for (const char* program : {"vestin", "gundra"}) {
    const Outcome r = tree.run(work, program, false);
    ASSERT_EQ(r.status, 0) << program << ":\n" << r.console;
  }
  EXPECT_FALSE(find_file(work, "Sr90ht.SEE").empty());
  EXPECT_FALSE(find_file(work, "Y90ht.SEE").empty());
  const std::string equivalent = committed_effective(crlf_lines(find_file(work, "Sr-90Bg_.hrt"), crlf));
  EXPECT_EQ(equivalent, absorbed);
}

// ------------------------------------------------------------------ a tree installed deep

// The request passes the decay-data index path to VESTIN in 64 columns. A tree whose index path
// has 64 characters runs the whole road; one character more stops TORVALE before it computes,
// with a message, and leaves neither activity files nor a request.
TEST(DeepTree, IndexPathOfSixtyFourCharactersIsTheLimit) {
  const Case& c = kCases[0];
  // "/tmp/qiro-road-XXXXXX/" is 22 characters, "/dat/nuc/demo.ndx" 17.
  for (const int index_length : {64, 65}) {
    SCOPED_TRACE("index path of " + std::to_string(index_length) + " characters");
    InstalledTree tree(std::string(static_cast<std::size_t>(index_length - 22 - 17), 'q'));
    ASSERT_TRUE(tree.ok()) << tree.install_log();
    const std::string index = tree.ini_value("TORVALE.INI", "index.dat");
    ASSERT_EQ(static_cast<int>(index.size()), index_length) << index;
    const sfs::path work = tree.work_folder("work");
    write_case(work, c);
    const Outcome torvale = tree.run(work, "torvale");
    if (index_length == 64) {
      ASSERT_EQ(torvale.status, 0) << torvale.console;
      for (const auto& program : built_programs()) {
        if (program == "torvale") continue;
        const Outcome r = tree.run(work, program);
        EXPECT_EQ(r.status, 0) << program << ":\n" << r.console;
      }
      continue;
    }
    EXPECT_EQ(torvale.status, 1);
    EXPECT_NE(torvale.console.find("the path of the decay data index file has more than 64"), std::string::npos)
        << torvale.console;
    EXPECT_TRUE(find_file(work, "Sr-90Ag_.act").empty());
    EXPECT_TRUE(find_file(work, "Sr-90Ag_.req").empty());
  }
}

// ------------------------------------------------------------------ the demo script

std::string demo_script() { return std::string(QIRO_SOURCE_DIR) + "/tools/demo.sh"; }

TEST(DemoScript, RunsItsCaseOnTheInstalledTreeAndFailsWithAFailingProgram) {
  InstalledTree tree;
  ASSERT_TRUE(tree.ok()) << tree.install_log();
  const std::string run = "bash '" + demo_script() + "' --run-only '" + tree.root().string() + "'";
  Outcome r = shell(run);
  ASSERT_EQ(r.status, 0) << r.console;
  for (const auto& program : built_programs()) EXPECT_NE(r.console.find("  " + program + ": done"), std::string::npos);
  EXPECT_NE(r.console.find("Results are in " + (tree.root() / "wrk" / "work").string()), std::string::npos);
  if (tree.has("gundra")) {
    EXPECT_NE(r.console.find("Age 365 d (Sr-90Ag_): committed effective dose (Sv/Bq) = "), std::string::npos) << r.console;
    EXPECT_NE(r.console.find("Age 7300 d (Sr-90Bg_): committed effective dose (Sv/Bq) = "), std::string::npos);
  }
  // A second run starts from a clean work folder and gives the same results.
  const Outcome again = shell(run);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.console, r.console);

  // A program that stops makes the script fail and show its messages.
  sfs::remove(tree.root() / "ini" / "TORVALE.INI");
  r = shell(run);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.console.find("torvale FAILED (exit status 1)"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("TORVALE.INI"), std::string::npos) << r.console;
}

TEST(DemoScript, RefusesATreeWhosePathsExceedTheIniWidth) {
  char tmpl[] = "/tmp/qiro-road-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const sfs::path root = sfs::path(tmpl) / std::string(40, 'q');
  sfs::create_directories(root / "ini");
  sfs::create_directories(root / "dat");
  write_crlf(root / "ini" / "TORVALE.INI", {"intakexp.age   '" + (root / "dat/bio/demo/intakexp.age").string() + "' 0"});
  const Outcome r = shell("bash '" + demo_script() + "' --run-only '" + root.string() + "'");
  sfs::remove_all(tmpl);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("is too long: INI files hold paths of at most 64 characters"), std::string::npos) << r.console;
}

}  // namespace
}  // namespace qiro::integration::test
