#include "platform/textfile.h"

#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "platform/pending_outputs.h"
#include "tests/platform/scratch.h"

namespace {

using qiro::TextReader;
using qiro::TextWriter;
using TextFileTest = qiro::testing::ScratchFolder;

TEST_F(TextFileTest, ReadersAcceptCrLfLfAndATrailingCtrlZ) {
  const std::vector<std::string> want = {"first", "", "third  "};
  for (const char* data : {"first\r\n\r\nthird  \r\n", "first\n\nthird  \n", "first\r\n\r\nthird  \r\n\x1a",
                           "first\n\nthird  ", "first\r\n\r\nthird  \x1a"}) {
    put("in.txt", data);
    auto lines = qiro::read_all_lines("IN.TXT");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, want);
  }
  EXPECT_FALSE(qiro::read_all_lines("missing.txt"));
}

TEST_F(TextFileTest, ReaderCountsLinesAndRewinds) {
  put("a.dat", "one\r\ntwo\r\n");
  TextReader r("A.DAT");
  ASSERT_TRUE(r.is_open());
  std::string line;
  ASSERT_TRUE(r.read_line(line));
  EXPECT_EQ(line, "one");
  EXPECT_EQ(r.next(), "two");
  EXPECT_EQ(r.line_number(), 2);
  EXPECT_FALSE(r.next());
  r.rewind();
  EXPECT_EQ(r.next(), "one");
  EXPECT_FALSE(TextReader("none.dat").is_open());
  EXPECT_FALSE(TextReader("").is_open());
}

TEST_F(TextFileTest, WritersEndLinesInCrLfAndAppend) {
  {
    TextWriter w("case.LOG", TextWriter::Mode::create);
    ASSERT_TRUE(w.is_open());
    w.write_line("line 1");
    w.write("partial");
    w.write_line("");
  }
  {
    TextWriter w("CASE.log", TextWriter::Mode::append_existing);  // the existing name is reused
    ASSERT_TRUE(w.is_open());
    EXPECT_EQ(w.path(), "case.LOG");
    w.write_line("line 3");
  }
  EXPECT_EQ(bytes("case.LOG"), "line 1\r\npartial\r\nline 3\r\n");
  TextWriter none("job.out", TextWriter::Mode::append_existing);
  EXPECT_FALSE(none.is_open());
  TextWriter made("job.out", TextWriter::Mode::append);
  EXPECT_TRUE(made.is_open());
  EXPECT_FALSE(TextWriter("no/such/dir/x.txt", TextWriter::Mode::create).is_open());
}

TEST_F(TextFileTest, AtomicWriterPublishesOnlyOnCommit) {
  {
    qiro::AtomicTextWriter w("sr90ha01.act");
    ASSERT_TRUE(w.is_open());
    w.write_line("half");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 0);  // no half file left
  {
    qiro::AtomicTextWriter w("sr90ha01.act");
    w.write_line("whole");
    EXPECT_TRUE(w.commit());
  }
  EXPECT_EQ(bytes("sr90ha01.act"), "whole\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 1);
}

// Sets a file-size limit for this process (SIGXFSZ ignored, so a write past it fails with
// EFBIG) and lifts it again.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

std::string text_of(std::size_t n) { return std::string(n, 'x'); }

TEST_F(TextFileTest, FailedWritesAndClosesThrowNamingTheFileAndTheReason) {
  {
    TextWriter w("/dev/full", TextWriter::Mode::append);  // every write-out fails: disk full
    ASSERT_TRUE(w.is_open());
    w.set_reported_name("sr90ha01.act");
    w.write_line("buffered");
    try {
      w.close();
      FAIL() << "close of a full disk succeeded";
    } catch (const qiro::WriteError& e) {
      EXPECT_EQ(e.file, "sr90ha01.act");
      EXPECT_EQ(e.reason, "disk full");
      EXPECT_STREQ(e.what(), "cannot write file sr90ha01.act: disk full");
    }
    EXPECT_FALSE(w.is_open());
  }
  {
    FileSizeLimit limit(4096);
    TextWriter w("big.dat", TextWriter::Mode::create);
    ASSERT_TRUE(w.is_open());
    try {
      for (int k = 0; k < 100; ++k) w.write_line(text_of(1000));
      w.close();
      FAIL() << "writing past the file-size limit succeeded";
    } catch (const qiro::WriteError& e) {
      EXPECT_EQ(e.file, "big.dat");
      EXPECT_EQ(e.reason, "File too large");
    }
  }
  TextWriter bad;
  EXPECT_FALSE(bad.open("no/such/dir/x.txt", TextWriter::Mode::create));
  EXPECT_EQ(bad.open_error(), "No such file or directory");
  bad.write_line("a closed writer writes nothing and does not fail");
}

TEST_F(TextFileTest, AtomicWriterThatCannotWriteThrowsAndLeavesTheOldFile) {
  put("f1.gf1", "old\r\n");
  FileSizeLimit limit(4096);
  qiro::AtomicTextWriter w("f1.gf1");
  ASSERT_TRUE(w.is_open());
  EXPECT_THROW(
      {
        for (int k = 0; k < 10; ++k) w.write_line(text_of(1000));
        w.commit();
      },
      qiro::WriteError);
  EXPECT_EQ(bytes("f1.gf1"), "old\r\n");
}

using PendingOutputsTest = qiro::testing::ScratchFolder;
using qiro::PendingOutputs;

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
    throw std::runtime_error("a stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(bytes("sr90ha01.act"), "old act\r\n");
  EXPECT_EQ(bytes("case.hdb"), "row 1\r\n");
  EXPECT_EQ(files_in(root_), 2);

  PendingOutputs out;
  out.create("x.see").write_line("x");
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
      FileSizeLimit limit(cut ? 3000 : 1000);
      auto& w = out.create("sr90ha02.act");
      for (int k = 0; k < 3; ++k) w.write_line(text_of(cut ? 1500 : 600));
      out.publish();
      FAIL() << "a cut output was published";
    } catch (const qiro::WriteError& e) {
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
  EXPECT_EQ(PendingOutputs::remove_leftovers("sr90ha*"), 2);
  EXPECT_EQ(PendingOutputs::remove_leftovers("sub\\sr90*.see"), 1);
  EXPECT_EQ(bytes("sr90ha01.act"), "published\r\n");
  EXPECT_TRUE(std::filesystem::exists(root_ / "cs137ha01.act.pending"));
  EXPECT_EQ(files_in(root_), 3);  // sr90ha01.act, cs137ha01.act.pending, sub
}

}  // namespace
