// QIROHLP32 and QIROSYS on an installed tree in a real terminal (tmux, 80 x 25): screens against
// the golden screens of golden_help.py, keys through tmux, the listing the file program writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/tmux_pane.h"
#include "tests/integration/tree_suite.h"

namespace qiro::integration::test {
namespace {

using qiro::testing::TmuxPane;

// Generous waits: the tests run beside many others, also under the sanitizers.
constexpr int kWait = 20000;

std::string golden(const std::string& name) {
  std::ifstream in(std::string(QIRO_SOURCE_DIR) + "/tests/integration/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits until the pane shows the golden screen; true when it does.
bool shows(TmuxPane& pane, const std::string& name) {
  const std::string want = golden(name);
  return !want.empty() && TmuxPane::wait_until([&] { return pane.capture().dump() == want; }, kWait);
}

// The exit status the pane's shell wrote, once written in full ("" when it never is).
std::string exit_status(const std::filesystem::path& file) {
  std::string status;
  TmuxPane::wait_until(
      [&] {
        status = slurp(file);
        return !status.empty() && status.back() == '\n';
      },
      kWait);
  return status;
}

class InstalledHelp : public TreeSuite {};

TEST_F(InstalledHelp, MenuPagesAndOrganMasses) {
  ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  const auto work = tree_->root() / "wrk" / "work";
  TmuxPane pane("../../bin/qirohlp32; echo $? > status", 80, 25, work.string());
  ASSERT_TRUE(pane.started());
  EXPECT_TRUE(shows(pane, "golden_menu.txt")) << pane.capture().dump();
  EXPECT_EQ(pane.format("#{pane_title}"), "QIRO Help Utility");
  EXPECT_EQ(pane.format("#{cursor_flag}"), "0");

  pane.keys({"f", "PgDn", "PgDn", "PgDn"});  // the third reaches the last page (with a beep)
  EXPECT_TRUE(shows(pane, "golden_faq_end.txt")) << pane.capture().dump();
  pane.keys({"PgDn"});
  EXPECT_TRUE(shows(pane, "golden_faq_end.txt"));  // on the last page it stays

  pane.keys({"Escape"});
  ASSERT_TRUE(pane.wait_for_text("QIRO System", kWait));
  TmuxPane::wait_until([&] { return pane.capture().colours[8].substr(66, 2) == "F0"; }, kWait);
  EXPECT_EQ(pane.capture().colours[8].substr(66, 2), "F0");  // row 2 highlighted after FAQ

  pane.keys({"t", "End"});
  EXPECT_TRUE(shows(pane, "golden_targets_end.txt")) << pane.capture().dump();
  pane.keys({"Escape", "S-End"});  // a shifted key acts as the plain one
  EXPECT_TRUE(shows(pane, "golden_sources_end.txt")) << pane.capture().dump();
  pane.keys({"Home", "PgDn", "PgDn"});  // rows 31 to 45: the whole-body row
  ASSERT_TRUE(pane.wait_for_text("Body_Tis  3.5000   10.000   19.000   32.000   56.000   60.000   73.000", kWait))
      << pane.capture().dump();
  pane.keys({"Escape"});
  ASSERT_TRUE(pane.wait_for_text("Help Files", kWait));
  pane.keys({"Escape"});
  EXPECT_EQ(exit_status(work / "status"), "0\n");
}

TEST_F(InstalledHelp, FileListingOfTheTree) {
  ASSERT_TRUE(tree_->ok()) << tree_->install_log();
  const auto root = tree_->root();
  std::filesystem::remove(root / "DEDORERU.TXT");
  TmuxPane pane("bin/qirosys; echo $? > wrk/status", 80, 25, root.string());
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.wait_for_text("Press any key to continue.", kWait)) << pane.capture().dump();
  const auto screen = pane.capture();
  EXPECT_NE(screen.text[0].find("Listing of QIRO System Data Files as of "), std::string::npos);
  EXPECT_EQ(screen.colours[0].substr(0, 2), "F1");
  pane.keys({"x"});
  EXPECT_EQ(exit_status(root / "wrk" / "status"), "0\n");

  bool crlf = false;
  const auto lines = crlf_lines(root / "DEDORERU.TXT", crlf);
  EXPECT_TRUE(crlf);
  const std::string r = root.string();
  auto has = [&](const std::string& line) {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  };
  for (const std::string& line : {"Folder: " + r + "\\HLP contains 4 files.", "Folder: " + r + "\\DAT\\NUC contains 3 files.",
                                  "Folder: " + r + "\\DAT\\SAF contains 23 files.",
                                  "Folder: " + r + "\\DAT\\MIS contains 3 files.", std::string("End of listing.")})
    EXPECT_TRUE(has(line)) << line;
  int folders = 0, files = 0;
  for (const auto& l : lines) {
    if (l.rfind("Folder: ", 0) == 0) ++folders;
    if (l.rfind("        ", 0) == 0) ++files;
  }
  bool faq = false;
  for (const auto& l : lines) faq = faq || l.rfind("        FAQ.HPP        ", 0) == 0;
  EXPECT_TRUE(faq);
  EXPECT_GE(folders, 7);  // the root, bin, ini, hlp, dat\nuc, dat\saf, dat\mis, dat\bio\demo, ...
  EXPECT_EQ(lines.back(), "Total Number of Files Processed = " + std::to_string(files) + " ");
  bool demo = false;
  for (const auto& l : lines) demo = demo || l.rfind("Folder: " + r + "\\DAT\\BIO\\DEMO contains ", 0) == 0;
  EXPECT_TRUE(demo);
}

}  // namespace
}  // namespace qiro::integration::test
