// The help-page maker: 74-byte records from the text sources, faulty lines refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/scratch.h"

namespace qiro::mkhpp::test {
namespace {

// The tool is run as built, from the build directory.
const std::string kTool = std::string(QIRO_BINARY_DIR) + "/data/mkhpp";

// Runs the tool; its exit status and what it wrote on stderr.
int run_tool(const std::filesystem::path& src, const std::filesystem::path& out, std::string& err) {
  const auto log = out.string() + ".err";
  // Single quotes keep paths with blanks in one piece for the shell; stderr goes to a log beside
  // the output file.
  const std::string cmd = "'" + kTool + "' '" + src.string() + "' '" + out.string() + "' 2>'" + log + "'";
  const int status = std::system(cmd.c_str());
  err = qiro::testing::slurp(log);
  // A status that is no normal exit, such as an end by a signal, becomes -1, which matches neither
  // 0 nor 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Mkhpp, PadsEveryLineTo72ColumnsWithCrLf) {
  qiro::testing::ScratchDir dir("qiro_mkhpp_");
  // Three kinds of line: a short one, an empty one, and one that fills all 72 columns and already
  // ends in CR LF, which must not be doubled.
  qiro::testing::write_bytes(dir.path() / "a.txt", "First line\n\n" + std::string(72, 'x') + "\r\n");
  std::string err;
  ASSERT_EQ(run_tool(dir.path() / "a.txt", dir.path() / "a.hpp", err), 0) << err;
  const std::string page = qiro::testing::slurp(dir.path() / "a.hpp");
  // Each record is 72 columns plus CR LF, 74 bytes.
  ASSERT_EQ(page.size(), 3u * 74);
  EXPECT_EQ(page.substr(0, 74), "First line" + std::string(62, ' ') + "\r\n");
  EXPECT_EQ(page.substr(74, 74), std::string(72, ' ') + "\r\n");
  EXPECT_EQ(page.substr(148, 74), std::string(72, 'x') + "\r\n");
}

TEST(Mkhpp, RefusesLongLinesTabsAndNonAscii) {
  struct {
    std::string text, message;
  } cases[] = {
      {"ok\n" + std::string(73, 'y') + "\n", ":2: more than 72 characters (73)"},
      {"a\tb\n", ":1: a tab (write blanks instead)"},
      {"ok\nok\ncaf\xc3\xa9\n", ":3: a character outside ASCII"},
  };
  // A new directory for each case, so that no earlier output can hide a page written in error.
  for (const auto& c : cases) {
    qiro::testing::ScratchDir dir("qiro_mkhpp_");
    qiro::testing::write_bytes(dir.path() / "b.txt", c.text);
    std::string err;
    EXPECT_EQ(run_tool(dir.path() / "b.txt", dir.path() / "b.hpp", err), 1);
    // The whole of stderr is compared, so exactly one message is expected, even for the two bytes
    // of the accented letter.
    EXPECT_EQ(err, (dir.path() / "b.txt").string() + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.hpp"));
  }
}

TEST(Mkhpp, BuiltPagesAreWholeRecordsLongerThanAPage) {
  for (const char* stem : {"FAQ", "QSystem", "DATAF", "Batch"}) {
    const std::string page = qiro::testing::slurp(std::string(QIRO_BINARY_DIR) + "/hlp/" + stem + ".hpp");
    // Stops here if the page is not made of whole records; the loop below relies on it when it
    // takes two bytes at r + 72.
    ASSERT_EQ(page.size() % 74, 0u) << stem;
    EXPECT_GT(page.size() / 74, 17u) << stem;
    for (std::size_t r = 0; r < page.size(); r += 74) ASSERT_EQ(page.substr(r + 72, 2), "\r\n") << stem;
  }
}

}  // namespace
}  // namespace qiro::mkhpp::test
