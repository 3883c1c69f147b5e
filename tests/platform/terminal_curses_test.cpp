// The terminal layer in a real terminal: the probe program (term_probe.cpp) run in a private
// tmux server, 80 x 25, UTF-8. Screens are compared with golden screens made by a script from
// the layout drawn (golden_box.py); keys go in through tmux; every way out must leave the
// terminal's modes ("stty -g") as they were.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/scratch.h"
#include "tests/common/tmux_pane.h"

namespace qiro::term::test {
namespace {

namespace sfs = std::filesystem;
using qiro::testing::read_lines;
using qiro::testing::slurp;
using qiro::testing::TmuxPane;

const std::string kProbe = TERM_PROBE;
const std::string kStub = RUN_STUB;

// The tests read an empty result as "not written yet" and poll until a line is there.
std::string first_line(const sfs::path& p) {
  const auto lines = read_lines(p);
  return lines.empty() ? "" : lines.front();
}

// A process counts as gone when its stat entry cannot be read or its state is Z: an ended child
// that nobody has reaped still has an entry.
bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The program name stands in parentheses and may itself hold spaces or ')', so the last ')' is
  // the anchor. In "12 (a) b) Z 1" it is at index 8 and the state letter at 10.
  const auto close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

TEST(TmuxTerminal, BoxSavedOverdrawnAndRestoredWithTitleAndHiddenCursor) {
  TmuxPane pane("exec " + TmuxPane::quote(kProbe) + " box");
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.wait_for_text("Saved"));
  const std::string golden = slurp(std::string(QIRO_SOURCE_DIR) + "/tests/platform/golden_box.txt");
  ASSERT_FALSE(golden.empty());
  // A capture can fall in the middle of a repaint, so the comparison is polled first. The
  // EXPECT_EQ after it repeats the check to print both screens on a mismatch.
  EXPECT_TRUE(TmuxPane::wait_until([&] { return pane.capture().dump() == golden; }, 2000));
  EXPECT_EQ(pane.capture().dump(), golden);
  // The probe sets its title with the bytes AE and AF, the double angle quotes of code page 437;
  // they have to reach the terminal as the Unicode characters.
  EXPECT_EQ(pane.format("#{pane_title}"), "Probe \u00AB box \u00BB");
  EXPECT_EQ(pane.format("#{cursor_flag}"), "0");
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
  pane.keys({"x"});
  EXPECT_TRUE(pane.wait_dead());
}

TEST(TmuxTerminal, WithoutUtf8TheCellsAreAsciiLookAlikes) {
  // LC_ALL overrides LANG and the other locale variables, so a UTF-8 setting from outside cannot
  // show through.
  TmuxPane pane("exec " + TmuxPane::quote(kProbe) + " box", 80, 25, "", {{"LANG", "C"}, {"LC_ALL", "C"}});
  ASSERT_TRUE(pane.wait_for_text("Saved"));
  const std::string golden = slurp(std::string(QIRO_SOURCE_DIR) + "/tests/platform/golden_box_ascii.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_TRUE(TmuxPane::wait_until([&] { return pane.capture().dump() == golden; }, 2000));
  EXPECT_EQ(pane.capture().dump(), golden);
  pane.keys({"x"});
  EXPECT_TRUE(pane.wait_dead());
}

TEST(TmuxTerminal, SuspendAndResumePaintTheScreenAgain) {
  qiro::testing::ScratchDir dir("qiro_tmux_suspend_");
  // Stopping with Ctrl+Z and going on with fg need a shell with job control, so an interactive
  // bash runs the probe here instead of being replaced by it.
  TmuxPane pane("exec bash --norc --noprofile -i", 80, 25, dir.path().string());
  pane.literal("PS1='shell> '");
  pane.keys({"Enter"});
  ASSERT_TRUE(pane.wait_for_text("shell> "));
  pane.literal("stty -g > before.txt; " + TmuxPane::quote(kProbe) + " box; stty -g > after.txt");
  pane.keys({"Enter"});
  ASSERT_TRUE(pane.wait_for_text("Saved"));
  pane.keys({"C-z"});
  ASSERT_TRUE(pane.wait_for_text("Stopped"));
  // While the probe is stopped, the shell must have the normal screen back.
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  pane.literal("fg");
  pane.keys({"Enter"});
  const std::string golden = slurp(std::string(QIRO_SOURCE_DIR) + "/tests/platform/golden_box.txt");
  // The probe is still in its key wait and draws nothing new itself, so the golden screen can
  // return only if resuming paints it again.
  EXPECT_TRUE(TmuxPane::wait_until([&] { return pane.capture().dump() == golden; }, 3000));
  pane.keys({"x"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(dir.path() / "after.txt").empty(); }));
  EXPECT_EQ(slurp(dir.path() / "after.txt"), slurp(dir.path() / "before.txt"));
}

TEST(TmuxTerminal, KeysArriveAsPcKeyCodesAndUnknownSequencesAsZero) {
  qiro::testing::ScratchDir dir("qiro_tmux_keys_");
  const sfs::path log = dir.path() / "keys.log";
  TmuxPane pane("exec " + TmuxPane::quote(kProbe) + " keys " + TmuxPane::quote(log.string()));
  ASSERT_TRUE(pane.wait_for_text("ready"));
  struct Press {
    std::vector<std::string> keys;  // tmux key names, or one "hex:" entry of raw bytes
    std::vector<std::string> log;   // the lines the probe writes
  };
  // The mouse entries carry button, column and row, each as a byte 32 above its value. In " *%"
  // these are 0, 42 - 32 = 10 and 37 - 32 = 5, logged row first as "down 5 10 1". In "C0'" the
  // first is 35, which is 32 for motion plus 3 for no button, then column 16 and row 7.
  const std::vector<Press> presses = {
      {{"F1"}, {"key 1059"}},   {{"F2"}, {"key 1060"}},   {{"F3"}, {"key 1061"}},  {{"F4"}, {"key 1062"}},
      {{"F5"}, {"key 1063"}},   {{"F6"}, {"key 1064"}},   {{"F7"}, {"key 1065"}},  {{"F8"}, {"key 1066"}},
      {{"F9"}, {"key 1067"}},   {{"F10"}, {"key 1068"}},  {{"F11"}, {"key 1087"}}, {{"F12"}, {"key 1088"}},
      {{"S-F2"}, {"key 2060"}}, {{"S-Up"}, {"key 2072"}}, {{"Up"}, {"key 1072"}},  {{"Down"}, {"key 1080"}},
      {{"Left"}, {"key 1075"}}, {{"Right"}, {"key 1077"}}, {{"Home"}, {"key 1071"}}, {{"End"}, {"key 1079"}},
      {{"PgUp"}, {"key 1073"}}, {{"PgDn"}, {"key 1081"}}, {{"Enter"}, {"key 13"}},  {{"BSpace"}, {"key 8"}},
      {{"Tab"}, {"key 9"}},     {{"a"}, {"key 97"}},      {{"\u00E9"}, {"key 130"}}, {{"\u20AC"}, {"key 0"}},
      {{"Escape"}, {"key 27"}},
      {{"Escape", "T"}, {"key 27", "key 84"}},  // Esc with a key right after it: both arrive
      {{"hex:\x1b[99~"}, {"key 0"}},            // unknown sequences: consumed whole
      {{"hex:\x1b[1;9Z"}, {"key 0"}},
      {{"hex:\x1bOZ"}, {"key 0"}},
      {{"hex:\x1b[12"}, {"key 0"}},  // a sequence cut short
      {{"b"}, {"key 98"}},
      {{"hex:\x1b[M *%"}, {"down 5 10 1"}},  // mouse press and release at row 5, column 10
      {{"hex:\x1b[M#*%"}, {"up 5 10 1"}},
      {{"hex:\x1b[MC0'"}, {"move 7 16"}},  // a move without a button
  };
  std::vector<std::string> expected;
  for (const auto& p : presses) {
    // Counting the lines before the press lets the wait below end on this press's own lines. Its
    // result is not checked: a missing line shows up in the final comparison.
    const std::size_t before = read_lines(log).size();
    if (p.keys.size() == 1 && p.keys[0].rfind("hex:", 0) == 0)
      pane.hex(p.keys[0].substr(4));
    else
      pane.keys(p.keys);
    expected.insert(expected.end(), p.log.begin(), p.log.end());
    // One press at a time, so that a lone Esc is told from a sequence by its delay alone.
    TmuxPane::wait_until([&] { return read_lines(log).size() >= before + p.log.size(); }, 2000);
  }
  // The probe logs Q before it leaves its loop, so the log ends with one more line, 81 being the
  // code of 'Q'.
  pane.keys({"Q"});
  expected.push_back("key 81");
  ASSERT_TRUE(pane.wait_dead());
  EXPECT_EQ(read_lines(log), expected);
}

// The probe run by a shell that records the terminal's modes before and after it.
struct ExitCase {
  const char* what;
  std::string args;    // the probe's arguments
  std::string action;  // "keys:<k>,<k>", "signal:<n>"
  // A shell reports 128 + n for a program ended by signal n, so SIGTERM, 15, is seen as 143.
  int status;          // the probe's exit status as the shell sees it
};

TEST(TmuxTerminal, EveryWayOutLeavesTheTerminalAsItWas) {
  const std::vector<ExitCase> cases = {
      {"a key ends it", "box", "keys:x", 0},
      {"YesNo answered", "yesno answer.txt", "keys:y,Enter", 0},
      {"SIGTERM", "wait", "signal:15", 128 + SIGTERM},
      {"SIGHUP", "wait", "signal:1", 128 + SIGHUP},
      {"SIGQUIT", "wait", "signal:3", 128 + SIGQUIT},
      {"Ctrl+C", "wait", "keys:C-c", 128 + SIGINT},
      {"a child leaving the terminal raw", "run status.txt /bin/sh -c 'stty raw -echo'", "keys:x,y", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qiro::testing::ScratchDir dir("qiro_tmux_exit_");
    // Ctrl+C reaches the whole foreground group, the wrapper included. A trap with a command keeps
    // the shell alive, yet the probe starts with the default action; an empty trap would be
    // inherited as "ignore". The closing sleep keeps the pane open, so that its flags can still be
    // asked for once the probe has ended.
    qiro::testing::write_bytes(dir.path() / "wrapper.sh",
                               "trap 'true' INT QUIT\n"
                               "stty -g > before.txt\n"
                               "QIRO_PROBE_PIDFILE=pid.txt " + TmuxPane::quote(kProbe) + " " + c.args +
                                   " 2> err.txt\n"
                               "echo $? > exit.txt\n"
                               "stty -g > after.txt\n"
                               "exec sleep 30\n");
    // The script and the probe's arguments use bare file names, which match the paths read below
    // only because the pane starts in dir.
    TmuxPane pane("sh wrapper.sh", 80, 25, dir.path().string());
    ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(dir.path() / "pid.txt").empty(); }));
    const pid_t pid = std::atoi(first_line(dir.path() / "pid.txt").c_str());
    // The pid is written before the probe turns to its mode, so it gets a moment to reach its key
    // wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (c.action.rfind("signal:", 0) == 0) {
      ::kill(pid, std::atoi(c.action.c_str() + 7));
    } else {
      std::string list = c.action.substr(5);
      std::size_t start = 0;
      while (start <= list.size()) {
        const auto comma = list.find(',', start);
        // For "x,y" the first pass sends x and moves start to 2; the second finds no comma, and
        // npos - start is then a count beyond the end, so substr takes the rest, y.
        pane.keys({list.substr(start, comma - start)});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    // after.txt is the last file the script writes, so once it has a line, exit.txt and before.txt
    // are complete.
    ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(dir.path() / "after.txt").empty(); }));
    EXPECT_EQ(first_line(dir.path() / "exit.txt"), std::to_string(c.status));
    EXPECT_EQ(slurp(dir.path() / "after.txt"), slurp(dir.path() / "before.txt"));
    EXPECT_EQ(pane.format("#{alternate_on}"), "0");
    EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
    // The three flags are read as one string: neither mouse reporting nor application cursor keys
    // may stay on.
    EXPECT_EQ(pane.format("#{mouse_any_flag}#{mouse_standard_flag}#{keypad_cursor_flag}"), "000");
    if (c.args.rfind("yesno", 0) == 0) {
      // The probe gives YesNo the default 0, so a 1 proves that the y was taken.
      EXPECT_EQ(first_line(dir.path() / "answer.txt"), "1");
    }
    if (c.args.rfind("run", 0) == 0) {
      EXPECT_EQ(first_line(dir.path() / "status.txt"), "0");
    }
  }
}

