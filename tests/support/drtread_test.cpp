// The dose-rate file reader on files in the dose-rate program's layout: hand-made fixtures of
// every shape and the files the built dose-rate program writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/drtread.h"
#include "tests/common/scratch.h"
#include "tests/gundra/harness.h"
#include "tests/common/drt_fixture.h"

namespace qiro::drtfile::test {
namespace {

namespace drt = qiro::drtfile;
using testing::DrtSpec;
using testing::drt_lines;
using testing::write_drt;
using Kind = drt::DrtError::Kind;

// The kind of the DrtError that read() throws; fails the test when none is thrown.
template <class F>
Kind kind_of(F read) {
  // Only a DrtError is turned into a kind; any other exception passes through and fails the test
  // by itself.
  try {
    read();
  } catch (const drt::DrtError& e) {
    return e.kind;
  }
  ADD_FAILURE() << "no DrtError";
  // Just a value to return: the failure recorded above stands even where cannot_open is the
  // expected kind.
  return Kind::cannot_open;
}

// Writes one file with known rates and checks that each header field and each value comes back in
// its place.
TEST(DrtRead, HeadAndBodyOfAnIngestionFile) {
  qiro::testing::ScratchDir dir("drtread");
  DrtSpec s;
  s.times = {0, 1, 2, 3, 4, 5, 6, 7, 8};  // nine: two table lines a block
  s.ages = {365, 7300};
  // The target number t and the time number i both count from 1, and the first time gets zero. The
  // third target at the ninth time is 1.0e-9 x 3 x 9 = 2.7e-8, which the reader returns as
  // target(2, 0).values[8], counting from 0.
  s.rate = [](int t, int, int i) { return i == 1 ? 0.0 : 1.0e-9 * t * i; };
  drt::File f;
  ASSERT_NO_THROW(f = drt::read(write_drt(dir.path().string(), "a.drt", s)));
  EXPECT_EQ(f.head.counts.nTitle, 1);
  EXPECT_EQ(f.head.counts.nSOrg, 3);
  EXPECT_EQ(f.head.counts.NumTim, 9);
  EXPECT_FLOAT_EQ(f.head.counts.ExpAge, 7300.0f);
  EXPECT_EQ(f.head.counts.InMode, 'g');
  EXPECT_EQ(f.head.ages, (std::vector<int>{365, 7300}));
  EXPECT_EQ(f.head.intake.nuclide, "Sr-90  ");
  EXPECT_EQ(f.head.intake.halfText, "28.79    y ");
  EXPECT_FLOAT_EQ(f.head.intake.f1, 0.3f);
  EXPECT_EQ(f.head.intake.classExp, "   ");
  // The next line reads the first title, so an empty list must stop the test here.
  ASSERT_EQ(f.head.titles.size(), 1u);
  EXPECT_EQ(qiro::rtrim(f.head.titles[0]), "Test case");
  EXPECT_FLOAT_EQ(f.body.expAgeDays, 7300.0f);
  EXPECT_EQ(f.body.nTimes, 9);
  EXPECT_FLOAT_EQ(f.body.times[8], 8.0f);
  EXPECT_EQ(f.body.nTgt, 3);
  EXPECT_EQ(f.body.nLet, 1);
  EXPECT_EQ(f.body.kind, "LOW LET        ");
  // Three targets with one LET kind give three blocks; the effective dose and the remainder make
  // five.
  ASSERT_EQ(f.body.blocks.size(), 5u);
  EXPECT_EQ(f.target(2, 0).name, "r marrow");
  EXPECT_EQ(f.target(2, 0).letter, 'l');
  EXPECT_FLOAT_EQ(f.target(2, 0).values[0], 0.0f);
  EXPECT_FLOAT_EQ(f.target(2, 0).values[8], 2.7e-8f);
  EXPECT_FLOAT_EQ(f.target(0, 0).committed, 1.0e-9f);
  ASSERT_NE(f.effective(), nullptr);
  EXPECT_FLOAT_EQ(f.effective()->values[3], 9.0e-7f);
  ASSERT_NE(f.remainder(), nullptr);
  // A name without a block gives a null pointer, so callers have to test the result before using
  // it.
  EXPECT_EQ(f.find("ET_Reg"), nullptr);
}

// The source counts sit on both sides of full lines: 8 names fill one line, 9 need two, 24 fill
// three, 25 need four. A reader that is one line off would take a source line for a target or skip
// one. "BOTH LET" doubles the three target blocks to six.
TEST(DrtRead, SourceLinesLetKindsAndRoutes) {
  // Source names fill ceil(n/8) lines; the targets after them must still be found.
  struct Case {
    int nSrc;
    std::string kind;
    char mode;
    int blocks;  // target blocks
  } cases[] = {{8, "LOW LET", 'j', 3},  {9, "BOTH LET", 'h', 6},       {24, "HIGH LET", 'g', 3},
               {25, "LOW LET", 'g', 3}, {33, "BOTH LET", 'g', 6},      {56, "EQUIVALENT DOSE", 'h', 3}};
  qiro::testing::ScratchDir dir("drtread");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nSrc);
    DrtSpec s;
    s.nSrc = c.nSrc;
    s.kind = c.kind;
    s.mode = c.mode;
    // Puts lung region blocks into the file as well, so that find() can be checked on a block that
    // is not a plain target.
    s.lungRegions = true;
    // Target, LET part and time each change the value, so a block or column mixed up with another
    // gives a wrong number.
    s.rate = [](int t, int comp, int i) { return 1.0e-10 * (10 * t + comp) * i; };
    drt::File f;
    ASSERT_NO_THROW(f = drt::read(write_drt(dir.path().string(), "b.drt", s)));
    EXPECT_EQ(f.body.nSrc, c.nSrc);
    ASSERT_EQ(static_cast<int>(f.body.srcNames.size()), c.nSrc);
    // The last name is right only if every source line was read and cut at 8 columns.
    EXPECT_EQ(f.body.srcNames.back(), qiro::pad("Src" + std::to_string(c.nSrc), 8));
    EXPECT_EQ(f.body.nLet * f.body.nTgt, c.blocks);
    EXPECT_EQ(drt::is_equivalent(f.body), c.kind == "EQUIVALENT DOSE");
    const int last = f.body.nLet;
    // Third target, last LET part, fourth time: for "BOTH LET" that is 1.0e-10 x (30 + 2) x 4 =
    // 1.28e-8, with one LET part 1.24e-8.
    EXPECT_FLOAT_EQ(f.target(2, last - 1).values[3], static_cast<float>(1.0e-10 * (30 + last) * 4));
    if (c.kind == "BOTH LET") {
      // With both LET kinds each target has two blocks, the low one first.
      EXPECT_EQ(f.target(0, 0).letter, 'l');
      EXPECT_EQ(f.target(0, 1).letter, 'h');
    }
    ASSERT_NE(f.find("Lung_66"), nullptr);
    EXPECT_FLOAT_EQ(f.find("Lung_66")->values[0], 7.0e-7f);
    // Particle size and class are checked for mode h only; in the ingestion file above the class
    // field is blank.
    if (c.mode == 'h') {
      EXPECT_FLOAT_EQ(f.head.intake.amad, 1.0f);
      EXPECT_EQ(f.head.intake.classExp, "f E");
    }
    // Under mode j the f1 value reads as zero.
    if (c.mode == 'j') {
      EXPECT_FLOAT_EQ(f.head.intake.f1, 0.0f);
    }
  }
}

