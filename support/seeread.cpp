/*
 * Reads the SEE header in sequence and the table rows by record number. read_header builds a
 * Cursor that ties the open file to the Header being filled, and read_body takes the records
 * strictly in file order, because each count read decides how many records follow. Table access is
 * separate: read_row and find_anchor work on a RecordFile the caller has open. Faults found while
 * parsing leave as SeeError with the record number.
 */
#include "support/seeread.h"

#include <optional>

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::seefile {
namespace {

constexpr std::string_view kAnchor = "File with standard names";

// A line shorter than the anchor text compares unequal, so no length test is needed.
bool is_anchor(const std::string& line) { return line.compare(0, kAnchor.size(), kAnchor) == 0; }

// Sequential header reading; every fault is thrown as SeeError.
struct Cursor {
  TextReader in;
  Header& h;
  std::string path;
  void next(std::string& line) {
    auto l = in.next();
    // The missing record is the one after the last record read, hence the + 1.
    if (!l) throw SeeError(SeeError::Kind::ended_early, path, in.line_number() + 1);
    line = *l;
  }
  [[noreturn]] void bad() { throw SeeError(SeeError::Kind::unreadable, path, in.line_number()); }
  [[noreturn]] void too_large(const char* what) {
    throw SeeError(SeeError::Kind::too_large, path, in.line_number(), what);
  }
};

// (I1,A79): a count in column 1 and the rest of the line.
void read_count(Cursor& c, std::string& line, int& count) {
  // The count is a single column, so it cannot exceed 9. The whole record stays in line for the
  // caller to keep.
  c.next(line);
  try {
    count = static_cast<int>(ff::read_int_field(line.substr(0, 1)));
  } catch (const std::exception&) {
    c.bad();
  }
}

void read_region_rows(Cursor& c, int n, int nAge, std::vector<Region>& out) {
  for (int s = 0; s < n; ++s) {
    std::string line;
    c.next(line);
    Region r;
    // Sized before the pointers to its elements are taken below; a later resize would leave them
    // dangling. Only a result below 1 is refused, so a mass that read_list leaves unset keeps this
    // 0.0.
    r.masses.assign(static_cast<std::size_t>(nAge), 0.0f);
    std::vector<ff::Target> targets{&r.name};
    for (auto& m : r.masses) targets.push_back(&m);
    bool done = false;
    // Hands out the one record and then nothing, so a short row cannot draw values from the next
    // region's record.
    ff::RecordSource src = [&]() -> std::optional<std::string> {
      if (done) return std::nullopt;
      done = true;
      return line;
    };
    int read = 0;
    try {
      read = ff::read_list(src, targets);
    } catch (const std::exception&) {
      c.bad();
    }
    if (read < 1) c.bad();
    r.name = pad(r.name, 8);
    out.push_back(std::move(r));
  }
}

void read_body(Cursor& c, const Limits& lim) {
  Header& h = c.h;
  std::string line;
  c.next(line);  // record 1
  for (int k = 0;; ++k) {
    // Tested before the read: with a limit of 60, records 2 to 61 are searched. The anchor itself
    // becomes the last provenance line.
    if (k >= lim.max_before_anchor) throw SeeError(SeeError::Kind::no_anchor, c.path, c.in.line_number());
    c.next(line);
    h.provenance.push_back(pad(line, 80));
    if (is_anchor(line)) break;
  }
  h.anchorRecord = c.in.line_number();

  read_count(c, line, h.nAge);
  h.ageCountLine = pad(line, 80);
  // Checked before the loops that depend on the count, so an oversized file is refused before its
  // group lines are read.
  if (h.nAge > lim.max_ages) c.too_large("age groups");
  for (int k = 0; k < 3 * h.nAge; ++k) {
    c.next(line);
    h.ageFileLines.push_back(pad(line, 80));
  }
  read_count(c, line, h.nTitle);
  h.titleCountLine = pad(line, 80);
  for (int k = 0; k < h.nTitle; ++k) {
    c.next(line);
    h.titleLines.push_back(pad(line, 80));
  }
  for (int k = 0; k < 4; ++k) {
    c.next(line);
    h.decayLines.push_back(pad(line, 80));
  }

  try {
    c.next(line);
    if (ff::read_list_from(line, h.doseQ) < 1) c.bad();
    h.doseQ = pad(h.doseQ, 15);
    c.next(line);
    if (ff::read_list_from(line, h.tabType) < 1) c.bad();
    h.tabType = pad(h.tabType, 10);
    c.next(line);
    // Only the nuclide is required; a result of 1 or 2 is accepted too.
    if (ff::read_list_from(line, h.nuclide, h.halfLife, h.decayMode) < 1) c.bad();
    h.nuclide = pad(h.nuclide, 7);
    c.next(line);
    std::array<std::string, 6> f;
    if (ff::read_list_from(line, f[0], f[1], f[2], f[3], f[4], f[5]) < 6) c.bad();
    // Only the first character of each flag is kept, so "yes" becomes 'y'; an empty one becomes a
    // blank.
    for (int k = 0; k < 6; ++k) h.flags[k] = f[k].empty() ? ' ' : f[k][0];
    c.next(line);  // "Age Group Name"
    for (int i = 0; i < h.nAge; ++i) {
      c.next(line);
      std::string name;
      if (ff::read_list_from(line, name) < 1) c.bad();
      h.ageNames.push_back(pad(name, 20));
    }
    c.next(line);
    if (ff::read_list_from(line, h.nSrc, h.srcPerPage, h.pagesPerAge) < 3) c.bad();
    if (h.nSrc > lim.max_sources) c.too_large("source regions");
    // Zero source regions and zero pages are accepted, but a page must hold at least one source.
    if (h.nSrc < 0 || h.srcPerPage < 1 || h.pagesPerAge < 0) c.bad();
    c.next(line);  // "S. Region ..."
    read_region_rows(c, h.nSrc, h.nAge, h.sources);
    c.next(line);
    if (ff::read_list_from(line, h.nTgt) < 1) c.bad();
    if (h.nTgt > lim.max_targets) c.too_large("target regions");
    if (h.nTgt < 0) c.bad();
    c.next(line);  // "T. Region ..."
    read_region_rows(c, h.nTgt, h.nAge, h.targets);
  } catch (const SeeError&) {
    // SeeError is itself a std::exception; without this handler the next one would turn too_large
    // and ended_early into unreadable.
    throw;
  } catch (const std::exception&) {
    c.bad();
  }
  // The 22 is made of 7 records up to and including the anchor and 15 fixed ones after it. Each
  // age group adds 4: three directory lines and one name.
  h.hdrLines = 22 + 4 * h.nAge + h.nTitle + h.nSrc + h.nTgt;
}

std::string what_of(SeeError::Kind k) {
  switch (k) {
    case SeeError::Kind::cannot_open: return "SEE file cannot be opened";
    case SeeError::Kind::no_anchor: return "SEE file without its standard-names record";
    case SeeError::Kind::ended_early: return "SEE file ends inside its header";
    case SeeError::Kind::unreadable: return "SEE file record cannot be read";
    case SeeError::Kind::too_large: return "SEE file holds more than the caller can";
    case SeeError::Kind::row_missing: return "SEE table record missing";
    case SeeError::Kind::row_unreadable: return "SEE table record cannot be read";
  }
  return "SEE file error";
}

}  // namespace

SeeError::SeeError(Kind k, std::string file_, long record_, std::string count_)
    : std::runtime_error(what_of(k) + ": " + file_ + " record " + std::to_string(record_)),
      kind(k),
      file(std::move(file_)),
      record(record_),
      count(std::move(count_)) {}

// The Cursor refers to h, so the header is filled in place; on a throw the partial header is lost.
Header read_header(std::string_view path, const Limits& limits) {
  Header h;
  Cursor c{TextReader(), h, std::string(path)};
  if (!c.in.open(path)) throw SeeError(SeeError::Kind::cannot_open, c.path, 0);
  read_body(c, limits);
  return h;
}

void read_row(RecordFile& file, long recno, int nValues, Row& row) {
  auto rec = file.read(recno);
  if (!rec) throw SeeError(SeeError::Kind::row_missing, {}, recno);
  // Filled with blanks to the full row width, so the fixed columns below exist even in a short
  // record. Three values need 40 columns; value j = 2 starts at offset 30, columns 31-40. The
  // record's own length is the lower bound, so nothing is cut.
  std::string r = pad(*rec, std::max<std::size_t>(rec->size(), 10 + 10 * static_cast<std::size_t>(nValues)));
  row.target = r.substr(0, 8);
  row.letter = r[9];
  row.values.assign(static_cast<std::size_t>(std::max(nValues, 0)), 0.0f);
  try {
    for (int j = 0; j < nValues; ++j)
      row.values[j] = static_cast<float>(ff::read_real_field(std::string_view(r).substr(10 + 10 * j, 10), 3));
  } catch (const std::exception&) {
    throw SeeError(SeeError::Kind::row_unreadable, {}, recno);
  }
}

// Records count from 1, which leaves 0 free to mean "not found"; a missing record ends the search
// the same way.
long find_anchor(RecordFile& file, int maxRecords) {
  for (long n = 1; n <= maxRecords; ++n) {
    auto rec = file.read(n);
    if (!rec) return 0;
    if (is_anchor(*rec)) return n;
  }
  return 0;
}

// Both forms fill 10 columns: a blank, "0.0" and 6 blanks for zero. The comparison also holds for
// negative zero, which is therefore written without a sign.
std::string value_field(float v) {
  if (v == 0.0f) return " 0.0      ";
  return ff::fmt("(1P,E10.3)", v);
}

}  // namespace qiro::seefile
