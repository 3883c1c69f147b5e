/*
 * Parses a dose-rate text file, held in memory as lines, into a head and a body. parse_lines walks
 * forward with one position, and earlier records steer later ones: the letter in the counts record
 * picks the intake format, the number of times sets how many values a block has, and targets times
 * nLet sets how many blocks are required. Any failure it meets throws a DrtError that carries the
 * File as filled so far. read, read_head and parse differ only in where the lines come from and
 * whether the body is parsed.
 */
#include "support/drtread.h"

#include <exception>

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::drtfile {
namespace {

// cols takes a start counted from 0 and a length here; the match is case-sensitive and must begin
// in the first column.
bool begins(const std::string& line, std::string_view text) { return cols(line, 0, text.size()) == text; }

// Reads count numbers written several a line (blank- or comma-separated, as list-directed input
// takes them) from lines[pos] on; pos moves past the lines used. False when the lines run out
// or a number cannot be read.
bool read_values(const std::vector<std::string>& lines, std::size_t& pos, int count, std::vector<float>& out,
                 bool& ended) {
  out.clear();
  ended = false;
  while (static_cast<int>(out.size()) < count) {
    if (pos >= lines.size()) {
      ended = true;
      return false;
    }
    // Whole lines are consumed: numbers left over once count is reached are dropped, and the next
    // reader starts on a fresh line. After a bad number pos is already the 1-based number of its
    // line, which the caller reports.
    const std::string& line = lines[pos++];
    std::size_t k = 0;
    while (k < line.size() && static_cast<int>(out.size()) < count) {
      while (k < line.size() && (line[k] == ' ' || line[k] == ',' || line[k] == '\t')) ++k;
      if (k >= line.size()) break;
      std::size_t e = k;
      while (e < line.size() && line[e] != ' ' && line[e] != ',' && line[e] != '\t') ++e;
      try {
        out.push_back(static_cast<float>(ff::read_real_field(std::string_view(line).substr(k, e - k))));
      } catch (const std::exception&) {
        return false;
      }
      k = e;
    }
  }
  return true;
}

// The number after the first "=" at or after from in line.
bool number_after(const std::string& line, std::size_t from, float& v, std::size_t* end = nullptr) {
  auto eq = line.find('=', from);
  if (eq == std::string::npos) return false;
  std::size_t k = eq + 1;
  while (k < line.size() && line[k] == ' ') ++k;
  std::size_t e = k;
  while (e < line.size() && line[e] != ' ') ++e;
  if (e == k) return false;
  try {
    v = static_cast<float>(ff::read_real_field(std::string_view(line).substr(k, e - k)));
  } catch (const std::exception&) {
    return false;
  }
  // Index just past the number, from which the caller can search the rest of the line.
  if (end) *end = e;
  return true;
}

bool read_intake(const std::string& line, char mode, Intake& in) {
  try {
    if (mode == 'g') {
      ff::read("(A7,1X,A11,E8.0)", line, in.nuclide, in.halfText, in.f1);
    } else if (mode == 'h') {
      ff::read("(A7,1X,A11,2E8.0,1X,A3)", line, in.nuclide, in.halfText, in.f1, in.amad, in.classExp);
    } else {
      ff::read("(A7,1X,A11)", line, in.nuclide, in.halfText);
      // Mode j has no f1 column, so the value is set here; amad and classExp are read in mode h
      // alone.
      in.f1 = 0.0f;
    }
  } catch (const std::exception&) {
    return false;
  }
  in.nuclide = pad(in.nuclide, 7);
  in.halfText = pad(in.halfText, 11);
  in.classExp = pad(in.classExp, 3);
  return true;
}

using Kind = DrtError::Kind;

std::string what_of(Kind k) {
  switch (k) {
    case Kind::cannot_open: return "dose-rate file cannot be opened";
    case Kind::no_dir_end: return "dose-rate file without its \"END DIRE\" line";
    case Kind::bad_counts: return "dose-rate file counts record cannot be read";
    case Kind::bad_intake_mode: return "dose-rate file intake letter is not g, h or j";
    case Kind::bad_intake: return "dose-rate file intake record cannot be read";
    case Kind::no_header_end: return "dose-rate file without its \"END HEAD\" line";
    case Kind::ended_early: return "dose-rate file ends inside its tables";
    case Kind::bad_body: return "dose-rate file body cannot be read";
  }
  return "dose-rate file error";
}

File parse_lines(const std::vector<std::string>& lines, bool head_only, std::string_view path) {
  File f;
  std::size_t pos = 0;
  // Throws with what was read so far. Never called inside a try block that catches std::exception.
  auto fail = [&](Kind k, std::size_t line) -> File {
    // Empties f into the exception, so f must not be used afterwards. The File return type only
    // lets callers write return fail(...), which ends parsing at that point.
    throw DrtError(k, std::string(path), static_cast<long>(line), std::move(f));
  };

  // Head: every line up to and including the end of the copied directory block.
  while (pos < lines.size() && !begins(lines[pos], "END DIRE")) f.head.lines.push_back(lines[pos++]);
  if (pos >= lines.size()) return fail(Kind::no_dir_end, 0);
  f.head.lines.push_back(lines[pos++]);

  if (pos >= lines.size()) return fail(Kind::bad_counts, pos + 1);
  // From here on, a line taken with pos++ has pos as its 1-based number, so errors about it pass
  // pos, while errors about a line not yet taken pass pos + 1. Where no single line is at fault, 0
  // is passed.
  f.head.countsLine = lines[pos++];
  Counts& c = f.head.counts;
  try {
    ff::read("(3I3,I5,F7.0,1X,A1)", f.head.countsLine, c.nTitle, c.nSOrg, c.nNuc, c.NumTim, c.ExpAge, c.InMode);
  } catch (const std::exception&) {
    return fail(Kind::bad_counts, pos);
  }
  if (c.nTitle < 0) return fail(Kind::bad_counts, pos);

  if (pos >= lines.size()) return fail(Kind::bad_intake, pos + 1);
  f.head.agesLine = lines[pos++];
  try {
    const long long n = ff::read_int_field(cols(f.head.agesLine, 0, 5));
    // The count fills the first 5 columns and age k starts at offset 5 * k, so the first age is in
    // columns 6-10. At most 100 are read.
    for (long long k = 1; k <= n && k <= 100; ++k)
      f.head.ages.push_back(static_cast<int>(ff::read_int_field(cols(f.head.agesLine, 5 * k, 5))));
  } catch (const std::exception&) {
    f.head.ages.clear();  // the ages record is informative only
  }

  if (pos >= lines.size()) return fail(Kind::bad_intake, pos + 1);
  f.head.intakeLine = lines[pos++];
  if (c.InMode != 'g' && c.InMode != 'h' && c.InMode != 'j') return fail(Kind::bad_intake_mode, pos);
  if (!read_intake(f.head.intakeLine, c.InMode, f.head.intake)) return fail(Kind::bad_intake, pos);

  for (int k = 0; k < c.nTitle; ++k) {
    if (pos >= lines.size()) return fail(Kind::no_header_end, 0);
    f.head.titles.push_back(lines[pos++]);
  }
  // A head-only parse ends after the titles, so it does not need the "END HEAD" line.
  if (head_only) return f;

  // Body.
  while (pos < lines.size() && !begins(lines[pos], "END HEAD")) ++pos;
  if (pos >= lines.size()) return fail(Kind::no_header_end, 0);
  ++pos;
  Body& b = f.body;
  auto need = [&]() { return pos < lines.size(); };

  if (!need()) return fail(Kind::ended_early, 0);
  int got = 0;
  try {
    got = ff::read_list_from(lines[pos], b.expAgeDays);
  } catch (const std::exception&) {
    // An exception is turned into a count of 0, so that one test after the try covers both
    // failures and fail stays outside it.
    got = 0;
  }
  if (got != 1) return fail(Kind::bad_body, pos + 1);
  ++pos;

  if (!need()) return fail(Kind::ended_early, 0);
  try {
    b.nTimes = static_cast<int>(ff::read_int_field(cols(lines[pos], 0, 3)));
  } catch (const std::exception&) {
    return fail(Kind::bad_body, pos + 1);
  }
  if (b.nTimes < 1) return fail(Kind::bad_body, pos + 1);
  // This may step past the last line; read_values checks pos before it reads and then reports
  // ended.
  pos += 2;  // the count line and the label line

  bool ended = false;
  if (!read_values(lines, pos, b.nTimes, b.times, ended)) return fail(ended ? Kind::ended_early : Kind::bad_body, pos);

  if (!need()) return fail(Kind::ended_early, 0);
  try {
    got = ff::read_list_from(lines[pos], b.nSrc);
  } catch (const std::exception&) {
    got = 0;
  }
  if (got != 1 || b.nSrc < 0) return fail(Kind::bad_body, pos + 1);
  ++pos;
  // Source names, eight a line (A8,2X each).
  for (int line = 0; line < (b.nSrc + 7) / 8; ++line) {
    if (!need()) return fail(Kind::ended_early, 0);
    for (int k = 0; k < 8 && line * 8 + k < b.nSrc; ++k) b.srcNames.push_back(cols(lines[pos], 10 * k, 8));
    ++pos;
  }

  if (!need()) return fail(Kind::ended_early, 0);
  try {
    b.nTgt = static_cast<int>(ff::read_int_field(cols(lines[pos], 0, 2)));
  } catch (const std::exception&) {
    return fail(Kind::bad_body, pos + 1);
  }
  if (b.nTgt < 0) return fail(Kind::bad_body, pos + 1);
  ++pos;
  if (!need()) return fail(Kind::ended_early, 0);
  b.kind = cols(lines[pos++], 0, 15);
  b.nLet = b.kind.compare(0, 8, "BOTH LET") == 0 ? 2 : 1;
  if (!need()) return fail(Kind::ended_early, 0);
  b.unitLine = lines[pos++];

  // Blocks: heading, values, committed-dose line.
  const std::size_t wanted = static_cast<std::size_t>(b.nTgt) * static_cast<std::size_t>(b.nLet);
  // Runs to the end of the file, not just to wanted, because File::find looks among the blocks
  // after the first nTgt * nLet. A blank line between blocks is skipped and reading goes on.
  while (pos < lines.size()) {
    if (rtrim(lines[pos]).empty()) {  // a trailing empty line ends the blocks
      ++pos;
      continue;
    }
    Block blk;
    blk.heading = lines[pos++];
    const auto comma = blk.heading.find(',');
    // The name ends at the comma or after 8 characters, whichever comes first: "Liver, H" gives
    // "Liver" padded to 8, and the letter H.
    blk.name = pad(blk.heading.substr(0, std::min<std::size_t>(comma == std::string::npos ? 8 : comma, 8)), 8);
    if (comma != std::string::npos && comma + 2 < blk.heading.size() && blk.heading[comma + 1] == ' ')
      blk.letter = blk.heading[comma + 2];
    if (!read_values(lines, pos, b.nTimes, blk.values, ended))
      return fail(ended ? Kind::ended_early : Kind::bad_body, pos);
    if (!need()) return fail(Kind::ended_early, 0);
    blk.doseLine = lines[pos++];
    if (!begins(blk.doseLine, "Committed Dose")) return fail(Kind::bad_body, pos);
    std::size_t end = 0;
    if (!number_after(blk.doseLine, 0, blk.committed, &end)) return fail(Kind::bad_body, pos);
    // The search starts behind the committed dose, and number_after then starts at the label
    // found, so it takes the second "=" and not the first.
    const auto gen = blk.doseLine.find("Genetic Dose", end);
    if (gen != std::string::npos) {
      if (!number_after(blk.doseLine, gen, blk.genetic)) return fail(Kind::bad_body, pos);
      blk.hasGenetic = true;
    }
    b.blocks.push_back(std::move(blk));
  }
  // Can only be judged once all lines are used up; more blocks than wanted are accepted.
  if (b.blocks.size() < wanted) return fail(Kind::ended_early, 0);
  return f;
}

}  // namespace

// The base class is initialized before the members, so the message is built while file_ still
// holds its text; the moves come later.
DrtError::DrtError(Kind k, std::string file_, long line_, File read_)
    : std::runtime_error(what_of(k) + ": " + file_ + " line " + std::to_string(line_)),
      kind(k),
      file(std::move(file_)),
      line(line_),
      read(std::move(read_)) {}

// Passes over the nTgt * nLet target blocks and returns the first later one whose heading starts
// with prefix, or null. The pointer refers into body.blocks, so it lasts only while this File and
// that vector stay unchanged.
const Block* File::find(std::string_view prefix) const {
  const std::size_t first = static_cast<std::size_t>(body.nTgt) * static_cast<std::size_t>(body.nLet);
  for (std::size_t k = first; k < body.blocks.size(); ++k)
    if (body.blocks[k].heading.compare(0, prefix.size(), prefix) == 0) return &body.blocks[k];
  return nullptr;
}

File parse(const std::vector<std::string>& lines, bool head_only) { return parse_lines(lines, head_only, {}); }

File read(std::string_view path) {
  auto lines = read_all_lines(path);
  if (!lines) throw DrtError(Kind::cannot_open, std::string(path), 0);
  return parse_lines(*lines, false, path);
}

// Loads the whole file all the same; only the parsing stops early, and body keeps its defaults.
File read_head(std::string_view path) {
  auto lines = read_all_lines(path);
  if (!lines) throw DrtError(Kind::cannot_open, std::string(path), 0);
  return parse_lines(*lines, true, path);
}

}  // namespace qiro::drtfile
