// Starting programs (RunAndWait) and opening documents, with a stub that records what it got.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "tests/common/scratch.h"

namespace qiro::test {
namespace {

namespace sfs = std::filesystem;

// The stub's record as key -> value; arguments as "arg0", "arg1", ...
std::map<std::string, std::string> record(const sfs::path& p) {
  // Repeated arg lines are numbered in order of appearance; any other key that repeats keeps its
  // last value.
  std::map<std::string, std::string> r;
  int arg = 0;
  for (const auto& line : testing::read_lines(p)) {
    const auto blank = line.find(' ');
    // Splits at the first blank only, so "arg a b" keeps the value "a b". A line without a blank
    // becomes a key with an empty value.
    std::string key = line.substr(0, blank), value = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (key == "arg") key += std::to_string(arg++);
    r[key] = value;
  }
  return r;
}

// The stub copied into bin/ of a scratch tree; the test runs in its work/ folder.
class ProcessTest : public ::testing::Test {
 protected:
  ProcessTest() : dir_("qiro_process_") {
    sfs::create_directories(dir_.path() / "bin");
    sfs::create_directories(dir_.path() / "work");
    sfs::copy_file(RUN_STUB, dir_.path() / "bin" / "run_stub");
    // Must be saved before the next line changes the folder of the whole process.
    home_ = sfs::current_path();
    sfs::current_path(dir_.path() / "work");
  }
  // The body runs before the members are destroyed, so the process has left the scratch tree by
  // the time dir_ goes.
  ~ProcessTest() override { sfs::current_path(home_); }
  sfs::path work() const { return dir_.path() / "work"; }

