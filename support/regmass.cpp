/*
 * Parses region-mass files into target and source rows, either both blocks in sequence or the
 * source block alone. Both entry points fill a local RegMass row by row through parse_row.
 * Failures go through fail, which moves the partly filled result into the exception, so a caller
 * can still look at the rows and labels already read.
 */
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
    // The field always ends at column 20: mass_first 9 gives 11 columns (10-20), mass_first 10
    // gives 10 columns (11-20).
    row.mass = ff::read_real_field(cols(line, mass_first, 20 - mass_first));
  } catch (const ff::FormatError&) {
    return false;
  }
  return true;
}

using Kind = RegMassError::Kind;

// Moves from read, so the caller's RegMass must not be used after this call.
[[noreturn]] void fail(Kind k, std::string_view path, int block, int line_no, std::string text, RegMass& read) {
  throw RegMassError(k, std::string(path), block, line_no, std::move(text), std::move(read));
}

// Reads one block of the sequential layout into out.targets (block 1) or out.sources (block 2).
void read_block(TextReader& in, std::string_view path, const char* end_line, int block_no, RegMass& out) {
  RegMassBlock& block = block_no == 1 ? out.targets : out.sources;
  auto age = in.next();
  if (!age) fail(Kind::end_of_file, path, block_no, 0, {}, out);
  block.age_text = cols(*age, 0, 20);
  auto label = in.next();
  if (!label) fail(Kind::end_of_file, path, block_no, 0, {}, out);
  block.label = cols(*label, 0, 12);
  for (;;) {
    auto line = in.next();
    if (!line) fail(Kind::end_of_file, path, block_no, 0, {}, out);
    // Tested before parse_row, otherwise the end line would be taken for a mass row. Only 8
    // columns count, so "END T MAS" matches "end t ma".
    if (lower(cols(*line, 0, 8)) == end_line) return;
    RegMassRow row;
    if (!parse_row(*line, in.line_number(), 9, row)) fail(Kind::bad_number, path, block_no, in.line_number(), *line, out);
    block.rows.push_back(std::move(row));
  }
}

std::string what_of(Kind k) {
  switch (k) {
    case Kind::cannot_open: return "region-mass file cannot be opened";
    case Kind::end_of_file: return "region-mass file ends early";
    case Kind::bad_number: return "region mass cannot be read";
    case Kind::no_source_block: return "no source block in the region-mass file";
  }
  return "region-mass file error";
}

}  // namespace

// The base class is initialised before the members, so the message copies file_ before it is moved
// away.
RegMassError::RegMassError(Kind k, std::string file_, int block_, int line_, std::string text_, RegMass read_)
    : std::runtime_error(what_of(k) + ": " + file_),
      kind(k),
      file(std::move(file_)),
      block(block_),
      line(line_),
      text(std::move(text_)),
      read(std::move(read_)) {}

RegMass read_region_masses(std::string_view path) {
  RegMass out;
  TextReader in;
  if (!in.open(path)) fail(Kind::cannot_open, path, 1, 0, {}, out);
  read_block(in, path, "end t ma", 1, out);
  read_block(in, path, "end s ma", 2, out);
  return out;
}

RegMass read_source_masses(std::string_view path) {
  RegMass out;
  TextReader in;
  if (!in.open(path)) fail(Kind::cannot_open, path, 2, 0, {}, out);
  bool found = false;
  // A file that ends during this search is reported as no_source_block, not as end_of_file.
  for (int n = 0; n < 100 && !found; ++n) {
    auto line = in.next();
    if (!line) break;
    found = cols(*line, 0, 8) == "MASS SOU";
  }
  if (!found) fail(Kind::no_source_block, path, 2, 0, {}, out);
  for (int n = 0; n < 100; ++n) {
    auto line = in.next();
    if (!line) fail(Kind::end_of_file, path, 2, 0, {}, out);
    if (cols(*line, 0, 8) == "END S MA") return out;
    RegMassRow row;
    if (!parse_row(*line, in.line_number(), 10, row)) fail(Kind::bad_number, path, 2, in.line_number(), *line, out);
    out.sources.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace qiro
