// Standard names and their limits; the shared name and mass readers under VESTIN's and TORVALE's
// rules.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/recordfile.h"
#include "support/decaydata.h"
#include "support/regmass.h"
#include "support/stdnames.h"
#include "tests/vestin/inputs_fixture.h"
#include "vestin/lngaf.h"
#include "vestin/masses.h"
#include "vestin/request.h"
#include "vestin/runio.h"
#include "vestin/safdata.h"
#include "vestin/stdlists.h"

namespace qiro::vestin::test {
namespace {

TEST_F(InputsTest, StandardNamesAndTheirLimits) {
  {
    // This case runs before the test writes its own StdNames.txt, so the lists are those the
    // fixture supplies.
    Harness h;
    qiro::vestin::RdStd(h.st);
    // src holds the name in lower case, padded to 8 columns, while src_w keeps the spelling of the
    // file, as "R_Marrow" shows.
    EXPECT_EQ(h.st.std.src[1], "other   ");
    EXPECT_EQ(h.st.std.src_w[6], "R_Marrow");
    EXPECT_EQ(h.st.std.src[42], "reserved");  // keeps its position
    EXPECT_EQ(h.st.std.src[43], "spleen  ");
    EXPECT_EQ(h.st.std.age[6], "adult male          ");
    // Index 8 is the last age position allowed; a ninth age stops the run, as tested below.
    EXPECT_EQ(h.st.std.age[9 - 1], "adult male p        ");
  }
  // 61 source names stop the run with the names at positions 60 and 61.
  std::vector<std::string> l{"Source Regions"};
  // One name over the maximum of 60. The delimiter does follow, so the count alone causes the
  // stop, although the message offers both causes.
  for (int i = 1; i <= 61; ++i) l.push_back("src" + std::to_string(i));
  l.push_back("END SOUR");
  write_file("StdNames.txt", l);
  // Each stopping case gets its own harness and log name, so has_block cannot match a message left
  // by an earlier case.
  Harness h("b.log");
  EXPECT_TRUE(h.stops([&] { qiro::vestin::RdStd(h.st); }));
  EXPECT_TRUE(has_block(h.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: too many source regions",
                                  "      (maximum = 60) or \"end sour\" delimiter missing.  Source regions read",
                                  "      as numbers 60 and 61 were \"src60   \" and \"src61   \" ****", ""})) << dump(h.log());
  // 38 targets and 9 ages, after sources ended by a lower-case delimiter.
  std::vector<std::string> t{"source regions", "liver", "end sour", "TARGET REGIONS"};
  // No END TARG follows: the run has to stop at name 38 itself, before the end of the file could
  // raise a different error.
  for (int i = 1; i <= 38; ++i) t.push_back("tgt" + std::to_string(i));
  write_file("StdNames.txt", t);
  Harness ht("t.log");
  EXPECT_TRUE(ht.stops([&] { qiro::vestin::RdStd(ht.st); }));
  EXPECT_TRUE(has_block(ht.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: too many target regions",
                                   "      (maximum = 37) or \"end targ\" delimiter missing.  Target regions read",
                                   "      as numbers 37 and 38 were \"tgt37   \" and \"tgt38   \" ****", ""}))
      << dump(ht.log());
  std::vector<std::string> a{"SOURCE REGIONS", "Liver", "END SOUR", "TARGET REGIONS", "Liver", "END TARG", "AGE NAMES"};
  // The message quotes ages in lower case at their full 20 columns, hence the blanks after "age
  // group 8" in the expected text.
  for (int i = 1; i <= 9; ++i) a.push_back("Age group " + std::to_string(i));
  write_file("StdNames.txt", a);
  Harness ha("a.log");
  EXPECT_TRUE(ha.stops([&] { qiro::vestin::RdStd(ha.st); }));
  EXPECT_TRUE(has_block(ha.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: too many age groups",
                                   "      (max= 8) or \"end age names\" delimiter missing.  Age groups read as numbers",
                                   "       8 and 9 were \"age group 8         \" and \"age group 9         \" ****", ""}))
      << dump(ha.log());
  // Element 6 is the "AGE NAMES" header. The nine ages still follow it, so the header has to be
  // rejected before they are counted. The extra X shows that a matching beginning is not enough.
  a[6] = "AGE NAMES X";
  write_file("StdNames.txt", a);
  Harness hb("ab.log");
  EXPECT_TRUE(hb.stops([&] { qiro::vestin::RdStd(hb.st); }));
  EXPECT_TRUE(has_block(hb.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: unexpected header;",
                                   "      header read was \"age names x   \"; expected header to be \"age names     \"****",
                                   ""}));
  // The message shows 14 columns of the header. The X stands in column 15 and is cut off, which
  // leaves "source region " with a blank where the "s" belongs.
  write_file("StdNames.txt", {"SOURCE REGION X"});
  Harness h2("c.log");
  EXPECT_TRUE(h2.stops([&] { qiro::vestin::RdStd(h2.st); }));
  EXPECT_TRUE(has_block(h2.log(), {"", " **** FATAL ERROR in standard input file StdNames.txt: unexpected header;",
                                   "      header read was \"source region \"; expected header to be \"source regions\"****",
                                   ""})) << dump(h2.log());
}

