// The plotting program on a scripted terminal: the file choice with the case filter, the
// series list, the plot files and where they are named; the desktop opener through a stub.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/keys.h"
#include "platform/terminal.h"
#include "support/text.h"
#include "tests/common/scratch.h"
#include "viewers/telmar32/readers.h"
#include "viewers/telmar32/telmar.h"

// Fontconfig keeps its caches for the life of the process; the leak checker of sanitized
// builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qiro::telmar::test {
namespace {

namespace sfs = std::filesystem;
const std::string kDemoAct = std::string(QIRO_SOURCE_DIR) + "/tests/gundra/data/demo_sr90_inh/Sr-90AF1.act";

// Sets an environment variable for the scope of a test.
class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~Env() { had_ ? ::setenv(name_.c_str(), old_.c_str(), 1) : ::unsetenv(name_.c_str()); }

 private:
  std::string name_, old_;
  bool had_ = false;
};

std::string row(term::Screen& s, int r) { return rtrim(s.row_text(r)); }

TEST(TelmarProgram, CaseFilterSeriesListAndPlotFiles) {
  testing::ScratchDir work("qiro_telmar_", true);
  sfs::copy_file(kDemoAct, "Sr-90AF1.act");
  testing::write_file("$StemNam.DIR", {"Sr-90AF1", "End List", "ABSORBED DOSE"});
  testing::write_file("other.act", {"x"});
  Env d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr);
  // The case filter lists "..", then Sr-90AF1.act (not other.act); the series list; Blood is
  // entry 17; after the plot the next entry is highlighted: Enter plots entry 18.
  term::FakeTerminal t;
  t.device().push_keys({key::Down, key::Enter});
  for (int k = 1; k < 17; ++k) t.device().push_key(key::Down);
  t.device().push_keys({key::Enter, key::Enter, key::Esc});
  EXPECT_EQ(GraphMain(t.screen()), 0);
  term::Screen& s = t.screen();
  EXPECT_EQ(row(s, 2), std::string(28, ' ') + "QIRO's TELMAR32 module");
  EXPECT_EQ(row(s, 4), "Activity file Sr-90AF1.act");
  const std::string svg = row(s, 23), png = row(s, 24);
  ASSERT_EQ(svg.substr(0, 5), "SVG: ") << svg;
  ASSERT_EQ(png.substr(0, 5), "PNG: ") << png;
  const sfs::path folder = sfs::path(svg.substr(5)).parent_path();
  EXPECT_EQ(sfs::path(svg.substr(5)).filename(), "act-18.svg");
  EXPECT_EQ(sfs::path(png.substr(5)).filename(), "act-18.png");
  struct stat st{};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(folder.filename().string().substr(0, 9), "telmar32-");
  const std::string blood = testing::slurp(folder / "act-17.svg");
  EXPECT_NE(blood.find(">Sr-90AF1.act: Blood</text>"), std::string::npos);
  EXPECT_NE(blood.find(">Sr-90</text>"), std::string::npos);
  EXPECT_NE(blood.find(">Y-90</text>"), std::string::npos);
  EXPECT_TRUE(sfs::exists(folder / "act-17.png"));
  sfs::remove_all(folder);
}

TEST(TelmarProgram, KindsWithoutCaseAndEndsOnMessages) {
  testing::ScratchDir work("qiro_telmar_", true);
  testing::write_file("nodir.ACT", {"This is TORVALE activity file", "a line"});
  testing::write_file("notes.txt", {"x"});
  // The five-kind filter without a case list: *.ACT first. The damaged file ends the run
  // after its message and a key.
  term::FakeTerminal t;
  t.device().push_keys({key::Down, key::Enter, 'x'});
  EXPECT_EQ(GraphMain(t.screen()), 0);
  EXPECT_EQ(t.device().pending(), 0u);
  bool eof = false;
  for (int r = 1; r <= 25; ++r) eof = eof || row(t.screen(), r) == " Telmar32 Error: Encountered EOF in file: nodir.ACT";
  EXPECT_TRUE(eof);
}

TEST(TelmarProgram, DesktopOpenerOnlyWithADisplay) {
  testing::ScratchDir dir("qiro_opener_");
  const sfs::path log = dir.path() / "args.log";
  const sfs::path stub = dir.path() / "xdg-open";
  {
    std::ofstream f(stub);
    f << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
  }
  sfs::permissions(stub, sfs::perms::owner_all);
  const std::string path = std::string(dir.path().string()) + ":" + std::getenv("PATH");
  Env p("PATH", path.c_str());
  const ReadResult r = GraphAct(kDemoAct);
  ASSERT_EQ(r.outcome, ReadResult::Outcome::plot);
  PlotOutput out;
  {
    Env d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr);
    const PlotFiles f = out.Write(r.set, 0);
    EXPECT_FALSE(f.opened);
    EXPECT_TRUE(f.errors.empty());
  }
  {
    Env d("DISPLAY", ":99"), w("WAYLAND_DISPLAY", nullptr);
    const PlotFiles f = out.Write(r.set, 1);
    EXPECT_TRUE(f.opened);
    for (int k = 0; k < 100 && !sfs::exists(log); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(testing::read_lines(log), std::vector<std::string>{f.png});
    EXPECT_EQ(sfs::path(f.png).filename(), "act-02.png");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(testing::read_lines(log).size(), 1u);  // the first plot did not call it
  sfs::remove_all(out.folder());
}

}  // namespace
}  // namespace qiro::telmar::test
