// Region masses and the mass of "other".
#include <gtest/gtest.h>

#include <cmath>

#include "platform/recordfile.h"
#include "support/decaydata.h"
#include "support/regmass.h"
#include "support/stdnames.h"
#include "tests/vestin/inputs_fixture.h"
#include "vestin/lngaf.h"
#include "vestin/masses.h"
#include "vestin/request.h"
#include "vestin/runio.h"
#include "vestin/safdata.h"
#include "vestin/stdlists.h"

namespace qiro::vestin::test {
namespace {

// The mass of "other" for a table of requests (adult masses of the fixture).
TEST_F(InputsTest, MassOfOther) {
  struct Case {
    std::vector<std::string> sources;
    double other;
  };
  const std::vector<Case> cases = {
      {{"Liver", "Other"}, 70.0 - 0.5 - 1.8},
      {{"Other", "C_Bone-S"}, 70.0 - 0.5 - 4.0 - 1.0},             // both bone volumes come off
      {{"Other", "C_Bone-V"}, 70.0 - 0.5 - 4.0 - 1.0},             // requested volume and the other one
      {{"Other", "C_Bone-V", "T_Bone-V"}, 70.0 - 0.5 - 4.0 - 1.0},  // both requested
      {{"Other", "Blood", "St_Cont", "Ht_Cont"}, 70.0 - 0.5},      // contents and blood stay in
      {{"Liver"}, 70.0 - 0.5 - 1.8},                                // formed without "other" requested
      {{"Other", "R_Marrow", "Muscle"}, 70.0 - 0.5 - 1.5 - 28.0},
  };
  for (bool other_row : {false, true}) {
    if (other_row) {
      // A row for "other" in the file, first of the block, changes nothing.
      auto lines = read_lines(tree_.root / "dat" / "saf" / "RegMass.AM");
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "MASS SOURCE") lines.insert(lines.begin() + i + 1, pad_field("Other", 10) + "  5.000E+00");
      write_file("RegMass.AM", lines);
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(c.sources[0] + (c.sources.size() > 1 ? "+" + c.sources[1] : std::string()));
      Harness h;
      prepare(h, c.sources);
      qiro::vestin::MassIn(h.st, 0);
      EXPECT_NEAR(h.st.mass.src[0][1], c.other, 1e-9);
      EXPECT_NEAR(h.st.mass.src[0][13], 65.0, 1e-9);  // bt-soft = body_tis - both bone volumes
      EXPECT_NEAR(h.st.mass.tgt[0][1], 1.8, 1e-12);
    }
  }
}

TEST_F(InputsTest, MassErrors) {
  auto lines = read_lines(tree_.root / "dat" / "saf" / "RegMass.AM");
  for (auto& l : lines)
    if (l.rfind("St_Cont", 0) == 0) l = pad_field("St_Cont", 10) + " 0.000E+00";
  write_file("RegMass.AM", lines);
  {
    Harness h;
    prepare(h, {"Liver", "St_Cont"});
    EXPECT_TRUE(h.stops([&] { qiro::vestin::MassIn(h.st, 0); }));
    EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR: computed mass for source \"st_cont\" is negative or zero;",
                                    "      mass =  0.000E+00 in subroutine MassIn; Age = \"adult male          \" ****", ""})) << dump(h.log());
  }
  lines[1] = "MASS TARGETS";
  write_file("RegMass.AM", lines);
  {
    Harness h("b.log");
    prepare(h, {"Liver"});
    EXPECT_TRUE(h.stops([&] { qiro::vestin::MassIn(h.st, 0); }));
    EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR in standard input file RegMass.AM  : unexpected label in",
                                    "      header; label read was \"mass targets\"; expected label to be \"mass target \";",
                                    "      error is in Mass input ****", ""})) << dump(h.log());
  }
}

}  // namespace
}  // namespace qiro::vestin::test
