/*
 * Turns one activity table into printed rows of excretion and retention. For each chain member,
 * MemberBlocks sums the columns picked by AssignColumns into series over the file's times, scales
 * the bladder series by VoidingRate, and lets Interp fit derivatives before it evaluates or
 * integrates the series at fixed output times. The rates come from the table that RdAgeTab fills
 * from the path found by IniFolder. Interp records errors in the caller's ierr, which MemberBlocks
 * checks after the fit and again after each member's rows.
 */
#include "tabulators/nustavs/nustavs.h"

#include <cmath>

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/agetransfers.h"
#include "support/text.h"
#include "utilsupport/bannertext.h"
#include "utilsupport/pchip.h"

namespace qiro::nustavs {
namespace {

// Items of a free-form record: blank- or comma-separated, quoted items kept with their quotes.
std::vector<std::string> items(const std::string& line) {
  std::vector<std::string> out;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && (line[k] == ' ' || line[k] == ',' || line[k] == '\t')) ++k;
    if (k >= line.size()) break;
    std::size_t e = k;
    if (line[k] == '\'') {
      e = line.find('\'', k + 1);
      // A quoted item keeps its inner blanks; when the closing quote is missing, it runs to the
      // end of the line.
      e = e == std::string::npos ? line.size() : e + 1;
    } else {
      while (e < line.size() && line[e] != ' ' && line[e] != ',' && line[e] != '\t') ++e;
    }
    out.push_back(line.substr(k, e - k));
    k = e;
  }
  return out;
}

std::string without_blanks(const std::string& s) {
  std::string o;
  for (char c : s)
    if (c != ' ') o += c;
  return o;
}

// One series of a member over the times, with its derivatives.
struct Series {
  // When false, f and d stay empty and Interp returns 0 without touching them.
  bool present = false;
  std::vector<double> f, d;
};

struct Member {
  Series ef, eu, wb, thy, liv, skel, lung, et;
};

// Keeps references to the times and to ierr, so both must outlive it. prepare must run on a series
// before at or integral, which read the derivatives it stores.
class Interp {
 public:
  Interp(const std::vector<double>& x, int& ierr) : x_(x), ierr_(ierr) {}
  void prepare(Series& s) {
    if (!s.present) return;
    // The derivative array gets its full size here because PCHIM writes through the bare pointer.
    s.d.assign(s.f.size(), 0.0);
    int e = 0;
    util::PCHIM(static_cast<int>(x_.size()), x_.data(), s.f.data(), s.d.data(), e);
    note(e);
  }
  double at(const Series& s, double t) {
    if (!s.present) return 0.0;
    int skip = 0;
    double v = 0.0;
    int e = 0;
    util::DPCHFE(static_cast<int>(x_.size()), x_.data(), s.f.data(), s.d.data(), skip, 1, &t, &v, e);
    note(e);
    return v;
  }
  double integral(const Series& s, double a, double b) {
    if (!s.present) return 0.0;
    int skip = 0;
    int e = 0;
    const double v =
        util::PCHIA(static_cast<int>(x_.size()), x_.data(), s.f.data(), s.d.data(), skip, a, b, e);
    note(e);
    return v;
  }

 private:
  void note(int e) {
    // Only negative codes are errors; positive ones, such as PCHIM's count of changes in
    // direction, are let through. The first error is kept and later ones do not replace it.
    if (e < 0 && ierr_ == 0) ierr_ = e;
  }
  const std::vector<double>& x_;
  int& ierr_;
};

std::string value_field(double v) { return ff::fmt("(1PE10.3)", static_cast<float>(v)); }

}  // namespace

State::State(tab::Screen& s) : scr(s), banner([](std::string_view t) { return util::BannerText(t); }) {}

std::optional<std::string> IniFolder(const std::string& ini, const std::string& name) {
  const auto lines = read_all_lines(ini);
  if (!lines) return std::nullopt;
  // The quotes are part of the comparison, so a key written without them does not match. Blanks
  // inside the quoted key are dropped, which lets a blank-filled key match.
  const std::string sought = "'" + upper(name) + "'";
  for (const auto& line : *lines) {
    const auto it = items(line);
    if (it.size() < 2) continue;
    if (upper(without_blanks(it[0])) != sought) continue;
    const std::string& v = it[1];
    return v.size() >= 2 && v.front() == '\'' && v.back() == '\'' ? v.substr(1, v.size() - 2) : v;
  }
  return std::nullopt;
}

