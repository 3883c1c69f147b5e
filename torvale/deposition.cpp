#include "torvale/deposition.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "platform/fortran_format.h"
#include "platform/recordfile.h"
#include "platform/textfile.h"
#include "support/pchip.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

// log10 of the anchor AMADs 0.1, 0.2, 2, 10 and 20 micrometres.
constexpr float kLog01 = -1.0f;
constexpr float kLog02 = -0.69897f;
constexpr float kLog2 = 0.30103f;
constexpr float kLog10 = 1.0f;
constexpr float kLog20 = 1.30103f;

// Probit interpolation in log10(AMAD) between the anchors (la1, p1) and (la2, p2).
float probit(float la, float la1, float p1, float la2, float p2) {
  const float z1 = PhiInv(p1);
  const float z2 = PhiInv(p2);
  const float z = z1 + (z2 - z1) * (la - la1) / (la2 - la1);
  return Phi(z);
}

// Ages of the table rows, days: 100 d for the first, then the standard ages from 1 year on.
constexpr int kRowAge[kDepRows + 1] = {0, 100, kStdAgeDays[2], kStdAgeDays[3], kStdAgeDays[4], kStdAgeDays[5],
                                       kStdAgeDays[6]};

}  // namespace

float Phi(float x) {
  if (x < 0.0f) return 1.0f - Phi(-x);
  const float s = 1.0f + x * (0.196854f + x * (0.115194f + x * (0.000344f + x * 0.019527f)));
  return 1.0f - 0.5f / (s * s * s * s);
}

float PhiInv(float p) {
  if (p > 0.5f) return -PhiInv(1.0f - p);
  const float t = std::sqrt(-2.0f * std::log(p));
  const float num = 2.515517f + t * (0.802853f + t * 0.010328f);
  const float den = 1.0f + t * (1.432788f + t * (0.189269f + t * 0.001308f));
  return -(t - num / den);
}

void AMADPAR(float AMAD, float& D1, float& D2, float& D3) {
  if (AMAD == 0.0f) {
    D1 = 0.30f;
    D2 = 0.08f;
    D3 = 0.25f;
    return;
  }
  if (AMAD <= 0.1f) {
    D1 = 0.10f;
    D2 = 0.17f;
    D3 = 0.615f;
    return;
  }
  if (AMAD >= 20.0f) {
    D1 = 0.95f;
    D2 = 0.035f;
    D3 = 0.015f;
    return;
  }
  const float la = std::log10(AMAD);
  if (AMAD < 0.2f) {
    D1 = probit(la, kLog02, 0.05f, kLog01, 0.10f);
    D2 = probit(la, kLog02, 0.08f, kLog01, 0.17f);
    D3 = probit(la, kLog02, 0.50f, kLog01, 0.615f);
  } else if (AMAD <= 10.0f) {
    D1 = probit(la, kLog02, 0.05f, kLog2, 0.50f);
    D2 = 0.08f;
    D3 = probit(la, kLog02, 0.50f, kLog10, 0.05f);
  } else {
    D1 = probit(la, kLog10, 0.875f, kLog20, 0.95f);
    D2 = probit(la, kLog10, 0.08f, kLog20, 0.035f);
    D3 = probit(la, kLog10, 0.05f, kLog20, 0.015f);
  }
}

