// The viewer's screen program on a scripted terminal in a small tree (wrk/work beside
// dat/nuc): data sets, hover, clicks, arrows, the "No data" box, the report and the ends.
// Then the installed program in a real terminal (tmux, 80 x 33) with the demo data: the chart
// against its golden screen (golden_chart.py), hover and clicks by mouse reports, the reports,
// the "No data" box, the data-set list and the terminal restored.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/keys.h"
#include "platform/stop.h"
#include "platform/terminal.h"
#include "support/text.h"
#include "tests/support/decay_fixture.h"
#include "tests/common/scratch.h"
#include "tests/common/tmux_pane.h"
#include "tests/integration/road_tree.h"
#include "viewers/sornik32/elements.h"
#include "viewers/sornik32/sornik.h"

namespace qiro::sornik::test {
namespace {

namespace sfs = std::filesystem;
using qiro::testing::TmuxPane;

using term::Event;

Event mouse(Event::Kind kind, int Z, int dr = 1, int dc = 1) {
  Event e;
  e.kind = kind;
  const ChartCell cell = CellOf(Z);
  e.row = CellTop(cell.r) + dr;
  e.col = CellLeft(cell.c) + dc;
  e.button = kind == Event::MouseMove ? 0 : 1;
  return e;
}
Event key(int k) {
  Event e;
  e.kind = Event::Key;
  e.key = k;
  return e;
}

class ViewerScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tree_.path() / "wrk" / "work");
    std::filesystem::create_directories(tree_.path() / "dat" / "nuc");
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(tree_.path() / "wrk" / "work");
  }
  void TearDown() override { std::filesystem::current_path(home_); }
  void add_set(const std::string& name) {
    std::filesystem::copy_file(std::string(QIRO_SOURCE_DIR) + "/tests/support/decay_data/fixture.ndx",
                               tree_.path() / "dat" / "nuc" / name);
  }
  // Runs the program on the events.
  int run(const std::vector<Event>& events, term::FakeTerminal& t) {
    for (const Event& e : events) t.device().push_event(e);
    return WINMAIN(t.screen());
  }
  testing::ScratchDir tree_{"qiro_sornik_"};
  std::filesystem::path home_;
};

TEST_F(ViewerScreen, ChartHoverAndEsc) {
  add_set("fixture.ndx");
  term::FakeTerminal t({}, kRows, kCols);
  EXPECT_EQ(run({mouse(Event::MouseMove, 38), key(key::Esc)}, t), 0);
  term::Screen& s = t.screen();
  EXPECT_EQ(s.title(), "Sornik32: View Decay Chain (08-16-06)");
  EXPECT_TRUE(t.device().mouse_on && t.device().mouse_motion);
  EXPECT_EQ(s.row_text(31).substr(1, 56), "Click element to list its radioisotopes in fixture.     ");
  EXPECT_EQ(s.row_text(31).substr(59, 20), "Strontium: Sr       ");
  EXPECT_EQ(s.row_text(32).substr(1, 29), "Press <Esc> to exit SORNIK32.");
  EXPECT_EQ(s.row_text(2).substr(4, 3), "  1");
  EXPECT_EQ(s.row_text(3).substr(4, 4), "H   ");
  EXPECT_EQ(s.row_text(3).substr(72, 4), "He  ");
  EXPECT_EQ(s.cell(2, 5).bg, term::Cyan);
  EXPECT_EQ(s.cell(2, 8).bg, term::Blue);  // the gap column
  EXPECT_EQ(s.row_text(27).substr(20, 3), " 90");  // Th starts the actinides in grid column 5
}

TEST_F(ViewerScreen, GapHoverShowsBlanks) {
  add_set("fixture.ndx");
  term::FakeTerminal t({}, kRows, kCols);
  Event gap;
  gap.kind = Event::MouseMove;
  gap.row = CellTop(1);
  gap.col = CellLeft(2);
  run({mouse(Event::MouseMove, 38), gap, key(key::Esc)}, t);
  EXPECT_EQ(t.screen().row_text(31).substr(59, 20), std::string(17, ' ') + "   ");
}

TEST_F(ViewerScreen, ClickGoesToTheReport) {
  add_set("fixture.ndx");
  term::FakeTerminal t({}, kRows, kCols);
  // Sr has one nuclide: the report at once; a key back to the chart; Esc ends.
  std::vector<Event> ev = {mouse(Event::MouseDown, 38), key('x'), key(key::Esc)};
  for (const Event& e : ev) t.device().push_event(e);
  // Look at the report while it waits: stop after the click by leaving out the rest.
  term::FakeTerminal first({}, kRows, kCols);
  first.device().push_event(mouse(Event::MouseDown, 38));
  EXPECT_THROW(WINMAIN(first.screen()), Stop);  // input ends at the report's key wait
  const term::Screen& r = first.screen();
  EXPECT_EQ(rtrim(r.row_text(1)), "Sr-90 Decay Chain: Half-lives and Branching Fractions");
  EXPECT_EQ(rtrim(r.row_text(3)), " 1 Sr-90   28.79   y  1.000E+00 Y-90");
  EXPECT_EQ(rtrim(r.row_text(9)), "For dosimetric purposes the full chain must be considered.");
  EXPECT_EQ(rtrim(r.row_text(10)), "Press any key to continue....");
  EXPECT_EQ(WINMAIN(t.screen()), 0);
  EXPECT_NE(t.screen().row_text(31).find("Click element"), std::string::npos);
}

