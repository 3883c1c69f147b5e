// Reading the request file: a request as TORVALE writes it, the messages of every section,
// the limits, and the name look-ups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/seeread.h"
#include "tests/vestin/harness.h"
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"
#include "torvale/request.h"
#include "vestin/request.h"
#include "vestin/run.h"
#include "vestin/text.h"

namespace qiro::vestin::test {
namespace {

const std::string dq = "\"";

// Fixture for tests that hand request lines straight to RdCalc through read(). Tests of ReqOpen
// write the file themselves and pass a stem, because ReqOpen forms the file name on its own.
class RequestTest : public TreeTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the next lines use tree_. The work folder is then
    // created before it is entered.
    TreeTest::SetUp();
    stdfs::create_directories(tree_.work());
    enter_work();
  }
  // Reads the request lines with RdCalc; returns true when the run stopped.
  bool read(Harness& h, const std::vector<std::string>& lines) {
    // The file has to exist and the standard names have to be loaded before RdCalc runs, since it
    // turns each region and age name into its index in those lists. The log stays in the caller's
    // Harness, so messages can be checked after the call.
    write_file("case.req", lines);
    h.load_std();
    // RdCalc takes the file name from the state, so it is set by hand here. The same name turns up
    // in the fatal messages.
    h.st.req.file_name = "case.req";
    return h.stops([&] { qiro::vestin::RdCalc(h.st); });
  }
};

// Follows a faultless request through RdCalc and checks the stored form of each section: names
// padded to a fixed width, regions and ages as indices, and no message in the log.
TEST_F(RequestTest, RequestWrittenByTorvaleReadsWithoutMessage) {
  RequestSpec q;
  q.nuclides = {"Sr-90", "Y-90"};
  q.ages = {"Newborn", "Age 1", "Age 5", "Age 10", "Age 15", "Adult Male"};
  q.sources = {"Liver", "Ht_Cont", "Body_Tis", "Other"};
  q.targets = {"Liver", "R_Marrow", "Bone_Sur"};
  Harness h;
  ASSERT_FALSE(read(h, request_lines(q)));
  const auto& r = h.st.req;
  ASSERT_EQ(r.titles.size(), 1u);
  // A title comes back padded to 73 characters with a fixed tail of 7, which makes 80.
  EXPECT_EQ(r.titles[0], pad_field(q.titles[0], 73) + ".     .");
  // Nuclide names keep their case and are padded to 7 characters, whereas the quantity and table
  // type below are stored in lower case.
  EXPECT_EQ(r.nuclides, (std::vector<std::string>{"Sr-90  ", "Y-90   "}));
  EXPECT_EQ(r.quantity, "absorbed dose  ");
  EXPECT_EQ(r.table_type, "low-hi let");
  EXPECT_EQ(r.w1, 1.0f);
  EXPECT_EQ(r.ages, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The indices stand in the order of the request and are not sorted: Liver is 2, Ht_Cont 20,
  // Body_Tis 11 and Other 1.
  EXPECT_EQ(r.sources, (std::vector<int>{2, 20, 11, 1}));
  // Targets are numbered in a list of their own: Liver is 1 here but 2 as a source, so the two
  // kinds of index must not be mixed.
  EXPECT_EQ(r.targets, (std::vector<int>{1, 5, 6}));
  EXPECT_TRUE(r.other);
  EXPECT_EQ(r.marrow_free, 1);
  // Errors and warnings alike carry "****", so one search for it covers both kinds of message.
  for (const auto& l : h.log()) EXPECT_EQ(l.find("****"), std::string::npos) << l;
  // In the logged table the first number is the position in the request, counted from 1, and the
  // last is the standard index. Ht_Cont is the second source asked for and has index 20.
  auto log = h.log();
  EXPECT_TRUE(has_block(log, {" Index iSCalc; SOURCE Name; Index iS",
                              "            1  \"liver   \"    2", "            2  \"ht_cont \"   20"})) << dump(log);
  EXPECT_TRUE(has_block(log, {"", " Quantity to be calculated = \"absorbed dose  \"",
                              " Table type for SEE files = \"low-hi let\"", ""})) << dump(log);
}

TEST_F(RequestTest, EquivalentDoseTotalOnly) {
  RequestSpec q;
  // This one switch makes request_lines ask for both the equivalent dose and the "total only"
  // table, which belong together: low-hi let with equivalent dose is changed back to absorbed dose
  // by RdCalc, as a case below shows.
  q.absorbed = false;
  Harness h;
  ASSERT_FALSE(read(h, request_lines(q)));
  EXPECT_EQ(h.st.req.quantity, "equivalent dose");
  EXPECT_EQ(h.st.req.table_type, "total only");
  EXPECT_EQ(h.st.req.w1, 20.0f);
  EXPECT_EQ(h.st.req.w2, 10.0f);
}

// One line of the request replaced (or inserted) and the message block expected in the log.
struct MessageCase {
  const char* name;
  // Changes the lines of a plain request in place, before they are written to the file.
  std::function<void(std::vector<std::string>&)> edit;
  // True when RdCalc must stop. False also demands something: the run has to report the message
  // and still read to the end.
  bool fatal;
  // The expected log lines. Empty strings stand for the blank lines that frame some of the
  // messages.
  std::vector<std::string> block;
};

// Finds the first line that begins with start. Case counts, and a match further along a line does
// not, so "SOURCE REGIONS" cannot hit the line that ends that section.
std::size_t find_line(const std::vector<std::string>& l, const std::string& start) {
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i].rfind(start, 0) == 0) return i;
  // Without a match the result is one past the last index. Callers that index or erase with it
  // rely on the line being there; an insert would append at the end.
  return l.size();
}

