/*
 * Computes risk coefficients for external exposure to a nuclide. RdGrid takes the nuclide's record
 * from the grid of one geometry and weights its organ values into SiteRate. ExtRisk combines that
 * rate with mortality coefficients and survival, integrates over each age group, and writes a line
 * for each cancer with tissues and then a total. A nuclide's geometries have to come in the order
 * 1, 2, 3, with RdGrid before ExtRisk each time, because ModeSum is cleared at 1 and the table
 * line is written at 3.
 */
#include "halbern/extrisk.h"

#include "halbern/riskdef.h"
#include "halbern/rsktab.h"
#include "halbern/state.h"
#include "halbern/textsub.h"
#include "platform/fortran_format.h"
#include "platform/recordfile.h"
#include "platform/stop.h"
#include "support/ini.h"
#include "support/pchip.h"

namespace qiro::halbern {
namespace {

// key names the grid file for FileIni, GridFac multiplies the grid's values, and word is printed
// in the coefficient lines.
struct Geometry {
  const char* key;
  float GridFac;
  const char* word;
};
// Row 0 is a placeholder that lets the geometry number serve as index; callers turn numbers other
// than 1 and 2 into 3.
constexpr Geometry kGeometry[4] = {{"", 0, ""},
                                   {"dfful.sub", 1.0f, "Submersion"},
                                   {"dffulsur.grd", 1.0f, "Grnd Plane"},
                                   {"dffulinf.grd", 1600.0f, "Soil Layer"}};

[[noreturn]] void mismatch(State& st, const std::string& nuclide, int GrdPtr, const std::string& found) {
  screen(st, "");
  screen(st, "  Fatal error in reading KRM 12 dose.");
  screen(st, ff::fmt("(' Requested nuclide = ',A7,' pointer set to ',I4)", pad(nuclide, 7), GrdPtr));
  screen(st, ff::fmt("(' That records is for ',A7)", pad(found, 7)));
  screen(st, " Check data file");
  stop_with_code("1");
}

}  // namespace

void RdGrid(State& st, const std::string& nuclide, int GrdPtr, int geometry) {
  st.nTgt = 25;
  const Geometry& geo = kGeometry[geometry == 1 || geometry == 2 ? geometry : 3];
  std::string path;
  int recl = 0;
  FileIni(geo.key, [&](const std::string& l) { to_log(st, l); }, *st.con, "halbern ", recl, path);
  RecordFile grid;
  if (!grid.open(path, RecordFile::Mode::read))
    fatal(st, " **** FATAL ERROR in subr. RdGrid: the grid file " + std::string(geo.key) + " could not be opened:\n" +
                  "      \"" + path + "\" ****");
  const auto names = grid.read(3);
  if (!names)
    fatal(st, " **** FATAL ERROR in subr. RdGrid: the grid file " + std::string(geo.key) + " has no record 3. ****");
  // Names are 8 wide and start at every ninth column from 10, so the 25th starts at 10 + 9 * 24 =
  // 226.
  for (int t = 1; t <= st.nTgt; ++t) st.TgtName[t] = col(*names, 10 + 9 * static_cast<std::size_t>(t - 1), 8);
  // Three records come before the nuclides, so pointer 1 is record 4. A pointer below 1 is not
  // read and ends in mismatch, like a missing record.
  const auto rec = GrdPtr >= 1 ? grid.read(GrdPtr + 3) : std::nullopt;
  grid.close();
  if (!rec) mismatch(st, nuclide, GrdPtr, "");
  const std::string name = col(*rec, 2, 7);
  if (ToLow(pad(name, 7)) != ToLow(pad(nuclide, 7))) mismatch(st, nuclide, GrdPtr, name);
  std::array<float, 26> value{};
  for (int t = 1; t <= st.nTgt; ++t) {
    try {
      // Value fields are 9 wide and start one column before the names: the first takes columns 9
      // to 17.
      value[static_cast<std::size_t>(t)] =
          static_cast<float>(ff::read_real_field(col(*rec, 9 + 9 * static_cast<std::size_t>(t - 1), 9)));
    } catch (const std::exception&) {
      fatal(st, " **** FATAL ERROR in subr. RdGrid: the record of " + rtrim(name) + " in the grid file " +
                    std::string(geo.key) + "\n" + ff::fmt("(6X,'cannot be read at its value',I3,'. ****')", t));
    }
  }
  if (!st.GridListed) {
    CkCan(st);
    ListSites(st);
    st.GridListed = true;
  }
  // Each grid's own column names place the tissues.
  for (int k = 1; k <= st.nCan; ++k)
    for (int m = 1; m <= st.NTis[k]; ++m) {
      int found = 0;
      for (int t = 1; t <= st.nTgt && found == 0; ++t)
        if (lower(pad(st.TgtName[t], 8)) == lower(pad(st.TisName[k][m], 8))) found = t;
      if (found == 0)
        fatal(st, " **** FATAL ERROR in subr. RdGrid: the tissue " + rtrim(st.TisName[k][m]) + " of the cancer " +
                      rtrim(st.CanName[k]) + "\n      is not a column of the grid file " + std::string(geo.key) +
                      ". ****");
      st.TisIdx[k][m] = found;
    }
  // The sum is added to what SiteRate already holds, so the entry has to be cleared before a new
  // nuclide or geometry.
  for (int k = 1; k <= st.nCan; ++k)
    for (int m = 1; m <= st.NTis[k]; ++m)
      st.SiteRate[1][k][1][1] += 31557600.0f * geo.GridFac * st.TisW[k][m] * value[static_cast<std::size_t>(st.TisIdx[k][m])];
}

void ExtRisk(State& st, const std::string& nuclide, int geometry) {
  st.DateText = MakeDateText(st);
  const std::string job = rtrim(st.JobName);
  if (!st.ExtCrd.is_open()) st.CrdFile = &OpenAppended(st, job + ".rbs", CrdHeading(st, 'e'), &st.ExtCrd);
  if (!st.ExtTab.is_open())
    st.TabFile = &OpenAppended(st, job + ".tab",
                 {"Mortality and Morbidity Risk Coefficients: Risk per Unit Expsoure (/Bq-s)",
                  ff::fmt("(T10,'--------- Mortality ---------',1X,'--------- Morbidity ----------')"),
                  ff::fmt("(T21,'Ground',T52,'Ground')"),
                  ff::fmt("(T1,'Nuclide Submersion  Plane     Soil',T40,'Submersion  Plane     Soil')")},
                               &st.ExtTab);
  if (geometry == 1) st.ModeSum.fill(0.0f);
  if (!st.LifeListed) {
    to_log(st, "   Years of Life Lived");
    to_log(st, "   Ages   Male     Female");
    for (int g = 1; g <= kGroups; ++g)
      to_log(st, ff::fmt("(1X,I2,'-',I3,1P,6E10.3)", st.GrpLo[g], st.GrpHi[g], st.GrpUse[g][1], st.GrpUse[g][2]));
    for (int g = 1; g <= kGroups; ++g)
      for (int s = 1; s <= 2; ++s)
        if (!(st.GrpUse[g][s] > 0.0f))
          to_log(st, ff::fmt("(' **** WARNING in subr. ExtRisk: no years lived in age group',I2,';',/,6X,"
                             "'its coefficients are set to 0. ****')",
                             g));
    st.LifeListed = true;
  }
  // Elements 1 to 5 sum mortality over the cancers and 6 to 10 morbidity, which relies on kGroups
  // being 5.
  std::array<float, 11> ExtSum{};
  ByAge<double> X{}, F{}, D{};
  for (int a = 0; a <= kMaxYear; ++a) X[a] = a;
  bool first = true;
  const char* word = kGeometry[geometry == 1 || geometry == 2 ? geometry : 3].word;
  for (int k = 1; k <= st.nCan; ++k) {
    if (st.NTis[k] == 0) continue;
    const float Dk = st.SiteRate[1][k][1][1];
    Arr<Arr<float, 3>, kGroups> Mort{}, Morb{};
    for (int s = 1; s <= 2; ++s) {
      for (int a = 0; a <= kMaxYear; ++a)
        F[a] = static_cast<double>(st.MortCoef[k][s][a]) * Dk * st.Surv[s][a];
      int ierr = 0;
      PCHIM(kMaxYear + 1, X.data(), F.data(), D.data(), 1, ierr);
      // A positive code from PCHIM only counts changes of direction in F, so just the negative
      // codes stop the run.
      if (ierr < 0) {
        screen(st, " Error pchim return ierr of " + std::to_string(ierr));
        stop_with_code("1");
      }
      for (int g = 1; g <= kGroups; ++g) {
        bool skip = true;
        // PCHID takes point numbers counted from 1 while X starts at age 0, so ages 5 to 15 are
        // points 6 to 16. skip is true because PCHIM has already checked the same X.
        const double I = PCHID(kMaxYear + 1, X.data(), F.data(), D.data(), 1, skip, st.GrpLo[g] + 1, st.GrpHi[g] + 1, ierr);
        if (ierr < 0) {
          screen(st, " Error: pchid return ierr of " + std::to_string(ierr));
          stop_with_code("1");
        }
        // GrpUse is per person alive at the group's first age; the integral is per person born.
        const double norm = static_cast<double>(st.Surv[s][st.GrpLo[g]]) * st.GrpUse[g][s];
        // 3.1688E-8 undoes the factor 31557600 of RdGrid, their product being about 1. A group
        // with no survivors or no years lived gets 0, which avoids a division by zero.
        Mort[g][s] = norm > 0.0 ? static_cast<float>(I * 3.1688E-8f / norm) : 0.0f;
        // Lethality must not be zero; at 0.5, a mortality of 2E-6 gives a morbidity of 4E-6.
        Morb[g][s] = Mort[g][s] / st.Lethality[k];
      }
    }
    for (int g = 1; g <= kGroups; ++g) {
      const int a0 = st.GrpLo[g];
      // Entry 3 averages the sexes by the number alive at the group's first age. With MaleWeight
      // 1.05, survival 0.98 and 0.99, and mortality 2E-6 and 3E-6, the weights are 1.029 and 0.99
      // and the result is 2.49E-6.
      const double wm = static_cast<double>(st.MaleWeight) * st.Surv[1][a0], wf = st.Surv[2][a0];
      Mort[g][3] = wm + wf > 0.0 ? static_cast<float>((wm * Mort[g][1] + wf * Mort[g][2]) / (wm + wf)) : 0.0f;
      Morb[g][3] = wm + wf > 0.0 ? static_cast<float>((wm * Morb[g][1] + wf * Morb[g][2]) / (wm + wf)) : 0.0f;
    }
    std::vector<ff::Item> items;
    std::string format;
    // The nuclide and geometry word stand on the first listed cancer's line alone; 19X in later
    // lines fills their 7 + 1 + 10 + 1 columns.
    if (first) {
      format = "(A7,1X,A10,1X,A9,1P,10E9.2,1X,A12,2(1X,A8))";
      items = {pad(nuclide, 7), std::string(word), pad(st.CanName[k], 9)};
    } else {
      format = "(19X,A9,1P,10E9.2,1X,A12,2(1X,A8))";
      items = {pad(st.CanName[k], 9)};
    }
    for (int g = 1; g <= kGroups; ++g) items.emplace_back(Mort[g][3]);
    for (int g = 1; g <= kGroups; ++g) items.emplace_back(Morb[g][3]);
    items.emplace_back(pad(st.TagFile, 12));
    items.emplace_back(pad(st.TagProg, 8));
    items.emplace_back(pad(st.DateText, 8));
    st.CrdFile->write_line(ff::write_records(format, items).front());
    for (int g = 1; g <= kGroups; ++g) {
      ExtSum[static_cast<std::size_t>(g)] += Mort[g][3];
      ExtSum[static_cast<std::size_t>(5 + g)] += Morb[g][3];
    }
    first = false;
  }
  std::vector<ff::Item> items;
  for (int q = 1; q <= 10; ++q) items.emplace_back(ExtSum[static_cast<std::size_t>(q)]);
  items.emplace_back(pad(st.TagFile, 12));
  items.emplace_back(pad(st.TagProg, 8));
  items.emplace_back(pad(st.DateText, 8));
  st.CrdFile->write_line(ff::write_records("(19X,'Total    ',1P,10E9.2,1X,A12,2(1X,A8))", items).front());
  st.CrdFile->flush();
  const int gi = geometry == 1 || geometry == 2 ? geometry : 3;
  // Just the fifth group's totals go to the table: geometry 2 puts mortality in ModeSum[2] and
  // morbidity in ModeSum[5].
  st.ModeSum[static_cast<std::size_t>(gi)] = ExtSum[5];
  st.ModeSum[static_cast<std::size_t>(3 + gi)] = ExtSum[10];
  if (geometry == 3) {
    st.TabFile->write_line(ff::fmt("(A7,1P,3E10.2,1X,3E10.2)", pad(nuclide, 7), st.ModeSum[1], st.ModeSum[2],
                                  st.ModeSum[3], st.ModeSum[4], st.ModeSum[5], st.ModeSum[6]));
    st.TabFile->flush();
  }
}

}  // namespace qiro::halbern