TEST(TmuxTerminal, ShownChildGetsTheTerminalAndItsScreenStaysUntilTheNextDrawing) {
  qiro::testing::ScratchDir dir("qiro_tmux_run_");
  const std::string rec = (dir.path() / "rec.txt").string();
  TmuxPane pane("exec " + TmuxPane::quote(kProbe) + " run status.txt " + TmuxPane::quote(kStub) + " " +
                    TmuxPane::quote(rec) + " print=CHILD-WAS-HERE",
                80, 25, dir.path().string());
  // The probe writes status.txt after RunAndWait has returned, so the child's record is complete
  // by now.
  ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(dir.path() / "status.txt").empty(); }));
  EXPECT_EQ(first_line(dir.path() / "status.txt"), "0");
  std::map<std::string, std::string> r;
  // Each line is split at its first space: "fds 0 1 2" becomes r["fds"] = "0 1 2". Of the repeated
  // "arg" lines only the last one stays, which does no harm as none is looked up.
  for (const auto& line : read_lines(rec)) r[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
  EXPECT_EQ(r["tty"], "yes");
  // Nothing but the standard descriptors may reach the child: one the probe holds open would add a
  // number here.
  EXPECT_EQ(r["fds"], "0 1 2");
  // A child in a session of its own would lose the controlling terminal and with it Ctrl+C.
  EXPECT_EQ(r["session"], "inherited");
  EXPECT_EQ(r["sigint"], "default");
  // The key wait after the child shows the child's screen, not the shadow.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto screen = pane.capture();
  EXPECT_EQ(screen.text[0].substr(0, 14), "CHILD-WAS-HERE");
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  pane.keys({"x"});
  ASSERT_TRUE(pane.wait_for_text("after the child"));
  screen = pane.capture();
  // The probe wrote this line before the child ran and does not write it again, so it comes back
  // from the probe's own copy of the screen.
  EXPECT_EQ(screen.text[0].substr(0, 16), "before the child");
  EXPECT_EQ(screen.text[1].substr(0, 15), "after the child");
  // White on Blue as two hex digits: foreground 15 is F, background 1 is 1.
  EXPECT_EQ(screen.colours[0].substr(0, 2), "F1");
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
  EXPECT_EQ(pane.format("#{cursor_flag}"), "0");  // hidden again, as before the child
  pane.keys({"x"});
  EXPECT_TRUE(pane.wait_dead());
}

