// The request file for VESTIN: record layout, dose and table type, age groups, targets.
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/stop.h"
#include "torvale/decay_access.h"
#include "platform/textfile.h"
#include "torvale/request.h"
#include "tests/torvale/workdir_fixture.h"

namespace qt = qiro::torvale;

namespace qiro::torvale::test {
namespace {

// Only a small y in the tenth column marks a target. Bone with its capital Y and Muscle with no
// mark are therefore left out. Spelling counts as well: reserved is kept, Reserved is dropped
// although it is marked.
const std::vector<std::string> kStdNames = {
    "SOURCE REGIONS", "Other     ", "Liver    y", "Reserved  ", "UB_Cont   ", "END SOURCE REGIONS",
    "TARGET REGIONS", "Liver    y", "Bone     Y", "Muscle    ", "reserved y", "Reserved y", "ET1-bas  y",
    "AI       y",     "Lung_NP  y", "lng_tiss y", "Colon    y", "END TARGET REGIONS", "AGE NAMES"};

struct RequestCase {
  qt::Chain chain;
  qt::ModelState model;
  RequestCase() {
    chain.nspec = 2;
    chain.name[1] = "Sr-90  ";
    chain.name[2] = "Y-90   ";
    chain.IndexPath = "..\\..\\dat\\nuc\\demo.ndx";
    // The arrays are used from index 1. The regions stand in another order than in kStdNames, so
    // the expected file shows that the source block follows the model and not the names file.
    model.nSOrg = 3;
    model.csour[1] = "Liver";
    model.csour[2] = "UB_Cont";
    model.csour[3] = "Other";
  }
};

const std::string kBanner = "<<  TORVALE Ver. 8.3 (Jly 15, 2006) --- Run Mar 05, 2007, at 09:04 >>";

// The caller must hold a WorkDir, because the names file and the request go by bare names into the
// current folder. The console is set to batch so that nothing waits for an answer.
std::vector<std::string> write_request(char dose, int age, char lung, char route) {
  write_file("stdnames.txt", kStdNames);
  RequestCase rc;
  ScriptedConsole sc;
  sc.ctx.batch = true;
  qt::VORREQ(sc.ctx, rc.chain, rc.model, kBanner, "Sr-90Ag_", dose, age, lung, route);
  return read_lines("Sr-90Ag_.req");
}

std::string rec(const std::string& text) { return qt::request_record(text); }

TEST(Request, WholeFileOfAnAbsorbedDoseIngestionCase) {
  WorkDir wd("req_whole");
  // An age of 400 days is past the first year, so the groups begin with Age 1 and Newborn is
  // missing from the expected file.
  const auto lines = write_request('a', 400, ' ', 'g');
  const std::vector<std::string> expected = {
      rec("This is user request file Sr-90Ag_.REQ"),
      rec("..\\..\\dat\\nuc\\demo.ndx"),
      rec("TITLE                   | Delimiter TITLE"),
      rec(kBanner),
      rec("END TITLE               | Delimiter END TITLE"),
      rec("NUCLIDES                | Delimiter NUCLIDES"),
      rec("Sr-90                   |"),
      rec("Y-90                    |"),
      rec("END NUCLIDES            | Delimiter END NUCLIDES"),
      rec("ABSORBED DOSE           |"),
      rec("LOW-HI LET              | Table type"),
      rec("AGE GROUPS              | Delimeter AGE GROUPS"),
      rec("Age 1                   |"),
      rec("Age 5                   |"),
      rec("Age 10                  |"),
      rec("Age 15                  |"),
      rec("Adult Male              |"),
      rec("END AGE GROUPS          | Delimeter END AGE GROUPS"),
      rec("SOURCE REGIONS          | Delimeter SOURCE REGIONS"),
      rec("Liver                   |"),
      rec("UB_Cont                 |"),
      rec("Other                   |"),
      rec("END SOURCE REGIONS      | Delimeter END SOUR"),
      rec("TARGET REGIONS          | Delimeter TARGET REGIONS"),
      rec("Liver                   |"),
      rec("reserved                |"),
      rec("ET1-bas                 |"),
      rec("AI                      |"),
      rec("Colon                   |"),
      rec("END TARGET REGIONS      | Delimeter END TARG"),
  };
  EXPECT_EQ(lines, expected);
  // Every record 74 columns and CR LF: record n begins at byte 76 (n - 1).
  const std::string bytes = slurp("Sr-90Ag_.req");
  // The 30 records expected here make 30 x 76 = 2280 bytes. The size is checked first because the
  // loop below indexes the bytes without any further test.
  ASSERT_EQ(bytes.size(), 76u * expected.size());
  for (size_t n = 0; n < expected.size(); ++n) {
    // Column 74, index 73 within the record, holds the full stop that closes each record; the line
    // end takes the two bytes after it.
    EXPECT_EQ(bytes[76 * n + 73], '.') << "record " << n + 1;
    EXPECT_EQ(bytes.substr(76 * n + 74, 2), "\r\n");
  }
}

TEST(Request, DoseTypeComesAsOneOfTwoPairs) {
  WorkDir wd("req_dose");
  // Any code tried here other than 'a' gives the same pair, so 'x' stands for a letter with no
  // meaning of its own.
  for (char dose : {'e', 'x'}) {
    const auto lines = write_request(dose, 0, ' ', 'j');
    // Nine records come before the dose type: the file line, the index path, three for the title
    // and four for the nuclides. The index 9 holds only for a chain of two members and a title of
    // one line.
    EXPECT_EQ(lines[9], rec("EQUIVALENT DOSE         |"));
    EXPECT_EQ(lines[10], rec("TOTAL ONLY              | Table type"));
  }
}

TEST(Request, AgeGroupsFromTheYoungestAge) {
  struct Row {
    int age;
    std::vector<std::string> groups;
  };
  // Ages are in days, and a group is dropped once the age reaches the start of the next. The rows
  // stand on both sides of two limits: 364 still has Newborn and 365 has not, 7299 still has Age
  // 15 and 7300 leaves the adult alone.
  const std::vector<Row> table = {
      {0, {"Newborn", "Age 1", "Age 5", "Age 10", "Age 15", "Adult Male"}},
      {364, {"Newborn", "Age 1", "Age 5", "Age 10", "Age 15", "Adult Male"}},
      {365, {"Age 1", "Age 5", "Age 10", "Age 15", "Adult Male"}},
      {7299, {"Age 15", "Adult Male"}},
      {7300, {"Adult Male"}},
      {20000, {"Adult Male"}},
  };
  for (const auto& r : table) {
    const auto got = qt::age_group_records(r.age);
    ASSERT_EQ(got.size(), r.groups.size()) << r.age;
    for (size_t k = 0; k < got.size(); ++k) {
      // A name fills 24 columns and the bar is the 25th, so the bar is at index 24 whatever the
      // length of the name.
      EXPECT_EQ(got[k].size(), 25u);
      EXPECT_EQ(got[k].substr(0, r.groups[k].size()), r.groups[k]);
      EXPECT_EQ(got[k][24], '|');
    }
  }
}

TEST(Request, TargetsByRouteAndLungModel) {
  WorkDir wd("req_targets");
  struct Row {
    char route, lung;
    std::vector<std::string> targets;
  };
  // On route 'h' the lung model chooses between two pairs: 'a' keeps Lung_NP and lng_tiss, 'b' and
  // 'c' keep ET1-bas and AI, and a blank keeps all four. The other routes always get the second
  // pair, even with model 'a'.
  const std::vector<Row> table = {
      {'h', 'a', {"Liver", "reserved", "Lung_NP", "lng_tiss", "Colon"}},
      {'h', 'b', {"Liver", "reserved", "ET1-bas", "AI", "Colon"}},
      {'h', 'c', {"Liver", "reserved", "ET1-bas", "AI", "Colon"}},
      {'h', ' ', {"Liver", "reserved", "ET1-bas", "AI", "Lung_NP", "lng_tiss", "Colon"}},
      {'g', 'a', {"Liver", "reserved", "ET1-bas", "AI", "Colon"}},
      {'j', ' ', {"Liver", "reserved", "ET1-bas", "AI", "Colon"}},
  };
  for (const auto& r : table) {
    const auto lines = write_request('a', 7300, r.lung, r.route);
    size_t at = 0;
    while (at < lines.size() && lines[at].compare(0, 14, "TARGET REGIONS") != 0) ++at;
    std::vector<std::string> got;
    // The bound k + 1 leaves out the last record, which is the end line of the target block. If
    // the heading were not found, got would stay empty and the comparison would fail.
    for (size_t k = at + 1; k + 1 < lines.size(); ++k) got.push_back(qiro::torvale::rtrim(lines[k].substr(0, 8)));
    EXPECT_EQ(got, r.targets) << r.route << r.lung;
  }
}

TEST(Request, StandardNamesWithoutEndOfSourcesStops) {
  WorkDir wd("req_nosour");
  // The end line in small letters is not taken as the end, so the source names run to the end of
  // the file.
  write_file("stdnames.txt", {"SOURCE REGIONS", "Liver    y", "end source regions"});
  RequestCase rc;
  ScriptedConsole sc;
  EXPECT_THROW(qt::VORREQ(sc.ctx, rc.chain, rc.model, kBanner, "Sr-90Ag_", 'a', 0, ' ', 'g'), qiro::Stop);
  EXPECT_NE(sc.out.str().find("\nError in routine VORREQ reading STDNAMES.TXT file.\n"), std::string::npos);
}

TEST(Request, EndOfFileBeforeEndOfTargetsStops) {
  WorkDir wd("req_notarg");
  // The source block is complete here, so the read gets as far as the targets and their own
  // message is the one that appears.
  write_file("stdnames.txt", {"SOURCE REGIONS", "Liver    y", "END SOURCE REGIONS", "TARGET REGIONS", "Liver    y"});
  RequestCase rc;
  ScriptedConsole sc;
  EXPECT_THROW(qt::VORREQ(sc.ctx, rc.chain, rc.model, kBanner, "Sr-90Ag_", 'a', 0, ' ', 'g'), qiro::Stop);
  EXPECT_NE(sc.out.str().find("\n Error; VORREQ reading targets in STDNAME.TXT.\n"), std::string::npos);
}

TEST(Request, IndexPathLongerThanItsLineStops) {
  WorkDir wd("req_longpath");
  write_file("stdnames.txt", kStdNames);
  RequestCase rc;
  // 64 characters fit the index path line; 65 would reach VESTIN cut.
  rc.chain.IndexPath = "/" + std::string(54, 'd') + "/demo.ndx";
  // One slash, 54 letters and the nine characters of "/demo.ndx" make 64; one more letter below
  // gives 65, the first length that is refused.
  ASSERT_EQ(rc.chain.IndexPath.size(), 64u);
  ScriptedConsole ok;
  ok.ctx.batch = true;
  EXPECT_NO_THROW(qt::check_index_path(ok.ctx, rc.chain.IndexPath));
  rc.chain.IndexPath = "/" + std::string(55, 'd') + "/demo.ndx";
  ScriptedConsole sc;
  sc.ctx.batch = true;
  EXPECT_THROW(qt::VORREQ(sc.ctx, rc.chain, rc.model, kBanner, "Sr-90Ag_", 'a', 400, ' ', 'g'), qiro::Stop);
  EXPECT_NE(sc.out.str().find("FATAL ERROR in subr. VORREQ: the path of the decay data index file has more than 64"),
            std::string::npos);
  // The path is checked before the request is created, so a stop leaves no partly written file
  // behind.
  EXPECT_FALSE(qiro::fs::file_exists("Sr-90Ag_.req"));
}

}  // namespace
}  // namespace qiro::torvale::test
