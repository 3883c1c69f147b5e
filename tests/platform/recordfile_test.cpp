/*
 * Checks access by number to text files of fixed-length records, each followed by CR LF or LF.
 * RecordFile learns the record and line-end lengths from an existing file, and takes the record
 * length from the caller on create; record n then starts at (n - 1) * (length + line end). The
 * tests compare raw bytes after an inner block has destroyed the RecordFile, so that its writes
 * have reached the file.
 */
#include "platform/recordfile.h"

#include "tests/platform/scratch_fixture.h"

namespace qiro::test {
namespace {

using qiro::RecordFile;

// Five records of 74 columns, each ending in a marker column.
std::string record(int n) {
  // Blanks fill columns up to 73 and the dot takes column 74, so a cut or shifted record compares
  // unequal.
  std::string r = "record " + std::to_string(n);
  r.resize(73, ' ');
  return r + ".";
}
std::string five_records(const std::string& eol) {
  std::string all;
  for (int n = 1; n <= 5; ++n) all += record(n) + eol;
  return all;
}

using RecordFileTest = ScratchFolder;

TEST_F(RecordFileTest, RewritingARecordChangesOnlyItsBytes) {
  const std::string before = five_records("\r\n");
  put("case.req", before);
  {
    RecordFile f;
    ASSERT_TRUE(f.open("CASE.REQ", RecordFile::Mode::update));
    EXPECT_EQ(f.record_length(), 74);
    EXPECT_EQ(f.line_end_length(), 2);
    EXPECT_EQ(f.record_count(), 5);
    ASSERT_TRUE(f.write(3, "EQUIVALENT DOSE"));
    // The 15 characters are padded with 59 blanks to the full 74, leaving nothing of the old
    // record.
    EXPECT_EQ(f.read(3), std::string("EQUIVALENT DOSE") + std::string(59, ' '));
  }
  const std::string after = bytes("case.req");
  ASSERT_EQ(after.size(), before.size());
  // 74 columns plus CR LF. Record 3 therefore covers bytes 152 to 225, and its line end lies
  // outside the range allowed to change.
  const std::size_t stride = 76;
  for (std::size_t k = 0; k < before.size(); ++k) {
    const bool in_record3 = k >= 2 * stride && k < 2 * stride + 74;
    if (!in_record3) {
      EXPECT_EQ(after[k], before[k]) << "byte " << k;
    }
  }
  EXPECT_EQ(after.substr(2 * stride, 76), std::string("EQUIVALENT DOSE") + std::string(59, ' ') + "\r\n");
}

TEST_F(RecordFileTest, LineFeedFileReadsTheSameRecords) {
  put("crlf.see", five_records("\r\n"));
  put("lf.see", five_records("\n"));
  RecordFile a, b;
  ASSERT_TRUE(a.open("crlf.see", RecordFile::Mode::read));
  ASSERT_TRUE(b.open("LF.SEE", RecordFile::Mode::read));
  EXPECT_EQ(b.line_end_length(), 1);
  EXPECT_EQ(b.record_length(), 74);
  EXPECT_EQ(b.record_count(), 5);
  // Jumps back and forth, so a read that merely went on from the last position would fail.
  for (int n : {5, 1, 3, 2, 4}) {
    EXPECT_EQ(b.read(n), record(n));
    EXPECT_EQ(a.read(n), b.read(n));
  }
  // Records count from 1 to 5: 6 lies past the end and 0 is no record.
  EXPECT_FALSE(b.read(6));
  EXPECT_EQ(b.last_status(), RecordFile::ReadStatus::beyond_end);
  EXPECT_FALSE(b.read(0));
}

TEST_F(RecordFileTest, RewritingKeepsTheFilesOwnLineEnds) {
  put("lf.see", five_records("\n"));
  {
    RecordFile f;
    ASSERT_TRUE(f.open("lf.see", RecordFile::Mode::update));
    ASSERT_TRUE(f.write(2, "second record that is much longer than the seventy-four columns of this file, cut"));
  }
  const std::string long_text = "second record that is much longer than the seventy-four columns of this file, cut";
  const std::string after = bytes("lf.see");
  // The overlong text is cut at 74 columns, so the size stays 5 * 75 = 375 bytes and record 3
  // still starts at 150.
  EXPECT_EQ(after.size(), 5u * 75u);
  EXPECT_EQ(after.substr(75, 75), long_text.substr(0, 74) + "\n");
  EXPECT_EQ(after.substr(0, 75), record(1) + "\n");
  EXPECT_EQ(after.substr(150), five_records("\n").substr(150));
}

TEST_F(RecordFileTest, CreateWritesCrLfRecordsAndFillsGaps) {
  {
    RecordFile f;
    ASSERT_TRUE(f.open("new.see", RecordFile::Mode::create, 10));
    ASSERT_TRUE(f.write(1, "one"));
    // Record 2 was never written; it must be filled with blanks so that record 3 lands at its
    // computed place.
    ASSERT_TRUE(f.write(3, "three"));
    EXPECT_EQ(f.record_count(), 3);
    EXPECT_EQ(f.read(2), std::string(10, ' '));
  }
  EXPECT_EQ(bytes("new.see"), "one       \r\n          \r\nthree     \r\n");
  RecordFile f;
  // A new file has no line to measure, so create needs a record length, and 0 is refused.
  EXPECT_FALSE(f.open("other.see", RecordFile::Mode::create, 0));
}

TEST_F(RecordFileTest, EndingsAndDamageAreSeen) {
  // A last record without its line end, then a Ctrl-Z: still five records.
  std::string text = five_records("\r\n");
  // Leaves 4 * 76 + 74 bytes, to which the Ctrl-Z is added; it must not count as a sixth record.
  text.resize(text.size() - 2);
  put("short.see", text + "\x1a");
  RecordFile f;
  ASSERT_TRUE(f.open("short.see", RecordFile::Mode::read));
  EXPECT_EQ(f.record_count(), 5);
  EXPECT_EQ(f.read(5), record(5));
  // Records of different lengths: the record is refused, not misread.
  put("bad.see", record(1) + "\r\n" + "short\r\n" + record(3) + "\r\n" + record(4) + "\r\n");
  RecordFile g;
  ASSERT_TRUE(g.open("bad.see", RecordFile::Mode::read));
  // The first line sets the length at 74, so the line end of record 2 is expected at byte 150. The
  // short line moved record 3 up to byte 83, and byte 150 falls inside it.
  EXPECT_FALSE(g.read(2));
  EXPECT_EQ(g.last_status(), RecordFile::ReadStatus::misaligned);
  // A refused record does not spoil the open file: record 1 still reads.
  EXPECT_EQ(g.read(1), record(1));
  // Files that are not there or have no line end at all do not open.
  RecordFile h;
  EXPECT_FALSE(h.open("none.see", RecordFile::Mode::read));
  put("noeol.see", "abc");
  // Without a line end there is nothing to derive the record length from.
  EXPECT_FALSE(h.open("noeol.see", RecordFile::Mode::read));
  EXPECT_FALSE(h.is_open());
  // On a file that is not open, read and write report failure through their result.
  EXPECT_FALSE(h.read(1));
  EXPECT_FALSE(h.write(1, "x"));
}

TEST_F(RecordFileTest, MovesHandOverTheOpenFile) {
  put("a.see", five_records("\r\n"));
  RecordFile a;
  ASSERT_TRUE(a.open("a.see", RecordFile::Mode::read));
  RecordFile b(std::move(a));
  // The source must be closed after the move, so that two objects never hold the same file.
  EXPECT_FALSE(a.is_open());
  EXPECT_EQ(b.read(4), record(4));
  RecordFile c;
  c = std::move(b);
  EXPECT_EQ(c.read(1), record(1));
}

}  // namespace
}  // namespace qiro::test
