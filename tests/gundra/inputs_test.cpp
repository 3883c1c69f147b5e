// GUNDRA's inputs: activity files read by record number, head cross-checks, SEE names and
// headers, SEE tables read by record number, and the source and age-group checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "gundra/actin.h"
#include "gundra/ckact.h"
#include "gundra/ckages.h"
#include "gundra/cksee.h"
#include "gundra/seein.h"
#include "platform/fortran_format.h"
#include "support/actread.h"
#include "tests/gundra/harness.h"

namespace gundra_test {
namespace {

using qiro::gundra::State;

// A bench whose log is <work>/test.log, in a tree whose work folder is current.
struct Scratch {
  // st refers into bench, and members are built in declaration order, so bench has to stay
  // declared ahead of st.
  Tree tree;
  Bench bench;
  State& st;
  explicit Scratch(const std::string& input = "") : bench(input), st(*bench.st) {
    // The log is opened by a relative name, so the work folder has to be current before the open.
    tree.enter();
    st.log.open("test.log", qiro::TextWriter::Mode::create);
    st.BatchRun = true;
  }
  // The writer may still hold text in its buffer, so it is flushed before the file is read back.
  // The log stays open, and a test may call this several times as messages build up.
  std::string log() {
    st.log.flush();
    return tree.text("test.log");
  }
  // The SEE names of the absorbed-dose files, as the menu run asks them.
  void see_names() {
    st.MenuFlag = 1;
    st.DoseQ = "absorbed dose";
    qiro::gundra::SeeNames(st);
  }
  // Each call sets nAct to k, so files are added in rising order from 1; the last call leaves the
  // count that CkAct goes by.
  void add_act(int k, const std::string& stem) {
    st.nAct = k;
    st.ActFile[k] = stem + ".act";
    st.DrtFile[k] = stem + ".drt";
    st.DrtTemp[k] = stem + ".drt.tmp";
  }
};

TEST(ActIn, ReadsRowsByRecordNumberAt74And160Columns) {
  // Three sources give the 74-column record and twelve the 160-column one, so the same reads are
  // checked at both lengths.
  for (int nS : {3, 12}) {
    Scratch s;
    ActSpec a;
    a.sources.clear();
    for (int j = 1; j <= nS; ++j) a.sources.push_back("Src" + std::to_string(j));
    a.nuclides = {"Ra-226", "Rn-222", "Po-218"};
    a.times = {0.0, 2.5};
    // Nuclide, time and source each fill their own decimal places, so a value read from the wrong
    // row or column shows up. Nuclide 2, time 1, source 3 gives 2.0103E-03, and even source 12
    // adds just 1.2E-06, less than one time step of 1E-05.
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
    // Moving on one time adds the number of nuclides, here 3, because the rows of all members at
    // one time stand together.
    EXPECT_EQ(qiro::actfile::row_record(head.hdrCount, 3, 2, 2), head.hdrCount + 6);

    s.add_act(1, "sr90ha01");
    // The state is filled by hand from the head, in place of a CkAct call. Its arrays count from
    // 1, while firstNuclides counts from 0, hence the n - 1 below.
    s.st.HdrCount[1] = head.hdrCount;
    s.st.nNuc = 3;
    s.st.nSOrg = nS;
    s.st.NumTim[1] = 2;
    for (int n = 1; n <= 3; ++n) s.st.NucName[n] = head.firstNuclides[n - 1];
    // ActV has no nuclide index: the second call overwrites the rows of the first, so the values
    // checked below are those of member 2, with the leading term 2.0E-03.
    qiro::gundra::ActIn(s.st, f, 1, 1);
    qiro::gundra::ActIn(s.st, f, 1, 2);
    EXPECT_FLOAT_EQ(s.st.Time[2], 2.5f);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= nS; ++j) EXPECT_FLOAT_EQ(s.st.ActV[i][j], static_cast<float>(2.0e-3 + i * 1e-5 + j * 1e-7));
    EXPECT_EQ(s.st.ActV[1][nS + 1], 0.0f);  // beyond nSOrg stays zero
    EXPECT_EQ(s.st.ActV[3][1], 0.0f);       // beyond NumTim stays zero
  }
}

TEST(ActIn, RowFaultsStopWithTheirMessages) {
  struct Case {
    const char* what;
    std::function<void(ActSpec&)> damage;
    // The last member that ActIn is asked for. Faults that show against member 1, such as a
    // differing time, need a 2 here, because the times of member 1 are what the later members are
    // compared with. The differing time is 1.001 against 1.0, and both print as 1.0 in the
    // message, which has one decimal.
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
    c.damage(a);
    write_act(s.tree.work, a);
    const qiro::actfile::Head head = qiro::actfile::read_head("sr90ha01.act", 80);
    // The name is in upper case as CkAct would leave it, since this test fills the state without
    // calling CkAct.
    s.add_act(1, "SR90HA01");
    s.st.HdrCount[1] = head.hdrCount;
    s.st.nNuc = 2;
    s.st.nSOrg = 3;
    // The count stays at 3 for every case. The case that writes just two times therefore sends
    // ActIn after a row beyond the end of the file.
    s.st.NumTim[1] = 3;
    s.st.NucName[1] = "Sr-90  ";
    // rfind with position 0 tests whether the label starts with "nuclide". That case makes the
    // state expect Zr-90 where the file holds Y-90, so the wording of the label is part of the
    // set-up and can't be changed freely.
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
    // The age at intake in days. At 0 the doses run to the integration age, 100 - 0 = 100 d, so a
    // last time of 49.9875 is too early and prints as 4.999E+01. At 80, past the adult age of 50,
    // the adult period of 30 d counts instead, so a last time of 30 is enough and 20 is not.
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
    // Rows at the last time become zero for all nuclides and sources when the case asks for an
    // empty body; with three times that is i = 3. The earlier rows keep 1.0E-03, so the file is
    // not empty as a whole.
    a.value = [&](int, int i, int) { return c.last_block_empty && i == last ? 0.0 : 1.0e-3; };
    write_act(s.tree.work, a);
    const qiro::actfile::Head head = qiro::actfile::read_head("sr90ha01.act", 80);
    s.add_act(1, "SR90HA01");
    s.st.HdrCount[1] = head.hdrCount;
    s.st.nNuc = 2;
    s.st.nSOrg = 3;
    s.st.NumTim[1] = last;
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
    // Searching for an empty string succeeds at position 0, so the accepted cases pass this line
    // whatever the log holds and are decided by the status above.
    EXPECT_NE(s.log().find(c.message), std::string::npos) << c.what << "\n" << s.log();
  }
}

TEST(CkAct, ReportsEveryHeadMismatchBeforeTheStop) {
  Scratch s;
  ActSpec a1;
  write_act(s.tree.work, a1);
  // The second file differs in two ways: four sources against three, and "Kidney" against
  // "Kidneys". Both messages have to be in the log, which shows that CkAct goes on comparing after
  // the first mismatch.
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
  // The summary has to follow the details. If the detail were absent, find would return npos, the
  // largest value, and this comparison would fail too.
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
    c.damage(a);
    write_act(s.tree.work, a);
    s.add_act(1, "sr90ha01");
    // Here a single file is enough: these heads can't be used at all, so there is no second head
    // to compare with and no gathering of errors.
    EXPECT_EQ(stop_status([&] { qiro::gundra::CkAct(s.st); }), 1);
    EXPECT_NE(s.log().find(c.message), std::string::npos) << s.log();
    // The console must carry the message as well as the log. Twenty characters from the second one
    // on are compared, which ends before any line break in the messages; for the nuclide count
    // that is the text up to the equals sign, without the 31.
    EXPECT_NE(s.bench.out.str().find(std::string(c.message).substr(1, 20)), std::string::npos);
  }
}