namespace {

struct DepHeader {
  int NAMAD = 0;
  int M = 0;
  std::vector<double> lnAmad;  // natural logarithms of the tabulated AMADs
  std::string format;          // format text of the data records
  int RECL = 0;                // record length the file states
};

[[noreturn]] void dep_fatal(RunContext& ctx, const std::string& what, const std::string& detail = "") {
  std::vector<std::string> lines{" **** FATAL ERROR in subr. DEP66: " + what};
  if (!detail.empty()) lines.push_back("      " + detail);
  lines.back() += " ****";
  fatal(ctx, lines);
}

// Record 2, the AMAD records and the record with RECL and the data format.
DepHeader read_dep_header(RunContext& ctx, const std::string& path) {
  TextReader in(path);
  if (!in.is_open()) dep_fatal(ctx, "unable to open file", "\"" + rtrim(path) + "\"");
  DepHeader h;
  auto line = [&]() -> std::string {
    auto l = in.next();
    if (!l) dep_fatal(ctx, "end of file in the header of", "\"" + rtrim(path) + "\"");
    return *l;
  };
  try {
    line();
    const std::string r2 = line();
    h.NAMAD = static_cast<int>(ff::read_int_field(cols(r2, 0, 4)));
    h.M = static_cast<int>(ff::read_int_field(cols(r2, 4, 4)));
    if (h.NAMAD < 0) dep_fatal(ctx, "negative number of AMAD values in", "\"" + rtrim(path) + "\"");
    int left = h.NAMAD;
    do {
      const std::string r = line();
      for (int k = 0; k < 15 && left > 0; ++k, --left)
        h.lnAmad.push_back(ff::read_real_field(cols(r, 6 * k, 6)));
    } while (left > 0);
    const std::string r4 = line();
    h.RECL = static_cast<int>(ff::read_int_field(cols(r4, 0, 4)));
    h.format = rtrim(cols(r4, 5, 12));
  } catch (const ff::FormatError&) {
    dep_fatal(ctx, "unreadable header line " + std::to_string(in.line_number()) + " in",
              "\"" + rtrim(path) + "\"");
  }
  if (h.M < 1 || h.M > kMaxDepEntries)
    dep_fatal(ctx, "number of deposition entries M =" + ff::fmt("(I4)", h.M),
              "is outside 1 to " + std::to_string(kMaxDepEntries) + " in \"" + rtrim(path) + "\"");
  if (h.NAMAD == 1) dep_fatal(ctx, "at least two AMAD values are needed in", "\"" + rtrim(path) + "\"");
  for (size_t k = 0; k < h.lnAmad.size(); ++k) {
    const double a = h.lnAmad[k];
    if (!(a > 0.0) || (k > 0 && !(a > std::exp(h.lnAmad[k - 1]))))
      dep_fatal(ctx, "AMAD values must be positive and increasing in", "\"" + rtrim(path) + "\"");
    h.lnAmad[k] = std::log(a);
  }
  return h;
}

}  // namespace

void DEP66(RunContext& ctx, ModelState& model, char Exposure, float AMAD) {
  // 1. Locate the deposition file.
  const std::string path = locate_model_file(ctx, "icrp66.dep", "", "ini ", "", false);
  // 2-3. Header, then the data records by record number.
  const DepHeader h = read_dep_header(ctx, path);
  ff::Format fmt_rec(" ");
  if (h.NAMAD > 0) {
    try {
      fmt_rec = ff::Format(h.format);
    } catch (const ff::FormatError&) {
      dep_fatal(ctx, "the record format \"" + h.format + "\" cannot be read in", "\"" + rtrim(path) + "\"");
    }
  }
  RecordFile rf;
  if (!rf.open(path, RecordFile::Mode::read)) dep_fatal(ctx, "unable to open file", "\"" + rtrim(path) + "\"");
  // The records are read by number: the stated length must be the file's own (with or
  // without its line end), or every record read would be the wrong one.
  if (h.RECL != rf.record_length() && h.RECL != rf.record_length() + rf.line_end_length())
    dep_fatal(ctx, "record length" + ff::fmt("(I5)", h.RECL) + " stated in the file differs from its records (" +
                       std::to_string(rf.record_length()) + " characters)",
              "\"" + rtrim(path) + "\"");
  LungDeposition& dep = model.dep;
  dep.M = h.M;
  // 4. Point of evaluation.
  const double xe = h.NAMAD > 0 ? std::log(static_cast<double>(AMAD)) : 0.0;
  if (h.NAMAD > 0 && (!(AMAD > 0.0f) || xe < h.lnAmad.front() || xe > h.lnAmad.back())) {
    if (!(AMAD > 0.0f)) dep_fatal(ctx, "AMAD must be positive for the deposition table; AMAD =" + ff::fmt("(1PE10.3)", AMAD));
    report(ctx, {" **** Warning in subr. DEP66: AMAD =" + ff::fmt("(F8.3)", AMAD) +
                     " is outside the tabulated range;",
                 "      the deposition fractions are extrapolated ****"});
  }
  bool skip = false;
  // 6. One entry from one record.
  auto entry = [&](int record) -> float {
    auto rec = rf.read(record);
    if (!rec) dep_fatal(ctx, "record" + ff::fmt("(I4)", record) + " is missing in", "\"" + rtrim(path) + "\"");
    if (h.NAMAD == 0) {
      try {
        return static_cast<float>(ff::read_real_field(rec->size() > 97 ? rec->substr(97, 10) : std::string()));
      } catch (const ff::FormatError&) {
        dep_fatal(ctx, "unreadable fraction in record" + ff::fmt("(I4)", record) + " of",
                  "\"" + rtrim(path) + "\"");
      }
    }
    std::string label;
    std::vector<double> frac(h.NAMAD);
    std::vector<ff::Target> targets{&label};
    for (auto& f : frac) targets.push_back(&f);
    try {
      ff::read_record(fmt_rec, *rec, targets);
    } catch (const std::exception&) {
      dep_fatal(ctx, "unreadable fractions in record" + ff::fmt("(I4)", record) + " of",
                "\"" + rtrim(path) + "\"");
    }
    for (auto& f : frac) {
      if (!(f > 0.0))
        dep_fatal(ctx, "deposition fractions must be positive; record" + ff::fmt("(I4)", record) + " of",
                  "\"" + rtrim(path) + "\"");
      f = std::log(f);
    }
    std::vector<double> d(h.NAMAD);
    int ierr = 0;
    PCHIM(h.NAMAD, h.lnAmad.data(), frac.data(), d.data(), 1, ierr);
    if (ierr < 0) dep_fatal(ctx, "DPCHIM IERR =" + ff::fmt("(I4)", ierr));
    double fe = 0.0;
    DPCHFE(h.NAMAD, h.lnAmad.data(), frac.data(), d.data(), 1, skip, 1, &xe, &fe, ierr);
    if (ierr < 0) dep_fatal(ctx, "DPCHFE IERR =" + ff::fmt("(I4)", ierr));
    return static_cast<float>(std::exp(fe));
  };
  // Checks a row: every fraction and the total deposit within [0, 1].
  auto check_row = [&](int row) {
    double total = 0.0;
    for (int k = 1; k <= h.M; ++k) {
      const float f = dep.table[row][k];
      if (!(f >= 0.0f && f <= 1.0f))
        dep_fatal(ctx, "deposition fraction" + ff::fmt("(1PE11.3)", f) + " of entry" + ff::fmt("(I3)", k),
                  "is not a fraction (0 to 1) for AMAD =" + ff::fmt("(F8.3)", AMAD));
      total += f;
    }
    if (!(total <= 1.0 + 1e-6))
      dep_fatal(ctx, "total deposit" + ff::fmt("(1PE11.3)", total) + " exceeds 1",
                "for AMAD =" + ff::fmt("(F8.3)", AMAD));
  };
  // 5. Occupational: record 90 + k into row 1; environmental: the six age blocks.
  if (Exposure == 'o' || Exposure == 'O') {
    for (int k = 1; k <= h.M; ++k) dep.table[1][k] = entry(90 + k);
    check_row(1);
  } else {
    for (int j = 1; j <= kDepRows; ++j) {
      for (int k = 1; k <= h.M; ++k) dep.table[j][k] = entry(7 + (j - 1) * (h.M + 2) + k - 1);
      check_row(j);
    }
  }
  // 8. Close.
  rf.close();
}

