// The whole listing pass on a scratch tree: DEDORERU.TXT line by line and the screen.
#include "viewers/qirosys/sysmain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/keys.h"
#include "tests/common/scratch.h"

namespace qiro::qirosys::test {
namespace {

// Sets a file's last-write time to 2026-12-26 at hh:mm (UTC: the test sets TZ).
void stamp(const std::filesystem::path& p, int hour, int minute) {
  ASSERT_TRUE(qiro::testing::set_write_time(p, 2026, 12, 26, hour, minute)) << p;
}

TEST(SysMain, ListsTheTreeIntoDedoreru) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  qiro::testing::ScratchDir dir("qiro_sysmain_", true);
  const auto root = dir.path();
  auto file = [&](const std::string& rel, std::size_t bytes, int hour, int minute) {
    qiro::testing::write_bytes(root / rel, std::string(bytes, 'x'));
    stamp(root / rel, hour, minute);
  };
  file("bin/torvale", 1025, 0, 5);
  file("dat/nuc/demo.ndx", 1024, 12, 5);
  file("dat/nuc/demo.bet", 1, 23, 59);
  file("dat/nuc/README.TXT", 0, 9, 0);
  file("dat/nuc/.hidden", 5, 9, 0);
  std::filesystem::create_directories(root / "dat/nuc/sub");
  std::filesystem::create_directories(root / "hlp");        // empty: no line
  file("dat/bio/demo/sr.def", 2048, 13, 30);                 // the shipped model set

  term::FakeTerminal t({'x'});
  SysState state{t.screen(), [] { return ClockReading{2026, 12, 26, 10, 0, 0, 0}; }};
  EXPECT_EQ(SysMain(state), 5);

  const std::string r = root.string();
  const std::string expected =
      "Listing of QIRO System Data Files as of 12-26-2026\r\n"
      "\r\n"
      "Folder: " + r + " contains 0 files.\r\n"
      "Folder: " + r + "\\BIN contains 1 file.\r\n"
      "        TORVALE           2KB   12-26-2026 12:05 AM\r\n"
      "Folder: " + r + "\\DAT\\NUC contains 3 files.\r\n"
      "        DEMO.BET          1KB   12-26-2026 11:59 PM\r\n"
      "        DEMO.NDX          1KB   12-26-2026 12:05 PM\r\n"
      "        README.TXT        0KB   12-26-2026 09:00 AM\r\n"
      "Folder: " + r + "\\DAT\\BIO\\DEMO contains 1 file.\r\n"
      "        SR.DEF            2KB   12-26-2026 01:30 PM\r\n"
      "End of listing.\r\n"
      "Total Number of Files Processed = 5 \r\n";
  EXPECT_EQ(qiro::testing::slurp(root / "DEDORERU.TXT"), expected);

  term::Screen& s = t.screen();
  EXPECT_EQ(s.row_text(1).substr(14, 50), "Listing of QIRO System Data Files as of 12-26-2026");
  EXPECT_EQ(s.row_text(3).substr(0, 8), "Folder: ");
  EXPECT_EQ(s.cell(1, 1).bg, term::Blue);
  EXPECT_EQ(s.cell(1, 1).fg, term::White);
  // The folders of the list that the tree lacks are passed over with a line each.
  int passed_over = 0, last = 0;
  for (int row = 1; row <= 25; ++row) {
    if (s.row_text(row).find("cannot be entered; passed over.") != std::string::npos) ++passed_over;
    if (s.row_text(row).rfind("Press any key to continue.", 0) == 0) last = row;
  }
  EXPECT_EQ(passed_over, 8);  // ini, man, dat\saf, dat\ext, dat\mis, dat\rsk, dat\bio\i68 and f13
  EXPECT_GT(last, 0);
  EXPECT_EQ(s.row_text(last - 2).substr(0, 25), "Total Number of Files = 5");
  EXPECT_EQ(std::filesystem::current_path(), root);
}

}  // namespace
}  // namespace qiro::qirosys::test
