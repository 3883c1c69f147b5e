// Reader of the standard names file (STDNAMES.TXT): the source-region, target-region and
// age-group names whose positions are the standard indices of the whole system.
//
// File layout: a source-section header ("SOURCE REGIONS", columns 1-14), source lines (name in
// columns 1-8, flag in column 10), the delimiter "END SOUR..."; the target-section header
// ("TARGET REGIONS"), target lines, "END TARG..."; the age-section header ("AGE NAMES" with
// columns 10-14 blank), age lines (name in columns 1-20), "END AGE NAMES".
//
// The reader only parses; it prints nothing. Each program chooses its rules (how delimiters
// compare, whether headers are tested, the limits) and turns an error into its own message.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/limits.h"

namespace qiro {

// One name line of a section.
struct StdNameEntry {
  std::string name;   // as written: columns 1-8 (regions) or 1-20 (ages), blank-filled
  std::string lower;  // the same, lower-cased
  char flag = ' ';    // column 10 of a region line (StdFlag "y" when it is 'y'); blank for ages
};

// A failure of read_std_names, thrown.
struct StdNamesError : std::runtime_error {
  enum class Kind {
    cannot_open,
    source_header,         // line 1 is not "source regions" (any case)
    too_many_sources,      // more name lines than rules.max_sources before the delimiter
    sources_end_of_file,   // end of file inside the source section
    target_header,
    too_many_targets,
    targets_end_of_file,
    age_header,
    too_many_ages,
    ages_end_of_file,
  };
  Kind kind;
  std::string file;
  // Details for the messages (lower-cased): the header read (14 columns) for a header error;
  // for too_many_*, the last accepted name and the first line beyond the limit; for *_end_of_file
  // the last line read (may be empty).
  std::string header_read;
  std::string last_name;
  std::string extra_line;
  StdNamesError(Kind k, std::string file_, std::string header_read_ = {}, std::string last_name_ = {},
                std::string extra_line_ = {});
};

struct StdNamesRules {
  // true: delimiters compare exactly in upper case ("END SOUR", "END TARG");
  // false: on the lower-cased text ("end sour", "end targ", "end age names").
  bool exact_delimiters = false;
  bool check_headers = true;  // test the three section headers (lower-cased)
  bool read_targets = true;
  bool read_ages = true;
  // Most name lines a section may hold before its delimiter; 0 = no limit.
  int max_sources = kMaxSources;
  int max_targets = kMaxTargets;
  int max_ages = 8;
};

struct StdNames {
  std::vector<StdNameEntry> sources;  // every name line, "Reserved" included, in file order
  std::vector<StdNameEntry> targets;
  std::vector<StdNameEntry> ages;
};

// Reads the file at path (through the platform file layer) under the given rules; throws
// StdNamesError at the first error.
StdNames read_std_names(std::string_view path, const StdNamesRules& rules = {});

// Rules of VESTIN's reader and of TORVALE's (exact upper-case delimiters, no header test,
// at most 100 source lines, targets without limit, no age section).
StdNamesRules vestin_std_rules();
StdNamesRules torvale_std_rules();

}  // namespace qiro
