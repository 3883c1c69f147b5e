/*
 * Exercises the line readers and writers on real files. The fixture makes a fresh scratch folder
 * the current one, so bare names such as "in.txt" lead there, and bytes() shows what reached the
 * disk. Readers and writers find an existing file whatever the case of its name. A failed open is
 * reported by the writer's state, a failed write by a WriteError.
 */
#include "platform/textfile.h"

#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "tests/platform/file_limit_fixture.h"
#include "tests/platform/scratch_fixture.h"

namespace qiro::test {
namespace {

using qiro::TextReader;
using qiro::TextWriter;
using TextFileTest = ScratchFolder;

TEST_F(TextFileTest, ReadersAcceptCrLfLfAndATrailingCtrlZ) {
  const std::vector<std::string> want = {"first", "", "third  "};
  // Five spellings of the same three lines: the line ending, the last line's missing end and the
  // Ctrl+Z must not show in the result, while the blanks after "third" must stay.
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
  // read_line and next share one count, so one call of each makes 2.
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
    // The empty line only ends the "partial" begun by write, giving "partial\r\n" and no blank
    // line.
    w.write_line("");
  }
  {
    TextWriter w("CASE.log", TextWriter::Mode::append_existing);  // the existing name is reused
    ASSERT_TRUE(w.is_open());
    EXPECT_EQ(w.path(), "case.LOG");
    w.write_line("line 3");
  }
  EXPECT_EQ(bytes("case.LOG"), "line 1\r\npartial\r\nline 3\r\n");
  // append_existing refuses a file that is not there; append creates it.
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
  // The folder must be quite empty: an uncommitted writer removes its working file as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 0);  // no half file left
  {
    qiro::AtomicTextWriter w("sr90ha01.act");
    w.write_line("whole");
    EXPECT_TRUE(w.commit());
  }
  EXPECT_EQ(bytes("sr90ha01.act"), "whole\r\n");
  // One entry means that commit left nothing beside the published file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 1);
}

TEST_F(TextFileTest, FailedWritesAndClosesThrowNamingTheFileAndTheReason) {
  {
    TextWriter w("/dev/full", TextWriter::Mode::append);  // every write-out fails: disk full
    ASSERT_TRUE(w.is_open());
    w.set_reported_name("sr90ha01.act");
    // This short line stays in the buffer, so the failure comes out in close.
    w.write_line("buffered");
    try {
      w.close();
      FAIL() << "close of a full disk succeeded";
    } catch (const qiro::WriteError& e) {
      EXPECT_EQ(e.file, "sr90ha01.act");
      EXPECT_EQ(e.reason, "disk full");
      EXPECT_STREQ(e.what(), "cannot write file sr90ha01.act: disk full");
    }
    // The writer counts as closed even though close threw.
    EXPECT_FALSE(w.is_open());
  }
  {
    FileSizeLimit limit(4096);
    TextWriter w("big.dat", TextWriter::Mode::create);
    ASSERT_TRUE(w.is_open());
    // The error may come from a write_line that empties the buffer or from close, so both are
    // inside the try.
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
  // The old content stays because the new lines never went into f1.gf1 itself.
  EXPECT_EQ(bytes("f1.gf1"), "old\r\n");
}

}  // namespace
}  // namespace qiro::test