TEST_F(ViewerScreen, NoDataBoxNoReturnsYesEnds) {
  add_set("fixture.ndx");
  {
    term::FakeTerminal t({}, kRows, kCols);
    EXPECT_EQ(run({mouse(Event::MouseDown, 26), key('n'), key(key::Esc)}, t), 0);
    EXPECT_EQ(t.device().pending(), 0u);
  }
  term::FakeTerminal t({}, kRows, kCols);
  t.device().push_event(mouse(Event::MouseDown, 26));
  EXPECT_THROW(WINMAIN(t.screen()), Stop);  // the box waits
  bool found = false;
  for (int r = 1; r <= kRows; ++r) found = found || t.screen().row_text(r).find("No data for Iron (Fe); Exit?") != std::string::npos;
  EXPECT_TRUE(found);
  term::FakeTerminal yes({}, kRows, kCols);
  EXPECT_EQ(run({mouse(Event::MouseDown, 26), key('y'), key(key::Esc)}, yes), 0);
  EXPECT_EQ(yes.device().pending(), 1u);  // Esc was never read
}

TEST_F(ViewerScreen, ArrowsAndEnterPickAndSetsListCancels) {
  add_set("fixture.ndx");
  {
    // The first arrow selects H; then down to Li, Na, K, Rb and right to Sr and Y.
    term::FakeTerminal t({}, kRows, kCols);
    std::vector<Event> ev = {key(key::Down), key(key::Down), key(key::Down), key(key::Down), key(key::Down),
                             key(key::Right), key(key::Right)};
    for (const Event& e : ev) t.device().push_event(e);
    t.device().push_event(key(key::Esc));
    EXPECT_EQ(WINMAIN(t.screen()), 0);
    EXPECT_EQ(t.screen().row_text(31).substr(59, 20), HoverText(39));
    EXPECT_EQ(t.screen().cell(CellTop(5), CellLeft(3)).bg, term::Yellow);
  }
  add_set("second.ndx");
  term::FakeTerminal t({}, kRows, kCols);
  EXPECT_EQ(run({key(key::Esc)}, t), 0);  // the data-set list cancelled
  EXPECT_EQ(t.device().pending(), 0u);
}

TEST_F(ViewerScreen, LongChainsScrollAndAreShownWhole) {
  // Forty xenon members in a line: both tables run past the 33 rows and scroll.
  std::vector<decay::test::IndexRow> rows;
  for (int k = 1; k <= 40; ++k) {
    decay::test::IndexRow r{"Xe-" + std::to_string(100 + k)};
    r.halflife = std::to_string(k) + ".5";
    r.Eb = 0.1;
    if (k < 40) r.daughters = {{k + 2, 1.0}};
    rows.push_back(r);
  }
  testing::write_bytes(tree_.path() / "dat" / "nuc" / "long.ndx", decay::test::index_file(rows));
  term::FakeTerminal t({}, kRows, kCols);
  // Xe: the list of 40, Enter takes the first; the pause after the half-life table; a key.
  EXPECT_THROW(run({mouse(Event::MouseDown, 54), key(key::Enter), key('x')}, t), Stop);
  const term::Screen& s = t.screen();
  EXPECT_EQ(rtrim(s.row_text(33)), "Press any key to continue....");
  EXPECT_EQ(rtrim(s.row_text(32)), "For dosimetric purposes the full chain must be considered.");
  EXPECT_EQ(s.row_text(31).substr(0, 10), "40 Xe-140 ");
  EXPECT_EQ(s.row_text(1).substr(0, 10), "10 Xe-110 ");  // the first rows scrolled away
}

TEST_F(ViewerScreen, NoDataSet) {
  term::FakeTerminal t({}, kRows, kCols);
  EXPECT_EQ(run({key('x')}, t), 0);
  EXPECT_EQ(t.device().beeps, 1);
  EXPECT_EQ(rtrim(t.screen().row_text(1)), "No nuclear decay data files exist in the folder ..\\..\\DAT\\NUC.");
  EXPECT_EQ(t.screen().row_text(14).substr(21, 37), "< Press a key to return to the menu >");
}

const qiro::integration::test::InstalledTree& tree() {
  static qiro::integration::test::InstalledTree t;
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
  return qiro::testing::slurp(std::string(QIRO_SOURCE_DIR) + "/tests/viewers/sornik32/golden_chart.txt");
}

class ViewerTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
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
}  // namespace qiro::sornik::test
