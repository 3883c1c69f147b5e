#include "torvale/deffile.h"

#include "platform/fortran_format.h"
#include "torvale/model_state.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

DefFile::DefFile(RunContext& ctx, const std::string& path, const std::string& routine) : in_(ctx, path, routine) {
  in_.line("in the header");
  const int nage = in_.number(columns(in_.line("in the header"), 1, 3), "the number of age groups");
  if (nage < 1 || nage > kMaxGridAges)
    in_.fail("number of age groups" + ff::fmt("(I4)", nage) + " is outside 1 to 10");
  for (int k = 0; k < 3; ++k) in_.line("in the header");
  for (int k = 0; k < nage; ++k) {
    const std::string l = in_.line("in the header");
    const int age = in_.number(columns(l, 1, 5), "the age");
    if (!ages_.empty() && age <= ages_.back()) in_.fail("the ages of the age groups do not ascend");
    ages_.push_back(age);
    labels_.push_back(columns(l, 7, 8));
  }
}

bool DefFile::next(DefTransfer& t, bool with_rates, bool end_ok) {
  auto l = in_.maybe_line();
  if (!l) {
    if (end_ok) return false;
    in_.fail("end of file before the end line \"EOF Data\"");
  }
  if (columns(*l, 1, 8) == "EOF Data") return false;
  if (++count_ > kMaxTransferLines)
    in_.fail("more than" + ff::fmt("(I4)", kMaxTransferLines) + " transfer lines before \"EOF Data\"");
  t.donor = columns(*l, 1, 10);
  t.receiver = columns(*l, 13, 10);
  t.rates.clear();
  if (with_rates)
    for (int k = 0; k < nage(); ++k)
      t.rates.push_back(in_.real(columns(*l, 23 + 11 * k, 11), "rate" + ff::fmt("(I3)", k + 1)));
  return true;
}

}  // namespace qiro::torvale
