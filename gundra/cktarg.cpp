/*
 * Compares the SEE target list with two built-in organ lists for the effective dose and reports
 * gaps at three levels. A missing weighted organ is logged, a missing remainder organ also makes
 * an interactive run wait for <Enter>, and a SEE target without a role gets a minor note. The SEE
 * headers must have been read first, and LungFlag, which DbOut uses for two extra columns, may be
 * switched on here.
 */
#include "gundra/cktarg.h"

#include <array>

#include "gundra/dosrat.h"
#include "gundra/lungdos.h"
#include "platform/fortran_format.h"

namespace qiro::gundra {
namespace {

constexpr std::array<const char*, 14> kWeighted{"lli_wall", "st_wall", "ai", "r_marrow", "ub_wall",
                                                "liver", "thyroid", "breasts", "thymus", "bone_sur",
                                                "skin", "ovaries", "testes", "uli_wall"};
// thymus stands in both lists, so if it is missing both kinds of warning appear.
constexpr std::array<const char*, 10> kRemainder{"thymus", "adrenals", "si_wall", "kidneys", "pancreas",
                                                 "spleen", "uterus", "brain", "muscle", "et1-bas"};

// The match is exact, so name must come in lower case and padded to eight characters.
bool in_targets(const State& st, const std::string& name) {
  for (int t = 1; t <= st.nTgt; ++t)
    if (LowCase(st.TgtName[t]) == name) return true;
  return false;
}

// The pause after an intermediate-level warning; a batch run has nobody at the keyboard and
// goes on, noting it in the log.
void pause_for_enter(State& st) {
  if (st.BatchRun) {
    to_log(st, " (batch run: no pause after the warning)");
    return;
  }
  st.con->write("Read warning; then press <Enter> to continue GUNDRA");
  st.con->write_line("");
  // A failed read means that no <Enter> can come, so the run stops instead of going on as if the
  // warning had been read.
  if (!st.con->read_line()) {
    fatal(st, " **** FATAL ERROR in subr. CkTarg: end of console input while waiting for <Enter>. ****");
  }
}

}  // namespace

void CkTarg(State& st) {
  for (const char* w : kWeighted) {
    const std::string name = pad(w, 8);
    if (in_targets(st, name)) continue;
    to_log(st, ff::fmt("(/,' **** Major WARNING !!!',/,6X,'Target organ \"',A8,'\", which has a specific weighting "
                       "factor',/,6X,'in computing effective dose, is not in list of target organs',/,6X,'in the "
                       "SEE files.',/,2X,'--> Its contribution will be assumed to be ZERO. ****',/)",
                       name));
  }
  for (const char* r : kRemainder) {
    const std::string name = pad(r, 8);
    if (in_targets(st, name)) continue;
    both(st, ff::fmt("(/,' **** Intermediate-level WARNING !!!',/,6X,'Target organ \"',A8,'\", which is a "
                     "remainder organ in computing',/,6X,'effective dose, is not in list of target organs in the "
                     "SEE files.',/,2X,'--> Its contribution will be assumed to be ZERO. ****',/)",
                     name));
    // One pause for each missing organ, not a single one at the end.
    pause_for_enter(st);
  }
  for (int t = 1; t <= st.nTgt; ++t) {
    const std::string low = LowCase(st.TgtName[t]);
    bool known = false;
    for (const char* w : kWeighted) known = known || low == pad(w, 8);
    for (const char* r : kRemainder) known = known || low == pad(r, 8);
    // The lists are tried before the lung test, so et1-bas alone does not switch LungFlag on here.
    if (known) continue;
    if (IsLungPrefix(low)) {
      // The flag is set but not cleared in this check; one respiratory-tract target is enough.
      st.LungFlag = true;
      continue;
    }
    to_log(st, ff::fmt("(/,' **** Minor warning !',/,6X,'Target organ \"',A8,'\" in the SEE files is not an organ "
                       "used',/,6X,'in computing effective dose.  It will appear in the dose rate output',/,6X,"
                       "'files but will be ignored in computing effective dose. ****')",
                       pad(st.TgtName[t], 8)));
  }
}

}  // namespace qiro::gundra
