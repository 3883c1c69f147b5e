// The active-case view of the menu: the case list, its dose type and the switch.
#include <gtest/gtest.h>

#include "menu/actions.h"
#include "platform/keys.h"
#include "tests/menu/menu_fixture.h"

namespace qiro::menu::test {
namespace {

namespace key = qiro::key;
using qiro::testing::slurp;
using qiro::testing::write_bytes;

std::string rec(const std::string& text) {
  std::string r = text;
  r.resize(73, ' ');
  return r + ".\r\n";
}

TEST(ActiveCase, WithoutAndWithACaseListAndTheSwitch) {
  Tree t;
  {
    Session s({key::F2, 'x', key::Enter, key::Esc, key::Esc});
    RunMenu(*s.scr, s.starter);
    const Frame f = s.first_with("doesn't exist");
    EXPECT_EQ(f.text(8, 29, 1), "\xDA");
    EXPECT_EQ(f.text(8, 53, 1), "\xBF");
    EXPECT_EQ(f.text(10, 29, 1), "\xC0");
    EXPECT_EQ(f.text(8, 33, 16), "< Active Files >");
    EXPECT_EQ(f.text(9, 30, 22), "$Stemnam doesn't exist");
    EXPECT_EQ(f.text(10, 30, 21), "< <Esc> to Continue >");
    EXPECT_TRUE(f.colours(9, 30, 22, 15, 4));
    EXPECT_EQ(s.dev->pending(), 0u);  // 'x' and Enter did not close it
  }
  const std::string req = rec("H-3") + rec("END NUCLIDES") + rec("ABSORBED DOSE  | quantity") + rec("LOW-HI LET | t");
  write_bytes(t.work / "H-3__Aj_.req", req);
  write_bytes(t.work / "$StemNam.DIR", "H-3__Aj_\r\nEnd List\r\nABSORBED DOSE\r\n");
  {
    Session s({key::F2, key::ShiftF2, 'x', key::Esc});
    RunMenu(*s.scr, s.starter);
    const Frame f = s.first_with("$StemNam Contents");
    EXPECT_EQ(f.text(9, 31, 17), "$StemNam Contents");
    EXPECT_EQ(f.text(10, 31, 8), "H-3__Aj_");
    EXPECT_EQ(f.text(12, 31, 13), "ABSORBED DOSE");
    EXPECT_EQ(f.text(13, 29, 1), "\xC0");
    EXPECT_EQ(f.text(13, 32, 17), "< Press Any Key >");
    EXPECT_EQ(s.first_with("EQUIVALENT DOSE").text(12, 31, 15), "EQUIVALENT DOSE");
    EXPECT_EQ(slurp(t.work / "$StemNam.DIR"), "H-3__Aj_\r\nEnd List\r\nEQUIVALENT DOSE\r\n");
    EXPECT_EQ(slurp(t.work / "H-3__Aj_.req").substr(2 * 76, 25), "EQUIVALENT DOSE| quantity");
  }
  {
    // Another key closes the view: nothing written.
    Session s({key::F2, 'q', key::Esc});
    RunMenu(*s.scr, s.starter);
    EXPECT_EQ(slurp(t.work / "$StemNam.DIR"), "H-3__Aj_\r\nEnd List\r\nEQUIVALENT DOSE\r\n");
  }
  {
    // A dose record of neither kind: the message and the end of the menu, no exit screen.
    write_bytes(t.work / "H-3__Aj_.req", rec("END NUCLIDES") + rec("KERMA") + rec("LOW-HI LET"));
    Session s({key::F2, key::ShiftF2, 'x'});
    RunMenu(*s.scr, s.starter);
    EXPECT_TRUE(s.first_with("Unable to locate dose type specification").has("Press any key to continue."));
    EXPECT_TRUE(s.starter.pauses.empty());
  }
  {
    // No request file: three beeps, nothing written.
    sfs::remove(t.work / "H-3__Aj_.req");
    Session s({key::F2, key::ShiftF2, key::Esc});
    RunMenu(*s.scr, s.starter);
    EXPECT_EQ(s.dev->beeps, 3);
  }
}

}  // namespace
}  // namespace qiro::menu::test
