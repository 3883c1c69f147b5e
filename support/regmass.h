// Reader of the region-mass files RegMass.<age>: the mass in kg of every target region and of
// every source region for one age group.
//
// File layout: line 1 the age text (columns 1-20); line 2 the label "MASS TARGET" (columns 1-12);
// target rows (name columns 1-8, mass columns 11-20); "END T MAS"; the age text again; the label
// "MASS SOURCE"; source rows; "END S MAS".
//
// Two entry points serve the two ways the file is read; both only parse and print nothing, and
// report a failure by throwing RegMassError:
// - read_region_masses: the whole file in sequence, as VESTIN and the help program read it
//   (end lines compared lower-cased on 8 columns, masses from columns 10-20);
// - read_source_masses: TORVALE's scan for the source block ("MASS SOU" exact within the first
//   100 lines, rows until "END S MA" exact or 100 rows, masses from columns 11-20).
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qiro {

struct RegMassRow {
  std::string name;   // columns 1-8 as written, blank-filled
  std::string lower;  // lower-cased
  double mass = 0.0;  // kg
  int line = 0;       // line number in the file
  std::string text;   // the line as read, for readers that show its columns
};

struct RegMassBlock {
  std::string age_text;  // 20 columns as written
  std::string label;     // 12 columns as written (the caller tests it)
  std::vector<RegMassRow> rows;
};

struct RegMass {
  RegMassBlock targets;
  RegMassBlock sources;
};

struct RegMassError : std::runtime_error {
  enum class Kind {
    cannot_open,
    end_of_file,      // the file ended before a label, an age text or an end line
    bad_number,       // a mass field that does not read as a number
    no_source_block,  // read_source_masses: no "MASS SOU" within the first 100 lines
  };
  Kind kind;
  std::string file;
  int block = 0;      // 1 the target block, 2 the source block
  int line = 0;       // line number of the error (0 at end of file)
  std::string text;   // the offending line, when there is one
  RegMass read;       // what was read before the error: callers check its labels first
  RegMassError(Kind k, std::string file_, int block_, int line_, std::string text_, RegMass read_);
};

// Whole file in sequence. With a wrong label the reading goes on (the caller decides);
// the label of each block is returned as read. A target block that ended on its end line is
// whole in RegMassError::read when the source block fails.
RegMass read_region_masses(std::string_view path);

// Source block only, TORVALE's way; sources.rows holds the rows read. A block without its end
// line is read for 100 rows.
RegMass read_source_masses(std::string_view path);

}  // namespace qiro
