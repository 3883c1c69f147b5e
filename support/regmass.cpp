#include "support/regmass.h"

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro {
namespace {

// Reads one row: name from columns 1-8, mass from the given columns; false on a bad number.
bool parse_row(const std::string& line, int line_no, std::size_t mass_first, RegMassRow& row) {
  row.name = cols(line, 0, 8);
  row.lower = lower(row.name);
  row.line = line_no;
  row.text = line;
  try {
    row.mass = ff::read_real_field(cols(line, mass_first, 20 - mass_first));
  } catch (const ff::FormatError&) {
    return false;
  }
  return true;
}

void fail(RegMass& out, RegMassError e, int block, int line_no, std::string text) {
  out.error = e;
  out.error_block = block;
  out.error_line = line_no;
  out.error_text = std::move(text);
}

// Reads one block of the sequential layout; false on an error.
bool read_block(TextReader& in, RegMassBlock& block, const char* end_line, int block_no, RegMass& out) {
  auto age = in.next();
  if (!age) return fail(out, RegMassError::end_of_file, block_no, 0, {}), false;
  block.age_text = cols(*age, 0, 20);
  auto label = in.next();
  if (!label) return fail(out, RegMassError::end_of_file, block_no, 0, {}), false;
  block.label = cols(*label, 0, 12);
  for (;;) {
    auto line = in.next();
    if (!line) return fail(out, RegMassError::end_of_file, block_no, 0, {}), false;
    if (lower(cols(*line, 0, 8)) == end_line) return true;
    RegMassRow row;
    if (!parse_row(*line, in.line_number(), 9, row))
      return fail(out, RegMassError::bad_number, block_no, in.line_number(), *line), false;
    block.rows.push_back(std::move(row));
  }
}

}  // namespace

RegMass read_region_masses(std::string_view path) {
  RegMass out;
  TextReader in;
  if (!in.open(path)) {
    fail(out, RegMassError::cannot_open, 1, 0, {});
    return out;
  }
  if (!read_block(in, out.targets, "end t ma", 1, out)) return out;
  out.target_block_read = true;
  read_block(in, out.sources, "end s ma", 2, out);
  return out;
}

RegMass read_source_masses(std::string_view path) {
  RegMass out;
  TextReader in;
  if (!in.open(path)) {
    fail(out, RegMassError::cannot_open, 2, 0, {});
    return out;
  }
  bool found = false;
  for (int n = 0; n < 100 && !found; ++n) {
    auto line = in.next();
    if (!line) break;
    found = cols(*line, 0, 8) == "MASS SOU";
  }
  if (!found) {
    fail(out, RegMassError::no_source_block, 2, 0, {});
    return out;
  }
  for (int n = 0; n < 100; ++n) {
    auto line = in.next();
    if (!line) {
      fail(out, RegMassError::end_of_file, 2, 0, {});
      return out;
    }
    if (cols(*line, 0, 8) == "END S MA") return out;
    RegMassRow row;
    if (!parse_row(*line, in.line_number(), 10, row)) {
      fail(out, RegMassError::bad_number, 2, in.line_number(), *line);
      return out;
    }
    out.sources.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace qiro
