// The plotting program in a real terminal (tmux, 80 x 25) on an installed tree after the demo
// case (tools/demo.sh --run-only): the current-case filter, the series lists of the case's
// activity, bioassay, dose-rate and risk files, the plot files named below the list, the
// terminal restored. The risk file comes from a menu run of HALBERN on the case (a fixture in
// its layout when HALBERN is not installed); the bioassay table from NUSTAV32 run in the work
// folder (a fixture in its layout, tests/viewers/telmar32/telmar_fixture.h, when NUSTAV32 is not installed).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/scratch.h"
#include "tests/common/tmux_pane.h"
#include "tests/integration/road_tree.h"
#include "tests/viewers/telmar32/telmar_fixture.h"

namespace qiro::integration::test {
namespace {

namespace sfs = std::filesystem;
using qiro::testing::TmuxPane;

struct Case {
  InstalledTree tree;
  bool ran = false;
  bool real_rsk = false;  // written by HALBERN
  bool real_eud = false;  // written by NUSTAV32
  std::string log;
  Case() {
    if (!tree.ok()) return;
    const Outcome o = shell("bash '" + std::string(QIRO_SOURCE_DIR) + "/tools/demo.sh' --run-only '" +
                                        tree.root().string() + "'");
    log = o.console;
    const sfs::path work = tree.root() / "wrk" / "work";
    ran = o.status == 0 && !find_file(work, "Sr-90Ag_.act").empty();
    write_crlf(work / "$StemNam.DIR", {"Sr-90Ag_", "Sr-90Bg_", "End List", "ABSORBED DOSE"});
    if (tree.has("nustav32")) real_eud = run_nustav32(work);
    if (!real_eud) write_crlf(work / "Sr-90Ag_.EUD", qiro::telmar::test::eud_lines(false));
    if (tree.has("halbern")) {
      const Outcome h = shell("cd '" + work.string() + "' && ../../bin/halbern < /dev/null");
      log += h.console;
      real_rsk = h.status == 0 && !find_file(work, "Sr-90Ag_.rsk").empty();
    }
    if (!real_rsk)
      write_crlf(work / "Sr-90Ag_.rsk", qiro::telmar::test::rsk_lines(2, 16, "Sr-90   ingestion intake: Food, f1 = 3.0E-01"));
  }
  bool run_nustav32(const sfs::path& work);
};

// NUSTAV32 as the menu starts it, in a terminal: true when it ended and wrote the bioassay table.
bool Case::run_nustav32(const sfs::path& work) {
  TmuxPane pane("exec ../../bin/nustav32", 80, 25, work.string());
  if (!pane.started()) return false;
  for (const char* prompt : {"<Hit any key to continue.>", "<Press any key to continue.>"}) {
    if (!pane.wait_for_text(prompt, 20000)) {
      log += "nustav32 did not show " + std::string(prompt) + "\n" + pane.capture().dump();
      return false;
    }
    pane.keys({"Enter"});
  }
  return pane.wait_dead(10000) && !find_file(work, "Sr-90Ag_.EUD").empty();
}

const Case& demo() {
  static Case c;
  return c;
}

// The row of the box that shows text, and whether it is the highlighted one (red on white).
int find_row(const TmuxPane::Capture& cap, const std::string& text, bool& marked) {
  for (std::size_t r = 0; r < cap.text.size(); ++r) {
    const std::size_t at = cap.text[r].find(" " + text + " ");
    if (at == std::string::npos) continue;
    // Text rows are UTF-8 (the frame is three bytes a cell): count cells up to the match.
    int cells = 0;
    for (std::size_t k = 0; k < at; ++k)
      if ((static_cast<unsigned char>(cap.text[r][k]) & 0xC0) != 0x80) ++cells;
    marked = cap.colours[r].substr(2 * static_cast<std::size_t>(cells + 1), 2) == "4F";
    return static_cast<int>(r);
  }
  return -1;
}

// Moves the highlight of the open list to the entry text (Down, scrolling as needed) and picks it.
bool pick(TmuxPane& p, const std::string& text) {
  for (int tries = 0; tries < 40; ++tries) {
    bool marked = false;
    const TmuxPane::Capture cap = p.capture();
    const int row = find_row(cap, text, marked);
    if (row >= 0 && marked) {
      p.keys({"Enter"});
      return true;
    }
    const std::string before = cap.dump();
    p.keys({"Down"});
    TmuxPane::wait_until([&] { return p.capture().dump() != before; }, 1000);
  }
  return false;
}

std::vector<std::string> box_entries(const TmuxPane::Capture& cap) {
  std::vector<std::string> out;
  for (const auto& row : cap.text) {
    // Rows inside a frame: "║ text ║" (the frame character is 3 bytes).
    const std::size_t l = row.find("\u2551 "), r = row.rfind(" \u2551");
    if (l == std::string::npos || r == std::string::npos || r <= l) continue;
    std::string t = row.substr(l + 4, r - l - 4);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    out.push_back(t);
  }
  return out;
}

class TelmarTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo().tree.ok()) << demo().tree.install_log();
    ASSERT_TRUE(demo().ran) << demo().log;
    work_ = demo().tree.root() / "wrk" / "work";
  }
  // The program without a desktop display, started in the work folder.
  std::unique_ptr<TmuxPane> start(const std::string& file) {
    auto p = std::make_unique<TmuxPane>(
        "unset DISPLAY WAYLAND_DISPLAY; stty -g > before.tty; ../../bin/telmar32; echo $? > status.txt; stty -g > after.tty",
        80, 25, work_.string());
    EXPECT_TRUE(p->started());
    EXPECT_TRUE(p->wait_for_text("Select ACT, DRT, HRT, RSK, or EUD File for Plotting"));
    EXPECT_TRUE(p->wait_for_text("Current QIRO Case"));
    EXPECT_TRUE(pick(*p, file)) << file << "\n" << p->capture().dump();
    return p;
  }
  void end(TmuxPane& p) {
    p.keys({"Escape"});
    ASSERT_TRUE(TmuxPane::wait_until([&] { return sfs::exists(work_ / "after.tty") && sfs::file_size(work_ / "after.tty") > 0; }));
    EXPECT_EQ(qiro::testing::slurp(work_ / "status.txt"), "0\n");
    EXPECT_EQ(qiro::testing::slurp(work_ / "before.tty"), qiro::testing::slurp(work_ / "after.tty"));
    for (const char* f : {"before.tty", "after.tty", "status.txt"}) sfs::remove(work_ / f);
  }
  sfs::path work_;
};

