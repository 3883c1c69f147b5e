// The SEE names and headers and their checks.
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

// The missing file belongs to the middle nuclide of the chain. The log line for Po-218 then proves
// that SeeNames went on to the next file after the failure and stopped only at the end.
TEST(SeeNames, GathersOpenFailuresBeforeTheStop) {
  Scratch s;
  heads_done(s, {"Ra-226", "Rn-222", "Po-218"});
  SeeSpec see;
  for (const char* n : {"Ra-226", "Po-218"}) {
    // One spec is reused; the nuclide alone decides which file is written, and the messages show
    // the hyphen dropped from the name, as in Rn222dl.see.
    see.nuclide = n;
    write_see(s.tree.work, see);
  }
  s.st.MenuFlag = 1;
  s.st.DoseQ = "absorbed dose";
  EXPECT_EQ(stop_status([&] { qiro::gundra::SeeNames(s.st); }), 1);
  const std::string log = s.log();
  EXPECT_NE(log.find(" **** FATAL ERROR: input SEE file Rn222dl.see does not exist\n"
                     "      or could not be opened (IOStat=    2).\n"
                     "      Program will check remaining SEE files. ****"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Ra226dl.see does not exist"), std::string::npos);
  EXPECT_NE(log.find(" SEE data read from file Po218dl.see"), std::string::npos);
  EXPECT_NE(log.find(" **** One or more SEE input files do not exist or could not be opened."), std::string::npos);
  EXPECT_EQ(log.find("SEE input file was:"), std::string::npos);
}

TEST(SeeNames, DoseLineAndTableTypeMustMatchTheRun) {
  // The first case has a dose quantity that does not fit the run. In the other two the quantity
  // stays "absorbed dose" and the table type is at fault.
  struct Case {
    std::string doseQ, tableType, message;
  } cases[] = {
      {"dose rate", "low-hi let", "dose quantity \"dose rate\" in $StemNam.dir"},
      {"absorbed dose", "full table", "table type in SEE file #1 was \"full table\""},
      {"absorbed dose", "total only", "table type in SEE file #1 was \"total only\""},
  };
  for (const Case& c : cases) {
    Scratch s;
    heads_done(s, {"Sr-90"});
    SeeSpec see;
    see.tableType = c.tableType;
    see.fileName = "Sr90dl.see";
    write_see(s.tree.work, see);
    s.st.MenuFlag = 1;
    s.st.DoseQ = c.doseQ;
    // Both routines run inside one guarded call, so the status is 1 whichever of them finds the
    // fault. SeeNames comes first because CkSEE works on the files it has named.
    EXPECT_EQ(stop_status([&] {
                qiro::gundra::SeeNames(s.st);
                qiro::gundra::CkSEE(s.st);
              }),
              1);
    EXPECT_NE(s.log().find(c.message), std::string::npos) << s.log();
  }
}

TEST(CkSEE, HeadersBeyondTheDataModelAreRefused) {
  // Seven age groups exceed the six that the state has room for, and 38 targets are also too many.
  // The last case is the opposite: a header without title lines and with two sources must still be
  // read.
  struct Case {
    std::function<void(SeeSpec&)> change;
    const char* message;
  } cases[] = {
      {[](SeeSpec& s) { s.ages = {"newborn", "age 1", "age 5", "age 10", "age 15", "adult male", "adult female"}; },
       "too many age groups,"},
      {[](SeeSpec& s) { s.targets.assign(38, "Liver"); }, "too many target regions,"},
      {[](SeeSpec& s) { s.nTitle = 0; s.fileName = "Sr90dl.see"; s.rowName = nullptr; s.sources.resize(2); },
       nullptr},
  };
  for (const Case& c : cases) {
    Scratch s;
    heads_done(s, {"Sr-90"});
    SeeSpec see;
    c.change(see);
    write_see(s.tree.work, see);
    s.see_names();
    const int status = stop_status([&] { qiro::gundra::CkSEE(s.st); });
    // A null message marks the accepted header. Its source count must then come from the header
    // itself, which was cut to two names.
    if (!c.message) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(s.st.nSeeSrc, 2);
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(s.log().find(c.message), std::string::npos) << s.log();
  }
}

// Row letters of a LOW-HI LET file by the header flags: fission photons and betas are low-LET.
TEST(CkSEE, RowLettersFollowTheFlags) {
  struct Case {
    std::array<char, 6> flags;
    int rows;
    const char* letters;
  };
  // The rows follow from the flags together. The fifth flag alone gives one row "h" and the third
  // alone one row "l"; with the fifth and sixth set there are three rows, and their order l, h, t
  // is checked too.
  for (const Case& c : std::vector<Case>{{{'n', 'n', 'n', 'n', 'y', 'n'}, 1, "h"},
                                         {{'n', 'n', 'y', 'n', 'n', 'n'}, 1, "l"},
                                         {{'n', 'n', 'n', 'n', 'y', 'y'}, 3, "lht"}}) {
    Scratch s;
    ActSpec a;
    a.sources = {"Liver"};
    a.expAge = 7300;
    write_act(s.tree.work, a);
    s.add_act(1, "sr90ha01");
    // CkAct has to run before the SEE steps, because the nuclides whose SEE files are looked up
    // come from the activity head.
    qiro::gundra::CkAct(s.st);
    SeeSpec see;
    see.quantity = "absorbed dose";
    see.tableType = "low-hi let";
    see.flags = c.flags;
    see.ages = {"adult male"};
    see.sources = {"Liver"};
    see.targets = {"Liver"};
    write_see(s.tree.work, see);
    s.see_names();
    // The row table is worth reading only if the header was accepted, so a stop ends the test here
    // and prints the log.
    ASSERT_EQ(stop_status([&] { qiro::gundra::CkSEE(s.st); }), 0) << s.log();
    EXPECT_EQ(s.st.nRowLet[1], c.rows) << c.letters;
    std::string letters;
    for (int k = 1; k <= s.st.nRowLet[1]; ++k) letters += s.st.RowLet[1][k];
    EXPECT_EQ(letters, c.letters);
  }
}

}  // namespace
}  // namespace qiro::gundra::test
