/*
 * Parses a names file in one forward pass: header line, name lines, delimiter, first for sources,
 * then for targets and ages. read_std_names passes one TextReader to read_header and read_section
 * in turn, so each call starts at the line after the one where the previous call stopped, and
 * their order must follow the file. The rules decide how strictly lines compare and which sections
 * are read. Failures are thrown as StdNamesError, so a caller never receives a half-read result.
 */
#include "support/stdnames.h"

#include "platform/textfile.h"
#include "support/text.h"

namespace qiro {
namespace {

using Kind = StdNamesError::Kind;

struct Section {
  std::size_t width;             // name columns
  const char* lower_delimiter;   // compared on the lower-cased name field
  const char* exact_delimiter;   // compared exactly on the name field
  int limit;
  Kind too_many, end_of_file;
};

// Reads name lines up to the section's delimiter.
void read_section(TextReader& in, std::string_view path, const Section& sec, const StdNamesRules& rules,
                  std::vector<StdNameEntry>& list) {
  std::string last;
  for (;;) {
    auto line = in.next();
    if (!line) throw StdNamesError(sec.end_of_file, std::string(path), {}, {}, last);
    StdNameEntry e;
    e.name = pad(*line, sec.width);
    e.lower = lower(e.name);
    // Kept before the delimiter and limit tests, so an end-of-file error can name the last line
    // read; it stays empty when the section has no lines.
    last = e.lower;
    // Both sides are cut or padded to the same width, so only those columns count: at width 8,
    // "END SOURCE REGIONS" still ends the section.
    bool end = rules.exact_delimiters ? e.name == pad(sec.exact_delimiter, sec.width)
                                      : e.lower == pad(sec.lower_delimiter, sec.width);
    if (end) return;
    // Tested after the delimiter, so a full section is accepted: with a limit of 100, the
    // delimiter may follow name 100, but a name 101 throws.
    if (sec.limit > 0 && static_cast<int>(list.size()) == sec.limit)
      throw StdNamesError(sec.too_many, std::string(path), {}, list.empty() ? std::string() : list.back().lower,
                          e.lower);
    // The flag comes from the raw line because e.name is already cut to 8 columns.
    if (sec.width == 8) e.flag = line->size() >= 10 ? (*line)[9] : ' ';
    list.push_back(std::move(e));
  }
}

// Reads a section header; an error when headers are tested and it differs.
void read_header(TextReader& in, std::string_view path, const char* expected, Kind err, const StdNamesRules& rules,
                 Kind eof_err) {
  auto line = in.next();
  if (!line) throw StdNamesError(eof_err, std::string(path));
  std::string head = lower(pad(*line, 14));
  if (rules.check_headers && head != pad(expected, 14)) throw StdNamesError(err, std::string(path), head);
}

}  // namespace

StdNamesError::StdNamesError(Kind k, std::string file_, std::string header_read_, std::string last_name_,
                             std::string extra_line_)
    : std::runtime_error("standard names file cannot be read: " + file_),
      kind(k),
      file(std::move(file_)),
      header_read(std::move(header_read_)),
      last_name(std::move(last_name_)),
      extra_line(std::move(extra_line_)) {}

StdNamesRules vestin_std_rules() { return StdNamesRules{}; }

StdNamesRules torvale_std_rules() {
  StdNamesRules r;
  r.exact_delimiters = true;
  r.check_headers = false;
  r.read_ages = false;
  r.max_sources = 100;
  r.max_targets = 0;
  return r;
}

StdNames read_std_names(std::string_view path, const StdNamesRules& rules) {
  StdNames out;
  TextReader in;
  if (!in.open(path)) throw StdNamesError(Kind::cannot_open, std::string(path));
  read_header(in, path, "source regions", Kind::source_header, rules, Kind::sources_end_of_file);
  read_section(in, path, {8, "end sour", "END SOUR", rules.max_sources, Kind::too_many_sources, Kind::sources_end_of_file},
               rules, out.sources);
  // Stopping here skips the ages too, even when read_ages is true.
  if (!rules.read_targets) return out;
  read_header(in, path, "target regions", Kind::target_header, rules, Kind::targets_end_of_file);
  read_section(in, path, {8, "end targ", "END TARG", rules.max_targets, Kind::too_many_targets, Kind::targets_end_of_file},
               rules, out.targets);
  if (!rules.read_ages) return out;
  read_header(in, path, "age names", Kind::age_header, rules, Kind::ages_end_of_file);
  read_section(in, path, {20, "end age names", "END AGE NAMES", rules.max_ages, Kind::too_many_ages, Kind::ages_end_of_file},
               rules, out.ages);
  return out;
}

}  // namespace qiro