// Each case spoils a fresh copy of the plain request in one section and checks both whether the
// run stops and what it logs. Broken headers, missing delimiters and too many lines are fatal.
// Duplicate or unknown names are reported and skipped.
TEST_F(RequestTest, MessagesOfEverySection) {
  // Messages print the file name 12 characters wide: "case.req" has 8 and gets 4 blanks, while
  // "sr90ha01.req" in a later test fills the width and gets none.
  const std::string file = "case.req    ";
  const std::string six = "      ", five = "     ";
  // The edits lean on the layout of the plain request: title header at index 2, its one title at
  // 3, nuclides header at 5, quantity at 8, table type at 9 and age header at 10. A change to that
  // layout shifts these fixed indices. The duplicate cases also show that case is ignored in the
  // comparison, as "LIVER" repeats "Liver".
  std::vector<MessageCase> cases = {
      {"title header", [](auto& l) { l[2] = rec74("TITEL"); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": program expected",
        six + "header \"title\" -- your header was \"titel\" ****", ""}},
      {"ten titles",
       [](auto& l) {
         // Index 4 is the end of the title section, so the nine lines join the one title already
         // there and make ten, one over the limit.
         for (int i = 0; i < 9; ++i) l.insert(l.begin() + 4, rec74("extra title"));
       },
       true,
       {"", " **** FATAL ERROR in user request file " + file + ": too many title lines(max=9)",
        six + "or \"end title\" delimiter missing; last title line read was:",
        " \"" + pad_field("extra title", 73) + ".     .\"****", ""}},
      {"nuclides header", [](auto& l) { l[5] = rec74("NUKLIDES"); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": program expected",
        six + "header \"nuclides\" -- your header was \"nukli\" ****", ""}},
      {"low-hi let with equivalent dose", [](auto& l) { l[8] = rec74("EQUIVALENT DOSE"); }, false,
       {"", " **** Error in user request file " + file + ": you requested style of SEE output",
        six + "file to be \"low-hi let\" and you requested quantity to be calculated to be",
        six + "\"equivalent dose\" --- quantity was changed to \"absorbed dose\" ****", ""}},
      {"other quantity", [](auto& l) { l[8] = rec74("KERMA"); l[9] = rec74("FULL TABLE"); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": Quantity to be calculated",
        six + "was input as \"kerma          \"; it must be \"absorbed dose\"", six + "or \"equivalent dose\" ****", ""}},
      {"other table type", [](auto& l) { l[9] = rec74("HALF TABLE"); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": table type for SEE files",
        six + "was input as \"half table\"; it must be \"full table\" or \"total only\" or", six + "\"low-hi let\" ****", ""}},
      {"age header", [](auto& l) { l[10] = rec74("AGES"); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": program expected",
        six + "header \"AGE GROUPS\" -- your header was \"ages      \" ****", ""}},
      {"eight age groups",
       [](auto& l) {
         auto at = l.begin() + find_line(l, "END AGE GROUPS");
         // Six lines added to the two ages of the plain request make eight, against a maximum of
         // 7. They all repeat one name, and the run still stops, so the limit counts lines read
         // and not distinct ages.
         l.insert(at, 6, rec74("Age 10                  |"));
       },
       true,
       {"", " **** FATAL ERROR in user request file " + file + ": too many age groups",
        six + "(maximum = 7) or \"end age groups\" delimiter missing; last age group name",
        six + "read was \"age 10              \" ****", ""}},
      {"end of file in ages", [](auto& l) { l.resize(find_line(l, "END AGE GROUPS")); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": unexpected end of data",
        six + "while reading age groups; last age group name read was", six + "\"adult male          \" ****", ""}},
      {"source header", [](auto& l) { l[find_line(l, "SOURCE REGIONS")] = rec74("SOURCES"); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": program expected",
        six + "header \"source regions\" -- your header was \"sources       \" ****", ""}},
      {"61 source lines",
       [](auto& l) { l.insert(l.begin() + find_line(l, "END SOURCE"), 59, rec74("Liver                   |")); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": too many source regions",
        six + "(maximum = 60) or \"end sour\" delimiter missing; last source name read", six + "was \"liver   \" ****", ""}},
      {"end of file in sources", [](auto& l) { l.resize(find_line(l, "END SOURCE")); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": unexpected end of data",
        six + "while reading source regions; last source name read was \"other   \"  ****", ""}},
      {"target header", [](auto& l) { l[find_line(l, "TARGET REGIONS")] = rec74("TARGETS"); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": program expected",
        six + "header \"target regions\" -- your header was \"targets       \" ****", ""}},
      {"38 target lines",
       [](auto& l) { l.insert(l.begin() + find_line(l, "END TARGET"), 36, rec74("Liver                   |")); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": too many target regions",
        six + "(maximum = 37) or \"end targ\" delimiter missing; last target name read", six + "was \"liver   \" ****", ""}},
      {"end of file in targets", [](auto& l) { l.resize(find_line(l, "END TARGET")); }, true,
       {"", " **** FATAL ERROR in user request file " + file + ": unexpected end of data",
        six + "while reading target regions; last target name read was \"thyroid \" ****", ""}},
      {"duplicate source", [](auto& l) { l.insert(l.begin() + find_line(l, "END SOURCE"), rec74("LIVER    |")); }, false,
       {five + "**** Error in user request file: source region = \"liver   \" is duplicate;",
        five + "it will not be repeated ****"}},
      {"duplicate target", [](auto& l) { l.insert(l.begin() + find_line(l, "END TARGET"), rec74("Liver    |")); }, false,
       {five + "**** Error in user request file: target region = \"liver   \" is duplicate;",
        five + "it will not be repeated ****"}},
      {"duplicate age", [](auto& l) { l.insert(l.begin() + find_line(l, "END AGE"), rec74(pad_field("Age 15", 24) + "|")); }, false,
       {five + "**** Error in user request file: age name = \"age 15              \"",
        five + "is duplicate; it will not be repeated ****"}},
      {"unknown source", [](auto& l) { l.insert(l.begin() + find_line(l, "END SOURCE"), rec74("Pancreas |")); }, false,
       {five + "**** WARNING: Error in user request file; Source region name = \"pancreas\"",
        "          not found in standard list; this region is being SKIPPED ****"}},
      {"unknown target", [](auto& l) { l.insert(l.begin() + find_line(l, "END TARGET"), rec74("Pancreas |")); }, false,
       {five + "**** WARNING: Error in user request file; Target region name = \"pancreas\"",
        "          not found in standard list; this region is being SKIPPED ****"}},
      {"unknown age", [](auto& l) { l.insert(l.begin() + find_line(l, "END AGE"), rec74(pad_field("Age 99", 24) + "|")); }, false,
       {five + "**** WARNING: Error in user request file; Age name = \"age 99              \"",
        "          not found in standard list; this age group is being SKIPPED ****"}},
      {"duplicate nuclide", [](auto& l) { l.insert(l.begin() + find_line(l, "END NUCLIDES"), rec74("SR-90    |")); },
       false,
       {five + "**** Error in user request file: nuclide = \"SR-90  \" is duplicate;", five + "it will not be repeated ****"}},
      {"31 nuclides",
       [](auto& l) {
         // An index is kept here, not an iterator, because each insert in the loop may move the
         // vector's storage and leave an old iterator invalid.
         auto at = find_line(l, "END NUCLIDES");
         // Every insert goes to the same place and pushes the earlier ones down, so the file runs
         // from N-129 to N-100. With the nuclide already present, N-100 is the 31st name, which is
         // the one the message quotes.
         for (int i = 0; i < 30; ++i) l.insert(l.begin() + at, rec74("N-" + std::to_string(100 + i) + "    |"));
       },
       true,
       {"", " **** FATAL ERROR in user request file " + file + ": too many nuclides",
        six + "(maximum = 30) or \"END NUCLIDES\" delimiter missing; last nuclide name", six + "read was \"N-100  \" ****",
        ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for every case, so that no edit carries over to the next one.
    auto lines = request_lines(RequestSpec{});
    c.edit(lines);
    // The position in the table gives each case its own log, such as case_0.log for the first.
    // This needs c to be a reference into cases; a copy would make the pointer difference
    // meaningless.
    Harness h(std::string("case_") + std::to_string(&c - cases.data()) + ".log");
    EXPECT_EQ(read(h, lines), c.fatal);
    EXPECT_TRUE(has_block(h.log(), c.block));
  }
}

// The counterpart of the limit cases above: every section is filled exactly to its maximum, and
// the run must not stop.
TEST_F(RequestTest, DelimitersAndLimits) {
  RequestSpec q;
  q.titles.assign(9, "title line");
  for (int i = 0; i < 30; ++i) q.nuclides.push_back("N-" + std::to_string(100 + i));
  // The spec starts with one nuclide, so the 30 pushed names make 31; dropping the first leaves
  // 30.
  q.nuclides.erase(q.nuclides.begin());  // 30 names
  q.ages = {"Newborn", "Age 1", "Age 5", "Age 10", "Age 15", "Adult Male", "Adult Female"};
  q.sources.clear();
  // Takes the whole standard list except the "Reserved" entry, then fills up to 60 lines with
  // repeats of Liver.
  for (const auto& s : std_sources())
    if (s != "Reserved") q.sources.push_back(s);
  while (q.sources.size() < 60) q.sources.push_back("Liver");  // duplicates count against the lines
  q.targets = std_targets();
  while (q.targets.size() < 37) q.targets.push_back("Spleen");
  Harness h;
  auto lines = request_lines(q);
  // An end delimiter in lower case has to close the section just as well.
  lines[find_line(lines, "END NUCLIDES")] = rec74("end nuclides");
  ASSERT_FALSE(read(h, lines));
  EXPECT_EQ(h.st.req.titles.size(), 9u);
  EXPECT_EQ(h.st.req.nuclides.size(), 30u);
  EXPECT_EQ(h.st.req.ages.size(), 7u);
  // Only distinct regions are stored: the repeats of Liver used up lines but added no source. The
  // one name left out is "Reserved". The targets below, filled up with Spleen, follow the same
  // rule.
  EXPECT_EQ(h.st.req.sources.size(), std_sources().size() - 1);
  EXPECT_EQ(h.st.req.targets.size(), std_targets().size());
  EXPECT_EQ(h.st.req.icrp66, 0);  // set by ReqOpen only
  EXPECT_EQ(h.st.req.lung_source, 1);
  EXPECT_EQ(h.st.req.bone_source, 1);
}

// ReqOpen starts from a stem, forms the file name and sets flags that RdCalc alone leaves
// untouched. It also looks for the source section itself and has its own message when the header
// is absent.
TEST_F(RequestTest, ReqOpenFlagsAndMissingSourceSection) {
  RequestSpec q;
  q.sources = {"Liver", "BBi-gel"};
  write_request(q);
  {
    Harness h;
    h.st.menu = true;
    ASSERT_FALSE(h.stops([&] { qiro::vestin::ReqOpen(h.st, q.stem); }));
    EXPECT_EQ(h.st.req.icrp66, 1);
    EXPECT_EQ(h.st.req.file_name, "sr90ha01.req");
  }
  {
    auto lines = request_lines(RequestSpec{});
    // Only the header goes; the source names and their end delimiter stay in the file, so it is
    // the missing header that stops the run.
    lines.erase(lines.begin() + find_line(lines, "SOURCE REGIONS"));
    write_file("sr90ha01.req", lines);
    // A second log name keeps this block's messages apart from those of the Harness above.
    Harness h("b.log");
    h.st.menu = true;
    EXPECT_TRUE(h.stops([&] { qiro::vestin::ReqOpen(h.st, q.stem); }));
    EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR in user request file sr90ha01.req: program ccould",
                                    "      not find header \"source regions\" ****", ""})) << dump(h.log());
  }
}

