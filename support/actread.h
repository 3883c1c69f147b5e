// Reader of the activity file (.ACT): the fixed-record file of activities per source region
// that the biokinetic program writes for one age at intake.
//
// Layout: line 1 (title), the directory block ending in the line that begins "END DIR"
// (any case), the counts record (3I3,I5,I7,1X,A1), the ages record, the intake record
// (A7,1X,A8,1X,A2 and, by route, f1, AMAD and two letters), the title records, the column
// heading row (17X, then 3X,A8 per column) and the data rows (A7,E10.3, then E11.4 per
// column). Every record is L = max(74, 17 + 11 (nSOrg + 1)) columns, so a data row can be
// fetched by its record number.
//
// The reader only parses; it prints nothing. Each program turns a fault into its own message.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recordfile.h"

namespace qiro::actfile {

struct Counts {
  int nTitle = 0, nSOrg = 0, nNuc = 0, NumTim = 0, ExpAge = 0;
  char InMode = ' ';
};

struct Intake {
  std::string nuclide;    // 7 columns
  std::string halfLife;   // 8 columns
  std::string unit;       // 2 columns
  float f1 = 0.0f;        // routes "g" and "h"
  float amad = 0.0f;      // route "h"
  char lungLetter = ' ';  // route "h": lung class or absorption type
  char groupLetter = ' '; // route "h": exposure group
  // The same fields as texts, cut by their columns and trimmed, for programs that show them as
  // written: f1 (columns 20-27), AMAD (28-35), the lung letter (36-37) and the lung and
  // exposure-group letters (36-39). A blank half-life shifts nothing.
  std::string f1Text, amadText, lungText, lettersText;
};


struct Head {
  std::string line1;
  std::vector<std::string> dirLines;  // line 2 up to and including the delimiter line
  std::string countsLine;
  Counts counts;
  std::string agesLine;
  std::string intakeLine;
  Intake intake;
  std::vector<std::string> titles;
  std::string headingRow;
  std::vector<std::string> srcNames;       // nSOrg names, 8 columns each
  std::vector<std::string> firstNuclides;  // names (7 columns) of the first nNuc data rows
  // Names of all nSOrg + 1 value columns, the last being "Retained" (8 columns each).
  std::vector<std::string> valueNames;
  int hdrCount = 0;  // records before the column heading row
  int recl = 0;      // record length of the file
};

// A failure of the readers below, thrown.
struct ActError : std::runtime_error {
  enum class Kind {
    cannot_open,
    no_delimiter,     // no "end dir" line within the search limit
    ended_early,      // the file ends inside the head
    bad_counts,       // the counts record cannot be read
    bad_intake_mode,  // route letter other than g, h, j
    bad_intake,       // the intake record cannot be read
    short_data,       // read_table: the file ends before NumTim time blocks
    unreadable,       // read_table: a value or a time that cannot be read
    row_missing,      // read_row: no such record
    row_unreadable,   // read_row: a value or the time cannot be read
  };
  Kind kind;
  std::string file;
  long line = 0;  // line (record for read_row) where the fault was found
  Head head;      // the head fields read before the fault
  ActError(Kind k, std::string file_, long line_, Head head_ = {});
  bool in_head() const { return kind >= Kind::no_delimiter && kind <= Kind::bad_intake; }
};

// Record length of an activity file with nSOrg source regions.
int record_length(int nSOrg);

// Reads the head of the file at path. maxDirLines bounds the search for the delimiter after
// line 1. Throws ActError at the first problem, with the fields read before it in its head.
Head read_head(std::string_view path, int maxDirLines);

// Record number of the row of member n (1-based) at time point t (1-based).
inline long row_record(int hdrCount, int nNuc, int t, int n) {
  return static_cast<long>(hdrCount) + 1 + static_cast<long>(t - 1) * nNuc + n;
}

struct Row {
  std::string nuclide;  // 7 columns
  float time = 0.0f;
  std::vector<float> values;  // nValues activities
};

// Reads data row recno with nValues value columns from an open activity file; throws ActError.
void read_row(RecordFile& file, long recno, int nValues, Row& row);

// ---------------------------------------------------------------------------------------
// Whole files, read in sequence: the activity file and the compartment activity file (.CPT).
//
// The compartment file has the activity file's head in 74-column records; its heading row is
// "Nuclide  time      " and one 11-column field per compartment (a blank and a 10-character
// name), then "Error %   "; its rows have the activity-file row layout with compartment
// contents, the last value being the error per cent. The second count of its counts record is
// the number of compartments, so its value columns are that count + 1. Heading and rows hold
// at most kWideFieldsPerLine fields a line and go on in further lines (from column 1).

enum class FileKind { activity, compartment };

constexpr int kWideFieldsPerLine = 60;

struct Table {
  FileKind kind = FileKind::activity;
  Head head;
  // Value column names, trimmed: activity file nSOrg names and "Retained" (8 columns each);
  // compartment file the compartments (10 columns each) and "Error %".
  std::vector<std::string> columnNames;
  int ncols = 0;                      // nSOrg + 1
  std::vector<std::string> members;   // nNuc names (7 columns) of the first block
  std::vector<double> times;          // time of each block (first member's row)
  std::vector<float> values;          // [block][member][column]
  bool extraRows = false;             // rows follow the NumTim blocks (a compartment file of the
                                      // transformations-only form holds two blocks)
  float value(int block, int member, int column) const {  // all 0-based
    return values[(static_cast<std::size_t>(block) * members.size() + member) * ncols + column];
  }
};

// Reads a whole activity or compartment file; throws ActError.
Table read_table(std::string_view path, FileKind kind, int maxDirLines);

}  // namespace qiro::actfile
