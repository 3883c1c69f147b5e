// GraphHrt and GraphDrt: the dose-rate files, one plot per block.
#include "viewers/telmar32/readers.h"

namespace qiro::telmar {

ReadResult GraphHrt(const std::string&) {
  ReadResult r;
  r.outcome = ReadResult::Outcome::choose_again;
  return r;
}

ReadResult GraphDrt(const std::string&) {
  ReadResult r;
  r.outcome = ReadResult::Outcome::choose_again;
  return r;
}

}  // namespace qiro::telmar