TEST_F(RequestTest, IsReqSAndFIndex) {
  Harness h;
  h.load_std();
  auto& r = h.st.req;
  EXPECT_EQ(qiro::vestin::IsReqS(h.st, "liver"), 0);  // nothing requested
  r.sources = {2, 20, 12, 14};                   // liver, ht_cont, blood, gb_cont
  EXPECT_EQ(qiro::vestin::IsReqS(h.st, "liver"), 1);
  // These three are in the request and still give 0, unlike liver: contents and blood do not count
  // here. This agrees with the mass of "other", from which they are not taken off either.
  EXPECT_EQ(qiro::vestin::IsReqS(h.st, "ht_cont"), 0);
  EXPECT_EQ(qiro::vestin::IsReqS(h.st, "blood"), 0);
  EXPECT_EQ(qiro::vestin::IsReqS(h.st, "gb_cont"), 0);
  EXPECT_EQ(qiro::vestin::IsReqS(h.st, "kidneys"), 0);
  // The kind letter selects the list and also which name is used: 's' and 't' take the first name,
  // 'a' takes the second, as in the next line.
  EXPECT_EQ(qiro::vestin::FIndex(h.st, "kidneys", "", 's', "RdCalc", 0), 3);
  EXPECT_EQ(qiro::vestin::FIndex(h.st, "", "adult female", 'a', "RdCalc", 0), 7);
  // Age 6 is the adult male, and the message expected from the MassIn call names the mass file
  // with the matching ending, RegMass.AM.
  r.ages = {6};
  // The same unknown name gives a different message for each caller: MassIn blames the mass file,
  // Main blames StdNames.txt, and a caller FIndex does not know gets the logic error. A name from
  // the user's request is no reason to stop; there RdCalc warns and skips it.
  EXPECT_TRUE(h.stops([&] { qiro::vestin::FIndex(h.st, "pancreas", "", 't', "MassIn", 0); }));
  EXPECT_TRUE(h.stops([&] { qiro::vestin::FIndex(h.st, "pancreas", "", 's', "Main", 0); }));
  EXPECT_TRUE(h.stops([&] { qiro::vestin::FIndex(h.st, "pancreas", "", 's', "Other", 0); }));
  auto log = h.log();
  EXPECT_TRUE(has_block(log, {"", " **** FATAL ERROR in standard input file RegMass.AM  : Target region name =",
                              "      \"pancreas\" not found in standard list; error is inMass input ****", ""})) << dump(log);
  EXPECT_TRUE(has_block(log, {"", " **** FATAL ERROR in standard input file StdNames.txt: subroutine FIndex was",
                              "      called by Main  ; Source region name \"pancreas\" not found in standard",
                              "      list of names ****", ""})) << dump(log);
  EXPECT_TRUE(has_block(log, {"", " **** FATAL LOGIC ERROR in subroutine FIndex for source regions --",
                              "      please contact authors ****", ""})) << dump(log);
}

