/*
 * Switches the active case between absorbed and equivalent dose. SwitchDoseType takes the stem
 * from the first line of the case list, has locate find the dose and table records of the request
 * file, and finds the list line after "End List". Only then does it build both new contents in
 * memory and write them, the request first. Lines keep their own line ends and the request is
 * patched in place as bytes, so record positions do not move.
 */
#include "menu/doseswitch.h"

#include <fstream>
#include <optional>

#include "platform/paths.h"
#include "platform/recordfile.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::menu {

namespace {

std::optional<std::string> read_bytes(const std::string& path) {
  std::ifstream in(fs::resolve(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool write_bytes_atomic(const std::string& path, const std::string& bytes) {
  AtomicTextWriter out(path);
  if (!out.is_open()) return false;
  out.writer().write(bytes);
  return out.commit();
}

std::string joined(const std::vector<RawLine>& lines) {
  std::string s;
  for (const auto& l : lines) s += l.text + l.end;
  return s;
}

// Where the dose and table records of a request file lie, found by record number.
struct DoseRecords {
  std::int64_t dose = 0;  // record number of the dose record; the table record follows
  std::string dose_text;
  std::size_t stride = 0;  // bytes per record with its line end
};

enum class Locate { found, not_located, unknown_dose };

Locate locate(const std::string& req, DoseRecords& where) {
  RecordFile f;
  if (!f.open(req, RecordFile::Mode::read)) return Locate::not_located;
  // The new quantity fills 15 bytes; in a shorter record it would run over into what follows.
  if (f.record_length() < 15) return Locate::not_located;
  std::int64_t n = 1;
  for (;; ++n) {
    const auto r = f.read(n);
    if (!r) return Locate::not_located;  // no "END NUCLI", or a record out of its place
    if (r->compare(0, 9, "END NUCLI") == 0) break;
  }
  const auto dose = f.read(n + 1);
  const auto table = f.read(n + 2);
  if (!dose || !table) return Locate::not_located;
  where.dose = n + 1;
  where.dose_text = *dose;
  where.stride = static_cast<std::size_t>(f.record_length() + f.line_end_length());
  // The old text also sets the direction of the switch, so a record that is neither quantity
  // cannot be turned.
  if (dose->compare(0, 8, "ABSORBED") == 0 || dose->compare(0, 15, "EQUIVALENT DOSE") == 0) return Locate::found;
  return Locate::unknown_dose;
}

}  // namespace

std::optional<std::vector<RawLine>> read_raw_lines(const std::string& path) {
  const auto bytes = read_bytes(path);
  if (!bytes) return std::nullopt;
  std::vector<RawLine> lines;
  std::size_t pos = 0;
  while (pos < bytes->size()) {
    const auto lf = bytes->find('\n', pos);
    RawLine l;
    if (lf == std::string::npos) {
      l.text = bytes->substr(pos);
      pos = bytes->size();
    } else {
      // The test lf > pos keeps the look-back inside this line when it is empty.
      const bool cr = lf > pos && (*bytes)[lf - 1] == '\r';
      l.text = bytes->substr(pos, lf - pos - (cr ? 1 : 0));
      l.end = cr ? "\r\n" : "\n";
      pos = lf + 1;
    }
    if (l.end.empty() && l.text == "\x1a") break;  // a trailing Ctrl-Z
    lines.push_back(std::move(l));
  }
  return lines;
}

int end_list_index(const std::vector<RawLine>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lower(pad(lines[i].text, 8)) == "end list") return static_cast<int>(i);
  return -1;
}

SwitchResult SwitchDoseType() {
  using O = SwitchResult::Outcome;
  SwitchResult res;
  auto list = read_raw_lines(kCaseList);
  // An unreadable or empty list gives an empty stem, and the test below then returns; past it, the
  // list has at least one line.
  const std::string stem = list && !list->empty() ? rtrim(pad((*list)[0].text, 8)) : "";
  const std::string req = stem + ".req";
  if (stem.empty() || !fs::file_exists(req)) {
    res.outcome = O::no_request;
    return res;
  }
  // 1. The request file: its dose and table records.
  DoseRecords where;
  switch (locate(req, where)) {
    case Locate::not_located:
      res.outcome = O::not_located;
      return res;
    case Locate::unknown_dose:
      res.outcome = O::unknown_dose;
      return res;
    case Locate::found:
      break;
  }
  const bool to_equivalent = where.dose_text.compare(0, 8, "ABSORBED") == 0;
  // Both quantities are 15 characters, the second padded with blanks, and both table texts are 10,
  // so each replacement keeps the file's length.
  res.quantity = to_equivalent ? "EQUIVALENT DOSE" : "ABSORBED DOSE  ";
  const std::string table = to_equivalent ? "TOTAL ONLY" : "LOW-HI LET";

  // 2. The case list: the line after "End List" is the one GUNDRA reads.
  const int e = end_list_index(*list);
  if (e < 0 || e + 1 >= static_cast<int>(list->size())) {
    res.outcome = O::no_quantity;
    return res;
  }

  // 3. Both files, each under a temporary name; the request put back if the list fails.
  const auto old_req = read_bytes(req);
  if (!old_req) {
    res.outcome = O::write_failed;
    return res;
  }
  std::string new_req = *old_req;
  // Record numbers start at 1. For dose record 41 and a stride of 82 bytes the offset is 40 * 82 =
  // 3280, and the table record starts at 3362.
  const std::size_t at = static_cast<std::size_t>(where.dose - 1) * where.stride;
  new_req.replace(at, 15, res.quantity);
  new_req.replace(at + where.stride, 10, table);
  (*list)[static_cast<std::size_t>(e + 1)].text = res.quantity;
  if (!write_bytes_atomic(req, new_req)) {
    res.outcome = O::write_failed;
    return res;
  }
  if (!write_bytes_atomic(kCaseList, joined(*list))) {
    // The request has already been replaced, so its old bytes are written back to keep it in step
    // with the unchanged list.
    write_bytes_atomic(req, *old_req);
    res.outcome = O::write_failed;
    return res;
  }
  res.outcome = O::switched;
  res.quantity_line = e + 2;
  return res;
}

}  // namespace qiro::menu
