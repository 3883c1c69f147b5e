// PLORINE at a real terminal: driven in tmux (80 x 25, private socket), answers typed as a
// user types them, the screen read back with capture-pane.
#include <gtest/gtest.h>

#include "tests/common/tmux_pane.h"
#include "tests/integration/tree_suite.h"

namespace {

using qiro::testing::TmuxPane;

// The screen as capture-pane -p shows it: rows without their trailing blanks, one a line.
std::string screen(TmuxPane& pane) {
  std::string out;
  for (const auto& row : pane.capture().text) out += road::rtrim(row) + "\n";
  return out;
}

// Types text literally, then Enter.
void type(TmuxPane& pane, const std::string& text) {
  if (!text.empty()) pane.literal(text);
  pane.keys({"Enter"});
}

// Waits until the screen shows text, which may span rows (at most 10 s).
bool wait_for(TmuxPane& pane, const std::string& text) {
  return TmuxPane::wait_until([&] { return screen(pane).find(text) != std::string::npos; }, 10000);
}

// PLORINE in the work folder; its exit status is shown after it.
const std::string kRun = "../../bin/plorine; echo EXIT=$?";

class PlorineTmuxTest : public road::TreeSuite {
 protected:
  void SetUp() override {
    if (road::shell("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  }
};

TEST_F(PlorineTmuxTest, ATypedListWithAMissingNuclide) {
  const auto work = tree_->work_folder("tmux1");
  TmuxPane t(kRun, 80, 25, work.string());
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(wait_for(t, "Use pre-defined (f)ile or (i)nput nuclides -> ([f]/i)? f")) << screen(t);
  const std::string first = screen(t);
  EXPECT_NE(first.find(" PLORINE: External Dose Calculation\n          Ver. 6.0 (Jly 21, 2005)\n"),
            std::string::npos)
      << first;
  type(t, "i");
  ASSERT_TRUE(wait_for(t, "\"End\" or blank response exits input routine.\nNuclide ->")) << screen(t);
  type(t, "Co-60");
  type(t, "Xx-999");
  type(t, "end");
  ASSERT_TRUE(wait_for(t, "Source media: (a)ir, (w)ater, or (s)oil -> ([a]/w/s)? a")) << screen(t);
  type(t, "");
  ASSERT_TRUE(wait_for(t, "Press any key to continue")) << screen(t);
  const std::string paused = screen(t);
  EXPECT_NE(paused.find(" Nuclide    T1/2    Ndecay  Dec Mode Photon ElectBeta Brem\n"
                        "Co-60   5.2714  y       39 B-          2    0    2   60\n"
                        " WARNING-Cannot find decay data for Xx-999\n"),
            std::string::npos)
      << paused;
  EXPECT_EQ(paused.find("Elapsed time"), std::string::npos) << "the program waits for Enter";
  type(t, "");
  ASSERT_TRUE(wait_for(t, "EXIT=")) << screen(t);
  const std::string done = screen(t);
  EXPECT_NE(done.find(" Elapsed time (100 s) ="), std::string::npos) << done;
  EXPECT_NE(done.find("EXIT=0"), std::string::npos) << done;
}

TEST_F(PlorineTmuxTest, InputCutShortEndsWithAMessage) {
  const auto work = tree_->work_folder("tmux2");
  TmuxPane t(kRun, 80, 25, work.string());
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(wait_for(t, "Use pre-defined (f)ile or (i)nput nuclides -> ([f]/i)? f")) << screen(t);
  type(t, "i");
  ASSERT_TRUE(wait_for(t, "Nuclide ->")) << screen(t);
  t.keys({"C-d"});
  ASSERT_TRUE(wait_for(t, "EXIT=")) << screen(t);
  const std::string done = screen(t);
  EXPECT_NE(done.find(" **** FATAL ERROR in subr. ExtMain: the console input ended\n"
                      "      before an answer was given ****"),
            std::string::npos)
      << done;
  EXPECT_NE(done.find("EXIT=1"), std::string::npos) << done;
}

}  // namespace
