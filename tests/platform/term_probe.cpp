// A screen program for the terminal tests, driven in tmux. Modes (argv[1]):
//   keys LOG      every input event as a line in LOG ("key 1059", "down 5 10 1", "move 6 11"),
//                 with mouse reporting and moves on; ends at the key "Q"
//   box           a double box drawn, saved, overdrawn, restored; title and cursor hidden;
//                 ends at any key
//   yesno LOG     YesNo at row 5, column 3, default 0; the answer into LOG; ends
//   run LOG ARG.. with the cursor hidden, RunAndWait(ARG.., shown); status into LOG; a key
//                 wait; "after the child" on row 2; a key wait; ends
//   hidden LOG ARG..  RunAndWait(ARG.., hidden); status into LOG; ends
//   wait          waits for keys for ever (to be ended by a signal)
// With QIRO_PROBE_PIDFILE set, the probe writes its pid there once the screen is open.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/process.h"
#include "platform/stop.h"
#include "platform/terminal.h"
#include "utilsupport/yesno.h"

namespace {

using namespace qiro::term;

void draw_box(Screen& s, int top, int left, int bottom, int right) {
  for (int row = top; row <= bottom; ++row) {
    const bool edge = row == top || row == bottom;
    std::string line(1, '\xBA');
    line += std::string(right - left - 1, edge ? '\xCD' : ' ');
    line += '\xBA';
    s.write_at(row, left, line);
  }
  s.write_at(top, left, "\xC9");
  s.write_at(top, right, "\xBB");
  s.write_at(bottom, left, "\xC8");
  s.write_at(bottom, right, "\xBC");
}

int keys(Screen& s, const std::string& log_path) {
  std::ofstream log(log_path);
  s.enable_mouse(true, true);
  s.write_at(1, 1, "ready");
  s.refresh();
  for (;;) {
    const Event e = s.read_event(true);
    if (e.kind == Event::Key) {
      log << "key " << e.key << std::endl;
      if (e.key == 'Q') return 0;
    } else if (e.kind == Event::MouseDown) {
      log << "down " << e.row << ' ' << e.col << ' ' << e.button << std::endl;
    } else if (e.kind == Event::MouseUp) {
      log << "up " << e.row << ' ' << e.col << ' ' << e.button << std::endl;
    } else if (e.kind == Event::MouseMove) {
      log << "move " << e.row << ' ' << e.col << std::endl;
    }
  }
}

int box(Screen& s) {
  s.set_title("Probe \xAE box \xAF");
  s.show_cursor(false);
  s.set_color(White, Blue);
  s.clear();
  s.set_color(White, Red);
  draw_box(s, 5, 14, 10, 40);
  s.set_color(Yellow, Red);
  s.write_at(7, 16, "Saved \xE6 \x11 \x18");
  const SavedScreen saved = s.save_screen();
  s.set_color(Black, LightGray);
  draw_box(s, 3, 10, 12, 60);
  s.write_at(6, 12, "overdrawn");
  s.refresh();
  s.restore_screen(saved);
  s.read_key();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return qiro::run_main([&] {
    auto screen = open_terminal();
    Screen& s = *screen;
    if (const char* pidfile = std::getenv("QIRO_PROBE_PIDFILE")) std::ofstream(pidfile) << getpid() << std::endl;
    const std::string mode = args.empty() ? "" : args[0];
    if (mode == "keys" && args.size() > 1) return keys(s, args[1]);
    if (mode == "box") return box(s);
    if (mode == "yesno" && args.size() > 1) {
      s.set_color(White, Blue);
      s.clear();
      const int answer = qiro::util::YesNo(s, "Continue", 5, 3, 0);
      std::ofstream(args[1]) << answer << std::endl;
      return 0;
    }
    if (mode == "run" && args.size() > 2) {
      s.set_color(White, Blue);
      s.clear();
      s.write_at(1, 1, "before the child");
      s.show_cursor(false);
      const int status = qiro::RunAndWait(std::vector<std::string>(args.begin() + 2, args.end()),
                                          qiro::WindowMode::shown);
      std::ofstream(args[1]) << status << std::endl;
      s.read_key();
      s.write_at(2, 1, "after the child");
      s.read_key();
      return 0;
    }
    if (mode == "hidden" && args.size() > 2) {
      s.write_at(1, 1, "running hidden");
      s.refresh();
      const int status = qiro::RunAndWait(std::vector<std::string>(args.begin() + 2, args.end()),
                                          qiro::WindowMode::hidden);
      std::ofstream(args[1]) << status << std::endl;
      return 0;
    }
    if (mode == "wait") {
      s.write_at(1, 1, "waiting");
      for (;;) s.read_key();
    }
    return 2;
  });
}
