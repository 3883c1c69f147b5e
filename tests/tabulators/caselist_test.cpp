// The case list of the tabulators: the stems up to "End List" in any case, then the quantity.
#include "tabulators/caselist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/scratch.h"

namespace qiro::tab::test {
namespace {

using qiro::testing::ScratchDir;
using qiro::testing::write_file;

TEST(CaseList, StemsUpToEndListInAnyCaseThenTheQuantity) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> stems;
    std::string quantity;
  };
  const std::vector<Case> cases = {
      {{"Sr-90Ag_", "Sr-90Bg_", "End List", "ABSORBED DOSE"}, {"Sr-90Ag_", "Sr-90Bg_"}, "ABSORBED DOSE"},
      {{"Cs137Ah_ ", "END LIST", "EQUIVALENT DOSE  "}, {"Cs137Ah_"}, "EQUIVALENT DOSE"},  // written by hand
      {{" Sr-90Ag_", "end list"}, {"Sr-90Ag_"}, ""},
      {{"Sr-90Ag_", ""}, {"Sr-90Ag_", ""}, ""},  // no end line: every line a stem
      {{}, {}, ""},
  };
  for (const Case& c : cases) {
    const qiro::tab::CaseList list = qiro::tab::case_list(c.lines);
    EXPECT_EQ(list.stems, c.stems) << c.lines.size();
    EXPECT_EQ(list.quantity, c.quantity) << c.lines.size();
  }
  ScratchDir dir("cl", true);
  EXPECT_FALSE(qiro::tab::read_case_list());
  write_file("$stemnam.dir", {"Sr-90Ag_", "End List", "ABSORBED DOSE"});
  const auto list = qiro::tab::read_case_list();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->stems, std::vector<std::string>{"Sr-90Ag_"});
}

}  // namespace
}  // namespace qiro::tab::test
