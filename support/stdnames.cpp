#include "support/stdnames.h"

#include "platform/textfile.h"
#include "support/text.h"

namespace qiro {
namespace {

struct Section {
  std::size_t width;             // name columns
  const char* lower_delimiter;   // compared on the lower-cased name field
  const char* exact_delimiter;   // compared exactly on the name field
  int limit;
  StdNamesError too_many, end_of_file;
};

// Reads name lines up to the section's delimiter; false on an error (recorded in out).
bool read_section(TextReader& in, const Section& sec, const StdNamesRules& rules,
                  std::vector<StdNameEntry>& list, StdNames& out) {
  std::string last;
  for (;;) {
    auto line = in.next();
    if (!line) {
      out.error = sec.end_of_file;
      out.extra_line = last;
      return false;
    }
    StdNameEntry e;
    e.name = pad(*line, sec.width);
    e.lower = lower(e.name);
    last = e.lower;
    bool end = rules.exact_delimiters ? e.name == pad(sec.exact_delimiter, sec.width)
                                      : e.lower == pad(sec.lower_delimiter, sec.width);
    if (end) return true;
    if (sec.limit > 0 && static_cast<int>(list.size()) == sec.limit) {
      out.error = sec.too_many;
      out.last_name = list.empty() ? std::string() : list.back().lower;
      out.extra_line = e.lower;
      return false;
    }
    if (sec.width == 8) e.flag = line->size() >= 10 ? (*line)[9] : ' ';
    list.push_back(std::move(e));
  }
}

// Reads a section header; false (error recorded) when headers are tested and it differs.
bool read_header(TextReader& in, const char* expected, StdNamesError err, const StdNamesRules& rules,
                 StdNamesError eof_err, StdNames& out) {
  auto line = in.next();
  if (!line) {
    out.error = eof_err;
    return false;
  }
  std::string head = lower(pad(*line, 14));
  if (rules.check_headers && head != pad(expected, 14)) {
    out.error = err;
    out.header_read = head;
    return false;
  }
  return true;
}

}  // namespace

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
  if (!in.open(path)) {
    out.error = StdNamesError::cannot_open;
    return out;
  }
  if (!read_header(in, "source regions", StdNamesError::source_header, rules,
                   StdNamesError::sources_end_of_file, out))
    return out;
  if (!read_section(in, {8, "end sour", "END SOUR", rules.max_sources, StdNamesError::too_many_sources,
                         StdNamesError::sources_end_of_file},
                    rules, out.sources, out))
    return out;
  if (!rules.read_targets) return out;
  if (!read_header(in, "target regions", StdNamesError::target_header, rules,
                   StdNamesError::targets_end_of_file, out))
    return out;
  if (!read_section(in, {8, "end targ", "END TARG", rules.max_targets, StdNamesError::too_many_targets,
                         StdNamesError::targets_end_of_file},
                    rules, out.targets, out))
    return out;
  if (!rules.read_ages) return out;
  if (!read_header(in, "age names", StdNamesError::age_header, rules, StdNamesError::ages_end_of_file, out))
    return out;
  read_section(in, {20, "end age names", "END AGE NAMES", rules.max_ages, StdNamesError::too_many_ages,
                    StdNamesError::ages_end_of_file},
               rules, out.ages, out);
  return out;
}

}  // namespace qiro
