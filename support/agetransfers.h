// Reader of the layout of the age-dependent transfer files: the systemic (.def), GI-tract
// (.git) and urinary bladder (.bld) model files.
//
// Line 1 a title; line 2 the number of age groups n (columns 1-3); lines 3-5 free; n age lines
// (age in days in columns 1-5, label in columns 7-14); then transfer lines, each a donor name
// (columns 1-10), two columns, a receiver name (columns 13-22) and one rate per age group in
// 11-column fields from column 23, up to the end line beginning "EOF Data".
//
// The field functions cut and convert single lines, so that each program keeps its own
// messages; read_bladder_rates reads the ages and the first transfer line of a whole file
// (the voiding rates of the bladder model).
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qiro::agetrans {

constexpr int kHeaderLinesAfterCount = 3;  // lines 3-5

// The end line of the transfer lines.
bool is_end_line(std::string_view line);

// Number of age groups of line 2; nullopt when it cannot be read.
std::optional<int> age_count(std::string_view line);

struct AgeLine {
  int age = 0;        // days
  std::string label;  // 8 columns
};
// An age line; nullopt when the age cannot be read.
std::optional<AgeLine> age_line(std::string_view line);

struct Transfer {
  std::string donor;     // columns 1-10 as read
  std::string receiver;  // columns 13-22 as read
  std::vector<double> rates;
};
// The names of a transfer line.
Transfer transfer_names(std::string_view line);
// Rate k (0-based) of a transfer line; nullopt when it cannot be read.
std::optional<double> transfer_rate(std::string_view line, int k);

// A failure of read_bladder_rates, thrown.
struct AgeTransferError : std::runtime_error {
  enum class Kind {
    cannot_open,
    ended_early,    // the file ends before the first transfer line
    bad_count,      // the number of ages cannot be read or lies outside 1..maxAges
    bad_age,        // an age cannot be read or the ages do not ascend
    bad_rate,       // a rate cannot be read
    no_transfer,    // the end line comes before any transfer line
  };
  Kind kind;
  std::string file;
  int line = 0;  // line number where the fault was found (0 when the file cannot be opened)
  AgeTransferError(Kind k, std::string file_, int line_);
};

// The ages and the first transfer line's rates of a whole file.
struct RateTable {
  std::vector<int> ages;
  std::vector<std::string> labels;
  std::vector<double> rates;  // one per age
  Transfer first;             // the first transfer line
};
RateTable read_bladder_rates(std::string_view path, int maxAges);

}  // namespace qiro::agetrans