bool RdAgeTab(State& st, const std::string& path) {
  // Cleared before reading, so a failure leaves no rates from an earlier call.
  st.table = {};
  agetrans::RateTable r;
  try {
    r = agetrans::read_bladder_rates(path, kMaxAges);
  } catch (const agetrans::AgeTransferError& e) {
    using Kind = agetrans::AgeTransferError::Kind;
    std::string why;
    switch (e.kind) {
      case Kind::cannot_open: why = "the file cannot be opened"; break;
      case Kind::bad_count: why = "the number of ages is not 1 to 20"; break;
      case Kind::bad_age: why = "an age cannot be read or the ages do not ascend"; break;
      case Kind::bad_rate: why = "a voiding rate cannot be read"; break;
      default: why = "the file ends before the voiding rates"; break;
    }
    st.scr.line("Unable to read the voiding rates of file " + path + ":");
    st.scr.line(why + (e.line > 0 ? " (line " + std::to_string(e.line) + ")." : "."));
    st.scr.line("Urinary excretion is computed without voiding rates (as 0).");
    return false;
  }
  st.table.ages = r.ages;
  st.table.rates = r.rates;
  return true;
}

// The ages must ascend. With ages 100 and 300 and rates 40 and 20, A = 150 gives 40 + 50 * (20 -
// 40) / 200 = 35.
double VoidingRate(const AgeTable& t, double A) {
  const std::size_t n = t.ages.size();
  if (n == 0) return 0.0;
  if (A > t.ages[n - 1]) return t.rates[n - 1];
  if (A <= t.ages[0]) return t.rates[0];
  // The two tests above leave A between the first and last ages, so the search stops inside the
  // table.
  std::size_t m = 1;
  while (t.ages[m] < A) ++m;
  return t.rates[m - 1] + (A - t.ages[m - 1]) * (t.rates[m] - t.rates[m - 1]) / (t.ages[m] - t.ages[m - 1]);
}

// Names compare with regard to case. Single compartments and bones need the full name, whereas
// lung and ET regions match by prefix, so several columns can join one series. Other names are
// ignored, and a repeated single name keeps its last column.
Columns AssignColumns(const std::vector<std::string>& names) {
  Columns c;
  auto starts = [](const std::string& n, const char* p) { return n.rfind(p, 0) == 0; };
  for (int j = 0; j < static_cast<int>(names.size()); ++j) {
    const std::string& n = names[j];
    if (n == "UB_Cont") c.ub = j;
    else if (n == "LLI_Cont") c.lli = j;
    else if (n == "Retained") c.retained = j;
    else if (n == "Thyroid") c.thyroid = j;
    else if (n == "Liver") c.liver = j;
    else if (n == "C_Bone-S" || n == "C_Bone-V" || n == "T_Bone-S" || n == "T_Bone-V" || n == "R_Marrow")
      c.skeleton.push_back(j);
    else if (starts(n, "AI") || starts(n, "bbe") || starts(n, "BBi") || starts(n, "LN-Th"))
      c.lung.push_back(j);
    else if (starts(n, "ET2") || starts(n, "ET1") || starts(n, "LN-ET"))
      c.et.push_back(j);
  }
  return c;
}

std::string IntakeText(const actfile::Head& h) {
  const std::string age = std::to_string(h.counts.ExpAge);
  const actfile::Intake& in = h.intake;
  switch (h.counts.InMode) {
    case 'h':
      return "Inhalation: Age(d)=" + age + " Type=" + in.lungText + " f_1 = " + in.f1Text + " AMAD(" + '\xE6' +
             "m)=" + in.amadText;
    case 'g': return "Ingestion: Age(d)=" + age + " f1=" + in.f1Text;
    // Any mode other than h and g is worded as an injection.
    default: return "Injection: Age(d)=" + age;
  }
}

