// The activity and compartment activity files: record length, "$" columns, the copied
// directory block and the per-age counts and intake records.
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/stop.h"
#include "torvale/decay_access.h"
#include "platform/textfile.h"
#include "torvale/actfile.h"
#include "tests/torvale/workdir_fixture.h"

namespace qt = qiro::torvale;

namespace qiro::torvale::test {
namespace {

// Also cuts: a string longer than n loses its end.
std::string pad(std::string s, size_t n, char fill = ' ') {
  s.resize(n, fill);
  return s;
}
// A 74-character line with a full stop in the last column, overwriting whatever stood there.
std::string dotted(const std::string& s) {
  std::string r = pad(s, 74);
  r[73] = '.';
  return r;
}

// A directory block as the first age leaves it in the scratch file: line 1, banner,
// directory lines, END DIRECTORY, counts, ages, intake and title lines.
std::vector<std::string> scratch_block(int dir_lines, int ntitle, char route) {
  std::vector<std::string> b;
  b.push_back(dotted("This is TORVALE activity file Sr-90Ag_.act"));
  b.push_back(dotted("<<  TORVALE Ver. 8.3 (Jly 15, 2006) --- Run Mar 05, 2007, at 09:04 >>"));
  for (int i = 0; i < dir_lines; ++i)
    b.push_back(pad("Global writing times file:", 34) + " " + pad("WRITIM.DAT", 12) + "      1234 05-17-06   3:07p");
  b.push_back(dotted("END DIRECTORY INFO ON TORVALE INPUT FILES"));
  // These counts are the first age's. The tests expect ACTHDR to replace them with those of the
  // age being written, so they differ from the values in the headers below.
  b.push_back(dotted(std::string("  ") + std::to_string(ntitle) + " 25  1  150    100 " + route +
                     "    ntitle, ncomp, nspec, numtim, expage(d), inmode"));
  b.push_back(dotted("    2  100  200"));
  b.push_back(dotted(route == 'h' ? "Sr-90   28.79    y   3.0E-01  1.00 F" : "Sr-90   28.79    y   3.0E-01"));
  for (int t = 1; t <= ntitle; ++t) b.push_back(dotted("Title line " + std::to_string(t)));
  return b;
}

struct Fixture {
  qiro::TextWriter scratch;
  ScriptedConsole sc;
  qt::ModelState model;
  explicit Fixture(const std::vector<std::string>& block) {
    // The scratch file is opened by a bare name, so a test has to create its WorkDir before its
    // Fixture.
    scratch.open("$scratch.tmp", qiro::TextWriter::Mode::create);
    for (const auto& l : block) scratch.write_line(l);
    // Flushed so that the lines are in the file before DIRCOPY reads them back.
    scratch.flush();
    // The context keeps a pointer to this object's own scratch member, so the Fixture must stay in
    // place and outlive the calls that use the context.
    sc.ctx.dirblock = &scratch;
    // The age grid is filled from index 1; f1 falls from 0.3 at 100 d to 0.1 at 365 d.
    model.nagegrid = 2;
    model.agegrid[1] = 100;
    model.agegrid[2] = 365;
    model.f1age[1][1] = 0.3f;
    model.f1age[2][1] = 0.1f;
  }
};

TEST(ActFile, RecordLengthAndDollarColumn) {
  // The tabled lengths fit 17 characters for nuclide and time plus 11 for each of n regions and
  // Retained, but at least 74. So n = 4 needs 72 and gets 74, while n = 5 needs 17 + 66 = 83.
  const std::vector<std::pair<int, int>> table = {{1, 74}, {3, 74}, {4, 74}, {5, 83}, {6, 94}, {12, 160}};
  for (auto [n, L] : table) EXPECT_EQ(qt::act_record_length(n), L) << n;
  EXPECT_EQ(qt::directory_line_format(160), "(a74, T 160, a1)");
  // The "$" takes the last column even when text stands there: the 74th x is lost.
  const std::string r74 = qt::act_record(std::string(74, 'x'), 74);
  EXPECT_EQ(r74, std::string(73, 'x') + "$");
  const std::string r160 = qt::act_record("abc", 160);
  EXPECT_EQ(r160, pad("abc", 159) + "$");
}

TEST(ActFile, RowsOfThreeAndOfTwelveSourceRegions) {
  WorkDir wd("act_rows");
  ScriptedConsole sc;
  {
    qt::ActFiles f;
    f.create(sc.ctx, "Sr-90Ag_", 74, false);
    f.act_heading({"Liver", "UB_Cont", "Other", "Retained"});
    f.act_row("Sr-90", 0.0, {0.25, 0.0, 0.75, 1.0});
    f.close();
    // Until publish is called the rows are in the temporary file, which is why it is read here and
    // not the .act file.
    const auto lines = read_lines(f.act_temp);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], pad("Nuclide  time       Liver      UB_Cont    Other      Retained", 73) + "$");
    EXPECT_EQ(lines[1], pad("Sr-90   0.000E+00 2.5000E-01 0.0000E+00 7.5000E-01 1.0000E+00", 73) + "$");
  }
  {
    qt::ActFiles f;
    f.create(sc.ctx, "Cs137AF1", 160, false);
    std::vector<std::string> cols;
    std::vector<double> vals;
    for (int s = 1; s <= 12; ++s) {
      cols.push_back("Src" + std::to_string(s));
      vals.push_back(1.0e-3 * s);
    }
    cols.push_back("Retained");
    vals.push_back(0.078);
    f.act_heading(cols);
    f.act_row("Cs-137", 1.5, vals);
    f.close();
    const auto lines = read_lines(f.act_temp);
    ASSERT_EQ(lines.size(), 2u);
    // 17 + 13 x 11 = 160: the fields fill the record to its end, so Retained occupies the last
    // column and these lines carry no "$".
    EXPECT_EQ(lines[0].size(), 160u);
    EXPECT_EQ(lines[1].size(), 160u);
    EXPECT_EQ(lines[0].substr(149), "   Retained");
    EXPECT_EQ(lines[1].substr(0, 28), "Cs-137  1.500E+00 1.0000E-03");
    EXPECT_EQ(lines[1].substr(149), " 7.8000E-02");
  }
}

