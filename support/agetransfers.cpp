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
    return ff::read_real_field(cols(line, static_cast<std::size_t>(22 + 11 * k), 11));
  } catch (const ff::FormatError&) {
    return std::nullopt;
  }
}

RateTable read_bladder_rates(std::string_view path, int maxAges) {
  RateTable r;
  TextReader in;
  if (!in.open(path)) {
    r.fault = Fault::cannot_open;
    return r;
  }
  auto fail = [&](Fault f) {
    r.fault = f;
    r.faultLine = in.line_number();
    return r;
  };
  if (!in.next()) return fail(Fault::ended_early);
  auto line = in.next();
  if (!line) return fail(Fault::ended_early);
  const auto n = age_count(*line);
  if (!n || *n < 1 || *n > maxAges) return fail(Fault::bad_count);
  for (int k = 0; k < kHeaderLinesAfterCount; ++k)
    if (!in.next()) return fail(Fault::ended_early);
  for (int k = 0; k < *n; ++k) {
    line = in.next();
    if (!line) return fail(Fault::ended_early);
    const auto a = age_line(*line);
    if (!a || (!r.ages.empty() && a->age <= r.ages.back())) return fail(Fault::bad_age);
    r.ages.push_back(a->age);
    r.labels.push_back(a->label);
  }
  line = in.next();
  if (!line) return fail(Fault::ended_early);
  if (is_end_line(*line)) return fail(Fault::no_transfer);
  r.first = transfer_names(*line);
  for (int k = 0; k < *n; ++k) {
    const auto v = transfer_rate(*line, k);
    if (!v) return fail(Fault::bad_rate);
    r.first.rates.push_back(*v);
  }
  r.rates = r.first.rates;
  return r;
}

}  // namespace qiro::agetrans