// CkAct turns the file name into upper case and keeps names blank-padded to a fixed width: 8
// characters for sources, 7 for nuclides, 12 for the definition file. Code that compares or fills
// these fields by hand has to pad in the same way.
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
  EXPECT_EQ(s.st.SrcName[2], "Kidneys ");
  EXPECT_EQ(s.st.NucName[2], "Y-90   ");
  EXPECT_EQ(s.st.BioDefName, "SR.DEF      ");
  EXPECT_EQ(s.st.BioDefDate, "05-17-06");
  EXPECT_FLOAT_EQ(s.st.AMAD, 1.0f);
  EXPECT_EQ(s.st.LungLetter, 'f');
  EXPECT_EQ(s.st.GroupLetter, 'E');
  EXPECT_EQ(s.st.HdrCount[1], 7 + 1 + 3);  // delimiter on line 7, one title
}

// State after CkAct for one file with the given nuclides.
void heads_done(Scratch& s, const std::vector<std::string>& nuclides) {
  ActSpec a;
  a.nuclides = nuclides;
  write_act(s.tree.work, a);
  s.add_act(1, "sr90ha01");
  // The call isn't wrapped in stop_status, so a stop in this set-up leaves as an exception and
  // fails the calling test instead of passing for the stop under test.
  qiro::gundra::CkAct(s.st);
}

