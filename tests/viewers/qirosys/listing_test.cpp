// The file lines of the data-file listing: stamps, order, folder lines.
#include "viewers/qirosys/listing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "tests/common/scratch.h"

namespace qiro::qirosys::test {
namespace {

// Sets a file's last-write time to 2026-07-04 at hh:mm (UTC: the tests set TZ).
void set_time(const std::filesystem::path& p, int hour, int minute) {
  // A failed ASSERT_TRUE returns from this helper only; the calling test records the failure and
  // runs on with whatever time the file has.
  ASSERT_TRUE(qiro::testing::set_write_time(p, 2026, 7, 4, hour, minute)) << p;
}

// Google Test builds a new fixture object for each test, so no test sees files that another one
// wrote.
class ListingTest : public ::testing::Test {
 protected:
  // tzset makes the C library take up the new TZ before a test turns a file time into local hours.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  qiro::testing::ScratchDir dir_{"qiro_sys_"};
};

// Sizes round up to whole KB: 1 and 1024 bytes both give 1KB, 1025 gives 2KB. Hour 0 prints as 12
// AM, 12 as 12 PM and 13 as 01 PM.
TEST_F(ListingTest, StampsBySizeAndTime) {
  struct {
    std::size_t bytes;
    int hour, minute;
    const char* stamp;
  } cases[] = {
      {0, 0, 5, "   0KB   07-04-2026 12:05 AM"},
      {1, 12, 5, "   1KB   07-04-2026 12:05 PM"},
      {1024, 23, 59, "   1KB   07-04-2026 11:59 PM"},
      {1025, 9, 30, "   2KB   07-04-2026 09:30 AM"},
      {15360, 13, 0, "  15KB   07-04-2026 01:00 PM"},
  };
  for (const auto& c : cases) {
    const auto p = dir_.path() / ("f" + std::to_string(c.bytes));
    qiro::testing::write_bytes(p, std::string(c.bytes, 'x'));
    set_time(p, c.hour, c.minute);
    EXPECT_EQ(FileStampAP(p.string()), c.stamp) << c.bytes;
    EXPECT_EQ(FileStampAP(p.string()).size(), 28u);
  }
  // A file that does not exist gives no error but a zero stamp of the same 28 characters, so
  // columns stay aligned.
  EXPECT_EQ(FileStampAP((dir_.path() / "none").string()), "   0KB   00-00-0000 12:00 AM");
  EXPECT_EQ(FileStampAP(""), std::string(21, '-'));
}

TEST_F(ListingTest, OrderByExtensionThenStem) {
  std::vector<std::string> names = {"ZETA.TXT", "B.DAT", "A.TXT", "README", "C.D", "AB.DAT", "X.DATA"};
  // SortExt sorts in place. A blank sorts before "A", which puts "D  " ahead of "DAT"; names of
  // equal extension, such as AB.DAT and B.DAT, follow their stems.
  SortExt(names);
  // "README" has no ".": its extension is "REA", its stem empty; "C.D" has the extension "D  ".
  const std::vector<std::string> expected = {"C.D", "AB.DAT", "B.DAT", "X.DATA", "README", "A.TXT", "ZETA.TXT"};
  EXPECT_EQ(names, expected);
}

TEST_F(ListingTest, PlainVisibleFilesOnly) {
  qiro::testing::write_bytes(dir_.path() / "a.dat", "1");
  qiro::testing::write_bytes(dir_.path() / ".hidden", "1");
  // The folder name has a dot and would fit "*.*", so its absence from the result shows that
  // folders themselves are left out.
  std::filesystem::create_directories(dir_.path() / "sub.dir");
  const auto names = CountFiles2((dir_.path() / "*.*").string());
  EXPECT_EQ(names, std::vector<std::string>{"a.dat"});
}

TEST_F(ListingTest, FolderLines) {
  EXPECT_EQ(folder_line("/t\\DAT\\NUC", 3, false), "Folder: /t\\DAT\\NUC contains 3 files.");
  EXPECT_EQ(folder_line("/t\\BIN", 1, false), "Folder: /t\\BIN contains 1 file.");
  // With the last argument true the plural stays even for a count of 1.
  EXPECT_EQ(folder_line("/t", 1, true), "Folder: /t contains 1 files.");
  EXPECT_EQ(folder_line("/t", 0, true), "Folder: /t contains 0 files.");
}

}  // namespace
}  // namespace qiro::qirosys::test