TEST(ActFile, CompartmentRowsWrapAfterSixtyFields) {
  WorkDir wd("cpt_wrap");
  ScriptedConsole sc;
  qt::ActFiles f;
  f.create(sc.ctx, "Sr-90Ag_", 74, true);
  std::vector<std::string> comps;
  // With "Error %" the 70 compartments make 71 fields, 60 on the first line and 11 on the second.
  std::vector<double> contents(70, 0.5);
  for (int c = 1; c <= 70; ++c) comps.push_back("comp" + std::to_string(c));
  f.cpt_heading(comps);
  f.cpt_row("Sr-90", 0.0, contents, 0.0);
  f.close();
  const auto lines = read_lines(f.cpt_temp);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].size(), 19u + 60 * 11);
  EXPECT_EQ(lines[0].substr(0, 30), "Nuclide  time       comp1     ");
  EXPECT_EQ(lines[1].size(), 11u * 11);
  EXPECT_EQ(lines[1].substr(0, 11), " comp61    ");
  EXPECT_EQ(lines[1].substr(110), " Error %   ");
  // The data row begins with 17 characters where the heading has 19, so its first line is two
  // shorter.
  EXPECT_EQ(lines[2].size(), 17u + 60 * 11);
  EXPECT_EQ(lines[3], std::string(" 5.0000E-01").append("") + std::string(" 5.0000E-01") + " 5.0000E-01" +
                          " 5.0000E-01" + " 5.0000E-01" + " 5.0000E-01" + " 5.0000E-01" + " 5.0000E-01" +
                          " 5.0000E-01" + " 5.0000E-01" + " 0.0000E+00");
}