TEST(SeeNames, GathersOpenFailuresBeforeTheStop) {
  Scratch s;
  heads_done(s, {"Ra-226", "Rn-222", "Po-218"});
  SeeSpec see;
  // The file of the middle nuclide, Rn-222, is left out. The log line for Po-218 further down then
  // proves that the search went on past the gap. File names drop the hyphen, so Rn-222 is looked
  // for as Rn222dl.see.
  for (const char* n : {"Ra-226", "Po-218"}) {
    see.nuclide = n;
    write_see(s.tree.work, see);
  }
  // The fields are set here and not through see_names(), because the call to SeeNames itself has
  // to run inside stop_status.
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
    // The name is given outright so that it is the same for each table type.
    see.fileName = "Sr90dl.see";
    write_see(s.tree.work, see);
    s.st.MenuFlag = 1;
    s.st.DoseQ = c.doseQ;
    // Both routines share one wrapper, since a case may stop in either; the message tells the
    // cases apart. When SeeNames stops, CkSEE isn't reached.
    EXPECT_EQ(stop_status([&] {
                qiro::gundra::SeeNames(s.st);
                qiro::gundra::CkSEE(s.st);
              }),
              1);
    EXPECT_NE(s.log().find(c.message), std::string::npos) << s.log();
  }
}

