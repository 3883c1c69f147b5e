/*
 * Loads the SEE values of one chain member from table rows at computed positions, and formats rows
 * of dose-rate values. SeeIn finds the anchor record, then goes straight to each row by the number
 * SeeRecord gives. A row's target and letter are checked against State before its values enter
 * SeeData, so a wrong position stops the run.
 */
#include "gundra/seein.h"

#include <algorithm>

#include "platform/fortran_format.h"
#include "platform/recordfile.h"
#include "support/seeread.h"

namespace qiro::gundra {
namespace {

[[noreturn]] void record_fault(State& st, int n, long recno) {
  fatal(st, ff::fmt("(/,' **** FATAL ERROR when reading SEE file ',A,': record',I6,/,6X,'is missing or could not "
                   "be read. ****')",
                   rtrim(st.SeeFile[n]), static_cast<int>(recno)));
}

}  // namespace

// A page takes R records, three and then C for each target, and group 6 is the last age block of
// the file. With anchor 1, H 10, C 1, 25 targets, P 2 and 6 ages, R is 28, and group 6, page 1,
// target 1, row 1 is record 4 + 10 * 28 + 3 + 1 = 288.
long SeeRecord(const State& st, int n, long anchor, int g, int p, int t, int kk) {
  const long H = st.HdrLines[n], C = st.nRowLet[n], R = 3 + st.nTgt * C, P = st.PagesPerAge;
  return anchor + H - 7 + ((g + st.nSeeAge - 7) * P + (p - 1)) * R + 3 + (t - 1) * C + kk;
}

void SeeIn(State& st, int k, int n) {
  (void)k;
  iscreen(st, ff::fmt("(/,5X,'Reading SEE file for iNuc =',I2,' (',A,') ...')", n, rtrim(st.NucName[n])));
  to_log(st, ff::fmt("(/,5X,'Reading SEE file for iNuc =',I2,' (',A,') ...')", n, rtrim(st.NucName[n])));

  // Clearing first leaves zeros for age groups below IAgeMin and for a component that has no rows.
  for (auto& g : st.SeeData)
    for (auto& c : g)
      for (auto& j : c) j.fill(0.0f);

  RecordFile f;
  if (!f.open(st.SeeFile[n], RecordFile::Mode::read)) record_fault(st, n, 1);
  const long A = seefile::find_anchor(f, 60);
  if (A == 0) record_fault(st, n, 1);

  const int C = st.nRowLet[n];
  const int S = st.SrcPerPage;
  for (int g = st.IAgeMin; g <= 6; ++g) {
    for (int p = 1; p <= st.PagesPerAge; ++p) {
      const int s1 = (p - 1) * S + 1;
      const int s2 = std::min(p * S, st.nSeeSrc);
      // With 20 sources at 8 a page, page 3 holds 17 to 20; a page 4 would start at 25 and is
      // skipped.
      if (s2 < s1) continue;
      for (int t = 1; t <= st.nTgt; ++t) {
        for (int kk = 1; kk <= C; ++kk) {
          if (kk == 3) continue;  // the total of a two-component nuclide is not used
          const long rec = SeeRecord(st, n, A, g, p, t, kk);
          seefile::Row row;
          try {
            seefile::read_row(f, rec, s2 - s1 + 1, row);
          } catch (const seefile::SeeError&) {
            record_fault(st, n, rec);
          }
          if (row.target != pad(st.TgtName[t], 8)) {
            fatal(st, ff::fmt("(/,' **** FATAL ERROR when reading SEE file ',A,': Target read was',/,6X,'\"',A7,"
                             "'\" when target \"',A7,'\" was expected.  Record number = ',I5,'.',/,6X,'SEEs were:')",
                             rtrim(st.SeeFile[n]), row.target.substr(0, 7), pad(st.TgtName[t], 7).substr(0, 7),
                             static_cast<int>(rec)) +
                         value_records("(6X,1P,8E10.3)", row.values));
          }
          if (row.letter != st.RowLet[n][kk]) {
            fatal(st, ff::fmt("(/,' **** FATAL ERROR when reading SEE file ',A,': Radiation type',/,6X,'read was "
                             "\"',A1,'\" when \"',A1,'\" was expected.  Record number = ',I5,'.  SEEs were:')",
                             rtrim(st.SeeFile[n]), row.letter, st.RowLet[n][kk], static_cast<int>(rec)) +
                         value_records("(6X,1P,8E10.3)", row.values));
          }
          // When the first row's letter is 'h', its values go to component 2 and component 1 stays
          // zero.
          const int c = (kk == 1 && st.RowLet[n][1] == 'h') ? 2 : kk;
          for (int s = s1; s <= s2; ++s) st.SeeData[g][c][s][t] = row.values[s - s1];
        }
      }
    }
  }
}

// First and Last give just the count: 3 and 7 read Values[0] to Values[4].
std::string TabFmt(char Letter, const std::string& Label, const float* Values, const std::string& Kind, int First,
                   int Last) {
  (void)Letter;
  (void)Label;
  (void)Kind;
  std::string row;
  for (int j = 0; j < Last - First + 1; ++j) row += seefile::value_field(Values[j]);
  return row;
}

}  // namespace qiro::gundra