TEST_F(TelmarTmux, ActivityFileBloodPlot) {
  auto p = start("Sr-90Ag_.act");
  ASSERT_TRUE(p->wait_for_text("Select Source Region..."));
  EXPECT_TRUE(p->wait_for_text("File: Sr-90Ag_.act"));
  ASSERT_TRUE(pick(*p, "Blood"));
  ASSERT_TRUE(p->wait_for_text("PNG: "));
  const TmuxPane::Capture cap = p->capture();
  ASSERT_EQ(cap.text[22].substr(0, 5), "SVG: ");
  std::string svg = cap.text[22].substr(5);
  while (!svg.empty() && svg.back() == ' ') svg.pop_back();
  std::string png = cap.text[23].substr(5);
  while (!png.empty() && png.back() == ' ') png.pop_back();
  const std::string text = qiro::testing::slurp(svg);
  EXPECT_NE(text.find(">Sr-90Ag_.act: Blood</text>"), std::string::npos) << svg;
  EXPECT_NE(text.find(">Sr-90</text>"), std::string::npos);
  EXPECT_NE(text.find(">Y-90</text>"), std::string::npos);
  EXPECT_TRUE(sfs::exists(png));
  end(*p);
  sfs::remove_all(sfs::path(svg).parent_path());
}

TEST_F(TelmarTmux, BioassayDoseRateAndRiskLists) {
  {
    if (demo().tree.has("nustav32")) {
      EXPECT_TRUE(demo().real_eud) << demo().log;
    }
    auto p = start("Sr-90Ag_.EUD");
    ASSERT_TRUE(p->wait_for_text("Select Bioassay Media..."));
    const std::vector<std::string> entries = box_entries(p->capture());
    ASSERT_GE(entries.size(), 7u);
    const std::vector<std::string> media(entries.end() - 6, entries.end());
    EXPECT_EQ(media, (std::vector<std::string>{"24-hr Feces", "Cumm Feces", "24-hr Urine", "Cumm Urine", "R_WB", "R_Skelton"}));
    end(*p);
  }
  {
    auto p = start(find_file(work_, "Sr-90Ag_.drt").filename().string());
    ASSERT_TRUE(p->wait_for_text("Select Target Region..."));
    const std::vector<std::string> entries = box_entries(p->capture());
    EXPECT_GT(entries.size(), 5u);
    for (const std::string& e : entries) EXPECT_EQ(e.find("Effective"), std::string::npos) << e;
    end(*p);
  }
  {
    if (demo().tree.has("halbern")) {
      EXPECT_TRUE(demo().real_rsk) << demo().log;
    }
    auto p = start(find_file(work_, "Sr-90Ag_.rsk").filename().string());
    ASSERT_TRUE(p->wait_for_text("Select Cancer Site..."));
    EXPECT_TRUE(p->wait_for_text(" Esophagus "));
    EXPECT_TRUE(p->wait_for_text(" Breast "));
    p->keys({"End"});
    EXPECT_TRUE(p->wait_for_text(" Total "));
    end(*p);
  }
}

}  // namespace
}  // namespace qiro::integration::test