TEST(CkSEE, HeadersBeyondTheDataModelAreRefused) {
  struct Case {
    std::function<void(SeeSpec&)> change;
    // Null marks a header that must be accepted: one without title lines and with two sources. The
    // others go past what the state can hold, with seven age groups or 38 targets.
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
    // Kept outside stop_status, so the status below can come from CkSEE alone.
    s.see_names();
    const int status = stop_status([&] { qiro::gundra::CkSEE(s.st); });
    if (!c.message) {
      EXPECT_EQ(status, 0);
      // The activity file lists three sources and the SEE file two, yet CkSEE accepts this:
      // comparing the two lists is left to CkSour.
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
    // Six y/n flags as they stand in the header. The fifth alone gives a single "h" row and the
    // third alone a single "l" row. The fifth and sixth together give both kinds, and then a third
    // row, "t", follows them.
    std::array<char, 6> flags;
    int rows;
    const char* letters;
  };
  for (const Case& c : std::vector<Case>{{{'n', 'n', 'n', 'n', 'y', 'n'}, 1, "h"},
                                         {{'n', 'n', 'y', 'n', 'n', 'n'}, 1, "l"},
                                         {{'n', 'n', 'n', 'n', 'y', 'y'}, 3, "lht"}}) {
    Scratch s;
    ActSpec a;
    a.sources = {"Liver"};
    a.expAge = 7300;
    write_act(s.tree.work, a);
    s.add_act(1, "sr90ha01");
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
    ASSERT_EQ(stop_status([&] { qiro::gundra::CkSEE(s.st); }), 0) << s.log();
    EXPECT_EQ(s.st.nRowLet[1], c.rows) << c.letters;
    std::string letters;
    // RowLet counts from 1 in both indexes, the first being the file, and is read just up to the
    // row count checked above.
    for (int k = 1; k <= s.st.nRowLet[1]; ++k) letters += s.st.RowLet[1][k];
    EXPECT_EQ(letters, c.letters);
  }
}

TEST(SeeIn, ReadsTwentySixSourcesOnFourPagesExactly) {
  Scratch s;
  std::vector<std::string> sources;
  // With seven sources to a page, 26 need (26 - 1) / 7 + 1 = 4 pages, the last one holding five.
  // This tests both the step from page to page and a page that is partly filled.
  for (int j = 1; j <= 26; ++j) sources.push_back("S" + std::to_string(j));
  ActSpec a;
  a.sources = sources;
  // An intake at 3650 d falls in the age 10 group, number 4. The file also has a table for age 5,
  // which SeeIn has to pass over.
  a.expAge = 3650;
  write_act(s.tree.work, a);
  s.add_act(1, "sr90ha01");
  qiro::gundra::CkAct(s.st);

  SeeSpec see;
  see.quantity = "absorbed dose";
  see.tableType = "low-hi let";
  see.flags = {'n', 'y', 'y', 'n', 'y', 'n'};  // low and high LET: rows l, h, t
  see.ages = {"age 5", "age 10", "age 15", "adult male"};
  see.sources = sources;
  see.targets = {"Liver", "Kidneys", "Lungs"};
  // A distinct value per age position, page, target and letter, four digits as the file holds them.
  auto value = [](int age, int t, char L, int j) {
    // Source 8 is the first on page 2. With the second age, target 3 and letter h the value is
    // 2000 + 200 + 30 + 2 = 2232, times 1E-15, or 2.232E-12, which the file's four digits hold
    // without loss.
    const int page = (j - 1) / 7 + 1;
    return (age * 1000 + page * 100 + t * 10 + (L == 'l' ? 1 : L == 'h' ? 2 : 3)) * 1.0e-15;
  };
  see.see = value;
  write_see(s.tree.work, see);
  s.see_names();
  qiro::gundra::CkSEE(s.st);
  EXPECT_EQ(s.st.PagesPerAge, 4);
  EXPECT_EQ(s.st.nRowLet[1], 3);
  EXPECT_EQ(s.st.SeeKind, "BOTH LET");
  // The order matters: CkSEE takes the counts and row letters from the header, CkSour fills the
  // source map, and CkAges finds the youngest group needed. SeeIn runs last, on a state with all
  // of these set.
  qiro::gundra::CkSour(s.st);
  qiro::gundra::CkAges(s.st);
  EXPECT_EQ(s.st.IAgeMin, 4);  // age 10
  qiro::gundra::SeeIn(s.st, 1, 1);
  for (int g = 1; g <= 6; ++g)
    for (int t = 1; t <= 3; ++t)
      for (int j = 1; j <= 26; ++j) {
        const int agePos = g - 2;  // standard group g is position g - 2 of the file (age 5 is group 3)
        // Column 1 holds the low-LET row and column 2 the high-LET row. The file's third row, "t",
        // isn't looked for in these two.
        for (int c = 1; c <= 2; ++c) {
          const std::string text = qiro::ff::fmt("(1P,E10.3)", value(agePos, t, c == 1 ? 'l' : 'h', j));
          // The expected number goes through the file's own format and back before it is cut to
          // float, so exact equality can be asked for. Groups below 4 are younger than the
          // youngest intake and must stay zero; for groups 1 and 2 agePos is below 1, and the text
          // made from it is not used.
          const float want = g < 4 ? 0.0f : static_cast<float>(std::stod(text));
          ASSERT_EQ(s.st.SeeData[g][c][j][t], want) << g << " " << c << " " << j << " " << t;
        }
      }
}

TEST(SeeIn, WrongTargetRowStopsWithTheRecordNumber) {
  Scratch s;
  heads_done(s, {"Sr-90"});
  SeeSpec see;
  // Row 2 repeats the name of row 1. The first row therefore passes, and the second stops the read
  // because "Kidneys" is expected there.
  see.rowName = [](int, int, int t, char) { return t == 2 ? std::string("Liver") : t == 1 ? "Liver" : "x"; };
  write_see(s.tree.work, see);
  s.see_names();
  qiro::gundra::CkSEE(s.st);
  qiro::gundra::CkSour(s.st);
  qiro::gundra::CkAges(s.st);
  EXPECT_EQ(stop_status([&] { qiro::gundra::SeeIn(s.st, 1, 1); }), 1);
  // Header: 21 + 4 + 1 title + 3 sources + 2 targets = 31 records; page headings 32-34; rows 35, 36.
  EXPECT_NE(s.log().find(" **** FATAL ERROR when reading SEE file SR90DL.SEE: Target read was\n"
                         "      \"Liver  \" when target \"Kidneys\" was expected.  Record number =    36.\n"
                         "      SEEs were:\n"
                         "       1.000E-12 1.000E-12 1.000E-12"),
            std::string::npos)
      << s.log();
}

TEST(SeeIn, MissingRecordStopsNamingFileAndRecord) {
  Scratch s;
  heads_done(s, {"Sr-90"});
  SeeSpec see;
  write_see(s.tree.work, see);
  s.see_names();
  qiro::gundra::CkSEE(s.st);
  qiro::gundra::CkSour(s.st);
  qiro::gundra::CkAges(s.st);
  // Cut the file after the first row of the table.
  const std::string text = s.tree.read("Sr90dl.see");
  // Each record takes 82 bytes here, so 35 × 82 = 2870 bytes keep records 1 to 35. Record 36, the
  // row of the second target, is the first one gone.
  s.tree.write("Sr90dl.see", text.substr(0, 35 * 82));
  EXPECT_EQ(stop_status([&] { qiro::gundra::SeeIn(s.st, 1, 1); }), 1);
  EXPECT_NE(s.log().find(" **** FATAL ERROR when reading SEE file SR90DL.SEE: record    36\n"
                         "      is missing or could not be read. ****"),
            std::string::npos)
      << s.log();
}

TEST(CkAges, AgeGroupChecks) {
  struct Case {
    // Ages at intake in days, one per activity file; the youngest decides which groups are needed.
    // The limits are multiples of 365: 1825 d is 5 × 365 and gives group 3, while 1824 d still
    // needs group 2. At 100 d the list must begin with "newborn", so one that starts at "age 1" is
    // refused.
    std::vector<int> ages;
    // The groups must follow one another without a gap and end with an adult. Either adult name
    // may close the list, but not both, and upper or lower case makes no difference.
    std::vector<std::string> seeAges;
    int iAgeMin;  // 0: the check stops
    // Null when no text is checked. An accepted case may have one too, as for 7300 d, where the
    // log reports the youngest age.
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
    qiro::gundra::CkSEE(s.st);
    // The file count and ages are overwritten after CkAct has run on one real file, so no activity
    // files are needed for the further ages.
    s.st.nAct = static_cast<int>(c.ages.size());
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

// SrcMap gives, for each activity source, its place in the SEE list, and names match whatever
// their case: "LIVER" is first on one side and "liver" second on the other, so SrcMap[1] is 2. No
// input files are needed, as CkSour works on the names in the state.
TEST(CkSour, MapsSourcesAndListsBothSidesOnAMismatch) {
  Scratch s;
  s.st.nSOrg = s.st.nSeeSrc = 3;
  const char* act[3] = {"LIVER", "Kidneys", "Other"};
  const char* see[3] = {"Other", "liver", "Kidneys"};
  for (int j = 1; j <= 3; ++j) {
    // Padded to 8 characters, the form in which CkAct leaves source names.
    s.st.SrcName[j] = qiro::pad(act[j - 1], 8);
    s.st.SeeSrc[j] = qiro::pad(see[j - 1], 8);
  }
  qiro::gundra::CkSour(s.st);
  EXPECT_EQ(s.st.SrcMap[1], 2);
  EXPECT_EQ(s.st.SrcMap[2], 3);
  EXPECT_EQ(s.st.SrcMap[3], 1);
  // Dropping one letter leaves "Kidneys" without a partner. The counts still agree at three, so
  // the stop comes from the names themselves, and the message has to list both sides as they are
  // stored.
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
}  // namespace gundra_test
