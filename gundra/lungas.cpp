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
  if (r >= lines->size()) lungas_fault(st, path, 1);
  ++r;
  try {
    if (r >= lines->size()) lungas_fault(st, path, 2);
    ff::read("(3E10.0)", (*lines)[r], st.IntAge, st.AdultAge, st.AdultPeriod);
    ++r;
    for (int j = 1; j <= 7; ++j, ++r) {
      if (r >= lines->size()) lungas_fault(st, path, static_cast<int>(r) + 1);
      ff::read("(10X,E10.0)", (*lines)[r], st.LungApp[j]);
    }
  } catch (const ff::FormatError&) {
    lungas_fault(st, path, static_cast<int>(r) + 1);
  }
}

}  // namespace qiro::gundra
