#include "support/seeread.h"

#include <optional>

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::seefile {
namespace {

constexpr std::string_view kAnchor = "File with standard names";

bool is_anchor(const std::string& line) { return line.compare(0, kAnchor.size(), kAnchor) == 0; }

// Sequential header reading with fault bookkeeping.
struct Cursor {
  TextReader in;
  Header& h;
  bool next(std::string& line) {
    auto l = in.next();
    if (!l) {
      h.fault = Fault::ended_early;
      h.faultRecord = in.line_number() + 1;
      return false;
    }
    line = *l;
    return true;
  }
  bool bad() {
    h.fault = Fault::unreadable;
    h.faultRecord = in.line_number();
    return false;
  }
  bool too_large(const char* what) {
    h.fault = Fault::too_large;
    h.faultRecord = in.line_number();
    h.faultWhat = what;
    return false;
  }
};

// (I1,A79): a count in column 1 and the rest of the line.
bool read_count(Cursor& c, std::string& line, int& count) {
  if (!c.next(line)) return false;
  try {
    count = static_cast<int>(ff::read_int_field(line.substr(0, 1)));
  } catch (const std::exception&) {
    return c.bad();
  }
  return true;
}

bool read_region_rows(Cursor& c, int n, int nAge, std::vector<Region>& out) {
  for (int s = 0; s < n; ++s) {
    std::string line;
    if (!c.next(line)) return false;
    Region r;
    r.masses.assign(static_cast<std::size_t>(nAge), 0.0f);
    std::vector<ff::Target> targets{&r.name};
    for (auto& m : r.masses) targets.push_back(&m);
    bool done = false;
    ff::RecordSource src = [&]() -> std::optional<std::string> {
      if (done) return std::nullopt;
      done = true;
      return line;
    };
    try {
      if (ff::read_list(src, targets) < 1) return c.bad();
    } catch (const std::exception&) {
      return c.bad();
    }
    r.name = pad(r.name, 8);
    out.push_back(std::move(r));
  }
  return true;
}

bool read_body(Cursor& c, const Limits& lim) {
  Header& h = c.h;
  std::string line;
  if (!c.next(line)) return false;  // record 1
  for (int k = 0;; ++k) {
    if (k >= lim.max_before_anchor) {
      h.fault = Fault::no_anchor;
      h.faultRecord = c.in.line_number();
      return false;
    }
    if (!c.next(line)) return false;
    h.provenance.push_back(pad(line, 80));
    if (is_anchor(line)) break;
  }
  h.anchorRecord = c.in.line_number();

  if (!read_count(c, line, h.nAge)) return false;
  h.ageCountLine = pad(line, 80);
  if (h.nAge > lim.max_ages) return c.too_large("age groups");
  for (int k = 0; k < 3 * h.nAge; ++k) {
    if (!c.next(line)) return false;
    h.ageFileLines.push_back(pad(line, 80));
  }
  if (!read_count(c, line, h.nTitle)) return false;
  h.titleCountLine = pad(line, 80);
  for (int k = 0; k < h.nTitle; ++k) {
    if (!c.next(line)) return false;
    h.titleLines.push_back(pad(line, 80));
  }
  for (int k = 0; k < 4; ++k) {
    if (!c.next(line)) return false;
    h.decayLines.push_back(pad(line, 80));
  }

  try {
    if (!c.next(line)) return false;
    if (ff::read_list_from(line, h.doseQ) < 1) return c.bad();
    h.doseQ = pad(h.doseQ, 15);
    if (!c.next(line)) return false;
    if (ff::read_list_from(line, h.tabType) < 1) return c.bad();
    h.tabType = pad(h.tabType, 10);
    if (!c.next(line)) return false;
    if (ff::read_list_from(line, h.nuclide, h.halfLife, h.decayMode) < 1) return c.bad();
    h.nuclide = pad(h.nuclide, 7);
    if (!c.next(line)) return false;
    std::array<std::string, 6> f;
    if (ff::read_list_from(line, f[0], f[1], f[2], f[3], f[4], f[5]) < 6) return c.bad();
    for (int k = 0; k < 6; ++k) h.flags[k] = f[k].empty() ? ' ' : f[k][0];
    if (!c.next(line)) return false;  // "Age Group Name"
    for (int i = 0; i < h.nAge; ++i) {
      if (!c.next(line)) return false;
      std::string name;
      if (ff::read_list_from(line, name) < 1) return c.bad();
      h.ageNames.push_back(pad(name, 20));
    }
    if (!c.next(line)) return false;
    if (ff::read_list_from(line, h.nSrc, h.srcPerPage, h.pagesPerAge) < 3) return c.bad();
    if (h.nSrc > lim.max_sources) return c.too_large("source regions");
    if (h.nSrc < 0 || h.srcPerPage < 1 || h.pagesPerAge < 0) return c.bad();
    if (!c.next(line)) return false;  // "S. Region ..."
    if (!read_region_rows(c, h.nSrc, h.nAge, h.sources)) return false;
    if (!c.next(line)) return false;
    if (ff::read_list_from(line, h.nTgt) < 1) return c.bad();
    if (h.nTgt > lim.max_targets) return c.too_large("target regions");
    if (h.nTgt < 0) return c.bad();
    if (!c.next(line)) return false;  // "T. Region ..."
    if (!read_region_rows(c, h.nTgt, h.nAge, h.targets)) return false;
  } catch (const std::exception&) {
    return c.bad();
  }
  h.hdrLines = 22 + 4 * h.nAge + h.nTitle + h.nSrc + h.nTgt;
  return true;
}

}  // namespace

Header read_header(std::string_view path, const Limits& limits) {
  Header h;
  Cursor c{TextReader(), h};
  if (!c.in.open(path)) {
    h.fault = Fault::cannot_open;
    return h;
  }
  read_body(c, limits);
  return h;
}

RowFault read_row(RecordFile& file, long recno, int nValues, Row& row) {
  auto rec = file.read(recno);
  if (!rec) return RowFault::missing;
  std::string r = pad(*rec, std::max<std::size_t>(rec->size(), 10 + 10 * static_cast<std::size_t>(nValues)));
  row.target = r.substr(0, 8);
  row.letter = r[9];
  row.values.assign(static_cast<std::size_t>(std::max(nValues, 0)), 0.0f);
  try {
    for (int j = 0; j < nValues; ++j)
      row.values[j] = static_cast<float>(ff::read_real_field(std::string_view(r).substr(10 + 10 * j, 10), 3));
  } catch (const std::exception&) {
    return RowFault::unreadable;
  }
  return RowFault::none;
}

long find_anchor(RecordFile& file, int maxRecords) {
  for (long n = 1; n <= maxRecords; ++n) {
    auto rec = file.read(n);
    if (!rec) return 0;
    if (is_anchor(*rec)) return n;
  }
  return 0;
}

std::string value_field(float v) {
  if (v == 0.0f) return " 0.0      ";
  return ff::fmt("(1P,E10.3)", v);
}

}  // namespace qiro::seefile
