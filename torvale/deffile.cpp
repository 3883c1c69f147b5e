#include "torvale/deffile.h"

#include "platform/fortran_format.h"
#include "torvale/model_state.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

DefFile::DefFile(RunContext& ctx, const std::string& path, const std::string& routine)
    : ctx_(ctx), path_(trim_right(path)), routine_(routine), in_(path_) {
  if (!in_.is_open()) read_error(ctx_, routine_, path_, 0, "the file cannot be opened");
  auto line = [&]() {
    auto l = in_.next();
    if (!l) read_error(ctx_, routine_, path_, in_.line_number(), "end of file in the header");
    return *l;
  };
  line();
  int nage = 0;
  try {
    nage = static_cast<int>(ff::read_int_field(columns(line(), 1, 3)));
  } catch (const ff::FormatError&) {
    read_error(ctx_, routine_, path_, in_.line_number(), "the number of age groups cannot be read");
  }
  if (nage < 1 || nage > kMaxGridAges)
    read_error(ctx_, routine_, path_, in_.line_number(),
               "number of age groups" + ff::fmt("(I4)", nage) + " is outside 1 to 10");
  for (int k = 0; k < 3; ++k) line();
  for (int k = 0; k < nage; ++k) {
    const std::string l = line();
    int age = 0;
    try {
      age = static_cast<int>(ff::read_int_field(columns(l, 1, 5)));
    } catch (const ff::FormatError&) {
      read_error(ctx_, routine_, path_, in_.line_number(), "the age cannot be read");
    }
    if (!ages_.empty() && age <= ages_.back())
      read_error(ctx_, routine_, path_, in_.line_number(), "the ages of the age groups do not ascend");
    ages_.push_back(age);
    labels_.push_back(columns(l, 7, 8));
  }
}

bool DefFile::next(DefTransfer& t, bool with_rates, bool end_ok) {
  auto l = in_.next();
  if (!l) {
    if (end_ok) return false;
    read_error(ctx_, routine_, path_, in_.line_number(), "end of file before the end line \"EOF Data\"");
  }
  if (columns(*l, 1, 8) == "EOF Data") return false;
  if (++count_ > kMaxTransferLines)
    read_error(ctx_, routine_, path_, in_.line_number(),
               "more than" + ff::fmt("(I4)", kMaxTransferLines) + " transfer lines before \"EOF Data\"");
  t.donor = columns(*l, 1, 10);
  t.receiver = columns(*l, 13, 10);
  t.rates.clear();
  if (with_rates) {
    for (int k = 0; k < nage(); ++k) {
      try {
        t.rates.push_back(static_cast<float>(ff::read_real_field(columns(*l, 23 + 11 * k, 11))));
      } catch (const ff::FormatError&) {
        read_error(ctx_, routine_, path_, in_.line_number(),
                   "rate" + ff::fmt("(I3)", k + 1) + " cannot be read");
      }
    }
  }
  return true;
}

}  // namespace qiro::torvale
