// Reader of the layout shared by the systemic (.def), GI-tract (.git) and bladder (.bld)
// model files: line 2 the number of age groups (columns 1-3), lines 3-5 free, one age line
// per group (age in columns 1-5, label in 7-14), then transfer lines (donor in columns 1-10,
// receiver in 13-22, one rate per age group in 11-column fields from column 23) up to the
// end line "EOF Data".
#pragma once
#include <string>
#include <vector>

#include "torvale/context.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

// Transfer lines read before the end line must appear (both passes).
constexpr int kMaxTransferLines = 900;

struct DefTransfer {
  std::string donor;     // columns 1-10 as read
  std::string receiver;  // columns 13-22 as read
  std::vector<float> rates;  // one per age group
};

class DefFile {
 public:
  // Opens the file and reads its header and age lines; stops the run on a missing file, a
  // number of age groups outside 1 to 10, unreadable or not ascending ages.
  DefFile(RunContext& ctx, const std::string& path, const std::string& routine);
  int nage() const { return static_cast<int>(ages_.size()); }
  const std::vector<int>& ages() const { return ages_; }
  const std::vector<std::string>& labels() const { return labels_; }
  // Next transfer line; false at the end line. with_rates false reads names only. Stops on a
  // file that ends first (unless end_ok) or holds more than kMaxTransferLines transfer lines.
  bool next(DefTransfer& t, bool with_rates, bool end_ok = false);
  int line_number() const { return in_.line_number(); }
  const std::string& path() const { return in_.path(); }

 private:
  ModelLines in_;
  std::vector<int> ages_;
  std::vector<std::string> labels_;
  int count_ = 0;
};

}  // namespace qiro::torvale
