// The SEE table fields as written and as read back: the file's zero field and the older
// right-aligned zero both read as 0, with or without the "0" that fills column 80.
#include <gtest/gtest.h>

#include "platform/recordfile.h"
#include "support/seeread.h"
#include "tests/common/scratch.h"

namespace qiro::seefile::test {
namespace {
using qiro::testing::ScratchDir;
using qiro::testing::pad_field;
using qiro::testing::write_file;

TEST(SeeValueField, ZeroIsWrittenAsTheFileLaysItOut) {
  EXPECT_EQ(seefile::value_field(0.0f), " 0.0      ");
  EXPECT_EQ(seefile::value_field(1.2345e-5f), " 1.234E-05");
  EXPECT_EQ(seefile::value_field(-2.5e-14f), "-2.500E-14");
  EXPECT_EQ(seefile::value_field(1.0e-38f), " 1.000E-38");
}

TEST(SeeValueField, BothZeroLayoutsReadAsZero) {
  ScratchDir dir("seeread_", true);
  const std::string row = "Liver    p" + seefile::value_field(2.5e-7f) + seefile::value_field(0.0f) + "       0.0" +
                          seefile::value_field(0.0f);
  const std::string last = "Thyroid  t" + std::string(" 1.000E-15") + std::string(50, ' ') + " 0.0     0";
  write_file("t.see", {pad_field(row, 80), last});
  RecordFile f;
  ASSERT_TRUE(f.open("t.see", RecordFile::Mode::read));
  seefile::Row r;
  ASSERT_NO_THROW(seefile::read_row(f, 1, 4, r));
  EXPECT_EQ(r.letter, 'p');
  EXPECT_EQ(r.values, (std::vector<float>{2.5e-7f, 0.0f, 0.0f, 0.0f}));
  ASSERT_NO_THROW(seefile::read_row(f, 2, 7, r));
  EXPECT_EQ(r.values.front(), 1.0e-15f);
  EXPECT_EQ(r.values.back(), 0.0f);
}

}  // namespace
}  // namespace qiro::seefile::test
