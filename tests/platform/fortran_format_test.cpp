/*
 * Checks the Fortran format routines against tables of cases with expected results, then against
 * single calls for edge cases and errors. The tables drive three paths: writing items to records,
 * reading fixed columns, and reading list-directed input. For both reading paths a Values object
 * owns the variables, hands out pointers to them as targets, and compares them after the read. The
 * later tests cover record changes, text targets, malformed input, and limits on the work a format
 * may ask for.
 */
#include "platform/fortran_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace ff = qiro::ff;

namespace qiro::ff::test {
namespace {

// The items are consumed in order by the format, and a result of several records is compared as
// one text.
struct WriteCase {
  const char* format;
  std::vector<ff::Item> items;
  const char* expected;  // records joined by "\n"
};
struct ReadCase {
  const char* format;
  const char* record;
  std::vector<std::string> kinds;     // d double, f single, i integer, aN text of N characters
  std::vector<std::string> expected;  // as gfortran printed the values
};
// The list read may take more than one record to fill its targets, so a case holds a list of them.
struct ListCase {
  std::vector<std::string> records;
  std::vector<std::string> kinds;
  std::vector<std::string> expected;
};

#include "tests/platform/format_cases.inc"

std::string joined(const std::vector<std::string>& recs) {
  std::string out;
  for (std::size_t k = 0; k < recs.size(); ++k) out += (k ? "\n" : "") + recs[k];
  return out;
}

// Targets for the kinds of a case, and their values printed the way the oracle compares them.
struct Values {
  std::vector<double> d;
  std::vector<float> f;
  std::vector<int> i;
  std::vector<std::string> a;
  std::vector<ff::Target> targets;

  // The targets are pointers into the vectors, so room for the largest possible count is reserved
  // first; a reallocation in emplace_back would leave the earlier pointers dangling. Numbers start
  // at -99, which shows a target that the read did not touch.
  explicit Values(const std::vector<std::string>& kinds) {
    d.reserve(kinds.size());
    f.reserve(kinds.size());
    i.reserve(kinds.size());
    a.reserve(kinds.size());
    for (const auto& k : kinds) {
      if (k == "d") targets.emplace_back(&d.emplace_back(-99.0));
      else if (k == "f") targets.emplace_back(&f.emplace_back(-99.0f));
      else if (k == "i") targets.emplace_back(&i.emplace_back(-99));
      else targets.emplace_back(&a.emplace_back());
    }
  }

