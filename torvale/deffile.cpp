#include "torvale/deffile.h"

#include "platform/fortran_format.h"
#include "support/agetransfers.h"
#include "torvale/model_state.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

DefFile::DefFile(RunContext& ctx, const std::string& path, const std::string& routine) : in_(ctx, path, routine) {
  in_.line("in the header");
  const auto count = agetrans::age_count(in_.line("in the header"));
  if (!count) in_.fail("the number of age groups cannot be read");
  const int nage = *count;
  if (nage < 1 || nage > kMaxGridAges)
    in_.fail("number of age groups" + ff::fmt("(I4)", nage) + " is outside 1 to 10");
  for (int k = 0; k < agetrans::kHeaderLinesAfterCount; ++k) in_.line("in the header");
  for (int k = 0; k < nage; ++k) {
    const auto a = agetrans::age_line(in_.line("in the header"));
    if (!a) in_.fail("the age cannot be read");
    if (!ages_.empty() && a->age <= ages_.back()) in_.fail("the ages of the age groups do not ascend");
    ages_.push_back(a->age);
    labels_.push_back(a->label);
  }
}

bool DefFile::next(DefTransfer& t, bool with_rates, bool end_ok) {
  auto l = in_.maybe_line();
  if (!l) {
    if (end_ok) return false;
    in_.fail("end of file before the end line \"EOF Data\"");
  }
  if (agetrans::is_end_line(*l)) return false;
  if (++count_ > kMaxTransferLines)
    in_.fail("more than" + ff::fmt("(I4)", kMaxTransferLines) + " transfer lines before \"EOF Data\"");
  const agetrans::Transfer names = agetrans::transfer_names(*l);
  t.donor = names.donor;
  t.receiver = names.receiver;
  t.rates.clear();
  if (with_rates)
    for (int k = 0; k < nage(); ++k) {
      const auto v = agetrans::transfer_rate(*l, k);
      if (!v) in_.fail("rate" + ff::fmt("(I3)", k + 1) + " cannot be read");
      t.rates.push_back(in_.rate(*v, "rate" + ff::fmt("(I3)", k + 1)));
    }
  return true;
}

}  // namespace qiro::torvale
