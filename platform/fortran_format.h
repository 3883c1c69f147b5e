// Fortran-style formatted input and output.
//
// Output edit descriptors: Aw, A, Iw, Iw.m, Fw.d, Ew.d, Ew.dEe, Dw.d, ESw.d, Gw.d, Lw, kP, nX, Tn,
// TLn, TRn, SP, SS, BN, BZ, quoted literals ('..' or "..", and nH), "/", ":", a closing "$" (see
// leaves_line_open), repeat counts on descriptors and on parenthesised groups, and format
// reversion (to the last top-level group, as Fortran does). A scale factor
// kP stays in force until the next P, also across reversion. A field that cannot hold its value
// is filled with asterisks. An exponent above 99 drops the "E" ("-1.500-120"). Results match
// gfortran's for the formats the programs use.
//
// Input: fixed columns, blanks inside a numeric field ignored, an all-blank field reads 0,
// implied decimals when the field has no point (F5.3 reads "  125" as 0.125), exponents with
// or without "E" ("1.0-02"), "D" exponents. A record shorter than the format reads as if padded
// with blanks. List-directed input: blank- or comma-separated values, quoted strings, r*value
// repeats, blank records passed over, "/" ends the read. Unlike a Fortran run-time, an unquoted
// value read into a text target keeps the "/" characters inside it ("/opt/qiro/dat/x.ndx"),
// because INI records hold such paths; a "/" standing alone still ends the read.
//
// A format text may come from a data file: Format parses it at run time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qiro::ff {

// A malformed format text or a field that cannot be read as its descriptor asks.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The records ran out before every item was read.
struct EndOfRecords : std::runtime_error {
  EndOfRecords() : std::runtime_error("end of records") {}
};

// A parsed format, reusable.
class Format {
 public:
  explicit Format(std::string_view text);  // with or without the outer parentheses; throws FormatError
  ~Format();
  Format(const Format&);
  Format& operator=(const Format&);
  const std::string& text() const { return text_; }
  // True for a format that ends in "$": its last record is a prompt, written without a line end.
  bool leaves_line_open() const;
  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  std::string text_;
  std::shared_ptr<const Impl> impl_;
};

// One output item.
struct Item {
  enum class Kind { integer, real, text, logical } kind;
  long long i = 0;
  double r = 0.0;
  std::string s;
  bool l = false;
  Item(int v) : kind(Kind::integer), i(v) {}
  Item(long v) : kind(Kind::integer), i(v) {}
  Item(long long v) : kind(Kind::integer), i(v) {}
  Item(unsigned v) : kind(Kind::integer), i(v) {}
  Item(unsigned long v) : kind(Kind::integer), i(static_cast<long long>(v)) {}
  Item(double v) : kind(Kind::real), r(v) {}
  Item(float v) : kind(Kind::real), r(v) {}
  Item(bool v) : kind(Kind::logical), l(v) {}
  Item(char c) : kind(Kind::text), s(1, c) {}
  Item(const char* v) : kind(Kind::text), s(v) {}
  Item(std::string v) : kind(Kind::text), s(std::move(v)) {}
  Item(std::string_view v) : kind(Kind::text), s(v) {}
};

// Writes items under a format; one string per record (no line ends).
std::vector<std::string> write_records(const Format& format, const std::vector<Item>& items);
std::vector<std::string> write_records(std::string_view format, const std::vector<Item>& items);

// Convenience: the records joined by "\n" (most formats give one record).
template <class... T>
std::string fmt(std::string_view format, const T&... items) {
  auto recs = write_records(format, std::vector<Item>{Item(items)...});
  std::string out;
  for (std::size_t k = 0; k < recs.size(); ++k) {
    if (k) out += '\n';
    out += recs[k];
  }
  return out;
}

// One input target.
using Target = std::variant<int*, long*, long long*, double*, float*, std::string*, char*, bool*>;

// Supplies input records one by one; nullopt at the end.
using RecordSource = std::function<std::optional<std::string>()>;

// Reads targets under a format from the records of next; "/" and reversion take a new record.
// An A descriptor without width fills a std::string target with the rest of the record when the
// target is empty, else with as many characters as the target holds. Throws FormatError or
// EndOfRecords.
void read_records(const Format& format, const RecordSource& next, const std::vector<Target>& targets);

// Reads from one record (further records, if the format asks, read as blank).
void read_record(const Format& format, std::string_view record, const std::vector<Target>& targets);
template <class... T>
void read(std::string_view format, std::string_view record, T&... targets) {
  read_record(Format(format), record, std::vector<Target>{Target(&targets)...});
}

// List-directed input from records; returns how many targets were filled (a "/" or the
// end of the records ends the read early). Throws FormatError on a value of the wrong kind.
int read_list(const RecordSource& next, const std::vector<Target>& targets);
template <class... T>
int read_list_from(std::string_view record, T&... targets) {
  bool done = false;
  RecordSource src = [&]() -> std::optional<std::string> {
    if (done) return std::nullopt;
    done = true;
    return std::string(record);
  };
  return read_list(src, std::vector<Target>{Target(&targets)...});
}

// Single fixed-column fields, for readers that cut columns themselves.
// field is the text of the columns; d is the implied decimal count for a field without a point.
double read_real_field(std::string_view field, int d = 0);  // throws FormatError
long long read_int_field(std::string_view field);          // throws FormatError

}  // namespace qiro::ff
