// FileStamp: the size and write time of a file, as the listings show them.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/scratch.h"
#include "utilsupport/filestamp.h"

namespace qiro::util::test {
namespace {

// Checks the text stamp of size and write time that FileStamp builds from a file name. Files of
// known length are written, given a fixed local write time through this helper, and compared with
// the whole expected stamp. The files then stay in the scratch folder, because the later lookups
// by wildcard and by a name in other case find them again.
void set_mtime(const std::string& path, int year, int month, int day, int hour, int minute) {
  ASSERT_TRUE(testing::set_write_time(path, year, month, day, hour, minute)) << path;
}

TEST(FileStamp, SizeInKilobytesRoundedUpAndTheLocalWriteTime) {
  testing::ScratchDir dir("qiro_filestamp_", true);
  const struct {
    const char* name;
    std::size_t bytes;
    int month, day, year, hour, minute;
    const char* stamp;
  } cases[] = {
      {"empty.txt", 0, 8, 16, 2006, 0, 5, "         0KB 08-16-06 00:05"},
      {"one.txt", 1, 8, 16, 2006, 12, 5, "         1KB 08-16-06 12:05"},
      {"kb.txt", 1024, 12, 31, 2009, 23, 59, "         1KB 12-31-09 23:59"},
      {"kb1.txt", 1025, 1, 2, 2026, 7, 30, "         2KB 01-02-26 07:30"},
      {"big.txt", 15360, 7, 15, 2006, 9, 0, "        15KB 07-15-06 09:00"},
  };
  // Any started kilobyte counts as a full one: 1024 bytes give 1KB, 1025 give 2KB, and only an
  // empty file gives 0KB.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::write_bytes(c.name, std::string(c.bytes, 'x'));
    set_mtime(c.name, c.year, c.month, c.day, c.hour, c.minute);
    EXPECT_EQ(FileStamp(c.name), c.stamp);
    EXPECT_EQ(FileStamp(c.name).size(), 27u);
  }
  EXPECT_EQ(FileStamp("missing.dat"), "         0KB 00-00-00 00:00");
  // An empty name gives 21 dashes, shorter than the 27 columns of a real stamp.
  EXPECT_EQ(FileStamp(""), std::string(21, '-'));
  // A wildcard stands for its first match, names compared without regard to case.
  EXPECT_EQ(FileStamp("K*.TXT"), "         1KB 12-31-09 23:59");
  EXPECT_EQ(FileStamp(".\\BIG.TXT"), "        15KB 07-15-06 09:00");
  // A pattern without a match gives the same zero stamp as a missing file.
  EXPECT_EQ(FileStamp("*.none"), "         0KB 00-00-00 00:00");
}

}  // namespace
}  // namespace qiro::util::test
