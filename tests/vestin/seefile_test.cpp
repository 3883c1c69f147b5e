// The SEE file layout: fields, row letters, pages.
#include <gtest/gtest.h>

#include <cmath>

#include "support/decaydata.h"
#include "support/seeread.h"
#include "tests/vestin/harness.h"
#include "vestin/alpdos.h"
#include "vestin/phodos.h"
#include "vestin/runio.h"
#include "vestin/seefile.h"

namespace qiro::vestin::test {
namespace {

TEST(SeeFormat, Fields) {
  struct Case {
    float v;
    const char* text;
  };
  // Expected texts made by gfortran (oracle_fields.py: 1PE10.3 of the same single-precision
  // values); an exact zero is the file's own "0.0" and six blanks.
  for (const Case& c : std::vector<Case>{
#include "tests/vestin/see_fields.inc"
           {0.0f, " 0.0      "}})
    EXPECT_EQ(qiro::seefile::value_field(c.v), c.text) << c.v;
  EXPECT_EQ(qiro::vestin::record80("abc"), pad_field("abc", 79) + ".");
}

TEST(SeeFormat, RowLetters) {
  struct Case {
    std::array<int, 6> flags;
    const char *full, *lowhi, *total;
  };
  const std::vector<Case> cases = {
      {{0, 1, 0, 0, 0, 0}, "p", "l", "t"},          // photons of 10 keV or more only
      {{0, 0, 1, 0, 0, 0}, "b", "l", "t"},          // pure beta emitter
      {{1, 1, 0, 1, 1, 0}, "opeat", "lht", "t"},    // alpha emitter with photons
      {{0, 1, 0, 0, 1, 1}, "past", "lht", "t"},     // alpha and fission
      {{0, 0, 0, 0, 1, 0}, "a", "h", "t"},
      {{0, 0, 0, 0, 1, 1}, "ast", "lht", "t"},      // alpha and fission only: fission photons are low-LET
      {{0, 0, 0, 0, 0, 0}, "", "", "t"},            // the fission member "Sf"
  };
  for (const auto& c : cases) {
    qiro::vestin::Nuclide n;
    n.flags = c.flags;
    EXPECT_EQ(qiro::vestin::row_letters(n, "full table"), c.full);
    EXPECT_EQ(qiro::vestin::row_letters(n, "low-hi let"), c.lowhi);
    EXPECT_EQ(qiro::vestin::row_letters(n, "total only"), c.total);
  }
}

class PageTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    stdfs::create_directories(tree_.work());
    enter_work();
  }
};

// 60 sources make 9 pages of 7 sources, the last with 4; every record has 80 columns.
TEST_F(PageTest, SixtySourcesMakeNinePages) {
  Harness h;
  auto& st = h.st;
  for (int s = 1; s <= 60; ++s) {
    st.std.src[s] = st.std.src_w[s] = pad_field("src" + std::to_string(s), 8);
    st.req.sources.push_back(s);
  }
  st.std.tgt_w[1] = "Liver   ";
  st.std.tgt_w[2] = "Thyroid ";
  st.std.age[6] = pad_field("adult male", 20);
  st.req.targets = {1, 2};
  st.req.ages = {6};
  st.req.quantity = "absorbed dose  ";
  st.req.table_type = "full table";
  qiro::vestin::Nuclide n;
  n.name = "Am-241 ";
  n.flags = {0, 1, 0, 0, 1, 0};
  st.nuc = {n};
  st.see_names = {"Am241df.SEE"};
  write_file(qiro::vestin::working_name("Am241df.SEE"), {});
  st.see.see(qiro::vestin::kP, 60, 2) = 1.5e-15f;
  st.see.see(qiro::vestin::kA, 60, 2) = 2.5e-15f;
  qiro::vestin::SeeTab(st, 0, 0, 9);
  auto lines = read_lines(qiro::vestin::working_name("Am241df.SEE"));
  ASSERT_EQ(lines.size(), 9u * (3 + 2 * 3));
  for (const auto& l : lines) {
    ASSERT_EQ(l.size(), 80u);
    EXPECT_NE(l[79], ' ');
  }
  const std::size_t last = 8 * 9;
  EXPECT_EQ(lines[0], pad_field("absorbed dose   (Gy/nt) for Am-241  & Age=adult male          , p. 1 of 9", 79) + ".");
  EXPECT_EQ(lines[last], pad_field("absorbed dose   (Gy/nt) for Am-241  & Age=adult male          , p. 9 of 9", 79) + ".");
  EXPECT_EQ(lines[last + 1], "TARGETS RAD" + std::string(27, '_') + "SOURCE REGIONS" + std::string(27, '_') + ".");
  EXPECT_EQ(lines[last + 2], pad_field("------- ---src57     src58     src59     src60", 79) + ".");
  EXPECT_EQ(lines[last + 6], pad_field("Thyroid  p 0.0       0.0       0.0       1.500E-15", 79) + "0");
  EXPECT_EQ(lines[last + 8], pad_field("Thyroid  t 0.0       0.0       0.0       4.000E-15", 79) + "0");
  // A zero in the last column of a full page: "0.0", six blanks, then "0" in column 80.
  EXPECT_EQ(lines[3].substr(70), " 0.0     0");
}

}  // namespace
}  // namespace qiro::vestin::test
