/*
 * Loads the tables the risk integrals need from text files into State: age groups, usage,
 * survival, risk coefficients and the two values of RN222.DAT. Apart from the group bounds,
 * numbers are read from fixed columns, and a missing file, short table or unreadable number ends
 * the run. Order matters: RdGroup and RdUsage must have run before READRSK, which combines their
 * bounds and weights with survival into GrpUse, the basis of the group coefficients. The site
 * names must also be set by then, as they select the risk blocks.
 */
#include "halbern/riskdata.h"

#include "halbern/state.h"
#include "halbern/textsub.h"
#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "support/pchip.h"

namespace qiro::halbern {
namespace {

std::vector<std::string> lines_of(State& st, const std::string& path, const char* routine, const char* file) {
  auto lines = read_all_lines(path);
  if (!lines)
    fatal(st, std::string(" **** FATAL ERROR in subr. ") + routine + ": the file " + file + " could not be opened:\n" +
                  "      \"" + path + "\" ****");
  return *lines;
}

[[noreturn]] void short_file(State& st, const char* routine, const char* file) {
  fatal(st, std::string(" **** FATAL ERROR in subr. ") + routine + ": end of file " + file +
                " reached before its data ended. ****");
}

// Reads a field by its first column, counted from 1, and its width. lineNo serves just the message
// and is the line number in the file, one more than the index into lines.
double real_at(State& st, const std::string& line, std::size_t first, std::size_t width, const char* routine,
               const char* file, int lineNo) {
  try {
    return ff::read_real_field(col(line, first, width));
  } catch (const std::exception&) {
    fatal(st, std::string(" **** FATAL ERROR in subr. ") + routine + ": line" + ff::fmt("(I4)", lineNo) + " of " +
                  file + "\n      cannot be read: \"" + rtrim(line) + "\" ****");
  }
}

}  // namespace

void RdGroup(State& st, const std::vector<std::string>& lines) {
  std::size_t pos = 0;
  while (pos < lines.size() && lines[pos].compare(0, 5, "START") != 0) ++pos;
  if (pos >= lines.size()) fatal(st, " **** FATAL ERROR in subr. RdGroup: no \"START\" line in GROUPS.DAT. ****");
  ++pos;
  std::size_t at = pos;
  // Hands lines to the list read on demand, so the two ages of a group may stand on one line or on
  // two.
  ff::RecordSource src = [&]() -> std::optional<std::string> {
    if (at >= lines.size()) return std::nullopt;
    return lines[at++];
  };
  for (int g = 1; g <= kGroups; ++g) {
    int lo = 0, hi = 0;
    int n = 0;
    try {
      n = ff::read_list(src, {&lo, &hi});
    } catch (const std::exception&) {
      n = -1;
    }
    if (n != 2) fatal(st, ff::fmt("(' **** FATAL ERROR in subr. RdGroup: age group',I2,' of GROUPS.DAT cannot be read. ****')", g));
    // The bounds index tables of ages 0 to 120, and the integral needs a width: 0 and 5 pass, 5
    // and 5 do not.
    if (lo < 0 || hi > kMaxYear || lo >= hi)
      fatal(st, ff::fmt("(' **** FATAL ERROR in subr. RdGroup: age group',I2,' of GROUPS.DAT (',I4,' -',I4,')',/,6X,"
                        "'must lie within ages 0 to 120 and end after its first age. ****')",
                        g, lo, hi));
    st.GrpLo[g] = lo;
    st.GrpHi[g] = hi;
  }
}

void UsageHead(State& st, const std::vector<std::string>& lines) {
  if (lines.size() < 3) short_file(st, "RdUsage", "USAGE.DAT");
  std::string names = pad(lines[1], 78), units = pad(lines[2], 78);
  for (int u = 1; u <= 3; ++u) st.UseName[u] = pad(NextP(st, names, 14), 14);
  for (int u = 1; u <= 3; ++u) st.UseUnit[u] = pad(NextP(st, units, 8), 8);
}

void RdUsage(State& st, char mode) {
  // Set before the mode test: outside modes h and g usage stays 1 for pathway 1 and 0 for pathway
  // 2, so weighting by the first changes nothing.
  for (int s = 1; s <= 2; ++s) {
    st.Usage1[s].fill(1.0f);
    st.Usage2[s].fill(0.0f);
  }
  if (mode != 'h' && mode != 'g') return;
  const auto lines = lines_of(st, st.UsagePath, "RdUsage", "USAGE.DAT");
  if (lines.size() < 4u + kMaxYear + 1) short_file(st, "RdUsage", "USAGE.DAT");
  for (int a = 0; a <= kMaxYear; ++a) {
    // Rows are taken by position, with four lines ahead of age 0; no age is read from the row to
    // check it.
    const std::string& row = lines[static_cast<std::size_t>(4 + a)];
    const int n = 5 + a;
    if (mode == 'h') {
      // The factor 365.25 turns a value per day into one per year: 1.5 becomes 547.875.
      st.Usage1[1][a] = static_cast<float>(real_at(st, row, 8, 10, "RdUsage", "USAGE.DAT", n) * 365.25);
      st.Usage1[2][a] = static_cast<float>(real_at(st, row, 18, 10, "RdUsage", "USAGE.DAT", n) * 365.25);
    } else {
      st.Usage1[1][a] = static_cast<float>(real_at(st, row, 28, 10, "RdUsage", "USAGE.DAT", n) * 365.25);
      st.Usage1[2][a] = static_cast<float>(real_at(st, row, 38, 10, "RdUsage", "USAGE.DAT", n) * 365.25);
      st.Usage2[1][a] = static_cast<float>(real_at(st, row, 48, 10, "RdUsage", "USAGE.DAT", n) * 365.25);
      st.Usage2[2][a] = static_cast<float>(real_at(st, row, 58, 10, "RdUsage", "USAGE.DAT", n) * 365.25);
    }
  }
}

namespace {

void ReadSurvival(State& st) {
  const auto lines = lines_of(st, st.SurvPath, "READRSK", "SURVIVAL.DAT");
  if (lines.size() < 3u + kMaxYear + 1) {
    screen(st, " unexpected eof in survival.dat");
    stop_with_code("1");
  }
  for (int a = 0; a <= kMaxYear; ++a) {
    const std::string& row = lines[static_cast<std::size_t>(3 + a)];
    st.Surv[1][a] = static_cast<float>(real_at(st, row, 18, 11, "READRSK", "SURVIVAL.DAT", 4 + a));
    st.Surv[2][a] = static_cast<float>(real_at(st, row, 29, 11, "READRSK", "SURVIVAL.DAT", 4 + a));
    if (a == 0) st.MaleWeight = static_cast<float>(real_at(st, row, 65, 9, "READRSK", "SURVIVAL.DAT", 4));
  }
  if (!(st.MaleWeight > 0.0f))
    fatal(st, " **** FATAL ERROR in subr. READRSK: the male weight (columns 65-73 of the first row\n"
              "      of SURVIVAL.DAT) must be greater than 0. ****");
}

// GrpUse columns c and c + 1 from the per-age weights U (per sex) times survival.
void GroupUsage(State& st, const Arr<ByAge<float>, 2>* U, int column, const char* sep) {
  // Integrates usage x survival over the group's ages and divides by survival at its first age,
  // which gives the expected intake per person alive then. Without U the usage is 1: with survival
  // 1 throughout, a group 0 to 5 would get 5.
  ByAge<double> X{}, Y{}, D{};
  for (int a = 0; a <= kMaxYear; ++a) X[a] = a;
  for (int s = 1; s <= 2; ++s) {
    for (int a = 0; a <= kMaxYear; ++a)
      Y[a] = U ? static_cast<double>((*U)[s][a]) * st.Surv[s][a] : static_cast<double>(st.Surv[s][a]);
    int ierr = 0;
    PCHIM(kMaxYear + 1, X.data(), Y.data(), D.data(), 1, ierr);
    if (ierr < 0) fatal(st, " Error in READRSK; pchim error " + std::to_string(ierr));
    for (int g = 1; g <= kGroups; ++g) {
      bool skip = false;
      const double I = PCHID(kMaxYear + 1, X.data(), Y.data(), D.data(), 1, skip, st.GrpLo[g] + 1, st.GrpHi[g] + 1, ierr);
      if (ierr < 0) fatal(st, std::string(" Error in READRSK") + sep + " pchid error " + std::to_string(ierr));
      // Divisor here and a factor of the norm in SiteGroupRisk, so a group that starts where
      // nobody is alive is refused.
      const float s0 = st.Surv[s][st.GrpLo[g]];
      if (!(s0 > 0.0f))
        fatal(st, ff::fmt("(' **** FATAL ERROR in subr. READRSK: survival is 0 at age',I4,',',/,6X,'the first age "
                          "of age group',I2,'. ****')",
                          st.GrpLo[g], g));
      // Column 1 fills 1 and 2 for male and female, column 3 fills 3 and 4.
      st.GrpUse[g][column + s - 1] = static_cast<float>(I / s0);
    }
  }
}

// Scans for block headings, takes the site name from the line after and stores the block for the
// sites of that name, ignoring case. Blocks of other sites are passed over; a later block of the
// same name replaces an earlier one.
void ReadRisk(State& st) {
  const auto lines = lines_of(st, st.RiskPath, "READRSK", "RISK.DAT");
  std::vector<bool> filled(MaxCan + 1, false);
  std::size_t pos = 0;
  for (;;) {
    while (pos < lines.size() && lines[pos].compare(0, 8, " Risk mo") != 0) ++pos;
    if (pos + 1 >= lines.size()) break;
    const std::string site = col(lines[pos + 1], 19, 9);
    pos += 2;
    std::vector<int> taken;
    for (int c = 1; c <= st.nCan; ++c)
      if (upper(pad(st.CanName[c], 9)) == upper(site)) taken.push_back(c);
    if (taken.empty()) continue;
    while (pos < lines.size() && lines[pos].compare(0, 8, "  Exposu") != 0) ++pos;
    if (pos >= lines.size()) break;
    ++pos;
    int a = 0;
    while (a <= kMaxYear) {
      if (pos >= lines.size())
        fatal(st, " **** FATAL ERROR in subr. READRSK: the RISK.DAT block of cancer " + rtrim(site) + "\n" +
                      ff::fmt("(6X,'ends before age',I4,'. ****')", a));
      const std::string& row = lines[pos++];
      const int n = static_cast<int>(pos);
      int age = -1;
      try {
        age = static_cast<int>(ff::read_int_field(col(row, 1, 5)));
      } catch (const std::exception&) {
        age = -1;
      }
      float v[4];
      for (int j = 0; j < 4; ++j)
        v[j] = static_cast<float>(real_at(st, row, 14 + 13 * static_cast<std::size_t>(j), 13, "READRSK", "RISK.DAT", n));
      // A row that repeats the previous age is stored at the next age and overwritten by the
      // row after it; any other age out of step would shift the whole table.
      if (age != a && age != a - 1)
        fatal(st, " **** FATAL ERROR in subr. READRSK: the RISK.DAT block of cancer " + rtrim(site) + "\n" +
                      ff::fmt("(6X,'has age',I4,' where age',I4,' is expected. ****')", age, a));
      for (int c : taken) {
        // The fields come in the order mortality male and female, then life lost male and female.
        st.MortCoef[c][1][a] = v[0];
        st.MortCoef[c][2][a] = v[1];
        st.LostCoef[c][1][a] = v[2];
        st.LostCoef[c][2][a] = v[3];
        filled[static_cast<std::size_t>(c)] = true;
      }
      // Advances on the expected age alone. Ages 0, 1, 1, 2 put the second 1 into slot 2, where a
      // stays, and the row of age 2 then overwrites it.
      if (age == a) ++a;
    }
  }
  for (int c = 1; c <= st.nCan; ++c)
    if (!filled[static_cast<std::size_t>(c)] && !rtrim(st.CanName[c]).empty())
      to_log(st, " **** WARNING in subr. READRSK: RISK.DAT holds no block for the cancer " + rtrim(st.CanName[c]) +
                     ";\n      its risk coefficients are 0. ****");
}

}  // namespace

// Clears the table first, so columns 3 and 4 are 0 outside mode g. Needs survival, group bounds
// and usage in State.
void GrpUseOf(State& st, char mode) {
  for (auto& g : st.GrpUse) g.fill(0.0f);
  if (mode == 'g' || mode == 'h')
    GroupUsage(st, &st.Usage1, 1, ";");
  else
    GroupUsage(st, nullptr, 1, ":");
  if (mode == 'g') GroupUsage(st, &st.Usage2, 3, ";");
}

void READRSK(State& st, char mode) {
  // Survival comes first because GrpUseOf multiplies and divides by it.
  ReadSurvival(st);
  GrpUseOf(st, mode);

  const auto rn = lines_of(st, st.RnPath, "READRSK", "RN222.DAT");
  if (rn.empty()) short_file(st, "READRSK", "RN222.DAT");
  st.RnData[1] = static_cast<float>(real_at(st, rn[0], 1, 10, "READRSK", "RN222.DAT", 1));
  st.RnData[2] = static_cast<float>(real_at(st, rn[0], 11, 10, "READRSK", "RN222.DAT", 1));

  ReadRisk(st);
}

}  // namespace qiro::halbern
