// The tabulators on an installed tree, as the menu starts them: cases run in batch through
// TORVALE, VESTIN and GUNDRA (and one TORVALE run typed at the console, with compartment
// activity), then each tabulator in a real terminal (tmux, 80 x 25) in the work folder. Every
// table is checked against scipy from the case's own files (oracle_tables.py), and the screens
// at fixed moments against golden screens made from the layout (golden_screens.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/common/scratch.h"
#include "tests/common/tmux_pane.h"
#include "tests/integration/tree_suite.h"

namespace qiro::integration::test {
namespace {

using qiro::testing::TmuxPane;

const std::string kJob = "TABS";
const std::string kOracle = std::string(QIRO_SOURCE_DIR) + "/tests/integration/oracle_tables.py";
const std::string kGolden = std::string(QIRO_SOURCE_DIR) + "/tests/integration/golden_screens.py";

// Record 2 of $casedat.inp: the same folder twice, as two fixed columns. The path is 18 characters
// long, so the resize adds 33 blanks and the second path starts at column 52.
std::string bio_record() {
  std::string r = "..\\..\\dat\\bio\\demo";
  r.resize(51, ' ');
  return r + "..\\..\\dat\\bio\\demo";
}

// One run of the batch programs. The first entry of casedat is used twice by run_case, as record 1
// and in the "Case = 1" line, and the programs are started in list order.
struct Case {
  std::string name;
  std::vector<std::string> casedat;  // records 1, 3 and 4 of $casedat.inp
  std::vector<std::string> programs;
};

// The days in the second entry reappear as table headings: 365 and 7300 become "1 Year" and "20
// Year" (7300 / 365 = 20). The tests expect two stems from this case and from the next two, and
// one from the stable one.
const Case kDemo{"demo", {"Sr-90   g A  0 S  2", "  365 7300", "e   0.0E+00"}, {"torvale", "vestin", "gundra"}};
const Case kInhal{"inhal", {"Sr-90   h A  0 S  2", " 1825 7300", "e F 1.0E+00"}, {"torvale", "vestin", "gundra"}};
const Case kEquiv{"equiv", {"Cs-137  h E  0 S  2", "  365 7300", "e F 1.0E+00"}, {"torvale", "vestin", "gundra"}};
const Case kStable{"stable", {"Sr      g A  0 S  1", " 7300", "e   0.0E+00"}, {"torvale"}};

// The helpers are public because the free functions all_tables and run_all call them from outside
// the class. Those functions cannot reach the protected tree_, so all_tables is handed the tree as
// an argument.
class Tabulators : public TreeSuite {
 public:
  // A failed installation is a failure, but a program that was not built only skips the test.
  // VESTIN and GUNDRA are not demanded here, since run_case passes over batch programs that are
  // missing.
  void SetUp() override {
    ASSERT_TRUE(tree_->ok()) << tree_->install_log();
    for (const char* p : {"torvale", "sovath32", "nustav32", "wolmar32", "pexu32"})
      if (!tree_->has(p)) GTEST_SKIP() << p << " not built";
  }

  // Runs the case in batch; returns its work folder and stems.
  sfs::path run_case(const Case& c, std::vector<std::string>& stems) {
    const sfs::path work = tree_->work_folder(c.name);
    qiro::testing::write_batch_case(work, kJob, "Case = 1    " + c.casedat[0],
                                    {c.casedat[0], bio_record(), c.casedat[1], c.casedat[2]});
    for (const auto& p : c.programs) {
      if (!tree_->has(p)) continue;
      const Outcome r = tree_->run(work, p);
      // EXPECT rather than ASSERT: the function returns a value, so it cannot stop here, and the
      // programs after a failed one still run.
      EXPECT_EQ(r.status, 0) << p << ":\n" << r.console;
    }
    stems = case_stems(work);
    return work;
  }
  // The stems are the lines above "End List", without trailing blanks; what follows that line is
  // ignored. For example "Sr-90Ag_", "Sr-90Bg_", "End List", "ABSORBED DOSE" gives two stems.
  static std::vector<std::string> case_stems(const sfs::path& work) {
    bool crlf = false;
    std::vector<std::string> stems;
    for (const auto& l : crlf_lines(find_file(work, "$StemNam.DIR"), crlf)) {
      if (l.rfind("End List", 0) == 0) break;
      stems.push_back(rtrim(l));
    }
    return stems;
  }

