// Activity files read by record number, and the integration period they must reach.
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

// The test runs ActIn on files of 3 and 12 sources, which must come out with 74-column and
// 160-column records. The record length from read_head is compared with the one RecordFile finds
// for itself, because a row is found by its record number and both must agree.
TEST(ActIn, ReadsRowsByRecordNumberAt74And160Columns) {
  for (int nS : {3, 12}) {
    Scratch s;
    ActSpec a;
    a.sources.clear();
    for (int j = 1; j <= nS; ++j) a.sources.push_back("Src" + std::to_string(j));
    a.nuclides = {"Ra-226", "Rn-222", "Po-218"};
    a.times = {0.0, 2.5};
    // Member, time and source sit in separate decimal digits, so a row or column read from the
    // wrong place changes the value. Member 2 at time 1 and source 3 gives 0.0020103, and even
    // source 12 adds only 1.2e-6, less than one time step of 1e-5.
    a.value = [](int m, int i, int j) { return m * 1.0e-3 + i * 1.0e-5 + j * 1.0e-7; };
    write_act(s.tree.work, a);
    qiro::actfile::Head head;
    ASSERT_NO_THROW(head = qiro::actfile::read_head("sr90ha01.act", 80));
    EXPECT_EQ(head.recl, nS == 3 ? 74 : 160);
    qiro::RecordFile f;
    ASSERT_TRUE(f.open("sr90ha01.act", qiro::RecordFile::Mode::read));
    EXPECT_EQ(f.record_length(), head.recl);
    // Rows of member 2 at the two times: records HdrCount + 3 and HdrCount + 6.
    EXPECT_EQ(qiro::actfile::row_record(head.hdrCount, 3, 1, 2), head.hdrCount + 3);
    // One time later the same member lies one row per nuclide further on: 1 + (time - 1) * 3 +
    // member is 3 at time 1 and 6 at time 2.
    EXPECT_EQ(qiro::actfile::row_record(head.hdrCount, 3, 2, 2), head.hdrCount + 6);

    s.add_act(1, "sr90ha01");
    // The header count, the nuclide and source counts and the nuclide names are facts that CkAct
    // takes from the heads. They are set by hand here so that ActIn is tested alone.
    s.st.HdrCount[1] = head.hdrCount;
    s.st.nNuc = 3;
    s.st.nSOrg = nS;
    s.st.NumTim[1] = 2;
    // NucName counts from 1, firstNuclides from 0.
    for (int n = 1; n <= 3; ++n) s.st.NucName[n] = head.firstNuclides[n - 1];
    qiro::gundra::ActIn(s.st, f, 1, 1);
    // The second call must replace the activities of member 1 in ActV. The loop below expects
    // 2.0e-3 as the leading term, so values left over from member 1, with 1.0e-3, would fail.
    qiro::gundra::ActIn(s.st, f, 1, 2);
    EXPECT_FLOAT_EQ(s.st.Time[2], 2.5f);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= nS; ++j) EXPECT_FLOAT_EQ(s.st.ActV[i][j], static_cast<float>(2.0e-3 + i * 1e-5 + j * 1e-7));
    EXPECT_EQ(s.st.ActV[1][nS + 1], 0.0f);  // beyond nSOrg stays zero
    EXPECT_EQ(s.st.ActV[3][1], 0.0f);       // beyond NumTim stays zero
  }
}

