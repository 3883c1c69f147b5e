// The case files of a batch byte for byte: NucName7, the four records of $casedat.inp and the
// case line of the batch log.
#include <gtest/gtest.h>

#include "menu/casefiles.h"

namespace qiro::menu::test {
namespace {

TEST(NucName7, CasesOfTheLettersAndPadding) {
  const std::pair<const char*, const char*> cases[] = {
      {"SR-90", "Sr-90  "}, {"tc-99M", "Tc-99m "}, {"Sr-90", "Sr-90  "}, {"h-3", "H-3    "},
      {"Cs-137", "Cs-137 "}, {"AM-242M", "Am-242m"}, {"  cs-137", "Cs-137 "}, {"", "       "}};
  for (const auto& [in, out] : cases) EXPECT_EQ(NucName7(in), out) << in;
}

CaseGlobals demo_globals() {
  CaseGlobals g;
  g.route = 'g';
  g.dose = 'A';
  g.exposure = 'e';
  g.bio_path = "..\\..\\dat\\bio\\demo";
  g.f1_path = g.bio_path;
  g.ages = {365, 7300};
  return g;
}

// The demo case of tools/demo.sh: the same bytes as the script writes.
TEST(CaseDat, DemoCaseAsTheDemoScriptWritesIt) {
  CaseSpec c;
  c.nuclide = NucName7("Sr-90");
  const auto r = casedat_records(demo_globals(), c);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], "Sr-90   g A  0 S  2");
  EXPECT_EQ(r[1], "..\\..\\dat\\bio\\demo" + std::string(15 + 18, ' ') + "..\\..\\dat\\bio\\demo");
  EXPECT_EQ(r[1].size(), 51u + 18u);
  EXPECT_EQ(r[2], "  365 7300");
  EXPECT_EQ(r[3], "e   0.0E+00         ");
  EXPECT_EQ(CaseLine(1, demo_globals(), c), "Case = 1    Sr-90   g A  0 S  2e   0.000         ");
}

TEST(CaseDat, InhalationWithSpecialFilesAndAgeLast) {
  CaseGlobals g = demo_globals();
  g.route = 'h';
  g.dose = 'E';
  g.exposure = 'o';
  g.ages = {365, 1825, 7300};
  g.f1_path = "..\\..\\dat\\bio\\f1set";
  CaseSpec c;
  c.nuclide = NucName7("Pu-239");
  c.ChnLen = 3;
  c.KinOpt = 'I';
  c.SpecBio = "pu_bio";
  c.SpecF1 = "pu_f1";
  c.AgeLast = 9000;
  c.LungCls = 'V';
  c.AMAD = 0.0;
  c.SpecLng = "pu_ins  ";
  const auto r = casedat_records(g, c);
  EXPECT_EQ(r[0], "Pu-239  h E  3 I  3");
  EXPECT_EQ(r[1], "..\\..\\dat\\bio\\demo" + std::string(15, ' ') + "pu_bio   pu_f1    ..\\..\\dat\\bio\\f1set");
  EXPECT_EQ(r[2], "  365 1825 9000");
  EXPECT_EQ(r[3], "o V 0.0E+00 pu_ins  ");
  c.LungCls = 'M';
  c.AMAD = 5.0;
  c.AgeLast = 100;  // not larger than 7300: the global ages stay
  EXPECT_EQ(casedat_records(g, c)[2], "  365 1825 7300");
  EXPECT_EQ(casedat_records(g, c)[3], "o M 5.0E+00 pu_ins  ");
  EXPECT_EQ(CaseLine(12, g, c), "Case = 12   Pu-239  h E  3 I  3o M 5.000 pu_ins  ");
}

}  // namespace
}  // namespace qiro::menu::test