TEST(TmuxTerminal, CtrlCEndsAShownChildOnly) {
  qiro::testing::ScratchDir dir("qiro_tmux_ctrlc_");
  const std::string rec = (dir.path() / "rec.txt").string();
  TmuxPane pane("exec " + TmuxPane::quote(kProbe) + " run status.txt " + TmuxPane::quote(kStub) + " " +
                    TmuxPane::quote(rec) + " sleep=30",
                80, 25, dir.path().string());
  // The stub closes its record before it acts on sleep=30, so a first line means that it is
  // running and close to its sleep.
  ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(rec).empty(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pane.keys({"C-c"});
  ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(dir.path() / "status.txt").empty(); }));
  // A child ended by a signal is reported as a shell would do it: 128 + 2 = 130.
  EXPECT_EQ(first_line(dir.path() / "status.txt"), std::to_string(128 + SIGINT));
  // The same Ctrl+C must not end the probe, which still has two key waits to go through.
  EXPECT_FALSE(pane.dead());
  pane.keys({"x"});
  ASSERT_TRUE(pane.wait_for_text("after the child"));
  pane.keys({"x"});
  EXPECT_TRUE(pane.wait_dead());
}

TEST(TmuxTerminal, HiddenChildIsEndedWithTheCaller) {
  qiro::testing::ScratchDir dir("qiro_tmux_hidden_");
  const std::string rec = (dir.path() / "rec.txt").string(), pidfile = (dir.path() / "stub.pid").string();
  // The probe is not run by exec here, since the shell has to outlive it to write exit.txt. The
  // stub takes its arguments in order, so pidfile= must come before sleep=30.
  TmuxPane pane("QIRO_PROBE_PIDFILE=probe.pid " + TmuxPane::quote(kProbe) + " hidden status.txt " +
                    TmuxPane::quote(kStub) + " " + TmuxPane::quote(rec) + " pidfile=" + TmuxPane::quote(pidfile) +
                    " sleep=30; echo $? > exit.txt; exec sleep 30",
                80, 25, dir.path().string());
  ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(pidfile).empty(); }));
  const pid_t stub = std::atoi(first_line(pidfile).c_str());
  const pid_t probe = std::atoi(first_line(dir.path() / "probe.pid").c_str());
  // atoi gives 0 where there is no number, and kill with pid 0 would signal the test's own process
  // group.
  ASSERT_GT(stub, 0);
  ASSERT_GT(probe, 0);
  // Without this check, a stub that had already ended would let the wait below pass for nothing.
  EXPECT_FALSE(gone(stub));
  ::kill(probe, SIGTERM);
  // The signal went to the probe alone and the stub would sleep for 30 seconds, so an early end
  // must come through the probe.
  EXPECT_TRUE(TmuxPane::wait_until([&] { return gone(stub); }, 3000));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(dir.path() / "exit.txt").empty(); }));
  EXPECT_EQ(first_line(dir.path() / "exit.txt"), std::to_string(128 + SIGTERM));
}

