/*
 * Cuts fixed columns out of transfer-file lines and converts them, reporting an unreadable number
 * as nullopt instead of an exception. read_bladder_rates drives these helpers strictly in file
 * order, since the count read first fixes how many age lines and rate fields follow. It turns
 * every nullopt, early end or broken rule into an AgeTransferError, so a returned table is
 * complete.
 */
#include "support/agetransfers.h"

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::agetrans {

bool is_end_line(std::string_view line) { return cols(line, 0, 8) == "EOF Data"; }

std::optional<int> age_count(std::string_view line) {
  try {
    return static_cast<int>(ff::read_int_field(cols(line, 0, 3)));
  } catch (const ff::FormatError&) {
    return std::nullopt;
  }
}

std::optional<AgeLine> age_line(std::string_view line) {
  AgeLine a;
  try {
    a.age = static_cast<int>(ff::read_int_field(cols(line, 0, 5)));
  } catch (const ff::FormatError&) {
    return std::nullopt;
  }
  a.label = cols(line, 6, 8);
  return a;
}

Transfer transfer_names(std::string_view line) {
  Transfer t;
  t.donor = cols(line, 0, 10);
  t.receiver = cols(line, 12, 10);
  return t;
}

std::optional<double> transfer_rate(std::string_view line, int k) {
  try {
    // Rate fields are 11 columns wide and follow the 22 columns of names, so k = 2 starts at
    // offset 44.
    return ff::read_real_field(cols(line, static_cast<std::size_t>(22 + 11 * k), 11));
  } catch (const ff::FormatError&) {
    return std::nullopt;
  }
}

namespace {
[[noreturn]] void fail_at(AgeTransferError::Kind k, std::string_view path, int line) {
  throw AgeTransferError(k, std::string(path), line);
}
}  // namespace

AgeTransferError::AgeTransferError(Kind k, std::string file_, int line_)
    : std::runtime_error("age-dependent transfer file cannot be read: " + file_ + " line " + std::to_string(line_)),
      kind(k),
      file(std::move(file_)),
      line(line_) {}

RateTable read_bladder_rates(std::string_view path, int maxAges) {
  RateTable r;
  TextReader in;
  using Kind = AgeTransferError::Kind;
  if (!in.open(path)) throw AgeTransferError(Kind::cannot_open, std::string(path), 0);
  auto fail = [&](Kind k) { fail_at(k, path, in.line_number()); };
  if (!in.next()) fail(Kind::ended_early);
  auto line = in.next();
  if (!line) fail(Kind::ended_early);
  const auto n = age_count(*line);
  // A count of at least 1 guarantees that the first transfer line is asked for at least one rate.
  if (!n || *n < 1 || *n > maxAges) fail(Kind::bad_count);
  for (int k = 0; k < kHeaderLinesAfterCount; ++k)
    if (!in.next()) fail(Kind::ended_early);
  for (int k = 0; k < *n; ++k) {
    line = in.next();
    if (!line) fail(Kind::ended_early);
    const auto a = age_line(*line);
    // Ages must rise strictly, so a repeated age is refused as well as a smaller one.
    if (!a || (!r.ages.empty() && a->age <= r.ages.back())) fail(Kind::bad_age);
    r.ages.push_back(a->age);
    r.labels.push_back(a->label);
  }
  line = in.next();
  if (!line) fail(Kind::ended_early);
  // Tested before the names are cut, or the end line would be taken for a transfer.
  if (is_end_line(*line)) fail(Kind::no_transfer);
  r.first = transfer_names(*line);
  for (int k = 0; k < *n; ++k) {
    const auto v = transfer_rate(*line, k);
    if (!v) fail(Kind::bad_rate);
    r.first.rates.push_back(*v);
  }
  r.rates = r.first.rates;
  return r;
}

}  // namespace qiro::agetrans
