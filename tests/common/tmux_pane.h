// Driving a screen program in a real terminal: a private tmux server (its own socket) with one
// pane of 80 x 25 (status line off, UTF-8 locale, TERM tmux-256color) running a command.
// Keys go in by tmux key names ("F1", "S-F2", "Up", "Enter", "C-c"), bytes by hex; the screen
// comes back as text rows and per-cell colours, to compare with golden screens:
//
//   qiro::testing::TmuxPane pane("exec ./qiromenu32");
//   ASSERT_TRUE(pane.wait_for_text("Main Menu"));
//   pane.keys({"F2"});
//   auto screen = pane.capture();
// tmux does not always record a dead pane's exit status: run the program from a small shell
// script that writes "$?" to a file when the status matters.
//   EXPECT_EQ(screen.text[23].substr(0, 9), "<F1>=Help");      // row 24
//   EXPECT_EQ(screen.colours[23].substr(0, 2), "E1");          // yellow on blue
//
// Colours are two hex digits per cell, foreground then background, in the console palette
// (0 black, 1 blue, 2 green, 4 red, 7 light grey, 9 light blue, C light red, E yellow,
// F bright white); "d" stands for the terminal's default colour.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace qiro::testing {

class TmuxPane {
 public:
  struct Capture {
    std::vector<std::string> text;     // one UTF-8 text per row, every cell (trailing blanks kept)
    std::vector<std::string> colours;  // two characters per cell
    // text rows, an empty line, colour rows: the layout of the golden files
    std::string dump() const {
      std::string s;
      for (const auto& t : text) s += t + "\n";
      s += "\n";
      for (const auto& c : colours) s += c + "\n";
      return s;
    }
  };

  // command runs under /bin/sh in folder cwd (empty: the current folder); env adds variables.
  explicit TmuxPane(const std::string& command, int cols = 80, int rows = 25, const std::string& cwd = "",
                    const std::map<std::string, std::string>& env = {}) {
    static int serial = 0;
    socket_ = "qiro_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
    conf_ = (std::filesystem::temp_directory_path() / (socket_ + ".conf")).string();
    std::ofstream(conf_) << "set -g status off\nset -g remain-on-exit on\nset -g default-terminal tmux-256color\n"
                         << "set -g history-limit 0\n";
    std::string cmd = tmux() + " -f " + quote(conf_) + " new-session -d -x " + std::to_string(cols) + " -y " +
                      std::to_string(rows);
    if (!cwd.empty()) cmd += " -c " + quote(cwd);
    std::map<std::string, std::string> all = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    for (const auto& [k, v] : env) all[k] = v;
    for (const auto& [k, v] : all) cmd += " -e " + quote(k + "=" + v);
    cmd += " " + quote(command);
    started_ = std::system((cmd + " 2>/dev/null").c_str()) == 0;
  }
  ~TmuxPane() {
    std::system((tmux() + " kill-server 2>/dev/null").c_str());
    std::error_code ec;
    std::filesystem::remove(conf_, ec);
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool started() const { return started_; }

  void keys(const std::vector<std::string>& names) {
    std::string cmd = tmux() + " send-keys";
    for (const auto& n : names) cmd += " " + quote(n);
    run(cmd);
  }
  void literal(const std::string& text) { run(tmux() + " send-keys -l " + quote(text)); }
  void hex(const std::string& bytes) {
    std::string cmd = tmux() + " send-keys -H";
    char buf[4];
    for (unsigned char b : bytes) {
      std::snprintf(buf, sizeof buf, "%02x", b);
      cmd += std::string(" ") + buf;
    }
    run(cmd);
  }

  // A tmux format of the pane ("#{pane_title}", "#{cursor_flag}", "#{pane_dead_status}").
  std::string format(const std::string& fmt) {
    std::string out = read(tmux() + " display-message -p " + quote(fmt));
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  bool dead() { return format("#{pane_dead}") == "1"; }
  int pid() { return std::atoi(format("#{pane_pid}").c_str()); }

  Capture capture() { return parse(read(tmux() + " capture-pane -p -e -N")); }

  // Polls every 20 ms until ready() or the timeout.
  static bool wait_until(const std::function<bool()>& ready, int timeout_ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ready();
  }
  bool wait_for_text(const std::string& text, int timeout_ms = 5000) {
    return wait_until(
        [&] {
          for (const auto& row : capture().text)
            if (row.find(text) != std::string::npos) return true;
          return false;
        },
        timeout_ms);
  }
  bool wait_dead(int timeout_ms = 5000) {
    return wait_until([&] { return dead(); }, timeout_ms);
  }
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  // The capture-pane -e text as cells. SGR state carries over from row to row, as tmux writes it.
  static Capture parse(const std::string& raw) {
    Capture cap;
    char fg = 'd', bg = 'd';
    bool bold = false;
    std::size_t i = 0;
    std::string text, colours;
    auto hexd = [](int c) { return "0123456789ABCDEF"[c & 15]; };
    auto console = [](int ansi) { return (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); };
    while (i < raw.size()) {
      const unsigned char c = static_cast<unsigned char>(raw[i]);
      if (c == '\n') {
        cap.text.push_back(text);
        cap.colours.push_back(colours);
        text.clear();
        colours.clear();
        ++i;
        continue;
      }
      if (c == 0x1b && i + 1 < raw.size() && raw[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < raw.size() && !(raw[j] >= 0x40 && raw[j] <= 0x7e)) ++j;
        if (j < raw.size() && raw[j] == 'm') {
          std::vector<int> p;
          std::string num;
          for (std::size_t k = i + 2; k < j; ++k) {
            if (raw[k] == ';') {
              p.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
              num.clear();
            } else {
              num += raw[k];
            }
          }
          p.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
          for (std::size_t k = 0; k < p.size(); ++k) {
            const int v = p[k];
            if (v == 0) fg = bg = 'd', bold = false;
            else if (v == 1) bold = true;
            else if (v == 22) bold = false;
            else if (v >= 30 && v <= 37) fg = hexd(console(v - 30));
            else if (v >= 90 && v <= 97) fg = hexd(console(v - 90 + 8));
            else if (v == 39) fg = 'd';
            else if (v >= 40 && v <= 47) bg = hexd(console(v - 40));
            else if (v >= 100 && v <= 107) bg = hexd(console(v - 100 + 8));
            else if (v == 49) bg = 'd';
            else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
              const int n = p[k + 2];
              const char h = n < 16 ? hexd(console(n)) : '?';
              (v == 38 ? fg : bg) = h;
              k += 2;
            }
          }
        }
        i = j + 1;
        continue;
      }
      // One UTF-8 character is one cell.
      std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      text += raw.substr(i, len);
      char shown_fg = fg;
      if (bold && fg != 'd' && fg < '8') shown_fg = hexd((fg - '0') | 8);
      colours += shown_fg;
      colours += bg;
      i += len;
    }
    if (!text.empty()) {
      cap.text.push_back(text);
      cap.colours.push_back(colours);
    }
    return cap;
  }

 private:
  std::string tmux() const { return "tmux -L " + socket_; }
  static void run(const std::string& cmd) { std::system((cmd + " >/dev/null 2>&1").c_str()); }
  static std::string read(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      ::pclose(p);
    }
    return out;
  }

  std::string socket_, conf_;
  bool started_ = false;
};

}  // namespace qiro::testing
