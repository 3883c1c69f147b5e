// Reader of the SEE file (<nuclide><d|h><l|t|f>.see): the specific effective energies of one
// nuclide per age group, source and target region, in 80-column records.
//
// Header: record 1 names the file; records 2 to the anchor (the record beginning "File with
// standard names") hold the banner and directory lines; then the age-group count (I1) with
// three directory lines per group, the title count (I1) with the title records, the decay-data
// announcement and its three lines, and the free-form records: dose quantity, table type,
// nuclide, six radiation flags, "Age Group Name" and the group names, the source counts and
// one row per source with its masses, the target count and one row per target. Table pages
// follow, read by record number (A8,1X,A1, then E10.3 per source of the page).
//
// The reader only parses; it prints nothing. A fault is thrown as SeeError; each program turns
// it into its own message.
#pragma once
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recordfile.h"
#include "support/limits.h"

namespace qiro::seefile {

struct Region {
  std::string name;           // 8 columns
  std::vector<float> masses;  // one per age group, in file order
};

struct SeeError : std::runtime_error {
  enum class Kind {
    cannot_open,
    no_anchor,       // no anchor record within the search limit
    ended_early,     // the file ends inside the header
    unreadable,      // a header field cannot be read as its record asks
    too_large,       // a count above the caller's limits
    row_missing,     // read_row: no such record
    row_unreadable,  // read_row: a value field cannot be read
  };
  Kind kind;
  std::string file;   // the header's file (blank for read_row, which has only the open file)
  long record = 0;    // record number where the fault was found (0 when the file cannot be opened)
  std::string count;  // too_large: which count ("age groups", "source regions", ...)
  SeeError(Kind k, std::string file_, long record_, std::string count_ = {});
};

struct Limits {
  int max_before_anchor = 60;  // records searched for the anchor after record 1
  int max_ages = kStdAges;
  int max_sources = kMaxSources;
  int max_targets = kMaxTargets;
};

struct Header {
  std::vector<std::string> provenance;  // records 2 .. anchor, 80 columns each
  int anchorRecord = 0;
  std::string ageCountLine;             // (I1,A79) as read
  std::vector<std::string> ageFileLines;  // 3 per age group
  std::string titleCountLine;
  std::vector<std::string> titleLines;
  std::vector<std::string> decayLines;  // the announcement and the three decay-data lines
  std::string doseQ;    // 15 columns, as written
  std::string tabType;  // 10 columns
  std::string nuclide;  // 7 columns
  std::string halfLife, decayMode;
  std::array<char, 6> flags{{'n', 'n', 'n', 'n', 'n', 'n'}};  // Ph<10, Ph>=10, Beta, Elec, Alpha, SpFiss
  std::vector<std::string> ageNames;  // 20 columns each
  int nAge = 0, nTitle = 0;
  int nSrc = 0, srcPerPage = 0, pagesPerAge = 0, nTgt = 0;
  std::vector<Region> sources, targets;
  int hdrLines = 0;  // 22 + 4 nAge + nTitle + nSrc + nTgt
};

// Reads the header of the SEE file at path; throws SeeError.
Header read_header(std::string_view path, const Limits& limits = {});

struct Row {
  std::string target;  // 8 columns
  char letter = ' ';
  std::vector<float> values;
};

// Reads table row recno with nValues value fields (A8,1X,A1,nValues E10.3); throws SeeError.
void read_row(RecordFile& file, long recno, int nValues, Row& row);

// Record number of the anchor: the first record whose first 24 columns read
// "File with standard names"; 0 when none lies within the first maxRecords records.
long find_anchor(RecordFile& file, int maxRecords);

// One SEE value in its 10-column table field: a non-zero value as 1P,E10.3 (1.234E-05); exactly
// zero as "0.0" right-aligned in 4 columns, then 6 blanks, as the dose-rate files write theirs.
// read_row reads that field and the older right-aligned "       0.0" alike.
std::string value_field(float v);

}  // namespace qiro::seefile
