/*
 * Loads the activities of one chain member from an activity file into a table by time and source
 * organ, checking each record as it arrives. Records are fetched by a number computed from the
 * header length, the number of nuclides, the time and the member, so the header data in State must
 * be filled first. The call for member 1 also sets the times and checks that they reach far
 * enough; later members are held to those times. Member 1 must therefore come first for each file.
 */
#include "gundra/actin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fortran_format.h"
#include "support/actread.h"

namespace qiro::gundra {
void ActIn(State& st, RecordFile& act, int k, int n) {
  progress(st, ff::fmt("(5X,'Reading activity file for iNuc =',I2,' ...')", n));
  // The whole table is cleared, as a file with fewer times than the one before would otherwise
  // leave old values in the rows beyond its end.
  for (auto& row : st.ActV) row.fill(0.0f);
  const std::string& file = st.ActFile[k];
  for (int t = 1; t <= st.NumTim[k]; ++t) {
    const long rec = actfile::row_record(st.HdrCount[k], st.nNuc, t, n);
    actfile::Row row;
    try {
      actfile::read_row(act, rec, st.nSOrg, row);
    } catch (const actfile::ActError&) {
      fatal(st, ff::fmt("(/,' **** FATAL ERROR in activity file ',A,': record',I6,/,6X,'is missing or could not be "
                       "read. ****')",
                       file, static_cast<int>(rec)));
    }
    for (int s = 1; s <= st.nSOrg; ++s) {
      st.ActV[t][s] = row.values[s - 1];
      // The test is on the stored value, so one that became infinite on being stored is caught
      // too.
      if (!std::isfinite(st.ActV[t][s])) {
        fatal(st, ff::fmt("(/,' **** FATAL ERROR in activity file ',A,': record',I6,/,6X,'holds a value that is not a "
                         "finite number for ',A,' in ',A,'. ****')",
                         file, static_cast<int>(rec), rtrim(row.nuclide), rtrim(st.SrcName[s])));
      }
    }
    if (n == 1) {
      st.Time[t] = row.time;
      // Written as a negated "greater than" so that a time that is not a number fails as well as
      // an equal or smaller one.
      if (t > 1 && !(st.Time[t] > st.Time[t - 1])) {
        fatal(st, ff::fmt("(/,' **** FATAL ERROR in activity file ',A,': times do not increase;',/,6X,'Time(',I3,') ="
                         "',1P,E10.3,' follows Time(',I3,') =',E10.3,'. ****')",
                         file, t, st.Time[t], t - 1, st.Time[t - 1]));
      }
    } else if (row.time != st.Time[t]) {
      fatal(st, ff::fmt("(' **** FATAL ERROR in activity file ',A,': value of Time(',I3,')',/,6X,'was ',F7.1,' when "
                       "value of ',F7.1,' was expected.',/,6X,'Nuclide = ',A7,', activities =')",
                       file, t, row.time, st.Time[t], row.nuclide) +
                   value_records("(6X,1P,6E11.4)", row.values));
    }
    if (row.nuclide != pad(st.NucName[n], 7)) {
      fatal(st, " **** FATAL ERROR in activity file " + file + ": Nuclide read was\n      \"" + row.nuclide +
                   "\" when \"" + pad(st.NucName[n], 7) + "\" was expected.  iTime = " + ff::fmt("(I3)", t) +
                   ", Time = " + ff::fmt("(F7.1)", row.time) +
                   ",\n      activities =" + value_records("(6X,1P,6E11.4)", row.values));
    }
  }
  // Runs after the loop because it needs the last time of the file, which is known only now.
  if (n == 1) CkPeriod(st, act, k);
}

void CkPeriod(State& st, RecordFile& act, int k) {
  // A file of one block holds numbers of nuclear transformations: it covers every time by design.
  if (st.NumTim[k] <= 1) return;
  const float age = st.ExpAge[k];
  const float period = age > st.AdultAge ? st.AdultPeriod : st.IntAge - age;
  // Takes the longer of the two periods. With an integration age of 25,550 d, an adult period of
  // 18,250 d and an adult intake at 9,125 d, that is max(18,250, 16,425) = 18,250 d, and the
  // tolerance below then accepts a last time from about 18,241 d.
  const float needed = std::max(period, st.IntAge - age);
  const float last = st.Time[st.NumTim[k]];
  // The times carry four digits; a file that ends within that rounding covers the period.
  if (last >= needed * (1.0f - 5.0e-4f)) return;
  // TORVALE ends a file early when the body holds nothing more: its last block is all zero.
  bool exhausted = true;
  // Looks at the last block of all members, since a daughter may still hold activity when the
  // parent is gone; one nonzero value ends the search.
  for (int n = 1; n <= st.nNuc && exhausted; ++n) {
    actfile::Row row;
    try {
      actfile::read_row(act, actfile::row_record(st.HdrCount[k], st.nNuc, st.NumTim[k], n), st.nSOrg, row);
    } catch (const actfile::ActError&) {
      break;
    }
    for (double v : row.values) exhausted = exhausted && v == 0.0;
  }
  if (exhausted) return;
  fatal(st, ff::fmt("(/,' **** FATAL ERROR in activity file ',A,': its last time is',1P,E10.3,' d,',/,6X,'but the "
                   "doses of an intake at age',0P,F8.1,' d are integrated to',1P,E10.3,' d;',/,6X,'check the output "
                   "times of the case (writim.dat) and run TORVALE again. ****')",
                   st.ActFile[k], last, age, needed));
}

}  // namespace qiro::gundra