  // Values are stored by type, so each type has its own counter: kinds d, i, d are compared with
  // d[0], i[0] and d[1].
  void check(const std::vector<std::string>& kinds, const std::vector<std::string>& expected) const {
    std::size_t nd = 0, nf = 0, ni = 0, na = 0;
    ASSERT_EQ(kinds.size(), expected.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const std::string& want = expected[k];
      SCOPED_TRACE("item " + std::to_string(k + 1));
      if (kinds[k] == "d") {
        EXPECT_EQ(d[nd++], std::strtod(want.c_str(), nullptr));
      } else if (kinds[k] == "f") {
        // strtof rounds the text straight to single precision. Going through a double could round
        // twice and miss the last bit.
        EXPECT_EQ(f[nf++], std::strtof(want.c_str(), nullptr));
      } else if (kinds[k] == "i") {
        EXPECT_EQ(i[ni++], std::atoi(want.c_str()));
      } else {
        // A text target of N characters: the value left-justified in N columns.
        std::string got = a[na++];
        // The width is the number behind the "a", so "a7" pads or cuts the text to 7 characters.
        // The brackets make trailing blanks visible in a failure.
        got.resize(std::stoul(kinds[k].substr(1)), ' ');
        EXPECT_EQ("[" + got + "]", want);
      }
    }
  }
};

TEST(FortranFormat, WritesAsGfortran) {
  for (const auto& c : kWriteCases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(joined(ff::write_records(c.format, c.items)), c.expected);
  }
}

TEST(FortranFormat, ReadsFixedColumnsAsGfortran) {
  for (const auto& c : kReadCases) {
    SCOPED_TRACE(std::string(c.format) + " reading \"" + c.record + "\"");
    Values v(c.kinds);
    ff::read_record(ff::Format(c.format), c.record, v.targets);
    v.check(c.kinds, c.expected);
  }
}

TEST(FortranFormat, ReadsListDirectedAsGfortran) {
  for (const auto& c : kListCases) {
    SCOPED_TRACE(c.records.front());
    Values v(c.kinds);
    std::size_t next = 0;
    // Hands out one record for each call and nullopt at the end, which is how the reader learns
    // that the input is used up.
    ff::RecordSource src = [&]() -> std::optional<std::string> {
      if (next >= c.records.size()) return std::nullopt;
      return c.records[next++];
    };
    // The count takes in null values too, so it equals the number of targets even where one was
    // left unchanged.
    EXPECT_EQ(ff::read_list(src, v.targets), static_cast<int>(c.kinds.size()));
    v.check(c.kinds, c.expected);
  }
}

TEST(FortranFormat, ConvenienceCallsAgreeWithTheTable) {
  // The scale factor 1P stays in force for the later E11.4 fields. A three-digit exponent takes
  // the place of the letter E, so 1.0e100 becomes 1.0000+100.
  EXPECT_EQ(ff::fmt("(A7,1PE10.3,3E11.4)", "Sr-90", 1.5e-3, 2.5, -3.25e-10, 1.0e100),
            "  Sr-90 1.500E-03 2.5000E+00-3.2500E-10 1.0000+100");
  EXPECT_EQ(ff::fmt("(1PE10.3)", -1.5e-120), "-1.500-120");
  EXPECT_EQ(ff::fmt("(I3)", 1234), "***");
  double x = -1.0;
  // A field without a decimal point gets the three decimals of F5.3: 125 / 1000 = 0.125.
  ff::read("(F5.3)", "  125", x);
  EXPECT_EQ(x, 0.125);
  ff::read("(F5.3)", "     ", x);
  EXPECT_EQ(x, 0.0);
  // A record shorter than the format reads as if padded with blanks.
  std::string name;
  // Starting at -1 shows that the blank field really stores 0 and does not merely leave the target
  // alone.
  int n = -1;
  ff::read("(A3,I5)", "abc", name, n);
  EXPECT_EQ(n, 0);
}

TEST(FortranFormat, FormatTextFromADataFileIsParsedAtRunTime) {
  // Blanks, lower case and missing outer parentheses are accepted as a compiler would.
  const ff::Format f(" ( a7 , 1p , 3e10.2 ) ");
  EXPECT_EQ(ff::write_records(f, {"Ra-226", 1.0, 2.0, 3.0}).at(0), " Ra-226  1.00E+00  2.00E+00  3.00E+00");
  EXPECT_EQ(ff::fmt("I3,2X,A", 5, "x"), "  5  x");
  const ff::Format g(f);  // copies share the parsed form
  EXPECT_EQ(g.text(), f.text());
  std::string name;
  double a = 0, b = 0, c = 0;
  // The last field has 8 of its 10 columns and is read as if padded. The scale factor 1P does not
  // change input that carries an exponent, so 1.00E-01 stays 0.1.
  ff::read_record(f, "Sr-90    1.00E-01  2.50E+00  3.0E-3", {&name, &a, &b, &c});
  EXPECT_EQ(name, "Sr-90  ");
  EXPECT_EQ(a, 0.1);
  EXPECT_EQ(b, 2.5);
  EXPECT_EQ(c, 0.003);
}

TEST(FortranFormat, ReadingTakesNewRecordsOnSlashAndReversion) {
  const std::vector<std::string> recs = {" 1 2", " 3 4", " 5"};
  std::size_t next = 0;
  ff::RecordSource src = [&]() -> std::optional<std::string> {
    if (next >= recs.size()) return std::nullopt;
    return recs[next++];
  };
  int v[5] = {};
  // The format holds two descriptors for five targets, so it starts again twice, each time on a
  // new record.
  ff::read_records(ff::Format("(2I2)"), src, {&v[0], &v[1], &v[2], &v[3], &v[4]});
  EXPECT_EQ((std::vector<int>{v[0], v[1], v[2], v[3], v[4]}), (std::vector<int>{1, 2, 3, 4, 5}));

  next = 0;
  int p = 0, q = 0;
  // The slash drops the rest of the first record: the 2 is skipped and q takes the 3 that opens
  // the second.
  ff::read_records(ff::Format("(I2,/,I2)"), src, {&p, &q});
  EXPECT_EQ(p, 1);
  EXPECT_EQ(q, 3);

  next = 0;
  int w[7] = {};
  // Seven values need four records and there are three. The sixth reads the blank columns after
  // the 5, and the seventh asks for a record that does not exist.
  EXPECT_THROW(ff::read_records(ff::Format("(2I2)"), src, {&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6]}),
               ff::EndOfRecords);
}

TEST(FortranFormat, TextTargets) {
  std::string rest, sized(4, '?');
  char c = 0;
  // The columns divide as "x", "Sr-9", the "0" skipped by 1X, and " tail end".
  ff::read_record(ff::Format("(A1,A,1X,A)"), "xSr-90 tail end", {&c, &sized, &rest});
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(sized, "Sr-9");    // a target that holds characters takes as many
  EXPECT_EQ(rest, " tail end");  // an empty target takes the rest of the record
  std::string field;
  // A width in the format sets the length of an empty target: the three characters are padded to
  // eight.
  ff::read_record(ff::Format("(A8)"), "abc", {&field});
  EXPECT_EQ(field, "abc     ");
}

TEST(FortranFormat, ListDirectedEdges) {
  int a = 10, b = 20, c = 30;
  // A null value leaves its target as it was; "/" ends the read.
  EXPECT_EQ(ff::read_list_from("1,,3", a, b, c), 3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 20);
  EXPECT_EQ(c, 3);
  a = b = c = 0;
  // The slash stops the read after two values, so the 6 is not taken and c keeps its 0.
  EXPECT_EQ(ff::read_list_from("4 5 / 6", a, b, c), 2);
  EXPECT_EQ(c, 0);
  // The records run out: the count says how far the read got.
  EXPECT_EQ(ff::read_list_from("  7  ", a, b, c), 1);
  EXPECT_EQ(ff::read_list_from("", a, b), 0);
  // r* alone repeats null values.
  a = b = c = -1;
  // The two null values count as items read, so the result is 3 although a single number was
  // stored.
  EXPECT_EQ(ff::read_list_from("2* 9", a, b, c), 3);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(c, 9);
  std::string key, path;
  double v = 0;
  EXPECT_EQ(ff::read_list_from("BIOKIN \"C:\\QIRO\\dat\\bio\" 2.5", key, path, v), 3);
  EXPECT_EQ(key, "BIOKIN");
  EXPECT_EQ(path, "C:\\QIRO\\dat\\bio");
  EXPECT_EQ(v, 2.5);
}

TEST(FortranFormat, ListDirectedTextKeepsPathSlashes) {
  std::string key, path;
  int n = -1;
  EXPECT_EQ(ff::read_list_from("index.dat /opt/qiro/dat/nuc/demo.ndx 162", key, path, n), 3);
  EXPECT_EQ(path, "/opt/qiro/dat/nuc/demo.ndx");
  EXPECT_EQ(n, 162);
  // A comma still ends unquoted text, so it does not become part of the path.
  EXPECT_EQ(ff::read_list_from("timin.dat C:\\QIRO\\dat\\bio\\timin.dat, 0", key, path, n), 3);
  EXPECT_EQ(path, "C:\\QIRO\\dat\\bio\\timin.dat");
  // A lone "/" ends the read also before a text target; after a number it always does.
  path = "kept";
  EXPECT_EQ(ff::read_list_from("key / more", key, path), 1);
  EXPECT_EQ(path, "kept");
  // The target here is a number, so the slash after the 5 ends the read and path is not reached.
  EXPECT_EQ(ff::read_list_from("key 5/x", key, n, path), 2);
  EXPECT_EQ(n, 5);
}

TEST(FortranFormat, ClosingDollarLeavesThePromptOpen) {
  const ff::Format prompt("(' Name of activity file no.',I2,', .act added -> ',$)");
  EXPECT_TRUE(prompt.leaves_line_open());
  // The dollar sign adds no character to the record. It is reported through leaves_line_open, so
  // the writer of the prompt has to ask for it.
  EXPECT_EQ(ff::write_records(prompt, {3}), (std::vector<std::string>{" Name of activity file no. 3, .act added -> "}));
  EXPECT_FALSE(ff::Format("(A)").leaves_line_open());
  // The dollar sign is accepted as the last item of the outermost list; more items after it, or a
  // place inside a group, are errors.
  EXPECT_THROW(ff::Format("(A,$,I3)"), ff::FormatError);
  EXPECT_THROW(ff::Format("(2(A,$))"), ff::FormatError);
}

TEST(FortranFormat, MalformedFieldsAreErrorsNotValues) {
  struct Bad {
    const char* format;
    const char* record;
  };
  // The rows cover stray characters, a sign or an exponent without digits, and numbers too large
  // for a double or an int.
  const Bad bad[] = {
      {"(I5)", " 12a4"}, {"(I5)", " 1.5 "}, {"(I3)", " - "},        {"(F6.2)", "1.2.3 "},
      {"(E8.0)", "1.0E   "}, {"(E8.0)", "  abc   "}, {"(F5.0)", "1e999"}, {"(I12)", "99999999999"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(std::string(b.format) + " \"" + b.record + "\"");
    double d = 0;
    int i = 0;
    // The target must suit the descriptor, because a mismatch throws the same FormatError and the
    // row would pass without its field being examined.
    if (b.format[1] == 'I') EXPECT_THROW(ff::read(b.format, b.record, i), ff::FormatError);
    else EXPECT_THROW(ff::read(b.format, b.record, d), ff::FormatError);
  }
  EXPECT_THROW(ff::read_real_field("12x"), ff::FormatError);
  EXPECT_THROW(ff::read_int_field("--1"), ff::FormatError);
  // The second argument is the number of implied decimals, as in F5.3.
  EXPECT_EQ(ff::read_real_field("  125", 3), 0.125);
  // A sign after the digits starts an exponent even without the letter E: 1.0 * 10^-2.
  EXPECT_EQ(ff::read_real_field("1.0-02"), 0.01);
  EXPECT_EQ(ff::read_int_field("   "), 0);
  int i = 0;
  std::string s;
  EXPECT_THROW(ff::read_list_from("abc", i), ff::FormatError);
  EXPECT_THROW(ff::read_list_from("'unclosed", s), ff::FormatError);
  EXPECT_THROW(ff::read_list_from("'text'", i), ff::FormatError);
}

TEST(FortranFormat, MalformedFormatsAndMismatchedItemsAreErrors) {
  // These texts must fail in the constructor, before an item or a record is involved.
  for (const char* text : {"(A7,", "(Q5)", "(F5)", "(I3))", "('abc)", "(0I3)", "(E10)", "(3P"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ff::Format{text}, ff::FormatError);
  }
  EXPECT_THROW(ff::fmt("(I3)", 1.5), ff::FormatError);
  EXPECT_THROW(ff::fmt("(F5.1)", "text"), ff::FormatError);
  EXPECT_THROW(ff::fmt("(A)", 3), ff::FormatError);
  EXPECT_THROW(ff::fmt("('only text')", 3), ff::FormatError);  // no descriptor: no endless reversion
  EXPECT_THROW(ff::fmt("(I3,2('-'))", 1, 2), ff::FormatError);  // reversion to a group without one
  int a = 0, b = 0;
  EXPECT_THROW(ff::read("(I3,2('-'))", "  1", a, b), ff::FormatError);
  std::string s;
  EXPECT_THROW(ff::read("(F5.1)", "  1.0", s), ff::FormatError);
  int i = 0;
  // An integer target is not filled by converting the real value; the types have to agree.
  EXPECT_THROW(ff::read("(F5.1)", "  1.0", i), ff::FormatError);
}

TEST(FortranFormat, RunawayFormatsEndInAnErrorNotAHang) {
  // A few characters of format ask for 9999 * 9999 blanks, nearly 100 million, so the bound must
  // work on the multiplied counts.
  EXPECT_THROW(ff::fmt("(9999(9999X),I1)", 1), ff::FormatError);
  EXPECT_THROW(ff::fmt("(9999(9999/))"), ff::FormatError);
  int i = 0;
  EXPECT_THROW(ff::read("(9999(9999/),I1)", "1", i), ff::FormatError);
  // Wide fields alone are no error: both of these are written at full width.
  EXPECT_EQ(ff::fmt("(F250.200)", 1.0).size(), 250u);
  EXPECT_EQ(ff::fmt("(1P,F400.3)", 1e300).size(), 400u);
}

TEST(FortranFormat, DeeplyNestedGroupsAreAnErrorNotACrash) {
  auto nested = [](int depth) { return std::string(depth, '(') + "I3" + std::string(depth, ')'); };
  EXPECT_EQ(ff::fmt(nested(20), 5), "  5");
  // Parsing must refuse this depth itself, since one level of recursion for each parenthesis could
  // exhaust the stack.
  EXPECT_THROW(ff::Format(nested(100000)), ff::FormatError);
}

TEST(FortranFormat, TheWorkOfOneFormatIsBounded) {
  // Nested repeat counts multiply; such texts end at once with a FormatError.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(ff::fmt("(9999(9999(9999X)))"), ff::FormatError);
  EXPECT_THROW(ff::fmt("(99999(99999('a')))"), ff::FormatError);
  int i = 0;
  EXPECT_THROW(ff::read("(9999(9999(9999X)),I1)", "1", i), ff::FormatError);
  // The empty group writes nothing, yet its repeats cost time, so a bound on the output length
  // alone would not stop it.
  EXPECT_THROW(ff::fmt("(99999(99999()))"), ff::FormatError);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  // Long statements of real use stay well inside the bound.
  std::vector<ff::Item> many(20000, ff::Item(1.5));
  // Eight values fill a record, so 20000 values make 2500 records.
  EXPECT_EQ(ff::write_records("(1P,8E12.4)", many).size(), 2500u);
  // 999 * 999 blanks and the bar make 998002 characters.
  EXPECT_EQ(ff::fmt("(999(999X),'|')").size(), 998002u);
}

TEST(FortranFormat, NonFiniteValuesDoNotBreakTheLayout) {
  // The word takes 8 characters and is right-justified in the field like a number.
  EXPECT_EQ(ff::fmt("(E10.3)", std::numeric_limits<double>::infinity()), "  Infinity");
  EXPECT_EQ(ff::fmt("(E10.3)", -std::numeric_limits<double>::infinity()), " -Infinity");
  EXPECT_EQ(ff::fmt("(F5.1)", std::numeric_limits<double>::quiet_NaN()), "  NaN");
  // Two columns cannot hold even a shortened name, so the field is filled with asterisks as for a
  // number that is too wide.
  EXPECT_EQ(ff::fmt("(F2.1)", std::numeric_limits<double>::infinity()), "**");
}

}  // namespace
}  // namespace qiro::ff::test