  // Runs a tabulator in the terminal: at each text shown, the keys after it.
  struct Step {
    std::string text;
    std::vector<std::string> keys;
  };
  // Plays the steps in order, then requires the program to end by itself within 10 seconds. The
  // default golden_step of 1000 lies beyond any list used here, so nothing is captured and an
  // empty Capture is returned. Despite its name, golden_name receives the dump of the captured
  // screen, not a name.
  static TmuxPane::Capture run_screen(const sfs::path& work, const std::string& program, const std::vector<Step>& steps,
                                      std::size_t golden_step = 1000, std::string* golden_name = nullptr) {
    // With exec the program takes the place of the shell, so the pane dies when the program itself
    // ends, which is what wait_dead waits for.
    TmuxPane pane("exec ../../bin/" + program, 80, 25, work.string());
    EXPECT_TRUE(pane.started());
    TmuxPane::Capture at;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      EXPECT_TRUE(pane.wait_for_text(steps[k].text, 20000)) << program << ": " << steps[k].text << "\n"
                                                            << pane.capture().dump();
      // The capture must come before the keys are sent, because they move the program on from the
      // screen being checked.
      if (k == golden_step) {
        at = pane.capture();
        if (golden_name) *golden_name = at.dump();
      }
      pane.keys(steps[k].keys);
    }
    EXPECT_TRUE(pane.wait_dead(10000)) << program << " did not end\n" << pane.capture().dump();
    return at;
  }

