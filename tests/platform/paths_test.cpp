/*
 * Checks the path layer that lets DOS-style names, with backslashes and any letter case, work on a
 * case-sensitive file system. SetUp builds a small tree and makes its work folder the current one,
 * so relative names such as ..\..\INI start from there. The expected values show that a lookup
 * returns the spelling found on disk, while a name that is not found keeps the caller's spelling.
 * The wildcard table at the end needs no tree and calls the matcher directly.
 */
#include "platform/paths.h"

#include <filesystem>

#include "tests/platform/scratch_fixture.h"

namespace fs = qiro::fs;

namespace qiro::fs::test {
namespace {

using qiro::test::ScratchFolder;

// An installed tree in miniature, entered at its work folder two levels below the root.
class PathsTest : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // The spellings mix upper and lower case, so a test that asks in another case passes only if
    // the lookup ignores case.
    put("ini/TORVALE.INI", "TIMES x 0\r\n");
    put("bin/torvale", "");
    put("wrk/work/$StemNam.DIR", "sr90ha01\r\n");
    put("wrk/work/sr90ha01.act", "");
    put("wrk/work/SR90HA02.ACT", "");
    put("wrk/work/notes.txt", "");
    put("wrk/work/x.SEE", "");
    put("wrk/work/b.see", "");
    put("wrk/work/x.seen", "");
    // Two folders whose names fit the file patterns *.see and *.act: globbing and deleting must
    // pass them over.
    std::filesystem::create_directories(root_ / "wrk/work/y.see");
    std::filesystem::create_directories(root_ / "wrk/work/Sub.act");
    // The current folder belongs to the whole process; relative names in the tests below depend on
    // it.
    std::filesystem::current_path(root_ / "wrk/work");
  }
};

TEST_F(PathsTest, ResolvesEveryComponentWithoutRegardToCase) {
  // Each component is matched on its own: INI becomes ini, torvale.ini becomes TORVALE.INI, the
  // two dots stay and backslashes turn into slashes.
  EXPECT_EQ(fs::resolve("..\\..\\INI\\torvale.ini"), "../../ini/TORVALE.INI");
  EXPECT_TRUE(fs::file_exists("..\\..\\INI\\torvale.ini"));
  EXPECT_TRUE(fs::file_exists("$StemNam.dir"));
  EXPECT_TRUE(fs::file_exists("$STEMNAM.DIR"));
  EXPECT_EQ(fs::resolve("$stemnam.dir"), "$StemNam.DIR");
  // A missing name keeps the caller's spelling, also below a resolved folder.
  EXPECT_EQ(fs::resolve("..\\..\\INI\\New.ini"), "../../ini/New.ini");
  // With NOPE not found there is no folder to search for x.dat, so both keep their spelling and
  // just the separators change.
  EXPECT_EQ(fs::resolve("..\\..\\NOPE\\x.dat"), "../../NOPE/x.dat");
  EXPECT_EQ(fs::resolve((root_ / "INI" / "torvale.ini").string()), (root_ / "ini" / "TORVALE.INI").string());
}

TEST_F(PathsTest, ExistenceCountsRegularFilesOnly) {
  EXPECT_FALSE(fs::file_exists("y.see"));
  EXPECT_TRUE(fs::dir_exists("Y.SEE"));
  EXPECT_FALSE(fs::dir_exists("x.seen"));
  EXPECT_FALSE(fs::file_exists("missing.act"));
  // An empty name is no file, although list_dir takes the empty name as the current folder.
  EXPECT_FALSE(fs::file_exists(""));
}

TEST_F(PathsTest, GlobMatchesFilesWithoutRegardToCaseSorted) {
  // Plain byte order would put SR90HA02.ACT first, since capitals come before small letters in
  // ASCII. The folder Sub.act fits the pattern but is left out.
  EXPECT_EQ(fs::glob("*.ACT"), (std::vector<std::string>{"sr90ha01.act", "SR90HA02.ACT"}));
  EXPECT_EQ(fs::glob("sr90ha0?.act").size(), 2u);
  // The result holds bare names, without the folder part of the pattern.
  EXPECT_EQ(fs::glob("..\\..\\ini\\*.ini"), (std::vector<std::string>{"TORVALE.INI"}));
  EXPECT_TRUE(fs::glob("*.xyz").empty());
  // A folder that does not exist gives an empty list, just as a pattern without matches does.
  EXPECT_TRUE(fs::glob("..\\nowhere\\*").empty());
}

TEST_F(PathsTest, DeleteByPatternRemovesOnlyMatchingFilesHere) {
  // Counts x.SEE and b.see. The pattern must cover the whole name, so x.seen stays, and y.see
  // stays because it is a folder.
  EXPECT_EQ(fs::delete_pattern("*.SEE"), 2);
  EXPECT_FALSE(fs::file_exists("x.SEE"));
  EXPECT_FALSE(fs::file_exists("b.see"));
  EXPECT_TRUE(fs::file_exists("x.seen"));
  EXPECT_TRUE(fs::dir_exists("y.see"));
  // Patterns that reach outside the work folder delete nothing.
  EXPECT_EQ(fs::delete_pattern("..\\..\\ini\\*.INI"), -1);
  EXPECT_EQ(fs::delete_pattern("../*"), -1);
  EXPECT_EQ(fs::delete_pattern(".."), -1);
  EXPECT_EQ(fs::delete_pattern(""), -1);
  EXPECT_TRUE(fs::file_exists("..\\..\\ini\\TORVALE.INI"));
  // 0 means an accepted pattern without matches, as opposed to -1 for a refused one.
  EXPECT_EQ(fs::delete_pattern("*.none"), 0);
}