TEST(ActFile, DirectoryBlockCopiedAndHeaderRewrittenForIngestion) {
  WorkDir wd("act_head_g");
  Fixture fx(scratch_block(6, 2, 'g'));
  qt::ActFiles f;
  f.create(fx.sc.ctx, "Sr-90Bg_", 83, true);
  // The block must be copied first, because ACTHDR works on lines that DIRCOPY has put into the
  // files. The column heading is written before ACTHDR and is still found after the title lines,
  // so the rewriting moves nothing that follows.
  qt::DIRCOPY(fx.sc.ctx, qt::directory_line_format(83), "Sr-90Bg_", true, f);
  f.act_heading({"A", "B", "C", "D", "E", "Retained"});
  qt::ActHeader h;
  h.nSOrg = 5;
  h.ncomp = 25;
  h.nNuc = 1;
  h.NumTim = 3;
  h.ExpAge = 200;
  qt::ACTHDR(fx.sc.ctx, fx.model, "Sr-90Bg_", " 83", h, f);
  // Publishing gives the files their final names; the temporary one must be gone afterwards.
  ASSERT_TRUE(f.publish());
  EXPECT_FALSE(qiro::fs::file_exists(f.act_temp));

  const auto act = read_lines("Sr-90Bg_.act");
  // First line, banner, 6 directory lines, END DIRECTORY, then counts, ages and intake, 2 titles
  // and the column heading: 15 records.
  ASSERT_EQ(act.size(), 1u + 1 + 6 + 1 + 3 + 2 + 1);
  for (const auto& l : act) ASSERT_EQ(l.size(), 83u) << l;
  EXPECT_EQ(act[0], pad(dotted("This is TORVALE activity file Sr-90Ag_.act"), 82) + "$");
  EXPECT_EQ(act[2].substr(0, 74), pad("Global writing times file:", 34) + " WRITIM.DAT        1234 05-17-06   3:07p");
  EXPECT_EQ(act[8].substr(0, 41), "END DIRECTORY INFO ON TORVALE INPUT FILES");
  // Two titles, 5 source regions, 1 nuclide, 3 times, age 200 d and the route. The 150 times and
  // the age of 100 d in the scratch block are gone.
  EXPECT_EQ(act[9], pad("  2  5  1    3    200 g", 82) + "$");
  EXPECT_EQ(act[10], pad(dotted("    2  100  200"), 82) + "$");
  // f1 at 200 d between 0.3 at 100 d and 0.1 at 365 d: 0.2245.
  EXPECT_EQ(act[11], pad("Sr-90   28.79    y  2.2E-01", 82) + "$");
  EXPECT_EQ(act[12], pad(dotted("Title line 1"), 82) + "$");
  EXPECT_EQ(act[14].substr(0, 21), "Nuclide  time       A");

  const auto cpt = read_lines("Sr-90Bg_.cpt");
  // The first line names the .cpt file in this copy, although the scratch block says .act.
  EXPECT_EQ(cpt[0], dotted("This is TORVALE activity file Sr-90Ag_.cpt"));
  // The compartment file counts its compartments, as its readers take them.
  EXPECT_EQ(cpt[9], pad("  2 25  1    3    200 g", 73) + "$");
  EXPECT_EQ(cpt[11], pad("Sr-90   28.79    y  2.2E-01", 73) + "$");
  EXPECT_EQ(cpt[10], dotted("    2  100  200"));
}