TEST(ActIn, RowFaultsStopWithTheirMessages) {
  // Each case changes the file, names the member at which reading must stop and gives part of the
  // message. A fault of member 2 needs member 1 read first, since its times are what member 2 is
  // compared with.
  struct Case {
    const char* what;
    std::function<void(ActSpec&)> damage;
    int nuclide;
    const char* message;
  } cases[] = {
      {"time of member 2 differs", [](ActSpec& a) { a.timeOf = [](int m, int i) { return i == 2 && m == 2 ? 1.001 : (i - 1) * 1.0; }; },
       2, "value of Time(  2)\n      was     1.0 when value of     1.0 was expected."},
      {"times do not increase", [](ActSpec& a) { a.times = {0.0, 1.0, 1.0}; }, 1, "times do not increase"},
      {"nuclide out of chain order", [](ActSpec& a) { a.nuclides = {"Sr-90", "Y-90"}; }, 2,
       "Nuclide read was\n      \"Y-90   \" when \"Zr-90  \" was expected.  iTime =   1, Time =     0.0,"},
      {"file shorter than its counts", [](ActSpec& a) { a.times = {0.0, 1.0}; }, 1, "is missing or could not be read."},
  };
  for (const Case& c : cases) {
    Scratch s;
    ActSpec a;
    a.nuclides = {"Sr-90", "Y-90"};
    a.times = {0.0, 1.0, 2.0};
    // The change comes after the defaults and before the file is written, so a case replaces only
    // what it names.
    c.damage(a);
    write_act(s.tree.work, a);
    const qiro::actfile::Head head = qiro::actfile::read_head("sr90ha01.act", 80);
    s.add_act(1, "SR90HA01");
    s.st.HdrCount[1] = head.hdrCount;
    s.st.nNuc = 2;
    s.st.nSOrg = 3;
    // The count stays at 3 whatever the file holds. In the last case only two times are written,
    // so the rows of the third time lie past the end of the file.
    s.st.NumTim[1] = 3;
    s.st.NucName[1] = "Sr-90  ";
    // The chain-order fault is made in the state and not in the file: the file holds Y-90 as
    // member 2 while the state expects Zr-90. The rfind at position 0 tests whether the case name
    // begins with "nuclide".
    s.st.NucName[2] = std::string(c.what).rfind("nuclide", 0) == 0 ? "Zr-90  " : "Y-90   ";
    qiro::RecordFile f;
    ASSERT_TRUE(f.open("sr90ha01.act", qiro::RecordFile::Mode::read));
    const int status = stop_status([&] {
      for (int n = 1; n <= c.nuclide; ++n) qiro::gundra::ActIn(s.st, f, 1, n);
    });
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_NE(s.log().find(c.message), std::string::npos) << c.what << "\n" << s.log();
  }
}

// An activity file must reach the end of the period its doses are integrated over (lungas.dat:
// integration age 100 d, adult age 50 d, adult period 30 d), unless it holds one block of
// transformations or ends with the body empty.
TEST(ActIn, TheFileMustReachTheIntegrationPeriod) {
  struct Case {
    const char* what;
    std::vector<double> times;
    float age;
    bool last_block_empty;
    const char* message;  // empty: accepted
  } cases[] = {
      {"reaches the integration age", {0.0, 10.0, 100.0}, 0, false, ""},
      {"ends before the integration age",
       {0.0, 10.0, 49.9875},
       0,
       false,
       "its last time is 4.999E+01 d,\n      but the doses of an intake at age     0.0 d are integrated to 1.000E+02 d;"},
      {"adult: reaches the adult period", {0.0, 10.0, 30.0}, 80, false, ""},
      {"adult: ends before it", {0.0, 10.0, 20.0}, 80, false, "are integrated to 3.000E+01 d;"},
      {"the body is empty at the end", {0.0, 10.0, 20.0}, 0, true, ""},
      {"one block of transformations", {0.0}, 0, false, ""},
  };
  for (const Case& c : cases) {
    Scratch s;
    ActSpec a;
    a.nuclides = {"Sr-90", "Y-90"};
    a.times = c.times;
    const int last = static_cast<int>(c.times.size());
    // The comparison relies on time numbers that start at 1, so only the row of the last time
    // becomes zero, for both members and all sources.
    a.value = [&](int, int i, int) { return c.last_block_empty && i == last ? 0.0 : 1.0e-3; };
    write_act(s.tree.work, a);
    const qiro::actfile::Head head = qiro::actfile::read_head("sr90ha01.act", 80);
    s.add_act(1, "SR90HA01");
    s.st.HdrCount[1] = head.hdrCount;
    s.st.nNuc = 2;
    s.st.nSOrg = 3;
    s.st.NumTim[1] = last;
    // The intake age selects the limit. At age 0 the file must reach 100 d; at age 80, above
    // AdultAge, it must reach the adult period of 30 d. The file ending at 20 d separates the two
    // rules: it would satisfy 100 - 80 = 20, but must be refused because 20 is below 30.
    s.st.ExpAge[1] = c.age;
    s.st.IntAge = 100;
    s.st.AdultAge = 50;
    s.st.AdultPeriod = 30;
    s.st.NucName[1] = "Sr-90  ";
    s.st.NucName[2] = "Y-90   ";
    qiro::RecordFile f;
    ASSERT_TRUE(f.open("sr90ha01.act", qiro::RecordFile::Mode::read));
    const int status = stop_status([&] {
      for (int n = 1; n <= 2; ++n) qiro::gundra::ActIn(s.st, f, 1, n);
    });
    EXPECT_EQ(status, std::string(c.message).empty() ? 0 : 1) << c.what;
    EXPECT_NE(s.log().find(c.message), std::string::npos) << c.what << "\n" << s.log();
  }
}

}  // namespace
}  // namespace qiro::gundra::test