TEST(TmuxTerminal, NoTerminalOrATooSmallOneEndsWithALineOnStandardError) {
  qiro::testing::ScratchDir dir("qiro_tmux_none_");
  const std::string err = (dir.path() / "err.txt").string();
  // Input and output both lead to /dev/null, so neither is a terminal. std::system returns a wait
  // status, which has to be unpacked before the exit status can be compared.
  const int status = std::system((TmuxPane::quote(kProbe) + " box < /dev/null > /dev/null 2> " + err).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_lines(err).size(), 1u);

  qiro::testing::write_bytes(dir.path() / "small.sh", TmuxPane::quote(kProbe) +
                                                          " box 2> small.txt\necho $? > exit.txt\nexec sleep 30\n");
  // One row short of the 25 needed, with the width just enough.
  TmuxPane pane("sh small.sh", 80, 24, dir.path().string());
  ASSERT_TRUE(TmuxPane::wait_until([&] { return !first_line(dir.path() / "exit.txt").empty(); }));
  EXPECT_EQ(first_line(dir.path() / "exit.txt"), "1");
  EXPECT_EQ(read_lines(dir.path() / "small.txt"),
            std::vector<std::string>{"The terminal has 80 columns and 24 rows; this program needs 80 columns and 25 rows."});
}

}  // namespace
}  // namespace qiro::term::test