  testing::ScratchDir dir_;
  sfs::path home_;
};

TEST_F(ProcessTest, ShownChildGetsTheArgumentsAsTheyAreTheFolderAndOnlyThreeDescriptors) {
  const int extra = ::open("/dev/null", O_RDONLY);  // inheritable: must not reach the child
  ASSERT_GE(extra, 3);
  ::setenv("QIRO_STUB_VALUE", "from the caller", 1);
  // The program name goes through the lookup that ignores case and drops .exe, which leads to
  // bin/run_stub. The other arguments must arrive unsplit and unexpanded.
  const int status = RunAndWait({"..\\BIN\\Run_Stub.exe", "rec.txt", "a b", "$(touch hacked)", "*", "exit=3"},
                                WindowMode::shown);
  ::close(extra);
  ::unsetenv("QIRO_STUB_VALUE");
  EXPECT_EQ(status, 3);
  auto r = record("rec.txt");
  // arg0 is the program itself, so the caller's first argument is arg1.
  EXPECT_EQ(r["arg1"], "rec.txt");
  EXPECT_EQ(r["arg2"], "a b");
  EXPECT_EQ(r["arg3"], "$(touch hacked)");
  EXPECT_EQ(r["arg4"], "*");
  EXPECT_FALSE(sfs::exists("hacked"));  // no shell between
  // canonical resolves symbolic links, so the comparison also holds when the scratch folder is
  // reached through one.
  EXPECT_EQ(sfs::path(r["cwd"]), sfs::canonical(work()));
  EXPECT_EQ(r["fds"], "0 1 2");
  EXPECT_EQ(r["session"], "inherited");
  EXPECT_EQ(r["sigint"], "default");
  EXPECT_EQ(r["value"], "from the caller");
}

TEST_F(ProcessTest, HiddenChildRunsOnDevNullInASessionOfItsOwn) {
  const int status = RunAndWait({"../bin/run_stub", "rec.txt"}, WindowMode::hidden);
  EXPECT_EQ(status, 0);
  auto r = record("rec.txt");
  EXPECT_EQ(r["fds"], "0 1 2");
  // The three standard descriptors stay open but lead to /dev/null, so reads end at once and
  // output vanishes.
  EXPECT_EQ(r["fd0"], "/dev/null");
  EXPECT_EQ(r["fd1"], "/dev/null");
  EXPECT_EQ(r["fd2"], "/dev/null");
  // A new session starts without a controlling terminal.
  EXPECT_EQ(r["tty"], "no");
  EXPECT_EQ(r["session"], "own");
  EXPECT_EQ(r["sigint"], "default");
}

TEST_F(ProcessTest, StatusOfASignalledChildAndAFailedStart) {
  // Death by a signal is reported as 128 plus its number, here 128 + 15 = 143.
  EXPECT_EQ(RunAndWait({"../bin/run_stub", "rec.txt", "signal=15"}, WindowMode::hidden), 128 + SIGTERM);
  // A caller that ignores SIGINT still gives its child the default.
  struct sigaction ign {}, old {};
  // An ignored signal stays ignored across exec, so RunAndWait has to reset SIGINT for the child.
  ign.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ign, &old);
  EXPECT_EQ(RunAndWait({"../bin/run_stub", "rec.txt"}, WindowMode::hidden), 0);
  // Puts the old handling back, as it applies to the whole process and to the tests after this
  // one.
  sigaction(SIGINT, &old, nullptr);
  EXPECT_EQ(record("rec.txt")["sigint"], "default");
  // A missing program returns at once, silently.
  EXPECT_EQ(RunAndWait({"..\\bin\\nothere.exe", "batch"}, WindowMode::shown), -1);
  EXPECT_EQ(RunAndWait({"..\\bin\\nothere.exe", "batch"}, WindowMode::hidden), -1);
  // An empty list has no program to start and gives the same -1 as a failed start.
  EXPECT_EQ(RunAndWait({}, WindowMode::hidden), -1);
  EXPECT_EQ(RunAndWait({"..\\bin"}, WindowMode::hidden), -1);  // a folder is no program
}

// Children of this process that have ended but were not reaped.
int zombies() {
  int count = 0;
  const std::string me = std::to_string(::getpid());
  for (const auto& e : sfs::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string line;
    // Skips entries without a readable stat, such as other /proc folders or a process that ended
    // during the scan.
    if (!std::getline(stat, line)) continue;
    // The program name stands in parentheses and may itself hold blanks or parentheses, so the
    // search is for the last one. From "12 (a b) Z 7" the text from close + 2 is "Z 7": state,
    // then parent.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == me && state == "Z") ++count;
  }
  return count;
}

TEST_F(ProcessTest, OpenDocumentReturnsWhileTheOpenerRunsAndLeavesNoZombie) {
  const sfs::path opener = dir_.path() / "opener";
  sfs::create_directories(opener);
  testing::write_bytes(opener / "xdg-open",
                       "#!/bin/sh\necho \"$@\" > started.txt\nsleep 1\necho done > finished.txt\n");
  sfs::permissions(opener / "xdg-open", sfs::perms::owner_all);
  testing::write_bytes("manual.pdf", "%PDF");
  // Copied into a string because the pointer from getenv may not survive the setenv below.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (opener.string() + ":/usr/bin:/bin").c_str(), 1);

  EXPECT_FALSE(OpenDocument("missing.pdf"));
  EXPECT_TRUE(OpenDocument(".\\MANUAL.PDF"));
  EXPECT_FALSE(sfs::exists("finished.txt"));  // not waited for
  // Waits at most 100 * 50 ms, about five seconds.
  for (int i = 0; i < 100 && !sfs::exists("finished.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(sfs::exists("finished.txt"));
  // The opener receives an absolute path in the spelling on disk, not the .\MANUAL.PDF of the
  // caller.
  EXPECT_EQ(testing::read_lines("started.txt").at(0), sfs::canonical(work()).string() + "/manual.pdf");
  int left = 1;
  // Polled for up to about two seconds, since the ended opener may be reaped slightly later than
  // it wrote its last file.
  for (int i = 0; i < 100 && (left = zombies()) > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(left, 0);

  ::setenv("PATH", dir_.path().c_str(), 1);  // no opener on the path
  // xdg-open lies one level down, in opener/, so a search of the scratch root does not find it.
  EXPECT_FALSE(OpenDocument("manual.pdf"));
  ::setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace qiro::test
