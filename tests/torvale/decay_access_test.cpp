// TORVALE's nuclide texts: letter case, half-life units, case stems, biokinetic file names
// and the name-list helpers with their stops.
#include "torvale/decay_access.h"

#include <gtest/gtest.h>

#include "platform/stop.h"
#include "tests/torvale/run_fixture.h"

namespace qiro::torvale::test {
namespace {
using qiro::testing::pad_field;

using namespace qiro::torvale;

// Compares the text helpers for nuclides, half-lives, file names and name lists with fixed strings
// and numbers. Nuclide names and file names come back blank-filled to a fixed width, so the
// expected strings carry their trailing blanks. Name lists count from 1, which leaves 0 free to
// mean "not found", and the caller holds the count that the adding helpers raise. Where the
// wording of a stop is compared, a fresh TestRun is used, so its output holds that one message
// alone.
TEST(DecayAccess, NuclideLetterCase) {
  // Results have seven characters. One letter at most is kept after the mass number: "i-131XY"
  // gives "I-131x ".
  const std::pair<const char*, const char*> cases[] = {
      {"SR-90", "Sr-90  "}, {"sr-90", "Sr-90  "}, {"tc-99M", "Tc-99m "}, {"TC-99M", "Tc-99m "}, {"H-3", "H-3    "},
      {"ca-45", "Ca-45  "}, {"Am-242m", "Am-242m"}, {"i-131XY", "I-131x "}, {"SR", "Sr     "}, {"U-235M", "U-235m "}};
  for (const auto& [in, out] : cases) EXPECT_EQ(NUCCASE(in), out) << in;
}

TEST(DecayAccess, HalfLifeInDays) {
  TestRun run;
  struct Case {
    const char* text;
    const char* unit;
    double days;
  };
  // The number is read leniently: "1.5-3" is 1.5e-3 although the E is missing, and the blank
  // inside "1 0" is skipped, giving 10. A prefix scales the base unit, so "ky" is 1000 x 365.2425
  // days.
  for (const Case& c : {Case{"1.0", "s ", 1.157407e-5}, Case{"1.0", "y ", 365.2425}, Case{"1.0", "Yy", 3.652425e26},
                        Case{"  64.0  ", "h ", 64.0 * 4.16667e-2}, Case{"28.79", "y ", 28.79 * 365.2425},
                        Case{"3.48E+5", "y ", 3.48e5 * 365.2425}, Case{"1.5-3", "ms", 1.5e-3 * 1.157407e-8},
                        Case{"1 0", "m ", 10 * 6.94444e-4}, Case{"2", "ky", 2 * 3.652425e5}})
    EXPECT_DOUBLE_EQ(Timest(run.ctx, c.text, c.unit), c.days) << c.text << c.unit;
  EXPECT_EQ(unit_factor("My"), 3.652425e8);
  EXPECT_EQ(unit_factor("my"), 3.652425e8);  // the lower-case codes of the decay data sets
  // Letter case matters for the year itself: "MY" has no factor, and 0 reports that.
  EXPECT_EQ(unit_factor("MY"), 0.0);
}

TEST(DecayAccess, HalfLifeFailuresStop) {
  {
    TestRun run;
    EXPECT_THROW(Timest(run.ctx, "1.0", "S "), Stop);
    EXPECT_EQ(run.out.str(), "Error in Timest; can not translate time units S \n");
  }
  // Blank, zero, non-numeric and negative texts share one message, which quotes the text filled to
  // eight characters.
  for (const char* text : {"        ", "0.0", "abc", "-5.0"}) {
    TestRun run;
    EXPECT_THROW(Timest(run.ctx, text, "d ", "Xx-99  "), Stop) << text;
    EXPECT_EQ(run.out.str(), std::string("\n**** FATAL ERROR in subr. Timest: half-life of nuclide Xx-99 is not a "
                                         "number above zero;\n     half-life text '") +
                                 pad_field(text, 8) + "', unit 'd ' ****\n");
  }
}

TEST(DecayAccess, CaseStems) {
  struct Case {
    const char* name;
    int age;
    const char* stem;
  };
  // The nuclide takes five characters: short names are filled with "_", six-character names lose
  // the hyphen, and "Am-242m" also loses its first mass digit. The age number becomes a letter, 1
  // = A up to 10 = J.
  for (const Case& c : {Case{"Sr-90", 1, "Sr-90Ahb"}, Case{"H-3", 1, "H-3__Ahb"}, Case{"Cs-137", 2, "Cs137Bhb"},
                        Case{"Am-242m", 1, "Am42mAhb"}, Case{"Sr", 3, "Sr___Chb"}, Case{"I-131", 1, "I-131Ahb"},
                        Case{"I-131m", 1, "I131mAhb"}, Case{"Tc-99m", 10, "Tc99mJhb"}})
    EXPECT_EQ(NUCFORM(c.name, 'h', 'b', c.age), c.stem) << c.name;
}

TEST(DecayAccess, BiokineticFileNames) {
  // The element symbol before the hyphen names the file. A blank or empty suffix adds nothing,
  // otherwise it follows after "_"; the result has 12 characters.
  EXPECT_EQ(DEFNAME("Sr-90", "   "), "Sr.def      ");
  EXPECT_EQ(DEFNAME("Sr-90", "abc"), "Sr_abc.def  ");
  EXPECT_EQ(DEFNAME("H-3", ""), "H.def       ");
  EXPECT_EQ(DEFNAME("C", "   "), "C.def       ");
  EXPECT_EQ(DEFNAME("Sr", "   "), "Sr.def      ");
}

TEST(DecayAccess, NameLists) {
  TestRun run;
  // Place 0 is not used, so six elements hold five names.
  std::array<std::string, 6> list{"", "Blood", "ST0", "lng_cont_c"};
  EXPECT_EQ(INVECT(run.ctx, list, "blood", 3), 1);
  EXPECT_EQ(INVECT(run.ctx, list, "LNG_CONT_C", 3), 3);
  // A name must match as a whole: "st" does not find "ST0".
  EXPECT_EQ(INVECT(run.ctx, list, "st", 3), 0);
  EXPECT_EQ(INVECT(run.ctx, list, "lng_cont_c_extra", 3), 3);  // compared on 10 characters
  int n = 3;
  ADDNAME(run.ctx, list, "BLOOD", 5, n);
  EXPECT_EQ(n, 3);
  // The length argument cuts the name: 5 characters of "Liver_xyz" are stored as "Liver".
  ADDNAME(run.ctx, list, "Liver_xyz", 5, n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(list[4], "Liver");
  ADDNAME(run.ctx, list, "Kidneys", 7, n);
  EXPECT_EQ(n, 5);
  EXPECT_THROW(ADDNAME(run.ctx, list, "Spleen", 6, n), Stop);  // no sixth place
  EXPECT_EQ(n, 5);

  auto rows = std::make_unique<NameRows>();
  int m = 0;
  // Unlike ADDNAME, ADDROW tells letter case apart: "Blood" and "blood" take two places, and only
  // the exact repeat is dropped.
  ADDROW(run.ctx, *rows, "Blood", 5, 2, m);
  ADDROW(run.ctx, *rows, "blood", 5, 2, m);
  ADDROW(run.ctx, *rows, "Blood", 5, 2, m);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(INVECT2(run.ctx, *rows, "blood", 2, m), 2);
  EXPECT_EQ(INVECT2(run.ctx, *rows, "Blood", 2, m), 1);
  EXPECT_EQ(INVECT2(run.ctx, *rows, "BLOOD", 2, m), 0);
}

TEST(DecayAccess, EmptyListsStop) {
  std::array<std::string, 3> list{};
  auto rows = std::make_unique<NameRows>();
  {
    TestRun run;
    EXPECT_THROW(INVECT(run.ctx, list, "x", 0), Stop);
    EXPECT_EQ(run.out.str(), " Error in invect,  no elements in array\n");
  }
  {
    TestRun run;
    EXPECT_THROW(INVECT2(run.ctx, *rows, "x", 1, 0), Stop);
    EXPECT_EQ(run.out.str(), " Error in invect2,  no elements in array\n");
  }
  // ADDNAME on an empty list stores the first entry without asking INVECT.
  TestRun run;
  int n = 0;
  ADDNAME(run.ctx, list, "Blood", 5, n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(list[1], "Blood");
}

TEST(DecayAccess, TextHelpers) {
  EXPECT_EQ(LCASE("ST Cont  "), "st cont  ");
  EXPECT_EQ(UCASE("st cont  "), "ST CONT  ");
  // Blank2U leaves trailing blanks alone, while U2Blank also turns trailing underscores into
  // blanks.
  EXPECT_EQ(Blank2U("lng cont c  "), "lng_cont_c  ");
  EXPECT_EQ(U2Blank("lng_cont_c__"), "lng cont c  ");
}

}  // namespace
}  // namespace qiro::torvale::test