// A request file written by TORVALE's own writer reads in VESTIN with no message, and a menu
// run on it writes a SEE file for every chain member, the fission member "Sf" included.

class TorvaleRequestTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    // Main reads its data from the tree during the run, so here the full set of files is written,
    // not just an empty work folder.
    tree_.write_all();
    enter_work();
    // The copy has a lower-case name, which is a different file from StdNames.txt where file names
    // are case-sensitive.
    stdfs::copy_file(tree_.root / "dat" / "mis" / "StdNames.txt", "stdnames.txt");
  }
};

TEST_F(TorvaleRequestTest, MenuRunOnRequestWrittenByTorvale) {
  std::istringstream in;
  std::ostringstream out;
  qiro::Console con(in, out);
  qiro::TextWriter tlog("cf252ha01.log", qiro::TextWriter::Mode::create);
  qiro::torvale::RunContext ctx;
  ctx.console = &con;
  ctx.log = &tlog;
  ctx.batch = true;
  qiro::torvale::Chain chain;
  // Chain members are stored from index 1, so nspec is also the last index used. The source names
  // of the model below are stored the same way.
  chain.nspec = 2;
  chain.name[1] = "Cf-252 ";
  chain.name[2] = "Sf     ";
  chain.IndexPath = "..\\..\\dat\\nuc\\demo.ndx";
  auto model = std::make_unique<qiro::torvale::ModelState>();
  model->nSOrg = 3;
  model->csour[1] = "Liver";
  model->csour[2] = "Other";
  model->csour[3] = "Ht_Cont";
  // Writes the request for stem cf252h01. The same stem must appear in the list file and in the
  // log name below, as it ties the two programs' files together.
  qiro::torvale::VORREQ(ctx, chain, *model, pad_field("<< TORVALE banner >>", 69), "cf252h01", 'a', 5475, 'b', 'h');
  tlog.close();
  // Main gets no arguments, so the stem to run comes from this list, which "End List" closes; the
  // quantity follows it.
  write_file("$StemNam.DIR", {"cf252h01", "End List", "ABSORBED DOSE"});
  write_file("cf252h01.log", {"TORVALE log"});

  std::istringstream vin;
  std::ostringstream vout;
  qiro::Console vcon(vin, vout);
  // An ASSERT, because the log and SEE files checked next are of use only after a run that
  // returned 0. The console text is shown if it did not.
  ASSERT_EQ(qiro::vestin::Main({}, vcon, qiro::system_clock_source()), 0) << vout.str();
  auto log = read_lines("cf252h01.log");
  for (const auto& l : log) EXPECT_EQ(l.find("****"), std::string::npos) << l;
  EXPECT_TRUE(has_block(log, {" Index iSCalc; SOURCE Name; Index iS", "            1  \"liver   \"    2",
                              "            2  \"other   \"    1", "            3  \"ht_cont \"   20"}))
      << dump(log);
  // Each name is the nuclide without its hyphen and padding, then "dl": "Cf-252 " gives
  // Cf252dl.SEE and "Sf     " gives Sfdl.SEE.
  for (const char* f : {"Cf252dl.SEE", "Sfdl.SEE"}) {
    qiro::seefile::Header h;
    ASSERT_NO_THROW(h = qiro::seefile::read_header(f)) << f;
    EXPECT_EQ(h.nAge, 2);
    // The three sources set in the model, which must reach the SEE file of the fission member as
    // well.
    EXPECT_EQ(h.nSrc, 3);
  }
}

}  // namespace
}  // namespace qiro::vestin::test
