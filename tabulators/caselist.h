// The case list "$StemNam.DIR" of the work folder as the tabulators read it: the stems up to the
// line "End List" (its first 8 characters compared without regard to case, as the dose-rate
// program and the menu compare them), then the dose quantity line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::tab {

inline constexpr const char* kCaseList = "$StemNam.DIR";

struct CaseList {
  std::vector<std::string> stems;  // without their blanks
  std::string quantity;            // the line after "End List" without trailing blanks; "" when none
};

// The case list of the lines of the file.
inline CaseList case_list(const std::vector<std::string>& lines) {
  CaseList list;
  std::size_t k = 0;
  for (; k < lines.size() && lower(cols(lines[k], 0, 8)) != "end list"; ++k) list.stems.push_back(trim(lines[k]));
  if (k + 1 < lines.size()) list.quantity = rtrim(lines[k + 1]);
  return list;
}

// The case list of the work folder; nullopt when there is none or it cannot be read.
inline std::optional<CaseList> read_case_list() {
  const auto lines = read_all_lines(kCaseList);
  if (!lines) return std::nullopt;
  return case_list(*lines);
}

}  // namespace qiro::tab
