// The source and age-group checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "gundra/actin.h"
#include "gundra/ckact.h"
#include "gundra/ckages.h"
#include "gundra/cksee.h"
#include "gundra/seein.h"
#include "platform/fortran_format.h"
#include "support/actread.h"
#include "tests/gundra/inputs_fixture.h"

namespace qiro::gundra::test {
namespace {

using qiro::gundra::State;

// CkAges takes the youngest intake age, finds the SEE age group needed for it and checks that the
// age names in the SEE files start early enough, follow in order and end with an adult. Names
// match in either case, as "AGE 15" shows.
TEST(CkAges, AgeGroupChecks) {
  struct Case {
    std::vector<int> ages;
    std::vector<std::string> seeAges;
    // Groups count from 1 for newborn to 6 for adult, which leaves 0 free as the mark of a stop.
    // The limit is inclusive: 1825 d is 5 * 365 and gives group 3 (age 5), while 1824 d still
    // needs group 2 (age 1).
    int iAgeMin;  // 0: the check stops
    const char* message;
  } cases[] = {
      {{100, 365, 3650}, {"age 1", "age 5", "age 10", "age 15", "adult male"}, 0,
       "First age group in SEE input files must be\n      \"newborn\" or younger.  Instead it was\n      \"age 1\". ****"},
      {{1825}, {"age 5", "age 10", "age 15", "adult male"}, 3, nullptr},
      {{1824}, {"age 1", "age 5", "age 10", "age 15", "adult male"}, 2, nullptr},
      {{7300, 9000}, {"adult female"}, 6, "Youngest age for SEE values to be read is: 7300 days (adult male/female)"},
      {{3650}, {"Age 10", "AGE 15", "Adult Female"}, 4, nullptr},
      {{365}, {"age 1", "age 10", "adult male"}, 0,
       "Ages in SEE input files are not consecutive; namely,\n      \"age 1\" and \"age 10\" are in wrong order"},
      {{7300}, {"adult male", "adult female"}, 0, "\"adult male\" and \"adult female\" are in wrong order"},
      {{7300}, {"age 15"}, 0, "Last age group in SEE input files must be\n      \"adult male\".  Instead it was \"age 15\"."},
      {{7300}, {"teenager", "adult male"}, 0, "Age name \"teenager\" in SEE input files is not\n      valid ****"},
  };
  for (const Case& c : cases) {
    Scratch s;
    heads_done(s, {"Sr-90"});
    SeeSpec see;
    see.ages = c.seeAges;
    write_see(s.tree.work, see);
    s.see_names();
    // The SEE headers are read before CkAges runs, since the age names it judges come from them.
    qiro::gundra::CkSEE(s.st);
    s.st.nAct = static_cast<int>(c.ages.size());
    // The intake ages are entered only after the SEE steps, so they affect nothing but the check
    // under test.
    for (int k = 1; k <= s.st.nAct; ++k) s.st.ExpAge[k] = static_cast<float>(c.ages[k - 1]);
    const int status = stop_status([&] { qiro::gundra::CkAges(s.st); });
    EXPECT_EQ(status, c.iAgeMin == 0 ? 1 : 0) << c.ages[0];
    if (c.iAgeMin) {
      EXPECT_EQ(s.st.IAgeMin, c.iAgeMin);
    }
    if (c.message) {
      EXPECT_NE(s.log().find(c.message), std::string::npos) << s.log();
    }
  }
}

// SrcMap[j] holds the SEE column of activity source j. "LIVER" is found as "liver" in column 2, so
// case does not count.
TEST(CkSour, MapsSourcesAndListsBothSidesOnAMismatch) {
  Scratch s;
  s.st.nSOrg = s.st.nSeeSrc = 3;
  const char* act[3] = {"LIVER", "Kidneys", "Other"};
  const char* see[3] = {"Other", "liver", "Kidneys"};
  for (int j = 1; j <= 3; ++j) {
    s.st.SrcName[j] = qiro::pad(act[j - 1], 8);
    s.st.SeeSrc[j] = qiro::pad(see[j - 1], 8);
  }
  qiro::gundra::CkSour(s.st);
  EXPECT_EQ(s.st.SrcMap[1], 2);
  EXPECT_EQ(s.st.SrcMap[2], 3);
  EXPECT_EQ(s.st.SrcMap[3], 1);
  // One letter less is enough to break the match: the padded names are compared whole, and
  // "Kidney" is not accepted for "Kidneys".
  s.st.SeeSrc[3] = "Kidney  ";
  EXPECT_EQ(stop_status([&] { qiro::gundra::CkSour(s.st); }), 1);
  EXPECT_NE(s.log().find(" **** FATAL ERROR: Source organ names in activity files and SEE files\n"
                         "      did not match.  Source organ names in activity  are:\n"
                         "      \"LIVER   \"  \"Kidneys \"  \"Other   \"\n"
                         "\n"
                         " Source organ names in SEE files are:\n"
                         "      \"Other   \"  \"liver   \"  \"Kidney  \"\n"
                         "      ****"),
            std::string::npos)
      << s.log();
}

}  // namespace
}  // namespace qiro::gundra::test