TEST_F(PathsTest, ListingIsSortedWithoutRegardToCase) {
  std::vector<std::string> names;
  for (const auto& e : fs::list_dir("")) names.push_back(e.name + (e.is_dir ? "/" : ""));
  // Folders are sorted in among the files. x.SEE precedes x.seen because, with case ignored, it is
  // the beginning of the longer name.
  EXPECT_EQ(names, (std::vector<std::string>{"$StemNam.DIR", "b.see", "notes.txt", "sr90ha01.act",
                                             "SR90HA02.ACT", "Sub.act/", "x.SEE", "x.seen", "y.see/"}));
}

TEST_F(PathsTest, CreatingReusesAnExistingNameInAnotherCase) {
  EXPECT_EQ(fs::create_path("SR90HA01.ACT"), "sr90ha01.act");
  EXPECT_EQ(fs::create_path("fresh.LOG"), "fresh.LOG");
  EXPECT_TRUE(fs::make_dir("..\\..\\WRK\\Case2"));
  EXPECT_TRUE(fs::make_dir("..\\..\\wrk\\CASE2"));  // exists already: reused, not twinned
  // The standard library compares names exactly here, so these two lines show what is really on
  // disk: one folder, in its first spelling.
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "wrk/Case2"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "wrk/CASE2"));
  EXPECT_TRUE(fs::change_dir("..\\CASE2"));
  EXPECT_EQ(fs::base_name(fs::current_dir()), "Case2");
  EXPECT_FALSE(fs::change_dir("no\\such\\folder"));
}

TEST_F(PathsTest, FileInfoGivesSizeAndLocalTime) {
  put("wrk/work/big.dat", std::string(5000, 'x'));
  auto info = fs::file_info("BIG.DAT");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 5000u);
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The file was written a moment ago, so its local year is the current one. tm_year counts from
  // 1900, and info->month runs from 1, unlike tm_mon.
  EXPECT_EQ(info->year, tm.tm_year + 1900);
  EXPECT_GE(info->month, 1);
  EXPECT_LE(info->month, 12);
  EXPECT_FALSE(fs::file_info("nothing.dat"));
  int error = 0;
  EXPECT_FALSE(fs::file_info("nothing.dat", error));
  EXPECT_EQ(error, 2);
  // error still holds 2 from the failed call, so the 0 below proves that success resets it.
  EXPECT_TRUE(fs::file_info("Big.Dat", error));
  EXPECT_EQ(error, 0);
}

TEST_F(PathsTest, RemoveAndRenameGoThroughResolution) {
  EXPECT_TRUE(fs::rename_file("NOTES.TXT", "Renamed.txt"));
  EXPECT_TRUE(fs::file_exists("renamed.TXT"));
  EXPECT_TRUE(fs::remove_file("RENAMED.txt"));
  EXPECT_FALSE(fs::remove_file("RENAMED.txt"));
  EXPECT_FALSE(fs::remove_file("y.see"));  // a folder is not a file
}

TEST_F(PathsTest, ProgramNamesMapToTheExecutable) {
  // The .exe ending is dropped in either case, and a name without it passes through the same
  // lookup.
  EXPECT_EQ(fs::executable_path("..\\..\\bin\\torvale.exe"), "../../bin/torvale");
  EXPECT_EQ(fs::executable_path("..\\..\\BIN\\TORVALE.EXE"), "../../bin/torvale");
  EXPECT_EQ(fs::executable_path("..\\..\\bin\\torvale"), "../../bin/torvale");
}

TEST(Wildcards, MatchWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A star also matches nothing, while ? needs one character. A final .* accepts a name without an
  // extension, so *.* fits noext and sr90.* fits SR90; *.a* asks for an extension beginning with a
  // and fails on noext.
  const Case cases[] = {
      {"*.ACT", "sr90ha01.act", true}, {"*.SEE", "x.seen", false}, {"*", "", true},
      {"?", "", false},                {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
      {"$*.DIR", "$StemNam.DIR", true}, {"*.*", "noext", true},   {"sr90.*", "SR90", true}, {"*.a*", "noext", false},    {"**x", "abx", true},
  };
  for (const auto& c : cases) EXPECT_EQ(fs::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  EXPECT_TRUE(fs::iequals("End List", "END LIST"));
  EXPECT_FALSE(fs::iequals("End List", "End Lis"));
  EXPECT_EQ(fs::base_name("..\\..\\ini\\TORVALE.INI"), "TORVALE.INI");
  EXPECT_EQ(fs::base_name("a/b/c.txt"), "c.txt");
  EXPECT_EQ(fs::base_name("plain"), "plain");
}

}  // namespace
}  // namespace qiro::fs::test
