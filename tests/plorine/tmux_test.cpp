// PLORINE at a real terminal: driven in tmux (80 x 25, private socket), answers typed as a
// user types them, the screen read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/integration/road_tree.h"

namespace {

namespace sfs = std::filesystem;

class Tmux {
 public:
  Tmux(const sfs::path& work, const std::string& command)
      : socket_("plorine_tmux_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++)) {
    ok_ = run("new-session -d -x 80 -y 25 -c '" + work.string() + "' \"" + command +
              "; echo EXIT=\\$?; sleep 60\"")
              .status == 0;
  }
  ~Tmux() { run("kill-server"); }
  bool ok() const { return ok_; }
  // Types text literally, then Enter.
  void type(const std::string& text) {
    if (!text.empty()) run("send-keys -l '" + text + "'");
    run("send-keys Enter");
  }
  void keys(const std::string& k) { run("send-keys " + k); }
  std::string screen() { return run("capture-pane -p").console; }
  // Waits until the screen shows text (at most 10 s).
  bool wait_for(const std::string& text) {
    for (int k = 0; k < 200; ++k) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  road::Outcome run(const std::string& args) {
    return road::shell("tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
  }
  static inline int counter_ = 0;
  std::string socket_;
  bool ok_ = false;
};

class PlorineTmuxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tree_ = new road::InstalledTree(); }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }
  void SetUp() override {
    if (road::shell("command -v tmux").status != 0) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  }
  static road::InstalledTree* tree_;
};
road::InstalledTree* PlorineTmuxTest::tree_ = nullptr;

TEST_F(PlorineTmuxTest, ATypedListWithAMissingNuclide) {
  const auto work = tree_->work_folder("tmux1");
  Tmux t(work, "../../bin/plorine");
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE(t.wait_for("Use pre-defined (f)ile or (i)nput nuclides -> ([f]/i)? f")) << t.screen();
  const std::string first = t.screen();
  EXPECT_NE(first.find(" PLORINE: External Dose Calculation\n          Ver. 6.0 (Jly 21, 2005)\n"),
            std::string::npos)
      << first;
  t.type("i");
  ASSERT_TRUE(t.wait_for("\"End\" or blank response exits input routine.\nNuclide ->")) << t.screen();
  t.type("Co-60");
  t.type("Xx-999");
  t.type("end");
  ASSERT_TRUE(t.wait_for("Source media: (a)ir, (w)ater, or (s)oil -> ([a]/w/s)? a")) << t.screen();
  t.type("");
  ASSERT_TRUE(t.wait_for("Press any key to continue")) << t.screen();
  const std::string paused = t.screen();
  EXPECT_NE(paused.find(" Nuclide    T1/2    Ndecay  Dec Mode Photon ElectBeta Brem\n"
                        "Co-60   5.2714  y       39 B-          2    0    2   60\n"
                        " WARNING-Cannot find decay data for Xx-999\n"),
            std::string::npos)
      << paused;
  EXPECT_EQ(paused.find("Elapsed time"), std::string::npos) << "the program waits for Enter";
  t.type("");
  ASSERT_TRUE(t.wait_for("EXIT=")) << t.screen();
  const std::string done = t.screen();
  EXPECT_NE(done.find(" Elapsed time (100 s) ="), std::string::npos) << done;
  EXPECT_NE(done.find("EXIT=0"), std::string::npos) << done;
}

TEST_F(PlorineTmuxTest, InputCutShortEndsWithAMessage) {
  const auto work = tree_->work_folder("tmux2");
  Tmux t(work, "../../bin/plorine");
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE(t.wait_for("Use pre-defined (f)ile or (i)nput nuclides -> ([f]/i)? f")) << t.screen();
  t.type("i");
  ASSERT_TRUE(t.wait_for("Nuclide ->")) << t.screen();
  t.keys("C-d");
  ASSERT_TRUE(t.wait_for("EXIT=")) << t.screen();
  const std::string done = t.screen();
  EXPECT_NE(done.find(" **** FATAL ERROR in subr. ExtMain: the console input ended\n"
                      "      before an answer was given ****"),
            std::string::npos)
      << done;
  EXPECT_NE(done.find("EXIT=1"), std::string::npos) << done;
}

}  // namespace
