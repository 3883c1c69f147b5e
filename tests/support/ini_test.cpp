// INI lookup, file names from paths, file stamps and directory lines.
#include "support/ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

#include "platform/stop.h"
#include "tests/support/workdir_fixture.h"

namespace qiro::test {
namespace {


// Console and message channel captured for one test.
struct Capture {
  // The input is empty, so a call that asks for an answer meets end of input at once. Members are
  // built in declaration order, so in and out must stay above console, which is built from them.
  std::istringstream in;
  std::ostringstream out;
  Console console{in, out};
  std::vector<std::string> msg_lines, out_lines;
  // Both channels hold the address of this Capture, so it must stay where it was built; in a
  // copied or moved one they would still append to the old object's vectors.
  LineChannel msg = [this](const std::string& l) { msg_lines.push_back(l); };
  LineChannel outch = [this](const std::string& l) { out_lines.push_back(l); };
};

// Runs f, which must end the run, and returns the stop code.
template <class F>
std::string stop_code_of(F&& f) {
  // Only a Stop is caught here; any other exception leaves the helper and fails the test by
  // itself.
  try {
    f();
  } catch (const Stop& s) {
    EXPECT_NE(s.status, 0);
    return s.code;
  }
  // A non-fatal failure is used because gtest's fatal macros need a void function. The empty code
  // returned next also fails a caller that compares it with "1".
  ADD_FAILURE() << "the run was not stopped";
  return "";
}

// Sets a file's modification time in a fixed zone.
void stamp_file(const std::string& path, const char* when) {
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  // The zone is set both in this process and for the touch command, so the hour written is the
  // hour read back on a machine in any zone. The path may be relative to the current folder, which
  // the tests here take to be the scratch work folder. It stands in single quotes and so must not
  // contain one.
  const std::string cmd = "TZ=UTC0 touch -d '" + std::string(when) + "' '" + path + "'";
  // A fatal assertion in a helper leaves only the helper; the calling test goes on.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// s must be no longer than w: the subtraction is unsigned, so a longer text would wrap to a huge
// count and the string constructor would throw.
std::string pad(const std::string& s, std::size_t w) { return s + std::string(w - s.size(), ' '); }

// Expected texts made by gfortran (oracle_sizedate.py, the same format written by the program).
TEST(SizeDateText, FieldsAndHours) {
  // The included lines fill this array, so their order must follow the struct: size, six stamp
  // numbers, text. The stamp holds month, day, year less 1900, hour, minute and second.
  const struct { std::uint64_t size; std::array<int, 6> stamp; const char* text; } cases[] = {
#include "tests/support/sizedate_cases.inc"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SizeDateText(c.size, c.stamp), c.text);
    // The width is fixed at 27: size in 10, a blank, the date in 8, two blanks and the time in 6.
    // GetDir's columns rest on it.
    EXPECT_EQ(SizeDateText(c.size, c.stamp).size(), 27u);
  }
}

TEST(GetDir, DirectoryLineOfAWorkFolderFile) {
  ScratchTree tree;
  tree.write("wrk/work/icrp07.ndx", std::string(1234, 'x'));
  stamp_file("icrp07.ndx", "2006-05-17 15:07");
  Capture cap;
  std::string name = "icrp07.ndx", path, program = "torvale";
  // Starts at a value the call must overwrite, so the 0 expected below shows that GetDir sets it
  // even when no INI record is read.
  int ival = 99;
  const std::string line =
      GetDir(name, path, cap.msg, 1, cap.outch, cap.console, "Index file was:", "ini ", program, ival);
  // The title fills 34 columns, the blank and the 12-character name bring it to 47, and the 27 of
  // size and date make 74.
  const std::string expected = pad("Index file was:", 34) + " ICRP07.NDX  " + "      1234 05-17-06   3:07p";
  EXPECT_EQ(line, expected);
  EXPECT_EQ(line.size(), 74u);
  EXPECT_EQ(cap.msg_lines, std::vector<std::string>{expected});
  EXPECT_EQ(cap.out_lines, std::vector<std::string>{expected});
  EXPECT_EQ(path, "icrp07.ndx");  // used from the work folder, INI not consulted
  EXPECT_EQ(name, "ICRP07.NDX");
  EXPECT_EQ(program, "TORVALE");
  EXPECT_EQ(ival, 0);

  std::uint64_t size = 0;
  std::array<int, 6> stamp{};
  int error = -1;
  // The name is given in capitals while the file on disk is in small letters, so this also checks
  // that case is ignored in the lookup.
  filinf("ICRP07.NDX", size, stamp, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(size, 1234u);
  // The year counts from 1900, so 2006 is 106, and the hour stays on the 24-hour clock; the
  // "3:07p" form is made only in the text.
  EXPECT_EQ(stamp, (std::array<int, 6>{5, 17, 106, 15, 7, 0}));
  // size and stamp still hold the values of the file found before, so the zeros show that a failed
  // lookup clears them.
  filinf("missing.ndx", size, stamp, error);
  EXPECT_EQ(error, 2);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(stamp, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));

  // Noon and the hours after midnight.
  const struct { const char* when; const char* time; } hours[] = {
      {"2006-05-17 12:00", "12:00p"}, {"2006-05-17 00:09", "12:09a"}, {"2006-05-17 23:59", "11:59p"},
      {"2000-01-01 01:00", " 1:00a"}};
  for (const auto& h : hours) {
    stamp_file("icrp07.ndx", h.when);
    // GetDir turns the name into capitals in place, so it is set again for each round.
    name = "icrp07.ndx";
    const std::string l = GetDir(name, path, nullptr, 0, nullptr, cap.console, "x", "dumy", program, ival);
    // The time is the last 6 of the 74 columns, hence offset 68. Hours 0 and 12 both print as 12,
    // with "a" or "p" to tell them apart.
    EXPECT_EQ(l.substr(68), h.time) << h.when;
  }
}

TEST(GetDir, VestinFormAndShowFlag) {
  ScratchTree tree;
  tree.write("wrk/work/PSAFTX66.A00", "abc\r\n");
  Capture cap;
  std::string name = "PSAFTX66.A00", path, program = "vestin";
  int ival = 0;
  // Show is 0, yet VESTIN still sends the line to the second channel, with five blanks and a full
  // stop that bring 74 columns to 80. The message channel stays empty.
  const std::string line = GetDir(name, path, cap.msg, 0, cap.outch, cap.console, "SAF file:", "ini ", program, ival);
  EXPECT_EQ(program, "VESTIN");
  EXPECT_TRUE(cap.msg_lines.empty());
  ASSERT_EQ(cap.out_lines.size(), 1u);
  EXPECT_EQ(cap.out_lines[0], line + "     .");
  EXPECT_EQ(cap.out_lines[0].size(), 80u);

  // The Capture is kept through the three calls, so the counts add up: show 1 gives the first
  // message line and the second output line.
  GetDir(name, path, cap.msg, 1, cap.outch, cap.console, "SAF file:", "ini ", program, ival);
  EXPECT_EQ(cap.msg_lines, std::vector<std::string>{line});
  EXPECT_EQ(cap.out_lines.size(), 2u);

  // Another program with show 0 writes nothing anywhere.
  program = "gundra";
  GetDir(name, path, cap.msg, 0, cap.outch, cap.console, "SAF file:", "ini ", program, ival);
  EXPECT_EQ(cap.msg_lines.size(), 1u);
  EXPECT_EQ(cap.out_lines.size(), 2u);
}

TEST(GetDir, ThroughTheIniFileAndByPath) {
  ScratchTree tree;
  const auto data = tree.write("dat/nuc/icrp07.ndx", std::string(162, 'r'));
  // The path is written without quotes, so the scratch folder's own path must hold no blank or
  // comma, which would end the value early.
  tree.write("ini/TORVALE.INI", "'INDEX.DAT' " + data.string() + " 162\r\nother.dat /x/y 5\r\n");
  Capture cap;
  std::string name = "index.dat", path, program = "Torvale";
  int ival = 0;
  // No index.dat lies in the work folder, so the INI record supplies path and integer, and name
  // becomes the last component of that path in capitals.
  const std::string line = GetDir(name, path, cap.msg, 1, cap.outch, cap.console, "Index file was:", "ini ", program, ival);
  EXPECT_EQ(path, data.string());
  EXPECT_EQ(ival, 162);
  EXPECT_EQ(name, "ICRP07.NDX");
  EXPECT_EQ(line.substr(35, 12), "ICRP07.NDX  ");
  EXPECT_EQ(line.substr(47, 10), "       162");

  // Kind "path": a blank name and the caller's full path, named after its last component.
  name = "            ";
  path = data.string();
  program = "vestin";
  // ival still holds 162 from the INI record; kind "path" reads no record and sets it to 0.
  GetDir(name, path, cap.msg, 1, cap.outch, cap.console, "Nuclear data index:", "path", program, ival);
  EXPECT_EQ(name, "ICRP07.NDX");
  EXPECT_EQ(path, data.string());
  EXPECT_EQ(ival, 0);
}

TEST(GetDir, FileThatCannotBeExamined) {
  ScratchTree tree;
  Capture cap;
  std::string name = "nofile.dat", path, program = "GUNDRA";
  int ival = 0;
  // Kind "dumy" takes the name as it is. The code printed in the message is the 2 that filinf
  // gives for a missing file, and no directory line follows.
  EXPECT_EQ(stop_code_of([&] { GetDir(name, path, cap.msg, 1, cap.outch, cap.console, "x", "dumy", program, ival); }),
            "1");
  const std::vector<std::string> expected = {
      " **** FATAL ERROR in subr. GetDir: program was attempting to get directory",
      "      information on file \"nofile.dat\"",
      "      Subroutine filinf could not find this file--error code =    2 ****"};
  EXPECT_EQ(cap.msg_lines, expected);
  EXPECT_EQ(cap.out.str(), expected[0] + "\n" + expected[1] + "\n" + expected[2] + "\n");
  EXPECT_TRUE(cap.out_lines.empty());
}

TEST(FileIni, KeysRecordsAndOrder) {
  ScratchTree tree;
  std::string ini;
  // Three records come before these in the file, so file37 is record 40 and file38 is record 41.
  for (int k = 1; k <= 40; ++k) ini += "file" + std::to_string(k) + ".dat  C:\\QIRO\\dat\\f" + std::to_string(k) + " " + std::to_string(k) + "\r\n";
  ini += "record41.dat C:\\QIRO\\r41 41\r\n";
  // The first record mixes a comma, quotes and blanks around separators, and the third line
  // repeats its key with another path to show which one wins.
  tree.write("ini/GUNDRA.INI", "LUNGAS.DAT, 'C:\\QIRO\\dat\\mis\\lungas.dat' , 7\r\n"
                                "\r\n"
                                "lungas.dat C:\\second 8\r\n"
                                "StdNames.txtEXTRA C:\\QIRO\\std.txt 3\r\n" + ini);
  Capture cap;
  const struct { const char* key; const char* value; int ival; } found[] = {
      {"lungas.dat", "C:\\QIRO\\dat\\mis\\lungas.dat", 7},   // case ignored; first match wins
      {"STDNAMES.TXTzzz", "C:\\QIRO\\std.txt", 3},           // 12 characters compared
      {"file37.dat", "C:\\QIRO\\dat\\f37", 37},              // record 40 (the blank line is no record)
  };
  for (const auto& f : found) {
    std::string value;
    int ival = -1;
    FileIni(f.key, cap.msg, cap.console, "GUNDRA", ival, value);
    EXPECT_EQ(value, f.value) << f.key;
    EXPECT_EQ(ival, f.ival) << f.key;
  }
  EXPECT_TRUE(cap.msg_lines.empty());

  std::string value;
  int ival = 0;
  // file38.dat is in the file but as record 41, and only the first 40 records are searched, so it
  // is reported as not found.
  EXPECT_EQ(stop_code_of([&] { FileIni("file38.dat", cap.msg, cap.console, "GUNDRA", ival, value); }), "1");
  const std::vector<std::string> expected = {
      "", " *** FATAL ERROR in function FileIni: Unable to find the file file38.dat;",
      "      check ..\\..\\INI\\GUNDRA.INI for proper assignments ****"};
  EXPECT_EQ(cap.msg_lines, expected);
  EXPECT_EQ(cap.out.str(), "\n" + expected[1] + "\n" + expected[2] + "\n");
}

TEST(FileIni, WhereTheIniFileIsLooked) {
  ScratchTree tree;
  // The three INI files are added from the last place searched to the first, so each new one must
  // win over those already there. A lookup that remembered an earlier result would fail here.
  tree.write("wrk/INI/halbern.ini", "risk.dat C:\\near\\RISK.DAT 1\n");
  Capture cap;
  std::string value;
  int ival = 0;
  FileIni("RISK.DAT", cap.msg, cap.console, "HALBERN", ival, value);
  EXPECT_EQ(value, "C:\\near\\RISK.DAT");
  tree.write("ini/HALBERN.INI", "risk.dat C:\\far\\RISK.DAT 2\n");
  FileIni("RISK.DAT", cap.msg, cap.console, "HALBERN", ival, value);
  EXPECT_EQ(value, "C:\\far\\RISK.DAT");  // ..\..\INI\ before ..\INI\ .
  tree.write("wrk/work/Halbern.Ini", "risk.dat C:\\here\\RISK.DAT 3\n");
  FileIni("RISK.DAT", cap.msg, cap.console, "HALBERN", ival, value);
  EXPECT_EQ(value, "C:\\here\\RISK.DAT");  // the work folder first
  EXPECT_EQ(ival, 3);
}

TEST(FileIni, MissingOrDamagedIniFile) {
  ScratchTree tree;
  Capture cap;
  std::string value;
  int ival = 0;
  // No INI file exists in any of the three places, which gives a message of its own, different
  // from that for a key not found.
  EXPECT_EQ(stop_code_of([&] { FileIni("index.dat", cap.msg, cap.console, "PLORINE", ival, value); }), "1");
  EXPECT_EQ(cap.msg_lines, (std::vector<std::string>{
                               "", " *** FATAL ERROR in function FileIni: Unable to find the INI file PLORINE.INI;",
                               "      it is in none of the current folder, ..\\..\\INI\\ and ..\\INI\\ ****"}));

  // A record whose integer cannot be read (an unquoted path with a blank) is reported.
  tree.write("ini/PLORINE.INI", "index.dat C:\\Program Files\\index.ndx 162\n");
  // The lines of the first stop are still in the Capture and would spoil the exact comparison
  // below.
  cap.msg_lines.clear();
  EXPECT_EQ(stop_code_of([&] { FileIni("index.dat", cap.msg, cap.console, "PLORINE", ival, value); }), "1");
  EXPECT_EQ(cap.msg_lines, (std::vector<std::string>{
                               "", " *** FATAL ERROR in function FileIni: Unable to read record  1 of PLORINE.INI;",
                               "      check ..\\..\\INI\\PLORINE.INI for proper assignments ****"}));
}

TEST(FileIni, LongValuesKeptWhole) {
  ScratchTree tree;
  // The path has 94 characters: 5, then 70, then 19. It must come back uncut, or StripPath would
  // lose the file name at its end.
  const std::string longpath = "/opt/" + std::string(70, 'q') + "/dat/nuc/ICRP07.BET";
  tree.write("ini/VESTIN.INI", "beta.dat " + longpath + " 0\n");
  Capture cap;
  std::string value;
  int ival = 0;
  FileIni("beta.dat", cap.msg, cap.console, "VESTIN", ival, value);
  EXPECT_EQ(value, longpath);
  EXPECT_EQ(StripPath(value, cap.msg, cap.console), "ICRP07.BET  ");
}

// Records are read list-directed: separators, quotes, null values and "/" as Fortran reads them.
TEST(FileIni, RecordsReadListDirected) {
  ScratchTree tree;
  // In the first record the slash after 5 ends the reading, so the words behind it are ignored.
  // The doubled quote in the fourth stands for one quote.
  tree.write("ini/TORVALE.INI",
             "first.dat /opt/qiro/dat/nuc/ICRP07.NDX 5/ the rest is no value\r\n"
             "second.dat,'C:\\QIRO\\my data\\f.dat',6\r\n"
             "third.dat ,, 7\r\n"
             "fourth.dat 'it''s' 8\r\n"
             "fifth.dat C:\\QIRO\\only\r\n");
  const struct { const char* key; const char* value; int ival; } found[] = {
      {"first.dat", "/opt/qiro/dat/nuc/ICRP07.NDX", 5},  // an unquoted path with "/" reads whole
      {"second.dat", "C:\\QIRO\\my data\\f.dat", 6},      // quoted: blanks kept
      {"third.dat", "", 7},                              // a null value leaves the value empty
      {"fourth.dat", "it's", 8},
      {"fifth.dat", "C:\\QIRO\\only", 0},                 // no integer: 0
  };
  Capture cap;
  for (const auto& f : found) {
    // Both results start with marks that no record holds, so the third record must clear value and
    // the fifth must set ival to 0.
    std::string value = "unset";
    int ival = -1;
    FileIni(f.key, cap.msg, cap.console, "TORVALE", ival, value);
    EXPECT_EQ(value, f.value) << f.key;
    EXPECT_EQ(ival, f.ival) << f.key;
  }
  EXPECT_TRUE(cap.msg_lines.empty());
}

TEST(StripPath, LastSeparatorAnywhere) {
  Capture cap;
  // The last backslash is character 59: 3 for the drive part, 55 letters, then the separator.
  const std::string deep = "C:\\" + std::string(55, 'd') + "\\AF_ELEC.LNG";  // last "\" beyond column 52
  const struct { std::string path; const char* name; } cases[] = {
      {"C:\\QIRO\\dat\\nuc\\ICRP07.NDX", "ICRP07.NDX  "},
      {deep, "AF_ELEC.LNG "},
      {"/usr/local/qiro/dat/saf/PSAFTX66.A05", "PSAFTX66.A05"},
      {"..\\..\\dat\\mixed/RegMass.A10", "RegMass.A10 "},
      {"C:\\abcdefghijklmnop.txt", "abcdefghijkl"},
  };
  // The result has exactly 12 characters, padded with blanks or cut: "abcdefghijklmnop.txt" gives
  // "abcdefghijkl". With both kinds of separator present, the later one counts.
  for (const auto& c : cases) EXPECT_EQ(StripPath(c.path, cap.msg, cap.console), c.name) << c.path;

  // A name without a separator is fatal rather than returned as it is. The message shows it padded
  // to 64 characters, 12 plus 52 blanks.
  EXPECT_EQ(stop_code_of([&] { StripPath("nofolder.dat", cap.msg, cap.console); }), "1");
  EXPECT_EQ(cap.msg_lines,
            (std::vector<std::string>{"", " *** FATAL ERROR in function StripPath: no backslash symbols found in FNLong:",
                                      "      \"nofolder.dat" + std::string(52, ' ') + "\" ****"}));
}

TEST(DataRecordLength, FromTheIniOrTheFile) {
  ScratchTree tree;
  tree.write("wrk/work/grid.grd", std::string(249, 'g') + "\r\n" + std::string(249, 'h') + "\r\n");
  // A length other than 0 is returned as given. With 0 the file is measured, and the 249 excludes
  // CR and LF. A file that is not there gives 0 and no stop.
  EXPECT_EQ(DataRecordLength("grid.grd", 251), 251);
  EXPECT_EQ(DataRecordLength("GRID.GRD", 0), 249);
  EXPECT_EQ(DataRecordLength("none.grd", 0), 0);
}

}  // namespace
}  // namespace qiro::test