void initcond_deposition(RunContext& ctx, const ModelState& model, char LungModel, char ClassLetter,
                         char Exposure, int age, std::vector<double>& c) {
  const LungDeposition& dep = model.dep;
  auto set = [&](int j, double v) {
    if (j >= 1 && j < static_cast<int>(c.size())) c[j] = v;
  };
  double total = 0.0;
  if (LungModel == 'a') {
    const auto& p = dep.table[1];
    set(1, dep.D1 * p[1]);
    set(2, dep.D1 * p[2]);
    set(3, dep.D2 * p[3]);
    set(4, dep.D2 * p[4]);
    set(5, dep.D3 * p[5]);
    set(6, dep.D3 * p[6]);
    if (std::tolower(static_cast<unsigned char>(ClassLetter)) != 'd') {
      set(7, dep.D3 * p[7]);
      set(8, dep.D3 * p[8]);
    }
  } else {
    // The row of the age at intake, linear between the standard ages; row 1 for workers.
    int lo = 1, hi = 1;
    double w = 1.0;
    if (Exposure != 'o' && Exposure != 'O') {
      if (age <= kRowAge[1]) {
        lo = hi = 1;
      } else if (age >= kRowAge[kDepRows]) {
        lo = hi = kDepRows;
      } else {
        for (int i = 1; i < kDepRows; ++i) {
          if (age == kRowAge[i]) {
            lo = hi = i;
            break;
          }
          if (kRowAge[i] < age && age < kRowAge[i + 1]) {
            lo = i;
            hi = i + 1;
            w = static_cast<double>(kRowAge[i + 1] - age) / static_cast<double>(kRowAge[i + 1] - kRowAge[i]);
            break;
          }
        }
      }
    }
    const int M = std::min(dep.M, kMaxDepEntries);
    for (int j = 1; j <= dep.N; ++j) {
      double v = 0.0;
      if (j <= M) v = w * dep.table[lo][j] + (1.0 - w) * dep.table[hi][j];
      set(j, v);
    }
  }
  for (size_t j = 1; j < c.size(); ++j) total += c[j];
  if (total == 0.0)
    report(ctx, {" **** Warning in INITCOND: the total deposit in the respiratory tract is zero;",
                 "      check the lung model file and its deposition fractions ****"});
}

}  // namespace qiro::torvale