  // The script's exit status is the verdict and its output becomes the failure message. The
  // arguments go through a shell, so callers put paths in quotes.
  static void oracle(const std::string& args) {
    const Outcome r = shell("/usr/bin/python3 '" + kOracle + "' " + args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.console;
  }

  // The status is not looked at: whatever the script prints is the text to compare, so a script
  // that fails shows up as a mismatch.
  static std::string golden(const std::string& screen, const std::string& args = "") {
    return shell("/usr/bin/python3 '" + kGolden + "' " + screen + " " + args).console;
  }
};

const std::vector<std::string> kEnter{"Enter"};

// A missing file gives an empty list, so callers check the size before they index into it.
std::vector<std::string> crlf_lines_of(const sfs::path& work, const std::string& name) {
  bool crlf = false;
  const sfs::path p = find_file(work, name);
  if (p.empty()) return {};
  auto l = crlf_lines(p, crlf);
  EXPECT_TRUE(crlf) << name;
  return l;
}

std::string bld(const InstalledTree& t) { return "'" + (t.root() / "dat/bio/demo/icrp67.bld").string() + "'"; }

// The u50, eud and int checks take one stem at a time; hef takes all stems in one call. An empty
// ext means there is no dose-rate file, and leaves out the int and hef checks.
void all_tables(const sfs::path& work, const std::vector<std::string>& stems, const std::string& ext,
                const InstalledTree& tree) {
  const std::string w = "'" + work.string() + "'";
  for (const auto& s : stems) {
    SCOPED_TRACE(s);
    for (const char* e : {".U50", ".EUD", ".INT"}) EXPECT_FALSE(find_file(work, s + e).empty()) << s << e;
    Tabulators::oracle("u50 " + w + " " + s);
    Tabulators::oracle("eud " + w + " " + s + " " + bld(tree));
    if (!ext.empty()) Tabulators::oracle("int " + w + " " + s + " " + ext);
  }
  if (!ext.empty()) {
    std::string all;
    for (const auto& s : stems) all += " " + s;
    Tabulators::oracle("hef " + w + " " + ext + all);
  }
}

void run_all(const sfs::path& work, bool inhalation) {
  std::string screen;
  Tabulators::run_screen(work, "sovath32", {{"Press any key to return to the QIRO Menu.", kEnter}});
  Tabulators::run_screen(work, "nustav32",
                         {{"<Hit any key to continue.>", kEnter}, {"<Press any key to continue.>", kEnter}});
  Tabulators::run_screen(work, "wolmar32", {{"Press any key to return to QIRO Menu.", kEnter}});
  std::vector<Tabulators::Step> pexu;
  // An inhalation case makes PEXU32 stop once more, before its closing prompt.
  if (inhalation) pexu.push_back({"Tabulate the regional lung dose values", kEnter});
  pexu.push_back({"Press any key to return to QIRO menu.", kEnter});
  Tabulators::run_screen(work, "pexu32", pexu);
}

TEST_F(Tabulators, DemoCaseTablesMeetTheOracle) {
  std::vector<std::string> stems;
  const sfs::path work = run_case(kDemo, stems);
  ASSERT_EQ(stems.size(), 2u);
  run_all(work, false);
  // Without GUNDRA no .drt file is written, so the checks that need it are left out.
  all_tables(work, stems, tree_->has("gundra") ? ".drt" : "", *tree_);
  const auto hef = crlf_lines_of(work, stems[0] + ".hef");
  ASSERT_GT(hef.size(), 10u);
  EXPECT_EQ(hef[0], "Sr-90 Ingestion Committed Absorbed Dose Coefficients (Gy/Bq):");
  EXPECT_EQ(hef[2], std::string(16, ' ') + "  1 Year    20 Year ");
  EXPECT_NE(std::find(hef.begin(), hef.end(), "GI-Tract"), hef.end());
}

TEST_F(Tabulators, InhalationAndEquivalentDoseCases) {
  for (const Case* c : {&kInhal, &kEquiv}) {
    SCOPED_TRACE(c->name);
    std::vector<std::string> stems;
    const sfs::path work = run_case(*c, stems);
    ASSERT_EQ(stems.size(), 2u);
    run_all(work, true);
    all_tables(work, stems, c == &kEquiv ? ".hrt" : ".drt", *tree_);
    const auto hef = crlf_lines_of(work, stems[0] + ".hef");
    ASSERT_GT(hef.size(), 10u);
    EXPECT_NE(hef[0].find(" Inhalation Committed "), std::string::npos) << hef[0];
    // The search is by the start of the line, leading blanks included. The ASSERT below must come
    // before et + 1 is read.
    const auto et = std::find_if(hef.begin(), hef.end(), [](const std::string& l) { return l.rfind("  ET Region", 0) == 0; });
    ASSERT_NE(et, hef.end());
    EXPECT_EQ((et + 1)->rfind("  Lung ", 0), 0u) << "Lung after ET Region";
    if (c == &kEquiv) {
      const auto it = std::find_if(hef.begin(), hef.end(), [](const std::string& l) { return l.rfind("Remainder\x14", 0) == 0; });
      EXPECT_NE(it, hef.end());
      // EXPECT_NE does not stop the test, so the end of the list is tested again before the next
      // line is read.
      EXPECT_TRUE(it != hef.end() && (it + 1)->rfind("Effective Dose ", 0) == 0);
    }
  }
}

TEST_F(Tabulators, StableStrontiumKeepsItsMassBalance) {
  std::vector<std::string> stems;
  const sfs::path work = run_case(kStable, stems);
  ASSERT_EQ(stems.size(), 1u);
  // Only TORVALE ran for this case, so only the table of NUSTAV32 is made and checked.
  run_screen(work, "nustav32", {{"<Hit any key to continue.>", kEnter}, {"<Press any key to continue.>", kEnter}});
  oracle("balance '" + work.string() + "' " + stems[0]);
  oracle("eud '" + work.string() + "' " + stems[0] + " " + bld(*tree_));
}

TEST_F(Tabulators, CompartmentFileOfAnInteractiveRun) {
  const sfs::path work = tree_->work_folder("console");
  // Each line answers one question, and the last answer is an empty line. This run, unlike the
  // batch cases, is checked for a .cpt file.
  const Outcome t = tree_->run_console(work, "torvale", "H-3\nn\n1\n7300\ne\ny\nj\n\n");
  ASSERT_EQ(t.status, 0) << t.console;
  const auto stems = case_stems(work);
  ASSERT_EQ(stems.size(), 1u);
  ASSERT_FALSE(find_file(work, stems[0] + ".cpt").empty());
  run_screen(work, "sovath32", {{"Press any key to return to the QIRO Menu.", kEnter}});
  oracle("u50 '" + work.string() + "' " + stems[0]);
}

TEST_F(Tabulators, ScreensAtTheirWaits) {
  std::vector<std::string> stems;
  const sfs::path work = run_case(kDemo, stems);
  ASSERT_EQ(stems.size(), 2u);
  std::string shot;
  // Step 0 is the first wait, so this shot shows the opening screen; for the two programs below,
  // the only wait is the closing one.
  run_screen(work, "nustav32", {{"<Hit any key to continue.>", kEnter}, {"<Press any key to continue.>", kEnter}}, 0,
             &shot);
  EXPECT_EQ(shot, golden("nustav32-start"));
  run_screen(work, "sovath32", {{"Press any key to return to the QIRO Menu.", kEnter}}, 0, &shot);
  EXPECT_EQ(shot, golden("sovath32-end", "'" + work.string() + "' " + stems[1]));
  run_screen(work, "wolmar32", {{"Press any key to return to QIRO Menu.", kEnter}}, 0, &shot);
  EXPECT_EQ(shot, golden("wolmar32-end", ".DRT " + stems[0] + " " + stems[1]));

  // This replaces the demo stems. The inhalation case is needed because the prompt captured next
  // does not come up in the demo run.
  const sfs::path inhal = run_case(kInhal, stems);
  run_screen(inhal, "pexu32",
             {{"Tabulate the regional lung dose values", kEnter}, {"Press any key to return to QIRO menu.", kEnter}}, 0,
             &shot);
  EXPECT_EQ(shot, golden("pexu32-lung"));
}

}  // namespace
}  // namespace qiro::integration::test
