// The dose-type switch on the files TORVALE leaves: only the 15 + 10 characters of the request
// and the quantity line of the case list change; refusals leave both files untouched.
#include <gtest/gtest.h>

#include "menu/doseswitch.h"
#include "tests/common/scratch.h"

namespace qiro::menu::test {
namespace {

using qiro::testing::ScratchDir;
using qiro::testing::slurp;
using qiro::testing::write_bytes;

// Pads the text to 73 characters and adds the point and line end, which makes 76 bytes, so record
// n counted from 0 starts at byte n * 76. Text longer than 73 characters would be cut to keep that
// length.
std::string rec(const std::string& text) {
  std::string r = text;
  r.resize(73, ' ');
  return r + ".\r\n";
}

// The dose record follows END NUCLIDES as record 3 counted from 0 (byte 228), and the table record
// follows as record 4 (byte 304). The expected offsets in the tests depend on this order.
std::string request(const std::string& dose, const std::string& table) {
  return rec("TORVALE request file") + rec("H-3") + rec("END NUCLIDES") + rec(dose + "   | dose quantity") +
         rec(table + "        | table type") + rec("ADULT") + rec("END AGES");
}

const std::string kList = "H-3__Aj_\r\nEnd List\r\nEQUIVALENT DOSE\r\n";

struct Folder {
  ScratchDir dir{"qiro_menu_switch_", true};
  void put(const std::string& name, const std::string& bytes) const { write_bytes(dir.path() / name, bytes); }
  std::string get(const std::string& name) const { return slurp(dir.path() / name); }
};

TEST(DoseSwitch, TwiceRestoresTheRequestByteForByte) {
  Folder f;
  const std::string req = request("EQUIVALENT DOSE", "TOTAL ONLY");
  f.put("h-3__aj_.REQ", req);  // found without regard to case
  f.put("$stemnam.dir", kList);
  auto r = SwitchDoseType();
  ASSERT_EQ(r.outcome, SwitchResult::Outcome::switched);
  EXPECT_EQ(r.quantity, "ABSORBED DOSE  ");
  EXPECT_EQ(r.quantity_line, 3);
  const std::string once = f.get("h-3__aj_.REQ");
  ASSERT_EQ(once.size(), req.size());
  std::string expected = req;
  // "ABSORBED DOSE" has 13 characters and is padded to 15, so it covers "EQUIVALENT DOSE"
  // completely and the file keeps its size.
  expected.replace(3 * 76, 15, "ABSORBED DOSE  ");
  expected.replace(4 * 76, 10, "LOW-HI LET");
  EXPECT_EQ(once, expected);
  EXPECT_EQ(f.get("$stemnam.dir"), "H-3__Aj_\r\nEnd List\r\nABSORBED DOSE  \r\n");

  // The second call works on what the first one wrote, so both files must come back to their
  // starting bytes.
  r = SwitchDoseType();
  ASSERT_EQ(r.outcome, SwitchResult::Outcome::switched);
  EXPECT_EQ(r.quantity, "EQUIVALENT DOSE");
  EXPECT_EQ(f.get("h-3__aj_.REQ"), req);
  EXPECT_EQ(f.get("$stemnam.dir"), kList);
}

TEST(DoseSwitch, TheLineAfterEndListIsReplacedAndEveryOtherLineKept) {
  Folder f;
  f.put("A.req", request("ABSORBED DOSE", "LOW-HI LET"));
  std::string list = "A\r\n";
  for (int k = 0; k < 15; ++k) list += "B" + std::to_string(k) + "\r\n";
  list += "end list\r\nABSORBED DOSE\r\n\r\nlater line\n";
  f.put("$StemNam.DIR", list);
  const auto r = SwitchDoseType();
  ASSERT_EQ(r.outcome, SwitchResult::Outcome::switched);
  EXPECT_EQ(r.quantity_line, 18);
  std::string expected = list;
  // The 13 characters grow to 15, so the lines behind move by two bytes. The empty line and the
  // last line with its bare line feed must survive unchanged.
  expected.replace(expected.find("ABSORBED DOSE\r\n"), 13, "EQUIVALENT DOSE");
  EXPECT_EQ(f.get("$StemNam.DIR"), expected);
}

TEST(DoseSwitch, RefusalsWriteNothing) {
  using O = SwitchResult::Outcome;
  const std::string good = request("ABSORBED DOSE", "LOW-HI LET");
  std::string misaligned = good;
  misaligned.insert(76, "x");  // record 2 one byte longer
  // An empty req means that no request file is made for the row.
  struct Row {
    const char* what;
    std::string req, list;
    O outcome;
  } rows[] = {
      {"no request file", "", "A\r\nEnd List\r\nABSORBED DOSE\r\n", O::no_request},
      {"no END NUCLI", rec("A") + rec("B") + rec("C"), "A\r\nEnd List\r\nABSORBED DOSE\r\n", O::not_located},
      {"records out of place", misaligned, "A\r\nEnd List\r\nABSORBED DOSE\r\n", O::not_located},
      {"no table record", rec("END NUCLIDES") + rec("ABSORBED DOSE"), "A\r\nEnd List\r\nABSORBED DOSE\r\n",
       O::not_located},
      {"unknown dose record", request("KERMA", "LOW-HI LET"), "A\r\nEnd List\r\nABSORBED DOSE\r\n", O::unknown_dose},
      {"no End List", good, "A\r\nABSORBED DOSE\r\n", O::no_quantity},
      {"nothing after End List", good, "A\r\nEnd List\r\n", O::no_quantity},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Folder f;
    if (!row.req.empty()) f.put("A.req", row.req);
    f.put("$StemNam.DIR", row.list);
    EXPECT_EQ(SwitchDoseType().outcome, row.outcome);
    EXPECT_EQ(f.get("A.req"), row.req);
    EXPECT_EQ(f.get("$StemNam.DIR"), row.list);
    // Counting the folder's entries shows that a refusal leaves no extra file behind: the list
    // alone, or the list and the request.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), {}), row.req.empty() ? 1 : 2);
  }
}

}  // namespace
}  // namespace qiro::menu::test