std::optional<std::vector<std::string>> MemberBlocks(const actfile::Table& t, const Columns& c, const AgeTable& ages,
                                                     int& ierr) {
  ierr = 0;
  const int N = static_cast<int>(t.times.size());
  const int nNuc = static_cast<int>(t.members.size());
  const double last = N > 0 ? t.times.back() : 0.0;
  const double age0 = t.head.counts.ExpAge;
  const bool lungs = !c.lung.empty();
  Interp ip(t.times, ierr);
  if (N < 2) {
    ierr = -1;  // a single time cannot be interpolated
    return std::nullopt;
  }
  std::vector<std::string> out;
  for (int i = 0; i < nNuc; ++i) {
    Member m;
    // Adds the listed columns at each time. An empty list with present set gives a series of
    // zeros, while an absent series is left without values.
    auto sum = [&](Series& s, const std::vector<int>& cols, bool present) {
      s.present = present;
      if (!present) return;
      s.f.assign(N, 0.0);
      for (int k = 0; k < N; ++k)
        for (int j : cols) s.f[k] += t.value(k, i, j);
    };
    auto one = [&](int j) { return j >= 0 ? std::vector<int>{j} : std::vector<int>{}; };
    sum(m.ef, one(c.lli), true);
    sum(m.eu, one(c.ub), true);
    // Bladder content times the voiding rate at the attained age (intake age plus time, in days)
    // gives excretion per day. This must precede prepare, since the derivatives are fitted to the
    // scaled values.
    for (int k = 0; k < N; ++k) m.eu.f[k] *= VoidingRate(ages, t.times[k] + age0);
    sum(m.wb, one(c.retained), c.retained >= 0);
    sum(m.thy, one(c.thyroid), c.thyroid >= 0);
    sum(m.liv, one(c.liver), c.liver >= 0);
    sum(m.skel, c.skeleton, !c.skeleton.empty());
    sum(m.lung, c.lung, lungs);
    // ET follows the lung flag, not its own columns, because the heading prints R_lung and R_ET
    // together; without ET columns its values are 0.
    sum(m.et, c.et, lungs);
    for (Series* s : {&m.ef, &m.eu, &m.wb, &m.thy, &m.liv, &m.skel, &m.lung, &m.et}) ip.prepare(*s);
    if (ierr < 0) return std::nullopt;

    // The member's name is needed only to tell several blocks apart.
    if (nNuc >= 2) out.push_back(t.members[i]);
    out.push_back("          ----- E_f(t) -----  ----- E_u(t) -----");
    // The headings must keep the order and conditions used in others, or the values would stand
    // under the wrong names. R_WB is printed in any case, as 0 when there is no Retained column.
    std::string head = "  T(d)      24-h   Cumulative   24-h   Cumulative  R_WB    ";
    if (m.thy.present) head += "R_Thyroid ";
    if (m.liv.present) head += "R_Liver   ";
    if (m.skel.present) head += "R_Skelton ";
    if (lungs) head += "R_lung     R_ET   ";
    out.push_back(head);

    auto others = [&](double tt, bool first) {
      std::string r;
      for (const Series* s : {&m.wb, &m.thy, &m.liv, &m.skel, &m.lung, &m.et}) {
        // The row for time 0 takes the first stored value directly instead of interpolating.
        if (s == &m.wb || s->present) r += value_field(!s->present ? 0.0 : first ? s->f[0] : ip.at(*s, tt));
      }
      return r;
    };
    auto excretion = [&](const Series& s, double tt, double from) {
      const double cumulative = ip.integral(s, 0.0, tt);
      // The amount for the period is integrated only while the rate at its end is positive;
      // otherwise it is printed as 0.
      const double day = ip.at(s, tt) > 0.0 ? ip.integral(s, from, tt) : 0.0;
      return value_field(day) + value_field(cumulative);
    };
    // Time 0.
    out.push_back(ff::fmt("(1PE8.1)", 0.0) + std::string(value_field(0.0)) + value_field(0.0) + value_field(0.0) +
                  value_field(0.0) + others(0.0, true));
    // Hours.
    double tt = 0.0;
    // Rows at 4, 8, 12, 16 and 20 hours. Less than a day has passed, so the 24-h integral starts
    // at 0 and equals the cumulative one whenever the rate is positive.
    for (int k = 1; k <= 5; ++k) {
      tt += 1.0 / 6.0;
      if (tt > last) break;
      // Rounded, not cut, because the repeated sum of 1/6 may fall just below a whole hour.
      out.push_back("  " + ff::fmt("(I2)", static_cast<int>(std::lround(24.0 * tt))) + " h  " +
                    excretion(m.ef, tt, 0.0) + excretion(m.eu, tt, 0.0) + others(tt, false));
    }
    // Days.
    bool done = false;
    // Five decades of 15 multipliers run from 1 to 90000 days. The times ascend, so the first one
    // past the file's last time ends both loops; done is needed because break leaves only the
    // inner one.
    for (int k = 0; k <= 4 && !done; ++k)
      for (double mult : kMultipliers) {
        // For example, k = 2 and mult = 1.5 give day 150, whose 24-h column integrates from day
        // 149 to 150.
        const double td = mult * std::pow(10.0, k);
        if (td > last) {
          done = true;
          break;
        }
        out.push_back(ff::fmt("(1PE8.1)", td) + excretion(m.ef, td, td - 1.0) + excretion(m.eu, td, td - 1.0) +
                      others(td, false));
      }
    // Errors met while filling the rows surface here, and the rows built so far are dropped.
    if (ierr < 0) return std::nullopt;
  }
  return out;
}

}  // namespace qiro::nustavs
