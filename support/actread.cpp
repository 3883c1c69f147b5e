/*
 * Parses activity and compartment files into heads, whole tables or single rows, and throws
 * ActError at a fault. read_head and read_table share read_head_part, which reads the head in file
 * order because the counts record decides how many titles, columns and rows follow. read_row
 * stands apart: it fetches one record by number from an open file, using the head's record count
 * and the row layout. Columns are counted from 1 throughout.
 */
#include "support/actread.h"

#include <algorithm>

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::actfile {
namespace {

// Columns first..first+width-1 of a line counted from 1, as the record layouts number them.
std::string columns(const std::string& line, std::size_t first, std::size_t width) {
  // first must be at least 1, since an unsigned zero would wrap around.
  return cols(line, first - 1, width);
}

// Only the first seven columns count: "End Dir" followed by other text matches, while a line with
// a leading blank does not.
bool begins_end_dir(const std::string& line) { return lower(columns(line, 1, 7)) == "end dir"; }

// Fields that the route does not carry keep their defaults. The last branch takes any other letter
// as route "j", so the caller must check the mode first.
bool read_intake(const std::string& line, char mode, Intake& in) {
  try {
    if (mode == 'g') {
      ff::read("(A7,1X,A8,1X,A2,E8.0)", line, in.nuclide, in.halfLife, in.unit, in.f1);
    } else if (mode == 'h') {
      // By this layout f1 lies in columns 20-27, AMAD in 28-35 and the two letters in 37 and 39.
      ff::read("(A7,1X,A8,1X,A2,2E8.0,2(1X,A1))", line, in.nuclide, in.halfLife, in.unit, in.f1,
               in.amad, in.lungLetter, in.groupLetter);
    } else {
      ff::read("(A7,1X,A8,1X,A2)", line, in.nuclide, in.halfLife, in.unit);
    }
  } catch (const std::exception&) {
    return false;
  }
  in.nuclide = columns(in.nuclide, 1, 7);
  in.halfLife = columns(in.halfLife, 1, 8);
  in.unit = columns(in.unit, 1, 2);
  return true;
}

}  // namespace

// Four regions need 72 columns and are raised to 74; five need 83.
int record_length(int nSOrg) { return std::max(74, 11 * (nSOrg + 1) + 17); }

namespace {

// Intake texts by columns (see Intake).
void intake_texts(const std::string& line, Intake& in) {
  in.f1Text = trim(columns(line, 20, 8));
  in.amadText = trim(columns(line, 28, 8));
  in.lungText = trim(columns(line, 36, 2));
  in.lettersText = trim(columns(line, 36, 4));
}

// Number of lines that hold one heading row or data row of ncols fields.
int lines_per_row(FileKind kind, int ncols) {
  if (kind == FileKind::activity || ncols <= kWideFieldsPerLine) return 1;
  // Division rounded up: 60 fields take one line, 61 take two and 121 take three.
  return (ncols + kWideFieldsPerLine - 1) / kWideFieldsPerLine;
}

// One logical row: the first line and its continuation lines, each continuation line's
// fields placed after the first line's (lead columns + 60 fields of 11 columns).
std::optional<std::string> logical_row(TextReader& in, int nlines, std::size_t lead) {
  auto first = in.next();
  if (!first) return std::nullopt;
  std::string row = *first;
  for (int k = 1; k < nlines; ++k) {
    auto more = in.next();
    if (!more) return std::nullopt;
    // Padding puts the continuation where its fields would stand on one long line. With lead 17
    // the first line is filled to column 677, so field 61 starts at 678, which is 11 * 61 + 7.
    // Callers can then use one column formula for every field.
    row = pad(row, lead + static_cast<std::size_t>(11 * kWideFieldsPerLine * k)) + *more;
  }
  return row;
}

using Kind = ActError::Kind;

// The head up to and including the heading row.
Head read_head_part(TextReader& in, std::string_view path, FileKind kind, int maxDirLines) {
  Head h;
  // Throws rather than returns; the Head return type only allows the short form "return
  // fail(...)". The head read so far moves into the error.
  auto fail = [&](Kind k) -> Head { throw ActError(k, std::string(path), in.line_number(), std::move(h)); };
  auto line = in.next();
  if (!line) return fail(Kind::ended_early);
  h.line1 = *line;

  // Directory block, delimiter included.
  bool found = false;
  // The delimiter counts towards maxDirLines. A file that ends during this search is reported as
  // no_delimiter, not as ended_early.
  for (int k = 0; k < maxDirLines; ++k) {
    line = in.next();
    if (!line) break;
    h.dirLines.push_back(*line);
    if (begins_end_dir(*line)) {
      found = true;
      break;
    }
  }
  if (!found) return fail(Kind::no_delimiter);
  const int delimiter = in.line_number();

  line = in.next();
  if (!line) return fail(Kind::ended_early);
  h.countsLine = *line;
  try {
    Counts& c = h.counts;
    ff::read("(3I3,I5,I7,1X,A1)", *line, c.nTitle, c.nSOrg, c.nNuc, c.NumTim, c.ExpAge, c.InMode);
  } catch (const std::exception&) {
    return fail(Kind::bad_counts);
  }
  // The counts serve as loop bounds and sizes below, so negative ones are refused here; zero is
  // accepted.
  if (h.counts.nTitle < 0 || h.counts.nSOrg < 0 || h.counts.nNuc < 0 || h.counts.NumTim < 0)
    return fail(Kind::bad_counts);

  line = in.next();
  if (!line) return fail(Kind::ended_early);
  h.agesLine = *line;

  line = in.next();
  if (!line) return fail(Kind::ended_early);
  h.intakeLine = *line;
  const char mode = h.counts.InMode;
  if (mode != 'g' && mode != 'h' && mode != 'j') return fail(Kind::bad_intake_mode);
  // The texts are cut before the numbers are read, so a bad_intake error still carries them in its
  // head.
  intake_texts(*line, h.intake);
  if (!read_intake(*line, mode, h.intake)) return fail(Kind::bad_intake);

  for (int t = 0; t < h.counts.nTitle; ++t) {
    line = in.next();
    if (!line) return fail(Kind::ended_early);
    h.titles.push_back(*line);
  }

  h.hdrCount = delimiter + h.counts.nTitle + 3;
  h.recl = record_length(h.counts.nSOrg);

  const int ncols = h.counts.nSOrg + 1;
  // The lead is the width before the first heading field: 17 columns in an activity file, 19 in a
  // compartment file.
  line = logical_row(in, lines_per_row(kind, ncols), kind == FileKind::activity ? 17 : 19);
  if (!line) return fail(Kind::ended_early);
  h.headingRow = *line;
  const std::size_t width = kind == FileKind::activity ? 8 : 10;
  // Names start at column 21 for the first field in both kinds, after three blanks in one layout
  // and one blank in the other.
  for (int j = 1; j <= ncols; ++j) h.valueNames.push_back(columns(*line, 11 * j + 10, width));
  if (kind == FileKind::activity) {
    for (int j = 1; j <= h.counts.nSOrg; ++j) h.srcNames.push_back(h.valueNames[j - 1]);
    // srcNames is empty when nSOrg is 0, hence the test; valueNames has at least one entry,
    // because ncols is nSOrg + 1.
    if (!h.srcNames.empty() && h.srcNames.back()[7] == '$') h.srcNames.back()[7] = ' ';
    if (h.valueNames.back()[7] == '$') h.valueNames.back()[7] = ' ';
  }
  return h;
}

}  // namespace

// The base class is built first, so the message text is made from file_ before the string is moved
// into the member.
ActError::ActError(Kind k, std::string file_, long line_, Head head_)
    : std::runtime_error("activity file cannot be read: " + file_ + " line " + std::to_string(line_)),
      kind(k),
      file(std::move(file_)),
      line(line_),
      head(std::move(head_)) {}

Head read_head(std::string_view path, int maxDirLines) {
  TextReader in;
  if (!in.open(path)) throw ActError(Kind::cannot_open, std::string(path), 0);
  Head h = read_head_part(in, path, FileKind::activity, maxDirLines);
  // The first time block lists each member once, so its rows supply the nuclide names.
  for (int n = 0; n < h.counts.nNuc; ++n) {
    auto line = in.next();
    if (!line) throw ActError(Kind::ended_early, std::string(path), in.line_number(), std::move(h));
    h.firstNuclides.push_back(columns(*line, 1, 7));
  }
  return h;
}

Table read_table(std::string_view path, FileKind kind, int maxDirLines) {
  TextReader in;
  if (!in.open(path)) throw ActError(Kind::cannot_open, std::string(path), 0);
  Table t;
  t.kind = kind;
  t.head = read_head_part(in, path, kind, maxDirLines);
  const Counts& c = t.head.counts;
  t.ncols = c.nSOrg + 1;
  for (const auto& n : t.head.valueNames) t.columnNames.push_back(rtrim(n));
  const int nlines = lines_per_row(kind, t.ncols);
  // The cast comes first so that the product is formed in size_t rather than int.
  t.values.reserve(static_cast<std::size_t>(c.NumTim) * c.nNuc * t.ncols);
  // Time is the outer loop, then member, then column, the order Table::value relies on: with 2
  // members and 3 columns, value(1, 0, 2) is element 8.
  for (int k = 0; k < c.NumTim; ++k) {
    for (int i = 0; i < c.nNuc; ++i) {
      auto row = logical_row(in, nlines, 17);
      if (!row) throw ActError(Kind::short_data, std::string(path), in.line_number(), t.head);
      // Names are taken from the first block only, and later blocks are stored by position.
      if (k == 0) {
        t.members.push_back(columns(*row, 1, 7));
        if (i == 0) t.head.firstNuclides.clear();
        t.head.firstNuclides.push_back(t.members.back());
      }
      try {
        // One time per block, from its first member's row; the times on the other rows are not
        // read.
        if (i == 0) t.times.push_back(ff::read_real_field(columns(*row, 8, 10), 3));
        for (int j = 1; j <= t.ncols; ++j)
          t.values.push_back(static_cast<float>(ff::read_real_field(columns(*row, 11 * j + 7, 11), 4)));
      } catch (const std::exception&) {
        throw ActError(Kind::unreadable, std::string(path), in.line_number(), t.head);
      }
    }
  }
  // Blank lines at the end are passed over; the first line with text sets the flag and ends the
  // search.
  while (auto more = in.next()) {
    if (!rtrim(*more).empty()) {
      t.extraRows = true;
      break;
    }
  }
  return t;
}

void read_row(RecordFile& file, long recno, int nValues, Row& row) {
  auto rec = file.read(recno);
  // No path is known here, so the file name stays empty and the record number takes the place of
  // the line.
  if (!rec) throw ActError(Kind::row_missing, {}, recno);
  row.nuclide = columns(*rec, 1, 7);
  // Sized and zeroed before reading, so a reused row keeps no old values; a negative count gives
  // no values. After a row_unreadable error the row may be partly filled.
  row.values.assign(static_cast<std::size_t>(std::max(nValues, 0)), 0.0f);
  try {
    row.time = static_cast<float>(ff::read_real_field(columns(*rec, 8, 10), 3));
    for (int j = 0; j < nValues; ++j)
      row.values[j] = static_cast<float>(ff::read_real_field(columns(*rec, 18 + 11 * j, 11), 4));
  } catch (const std::exception&) {
    throw ActError(Kind::row_unreadable, {}, recno);
  }
}

}  // namespace qiro::actfile
