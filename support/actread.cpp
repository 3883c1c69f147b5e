#include "support/actread.h"

#include <algorithm>

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::actfile {
namespace {

// Columns first..first+width-1 of a line counted from 1, as the record layouts number them.
std::string columns(const std::string& line, std::size_t first, std::size_t width) {
  return cols(line, first - 1, width);
}

bool begins_end_dir(const std::string& line) { return lower(columns(line, 1, 7)) == "end dir"; }

bool read_intake(const std::string& line, char mode, Intake& in) {
  try {
    if (mode == 'g') {
      ff::read("(A7,1X,A8,1X,A2,E8.0)", line, in.nuclide, in.halfLife, in.unit, in.f1);
    } else if (mode == 'h') {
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

int record_length(int nSOrg) { return std::max(74, 11 * (nSOrg + 1) + 17); }

std::optional<Head> read_head(std::string_view path, int maxDirLines) {
  TextReader in;
  if (!in.open(path)) return std::nullopt;
  Head h;
  auto fail = [&](HeadFault f) {
    h.fault = f;
    h.faultLine = in.line_number();
    return h;
  };
  auto line = in.next();
  if (!line) return fail(HeadFault::ended_early);
  h.line1 = *line;

  // Directory block, delimiter included.
  bool found = false;
  for (int k = 0; k < maxDirLines; ++k) {
    line = in.next();
    if (!line) break;
    h.dirLines.push_back(*line);
    if (begins_end_dir(*line)) {
      found = true;
      break;
    }
  }
  if (!found) return fail(HeadFault::no_delimiter);
  const int delimiter = in.line_number();

  line = in.next();
  if (!line) return fail(HeadFault::ended_early);
  h.countsLine = *line;
  try {
    Counts& c = h.counts;
    ff::read("(3I3,I5,I7,1X,A1)", *line, c.nTitle, c.nSOrg, c.nNuc, c.NumTim, c.ExpAge, c.InMode);
  } catch (const std::exception&) {
    return fail(HeadFault::bad_counts);
  }
  if (h.counts.nTitle < 0 || h.counts.nSOrg < 0 || h.counts.nNuc < 0 || h.counts.NumTim < 0)
    return fail(HeadFault::bad_counts);

  line = in.next();
  if (!line) return fail(HeadFault::ended_early);
  h.agesLine = *line;

  line = in.next();
  if (!line) return fail(HeadFault::ended_early);
  h.intakeLine = *line;
  const char mode = h.counts.InMode;
  if (mode != 'g' && mode != 'h' && mode != 'j') return fail(HeadFault::bad_intake_mode);
  if (!read_intake(*line, mode, h.intake)) return fail(HeadFault::bad_intake);

  for (int t = 0; t < h.counts.nTitle; ++t) {
    line = in.next();
    if (!line) return fail(HeadFault::ended_early);
    h.titles.push_back(*line);
  }

  h.hdrCount = delimiter + h.counts.nTitle + 3;
  h.recl = record_length(h.counts.nSOrg);

  line = in.next();
  if (!line) return fail(HeadFault::ended_early);
  h.headingRow = *line;
  for (int j = 1; j <= h.counts.nSOrg; ++j) h.srcNames.push_back(columns(*line, 11 * j + 10, 8));
  if (!h.srcNames.empty() && h.srcNames.back()[7] == '$') h.srcNames.back()[7] = ' ';

  for (int n = 0; n < h.counts.nNuc; ++n) {
    line = in.next();
    if (!line) return fail(HeadFault::ended_early);
    h.firstNuclides.push_back(columns(*line, 1, 7));
  }
  return h;
}

RowFault read_row(RecordFile& file, long recno, int nValues, Row& row) {
  auto rec = file.read(recno);
  if (!rec) return RowFault::missing;
  row.nuclide = columns(*rec, 1, 7);
  row.values.assign(static_cast<std::size_t>(std::max(nValues, 0)), 0.0f);
  try {
    row.time = static_cast<float>(ff::read_real_field(columns(*rec, 8, 10), 3));
    for (int j = 0; j < nValues; ++j)
      row.values[j] = static_cast<float>(ff::read_real_field(columns(*rec, 18 + 11 * j, 11), 4));
  } catch (const std::exception&) {
    return RowFault::unreadable;
  }
  return RowFault::none;
}

}  // namespace qiro::actfile
