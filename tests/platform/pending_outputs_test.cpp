/*
 * Checks that the output files of a run appear together at the end or not at all. PendingOutputs
 * writes each output to a temporary beside its target, named with .pending, and publish puts them
 * in place; going out of scope without publish discards them. The tests compare the bytes of the
 * earlier files and count folder entries, so a stray temporary shows up. remove_leftovers clears
 * what a killed run could not clean up itself.
 */
#include "platform/pending_outputs.h"

#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "platform/textfile.h"
#include "tests/platform/file_limit_fixture.h"
#include "tests/platform/scratch_fixture.h"

namespace qiro::test {
namespace {

using PendingOutputsTest = ScratchFolder;
using qiro::PendingOutputs;

// Counts direct entries, folders included, without descending into them.
int files_in(const std::filesystem::path& dir) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST_F(PendingOutputsTest, PublishesEveryOutputOnlyAtTheEnd) {
  put("SR90HA01.ACT", "old act\r\n");
  put("case.hdb", "row 1\r\n");
  {
    PendingOutputs out;
    out.create("sr90ha01.act").write_line("new act");
    out.close("sr90ha01.act");
    // Appending after a close continues the pending text, not the published file: the result is
    // "new act" and "more", without "old act".
    out.append("sr90ha01.act").write_line("more");  // reopened for appending
    out.append("case.hdb").write_line("row 2");     // extends the published file
    out.create("sr90ha02.act").write_line("second");
    EXPECT_TRUE(out.has("SR90HA02.ACT"));
    EXPECT_EQ(bytes("SR90HA01.ACT"), "old act\r\n");  // nothing published yet
    EXPECT_FALSE(std::filesystem::exists(root_ / "sr90ha02.act"));
    out.publish();
  }
  EXPECT_EQ(bytes("SR90HA01.ACT"), "new act\r\nmore\r\n");  // the existing spelling is kept
  EXPECT_EQ(bytes("case.hdb"), "row 1\r\nrow 2\r\n");
  EXPECT_EQ(bytes("sr90ha02.act"), "second\r\n");
  EXPECT_EQ(files_in(root_), 3);
}

TEST_F(PendingOutputsTest, AStopDiscardsEveryOutputAndKeepsTheEarlierFiles) {
  put("sr90ha01.act", "old act\r\n");
  put("case.hdb", "row 1\r\n");
  try {
    PendingOutputs out;
    out.create("sr90ha01.act").write_line("new act");
    out.append("case.hdb").write_line("row 2");
    EXPECT_EQ(out.temp_path("sr90ha01.act"), "sr90ha01.act.pending");
    // Unwinding destroys out before the handler runs, with publish never reached.
    throw std::runtime_error("a stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(bytes("sr90ha01.act"), "old act\r\n");
  EXPECT_EQ(bytes("case.hdb"), "row 1\r\n");
  EXPECT_EQ(files_in(root_), 2);

  PendingOutputs out;
  out.create("x.see").write_line("x");
  // A dropped output is forgotten, so the publish that follows has nothing to put in place and the
  // folder still holds two files.
  out.drop("x.see");
  out.publish();
  EXPECT_EQ(files_in(root_), 2);
}

TEST_F(PendingOutputsTest, AFailedWriteOrCloseLeavesEveryEarlierFileByteIdentical) {
  put("sr90ha01.act", "old act\r\n");
  put("sr90ha02.act", "old second\r\n");
  for (int cut : {0, 1}) {  // the limit struck while writing, or only at the closes of publish
    try {
      PendingOutputs out;
      out.create("sr90ha01.act").write_line("new");
      // Declared after out, so it is destroyed first when the exception unwinds the block.
      FileSizeLimit limit(cut ? 3000 : 1000);
      auto& w = out.create("sr90ha02.act");
      for (int k = 0; k < 3; ++k) w.write_line(text_of(cut ? 1500 : 600));
      out.publish();
      FAIL() << "a cut output was published";
    } catch (const qiro::WriteError& e) {
      // The first output was complete, yet it must not be published either once the second fails.
      EXPECT_EQ(e.file, "sr90ha02.act");
      EXPECT_EQ(e.reason, "File too large");
    }
    EXPECT_EQ(bytes("sr90ha01.act"), "old act\r\n");
    EXPECT_EQ(bytes("sr90ha02.act"), "old second\r\n");
    EXPECT_EQ(files_in(root_), 2);
  }
}

TEST_F(PendingOutputsTest, TheNextRunRemovesTheTemporariesOfAKilledRun) {
  put("sr90ha01.act.pending", "cut");
  put("SR90HA02.CPT.PENDING", "cut");
  put("sr90ha01.act", "published\r\n");
  put("cs137ha01.act.pending", "another case");
  put("sub/sr90dl.see.pending", "cut");
  // The pattern names the outputs, without the .pending ending. The published sr90ha01.act fits it
  // too but stays, because it is no temporary.
  EXPECT_EQ(PendingOutputs::remove_leftovers("sr90ha*"), 2);
  EXPECT_EQ(PendingOutputs::remove_leftovers("sub\\sr90*.see"), 1);
  EXPECT_EQ(bytes("sr90ha01.act"), "published\r\n");
  EXPECT_TRUE(std::filesystem::exists(root_ / "cs137ha01.act.pending"));
  EXPECT_EQ(files_in(root_), 3);  // sr90ha01.act, cs137ha01.act.pending, sub
}

}  // namespace
}  // namespace qiro::test
