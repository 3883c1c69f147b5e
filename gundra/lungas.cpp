/*
 * Reads the lung apportionment file and refuses values that the dose integrals could not use. A
 * title comes first, then one record with the three ages and periods, then seven records with one
 * fraction each. The index r walks through the lines and, increased by 1, is the record number in
 * most messages. A fault ends the run through fatal.
 */
#include "gundra/lungas.h"

#include <optional>

#include "platform/fortran_format.h"
#include "platform/textfile.h"
#include "support/ini.h"

namespace qiro::gundra {
namespace {

[[noreturn]] void lungas_fault(State& st, const std::string& path, int record) {
  fatal(st, ff::fmt("(/,' **** FATAL ERROR: lung apportionment file ',A,': record',I3,/,6X,'is missing or could not "
                   "be read. ****')",
                   path, record));
}

// A value that would make every committed dose 0 or weigh a region by more than all of it.
[[noreturn]] void lungas_refused(State& st, const std::string& path, int record, const std::string& what) {
  fatal(st, ff::fmt("(/,' **** FATAL ERROR: lung apportionment file ',A,': record',I3,/,6X,A,' ****')", path, record,
                   what));
}

}  // namespace

void ReadLungas(State& st) {
  std::string name = "lungas.dat", path, program = "gundra";
  int ival = 0;
  GetDir(name, path, LineChannel(), 0, LineChannel(), *st.con, "", "ini", program, ival);
  auto lines = read_all_lines(path);
  if (!lines) lungas_fault(st, path, 1);
  // Record 1: a title read list-directed; a list-directed read passes over blank records.
  std::size_t r = 0;
  while (r < lines->size() && rtrim((*lines)[r]).empty()) ++r;
  // A file of nothing but blank lines has no title and counts as missing record 1.
  if (r >= lines->size()) lungas_fault(st, path, 1);
  ++r;
  try {
    if (r >= lines->size()) lungas_fault(st, path, 2);
    ff::read("(3E10.0)", (*lines)[r], st.IntAge, st.AdultAge, st.AdultPeriod);
    const int rec2 = static_cast<int>(r) + 1;
    // The tests are written as negated comparisons so that a NaN is refused too.
    if (!(st.IntAge > 0.0f)) lungas_refused(st, path, rec2, "the integration age (columns 1-10) must be above 0.");
    if (!(st.AdultAge >= 0.0f)) lungas_refused(st, path, rec2, "the adult age (columns 11-20) must not be below 0.");
    // This order keeps the integral's length above 0 for intakes up to the adult age, where it is
    // IntAge minus the age at intake.
    if (!(st.IntAge > st.AdultAge))
      lungas_refused(st, path, rec2, "the integration age (columns 1-10) must lie above the adult age (columns 11-20).");
    if (!(st.AdultPeriod > 0.0f))
      lungas_refused(st, path, rec2, "the adult integration period (columns 21-30) must be above 0.");
    ++r;
    // Fraction and line advance together, so each fraction needs its own line and a blank one is
    // not passed over.
    for (int j = 1; j <= 7; ++j, ++r) {
      if (r >= lines->size()) lungas_fault(st, path, static_cast<int>(r) + 1);
      ff::read("(10X,E10.0)", (*lines)[r], st.LungApp[j]);
      if (!(st.LungApp[j] >= 0.0f && st.LungApp[j] <= 1.0f))
        lungas_refused(st, path, static_cast<int>(r) + 1, "the apportionment fraction (columns 11-20) must lie in 0 to 1.");
    }
  } catch (const ff::FormatError&) {
    // Because r lives outside the try block, it still points at the record that failed to convert.
    lungas_fault(st, path, static_cast<int>(r) + 1);
  }
}

}  // namespace qiro::gundra