TEST(DrtRead, Faults) {
  qiro::testing::ScratchDir dir("drtread");
  const auto good = drt_lines(DrtSpec{});
  // Gives the position of the first line that starts with the text, or the number of lines when
  // there is none. The damage is placed relative to these marker lines, so it does not depend on
  // how long the header is.
  auto find = [&](const std::string& begin) {
    for (std::size_t k = 0; k < good.size(); ++k)
      if (good[k].rfind(begin, 0) == 0) return k;
    return good.size();
  };
  struct Case {
    const char* what;
    // A function rather than a finished list: each case copies the good lines and damages its own
    // copy.
    std::function<std::vector<std::string>()> lines;
    drt::DrtError::Kind kind;
  } cases[] = {
      {"no END DIRE", [&] { auto l = good; l[find("END DIRE")] = "end of it"; return l; }, Kind::no_dir_end},
      {"no END HEAD", [&] { auto l = good; l[find("END HEAD")] = "x"; return l; }, Kind::no_header_end},
      {"mode x", [&] { auto l = good; l[find("END DIRE") + 1][22] = 'x'; return l; }, Kind::bad_intake_mode},
      {"cut in a block", [&] { auto l = good; l.resize(find("END HEAD") + 12); return l; }, Kind::ended_early},
      {"cut before the targets", [&] { auto l = good; l.resize(find("END HEAD") + 5); return l; },
       Kind::ended_early},
      {"bad value", [&] { auto l = good; l[find("END HEAD") + 4] = " 1.0E+00 x"; return l; }, Kind::bad_body},
      {"bad exposure age", [&] { auto l = good; l[find("END HEAD") + 1] = "x"; return l; }, Kind::bad_body},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // parse() works on lines in memory, so these faults need no file; only cannot_open has to go
    // through read().
    EXPECT_EQ(kind_of([&] { drt::parse(c.lines()); }), c.kind);
  }
  EXPECT_EQ(kind_of([&] { drt::read((dir.path() / "none.drt").string()); }), Kind::cannot_open);
  // A file cut in its last block keeps the whole blocks before it in the error.
  try {
    // Leaving out the last line breaks only the final block. The error carries what was read up to
    // there, so a caller can still use the complete blocks.
    drt::parse(std::vector<std::string>(good.begin(), good.end() - 1));
    ADD_FAILURE() << "no DrtError";
  } catch (const drt::DrtError& e) {
    EXPECT_EQ(e.kind, Kind::ended_early);
    // Parsing the undamaged lines gives the full number of blocks; the broken one must not be
    // counted.
    EXPECT_EQ(e.read.body.blocks.size(), drt::parse(good).body.blocks.size() - 1);
  }
  // The head alone does not need the body.
  auto l = good;
  // This cuts off the END HEAD line too. Without the flag its absence is the no_header_end fault,
  // so reading the head alone must not look for it.
  l.resize(find("END HEAD"));
  EXPECT_NO_THROW(drt::parse(l, true));
}

