// The decay-chain viewer in a real terminal (tmux, 80 x 33) on an installed tree with the
// demo data: the chart against its golden screen (golden_chart.py), hover and clicks by mouse
// reports, the reports, the "No data" box, the data-set list and the terminal restored.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "tests/common/scratch.h"
#include "tests/common/tmux_pane.h"
#include "tests/integration/road_tree.h"

namespace {

namespace sfs = std::filesystem;
using qiro::testing::TmuxPane;

const road::InstalledTree& tree() {
  static road::InstalledTree t;
  return t;
}

// Mouse reports as the terminal sends them to the program (press, release, motion).
std::string report(int code, int row, int col) {
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(32 + col) + static_cast<char>(32 + row);
}
void move(TmuxPane& p, int row, int col) { p.hex(report(35, row, col)); }
void click(TmuxPane& p, int row, int col) { p.hex(report(0, row, col) + report(3, row, col)); }

// Screen cell of an element on the chart (grid column c, row r), inside its cell.
int cell_row(int r) { return r <= 7 ? 2 + 3 * (r - 1) : 24 + 3 * (r - 8); }
int cell_col(int c) { return 5 + 4 * (c - 1) + 1; }

bool has_row(const TmuxPane::Capture& cap, const std::regex& re) {
  for (const auto& row : cap.text)
    if (std::regex_search(row, re)) return true;
  return false;
}

std::string golden() {
  return qiro::testing::slurp(std::string(QIRO_SOURCE_DIR) + "/tests/sornik32/golden_chart.txt");
}

class ViewerTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree().ok()) << tree().install_log();
    work_ = tree().root() / "wrk" / "work";
  }
  std::unique_ptr<TmuxPane> start(const std::string& command = "exec ../../bin/sornik32") {
    auto p = std::make_unique<TmuxPane>(command, 80, 33, work_.string());
    EXPECT_TRUE(p->started());
    return p;
  }
  sfs::path work_;
};

TEST_F(ViewerTmux, ChartHoverClicksReportsAndTheNoDataBox) {
  auto pane = start();
  ASSERT_TRUE(pane->wait_for_text("Press <Esc> to exit SORNIK32."));
  EXPECT_EQ(pane->capture().dump(), golden());
  EXPECT_EQ(pane->format("#{pane_title}"), "Sornik32: View Decay Chain (08-16-06)");

  // Hover over Sr, then over the gap between H and He.
  move(*pane, cell_row(5), cell_col(2));
  ASSERT_TRUE(pane->wait_for_text("Strontium: Sr"));
  EXPECT_EQ(pane->capture().text[30].substr(59, 20), "Strontium: Sr       ");
  move(*pane, cell_row(1), cell_col(2));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane->capture().text[30].substr(59, 20) == std::string(20, ' '); }));

  // Sr has one nuclide: straight to its report.
  click(*pane, cell_row(5), cell_col(2));
  ASSERT_TRUE(pane->wait_for_text("For dosimetric purposes the full chain must be considered."));
  auto cap = pane->capture();
  EXPECT_EQ(cap.text[0].substr(0, 53), "Sr-90 Decay Chain: Half-lives and Branching Fractions");
  EXPECT_TRUE(has_row(cap, std::regex("^ 2 Y-90 ")));
  pane->keys({"x"});
  ASSERT_TRUE(pane->wait_for_text("Click element"));

  // Ra-226: nine members, the pause after the half-life table.
  click(*pane, cell_row(7), cell_col(2));
  ASSERT_TRUE(pane->wait_for_text("Press any key to continue calculations...."));
  cap = pane->capture();
  EXPECT_EQ(cap.text[0].substr(0, 54), "Ra-226 Decay Chain: Half-lives and Branching Fractions");
  EXPECT_TRUE(has_row(cap, std::regex("^ 9 Po-210 ")));
  pane->keys({"x"});
  ASSERT_TRUE(pane->wait_for_text("Ra-226: Activity, Transformations, & Cumulative Energies (MeV) at 100y"));
  ASSERT_TRUE(pane->wait_for_text("Press any key to continue...."));
  EXPECT_TRUE(has_row(pane->capture(), std::regex("^For dosimetric purposes")));
  pane->keys({"x"});
  ASSERT_TRUE(pane->wait_for_text("Click element"));

  // Cf-252: Sf is a daughter name and has no row.
  click(*pane, cell_row(9), cell_col(98 - 85));
  ASSERT_TRUE(pane->wait_for_text("Cf-252 Decay Chain"));
  cap = pane->capture();
  EXPECT_TRUE(has_row(cap, std::regex("^ 1 Cf-252 .*E-0[0-9] Sf ")));
  EXPECT_FALSE(has_row(cap, std::regex("^ ?[0-9]+ Sf ")));
  pane->keys({"x"});
  ASSERT_TRUE(pane->wait_for_text("Click element"));

  // Fe has no nuclide in the set: the box; No returns to the chart, Yes ends.
  click(*pane, cell_row(4), cell_col(8));
  ASSERT_TRUE(pane->wait_for_text("No data for Iron (Fe); Exit?"));
  EXPECT_TRUE(pane->wait_for_text("SORNIK32 Module"));
  pane->keys({"n"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane->capture().dump() == golden(); }));
  click(*pane, cell_row(4), cell_col(8));
  ASSERT_TRUE(pane->wait_for_text("No data for Iron (Fe); Exit?"));
  pane->keys({"y"});
  EXPECT_TRUE(pane->wait_dead());
}

TEST_F(ViewerTmux, EscEndsWithTheTerminalRestored) {
  auto pane = start("stty -g > before.tty; ../../bin/sornik32; echo $? > status.txt; stty -g > after.tty");
  ASSERT_TRUE(pane->wait_for_text("Press <Esc> to exit SORNIK32."));
  pane->keys({"Escape"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return sfs::exists(work_ / "after.tty") && sfs::file_size(work_ / "after.tty") > 0; }));
  EXPECT_EQ(qiro::testing::slurp(work_ / "status.txt"), "0\n");
  EXPECT_EQ(qiro::testing::slurp(work_ / "before.tty"), qiro::testing::slurp(work_ / "after.tty"));
  for (const char* f : {"before.tty", "after.tty", "status.txt"}) sfs::remove(work_ / f);
}

TEST_F(ViewerTmux, SecondDataSetGivesTheListAndCancelEnds) {
  const sfs::path nuc = tree().root() / "dat" / "nuc";
  sfs::copy_file(nuc / "demo.ndx", nuc / "other.ndx", sfs::copy_options::overwrite_existing);
  auto pane = start();
  ASSERT_TRUE(pane->wait_for_text("QIRO's Nuclear Data Sets"));
  EXPECT_TRUE(pane->wait_for_text("Select Data Set"));
  EXPECT_TRUE(pane->wait_for_text(" demo.ndx "));
  EXPECT_TRUE(pane->wait_for_text(" other.ndx "));
  pane->keys({"Escape"});
  EXPECT_TRUE(pane->wait_dead());
  sfs::remove(nuc / "other.ndx");
}

}  // namespace