// The shared readers under the rules of both programs that read the files.
TEST_F(InputsTest, SharedReadersUnderBothRules) {
  // One file for both rule sets: the lower-case "end sour" is what separates them, and the longer
  // END lines show that VESTIN's rules accept text after the short delimiter.
  write_file("a.txt", {"SOURCE REGIONS", "Liver    y", "Reserved", "end sour", "TARGET REGIONS", "Liver    y",
                       "END TARGET REGIONS", "AGE NAMES", "Adult Male", "END AGE NAMES"});
  auto v = qiro::read_std_names("a.txt", qiro::vestin_std_rules());
  // "Reserved" counts as a source, so that the names after it keep their position numbers.
  EXPECT_EQ(v.sources.size(), 2u);
  // The flag is the character in column 10, after the 8-column name and a blank.
  EXPECT_EQ(v.sources[0].flag, 'y');
  EXPECT_EQ(v.sources[1].name, "Reserved");
  EXPECT_EQ(v.ages[0].lower, pad_field("adult male", 20));
  // TORVALE compares the delimiter exactly: a lower-case "end sour" does not end its list.
  try {
    qiro::read_std_names("a.txt", qiro::torvale_std_rules());
    ADD_FAILURE() << "no error";
  } catch (const qiro::StdNamesError& e) {
    // With no delimiter recognised, the later headers and names are passed over as part of the
    // source list until the file runs out.
    EXPECT_EQ(e.kind, qiro::StdNamesError::Kind::sources_end_of_file);
  }
  // TORVALE's scan of a mass file: exact labels and names, masses from columns 11-20.
  write_file("m.txt", {"Adult", "MASS TARGET", "Liver      1.8", "END T MAS", "Adult", "MASS SOURCE", "Liver      1.800",
                       "liver      9.9", "Body_Tis   7.0E+01", "END S MAS"});
  auto m = qiro::read_source_masses("m.txt");
  // "Liver" and "liver" stay two separate rows, since nothing folds case or merges duplicates. The
  // assert guards the row indexing below.
  ASSERT_EQ(m.sources.rows.size(), 3u);
  EXPECT_EQ(m.sources.rows[1].name, "liver   ");
  // A mass may be written with an exponent: 7.0E+01 reads as 70.
  EXPECT_DOUBLE_EQ(m.sources.rows[2].mass, 70.0);
  // This reader also keeps the target block, which read_source_masses passed over in the same
  // file. Its label comes back padded to 12 columns.
  auto all = qiro::read_region_masses("m.txt");
  EXPECT_EQ(all.targets.label, "MASS TARGET ");
  EXPECT_EQ(all.targets.rows.size(), 1u);
  write_file("n.txt", {"Adult", "MASS TARGET", "Liver      x.y"});
  try {
    qiro::read_region_masses("n.txt");
    ADD_FAILURE() << "no error";
  } catch (const qiro::RegMassError& e) {
    EXPECT_EQ(e.kind, qiro::RegMassError::Kind::bad_number);
    // Lines are counted from 1, with the label lines included: the bad mass is in the third line.
    EXPECT_EQ(e.line, 3);
    // The exception carries what was read before the failure, so a caller can still tell which
    // block was being read.
    EXPECT_EQ(e.read.targets.label, "MASS TARGET ");
  }
  try {
    // The same bad number raises a different error here: the target block is skipped without
    // converting its masses, so the missing source block is what gets reported.
    qiro::read_source_masses("n.txt");
    ADD_FAILURE() << "no error";
  } catch (const qiro::RegMassError& e) {
    EXPECT_EQ(e.kind, qiro::RegMassError::Kind::no_source_block);
  }
}

}  // namespace
}  // namespace qiro::vestin::test
