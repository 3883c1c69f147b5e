// The cross-checks of the activity-file heads.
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

// The second head differs from the first in its number of sources and in the name of its second
// source. Both differences must be in the log although the run ends with status 1, so CkAct has to
// go on comparing after the first one.
TEST(CkAct, ReportsEveryHeadMismatchBeforeTheStop) {
  Scratch s;
  ActSpec a1;
  write_act(s.tree.work, a1);
  // Copying the first spec leaves the stem and the sources as the only differences between the two
  // files.
  ActSpec a2 = a1;
  a2.stem = "sr90ha02";
  a2.sources = {"Liver", "Kidney", "Other", "Bone"};
  write_act(s.tree.work, a2);
  s.add_act(1, "sr90ha01");
  s.add_act(2, "sr90ha02");
  EXPECT_EQ(stop_status([&] { qiro::gundra::CkAct(s.st); }), 1);
  const std::string log = s.log();
  EXPECT_NE(log.find(" **** FATAL ERROR in header of activity file SR90HA02.ACT: Number of\n"
                     "      source organs or nuclides ( 4, 1) did not match those ( 3, 1)\n"
                     "      in header of first activity file, SR90HA01.ACT.\n"
                     "      Program will continue reading to find more errors. ****"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" **** FATAL ERROR in header of activity file SR90HA02.ACT: Source organ\n"
                     "      \"Kidney  \" did not match corresponding source organ \"Kidneys \"\n"
                     "      in header of first activity file, SR90HA01.ACT.\n"),
            std::string::npos);
  const auto summary = log.find(" **** One or more FATAL ERRORS in headers of activity files occurred.");
  EXPECT_NE(summary, std::string::npos);
  // The order matters as well as the presence of the texts: the details come before the summary.
  // If the detail were absent, find would return npos, the largest value, and this comparison
  // would fail too.
  EXPECT_LT(log.find("Kidney  \""), summary);
  // Nothing is published under the real names.
  EXPECT_FALSE(s.tree.exists("sr90ha01.drt"));
}

TEST(CkAct, HeadFaultsStopAtOnce) {
  struct Case {
    std::function<void(ActSpec&)> damage;
    const char* message;
  } cases[] = {
      {[](ActSpec& a) { a.withDelimiter = false; },
       " **** FATAL ERROR in header of activity file SR90HA01.ACT: Delimiter \"end dir\"\n      not found ****"},
      {[](ActSpec& a) { a.mode = 'x'; }, "Incorrect intake mode!"},
      {[](ActSpec& a) { a.nuclides.assign(31, "Sr-90"); }, "number of nuclides =   31"},
  };
  for (const Case& c : cases) {
    Scratch s;
    ActSpec a;
    // These faults lie in the only file there is, so nothing depends on a comparison between
    // heads.
    c.damage(a);
    write_act(s.tree.work, a);
    s.add_act(1, "sr90ha01");
    EXPECT_EQ(stop_status([&] { qiro::gundra::CkAct(s.st); }), 1);
    EXPECT_NE(s.log().find(c.message), std::string::npos) << s.log();
    // The message must also reach the bench output, not just the log. Twenty characters after the
    // first are compared, for example "ncorrect intake mode", which leaves out the leading blank
    // of the longer messages.
    EXPECT_NE(s.bench.out.str().find(std::string(c.message).substr(1, 20)), std::string::npos);
  }
}

TEST(CkAct, SetsTheRunFactsFromTheHeads) {
  Scratch s;
  ActSpec a;
  a.mode = 'h';
  a.nuclides = {"Sr-90", "Y-90"};
  write_act(s.tree.work, a);
  s.add_act(1, "sr90ha01");
  qiro::gundra::CkAct(s.st);
  EXPECT_EQ(s.st.ActFile[1], "SR90HA01.ACT");
  EXPECT_EQ(s.st.nSOrg, 3);
  EXPECT_EQ(s.st.nNuc, 2);
  // Names are kept at fixed widths with trailing blanks: 8 characters for a source, 7 for a
  // nuclide and 12 for the definition file. Comparisons elsewhere rely on this padding.
  EXPECT_EQ(s.st.SrcName[2], "Kidneys ");
  EXPECT_EQ(s.st.NucName[2], "Y-90   ");
  EXPECT_EQ(s.st.BioDefName, "SR.DEF      ");
  EXPECT_EQ(s.st.BioDefDate, "05-17-06");
  EXPECT_FLOAT_EQ(s.st.AMAD, 1.0f);
  EXPECT_EQ(s.st.LungLetter, 'f');
  EXPECT_EQ(s.st.GroupLetter, 'E');
  EXPECT_EQ(s.st.HdrCount[1], 7 + 1 + 3);  // delimiter on line 7, one title
}

}  // namespace
}  // namespace qiro::gundra::test