TEST(ActFile, InhalationAndInjectionIntakeRecords) {
  WorkDir wd("act_head_h");
  // Both routes run on the same header values, so the intake record differs by route alone.
  for (char route : {'h', 'j'}) {
    Fixture fx(scratch_block(3, 0, route));
    qt::ActFiles f;
    f.create(fx.sc.ctx, "Sr-90AF1", 74, false);
    qt::DIRCOPY(fx.sc.ctx, qt::directory_line_format(74), "Sr-90AF1", false, f);
    qt::ActHeader h;
    h.nSOrg = 3;
    h.nNuc = 2;
    h.NumTim = 40;
    // Beyond the last grid age of 365 d, f1 stays at that age's 0.1.
    h.ExpAge = 7300;
    h.AMAD = 1.0f;
    h.LungCls = 'F';
    // Given as a small letter and written as a capital in the intake record.
    h.Exposure = 'e';
    qt::ACTHDR(fx.sc.ctx, fx.model, "Sr-90AF1", "  74", h, f);
    f.close();
    const auto act = read_lines(f.act_temp);
    // 2 + 3 directory lines + END DIRECTORY + counts, ages and intake; with no titles that makes
    // 9, and the counts are at index 6.
    ASSERT_EQ(act.size(), 9u);
    EXPECT_EQ(act[6], pad(std::string("  0  3  2   40   7300 ") + route, 73) + "$");
    if (route == 'h')
      EXPECT_EQ(act[8], pad("Sr-90   28.79    y  1.0E-01 1.0E+00 F E", 73) + "$");
    else
      EXPECT_EQ(act[8], pad("Sr-90   28.79    y", 73) + "$");
  }
}

TEST(ActFile, DirectoryBlockAsLongAsCopiedIsFoundAgain) {
  WorkDir wd("act_long");
  Fixture fx(scratch_block(72, 0, 'j'));  // END DIRECTORY at line 75
  qt::ActFiles f;
  f.create(fx.sc.ctx, "H-3__Aj_", 74, false);
  qt::DIRCOPY(fx.sc.ctx, qt::directory_line_format(74), "H-3__Aj_", false, f);
  qt::ActHeader h;
  h.nSOrg = 1;
  h.nNuc = 1;
  h.NumTim = 1;
  qt::ACTHDR(fx.sc.ctx, fx.model, "H-3__Aj_", "  74", h, f);
  f.close();
  EXPECT_EQ(read_lines(f.act_temp)[75], pad("  0  1  1    1      0 j", 73) + "$");
}

TEST(ActFile, DirectoryBlockTooLongStopsBeforeAnyRow) {
  WorkDir wd("act_toolong");
  Fixture fx(scratch_block(80, 0, 'j'));  // END DIRECTORY at line 83
  qt::ActFiles f;
  f.create(fx.sc.ctx, "H-3__Aj_", 74, false);
  // With 83 lines the search for END DIRECTORY gives up and DIRCOPY throws Stop, after the
  // messages checked below.
  EXPECT_THROW(qt::DIRCOPY(fx.sc.ctx, qt::directory_line_format(74), "H-3__Aj_", false, f), qiro::Stop);
  const std::string out = fx.sc.out.str();
  EXPECT_NE(out.find("Error! Unable to read CPT file H-3__Aj_"), std::string::npos);
  EXPECT_NE(out.find("Abnormal ending of program TORVALE."), std::string::npos);
  // Discarding removes the temporary file. As publish was never reached, no file with the final
  // name may exist either.
  f.discard();
  EXPECT_FALSE(qiro::fs::file_exists(f.act_temp));
  EXPECT_FALSE(qiro::fs::file_exists("H-3__Aj_.act"));
}

TEST(ActFile, ScratchEndingInsideTheBlockStops) {
  WorkDir wd("act_short");
  auto block = scratch_block(2, 3, 'j');
  // The counts line still announces 3 titles while one is left, so the copy runs into the end of
  // the scratch file and must stop.
  block.resize(block.size() - 2);  // two title lines missing
  Fixture fx(block);
  qt::ActFiles f;
  f.create(fx.sc.ctx, "H-3__Aj_", 74, false);
  EXPECT_THROW(qt::DIRCOPY(fx.sc.ctx, qt::directory_line_format(74), "H-3__Aj_", false, f), qiro::Stop);
}

}  // namespace
}  // namespace qiro::torvale::test