// Here the real program writes the files, so the test notices when writer and reader no longer
// agree on the layout, which hand-made fixtures cannot show.
TEST(DrtRead, FilesOfTheDoseRateProgram) {
  // The dose-rate program run on the biokinetic program's activity files of a two-member
  // ingestion case (1 year and adult), absorbed dose.
  qiro::gundra::test::Tree tree;
  const std::string data = std::string(QIRO_SOURCE_DIR) + "/tests/gundra/data/torvale_sr90/";
  for (const char* f : {"Sr-90Ag_.act", "Sr-90Bg_.act"})
    std::filesystem::copy_file(data + f, tree.work + "/" + f);
  // Names the two cases by their file stems, closes the list and then gives the kind of dose.
  tree.write("$stemnam.dir", "Sr-90Ag_\nSr-90Bg_\nEnd List\nABSORBED DOSE\n");
  tree.write("Sr-90Ag_.log", "case log\n");
  tree.write("$BATCH.DIR", "BATCH1\n");
  tree.write("BATCH1.out", "batch job log\n");
  tree.write("lungas.dat", qiro::gundra::test::lungas_text(465, 400, 100));  // the activity files end at 100 days
  const std::vector<std::string> targets{"Liver", "R_Marrow", "Bone_Sur", "LLI_Wall", "Thyroid"};
  // Both chain members need a file of their own, with the same sources and targets, before the
  // program runs.
  for (const char* n : {"Sr-90", "Y-90"}) {
    qiro::gundra::test::SeeSpec s;
    s.nuclide = n;
    s.ages = {"age 1", "age 5", "age 10", "age 15", "adult male"};
    s.sources = {"ST_Cont", "SI_Cont", "ULI_Cont", "LLI_Cont", "Blood", "Liver"};
    s.targets = targets;
    // Every value is above zero, so the doses checked at the end must be positive too.
    s.see = [](int a, int t, char, int j) { return 1.0e-13 * (a + t + j); };
    qiro::gundra::test::write_see(tree.work, s);
  }
  auto r = qiro::gundra::test::run_gundra(tree, {"batch"});
  // Without a successful run there are no files to read, so the test stops and shows the console
  // output.
  ASSERT_EQ(r.status, 0) << r.console;
  for (const char* name : {"Sr-90Ag_.drt", "Sr-90Bg_.drt"}) {
    SCOPED_TRACE(name);
    drt::File f;
    ASSERT_NO_THROW(f = drt::read(tree.work + "/" + name));
    EXPECT_EQ(f.head.counts.InMode, 'g');
    EXPECT_EQ(f.head.intake.nuclide, "Sr-90  ");
    EXPECT_EQ(f.body.nSrc, 6);
    EXPECT_EQ(f.body.nTgt, 5);
    EXPECT_EQ(f.body.kind.substr(0, 8), "LOW LET ");
    // The number of times is stated in the header and found again in the body; the two must agree.
    EXPECT_EQ(f.body.nTimes, f.head.counts.NumTim);
    // Target names come back in lower case and padded to 8 columns, unlike the spelling given to
    // the program.
    EXPECT_EQ(f.target(0, 0).name, "liver   ");
    EXPECT_EQ(f.target(1, 0).name, "r_marrow");
    ASSERT_NE(f.effective(), nullptr);
    EXPECT_GT(f.effective()->committed, 0.0f);
    // Looks at the second time, since nothing is claimed here about the first. No exact dose is
    // checked, only that the values arrive.
    EXPECT_GT(f.target(0, 0).values[1], 0.0f);
  }
}

}  // namespace
}  // namespace qiro::drtfile::test
