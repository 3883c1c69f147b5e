// The real terminal behind a Screen, on ncurses (wide characters).
//
// ncurses knows every terminal's sequences, keys, mouse and modes; this device keeps the
// console model on top of it: the shadow's cells are drawn as Unicode (or ASCII look-alikes
// without UTF-8), the 16 console colours become colour pairs, keys become PC key codes, and
// the terminal is put back as it was found on every way out: the Screen's destruction, exit(),
// and the signals that end a program (handled here, then raised again).
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/stop.h"
#include "platform/terminal.h"

#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// After the project's headers: curses defines macros with common names.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <term.h>
#undef clear
#undef refresh
#undef timeout
#undef erase
#undef move

namespace qiro::term {

namespace {

// --- State shared with the signal handlers (fixed buffers: only async-signal-safe calls) ----
struct RestoreState {
  std::atomic<bool> active{false};
  struct termios modes {};     // the terminal's modes as found
  bool have_modes = false;
  char sequence[512] = {};    // mouse off, colours off, cursor on, keypad off, main screen
  std::size_t length = 0;
};
RestoreState g_restore;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[sizeof kFatalSignals / sizeof kFatalSignals[0]];

void put_back_terminal() noexcept {
  if (!g_restore.active.exchange(false)) return;
  if (g_restore.length > 0) {
    ssize_t n = ::write(STDOUT_FILENO, g_restore.sequence, g_restore.length);
    (void)n;
  }
  if (g_restore.have_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_restore.modes);
}

extern "C" void on_fatal_signal(int sig) {
  end_hidden_child();
  put_back_terminal();
  // The handler was installed with SA_RESETHAND: the signal, raised again, ends the program as
  // it would have without us.
  ::raise(sig);
}

extern "C" void at_exit_restore() { put_back_terminal(); }

// A capability's text without its padding marks ("$<2>"): it is written directly, not through
// the padding routine (a signal handler must not call it).
void append_cap(std::string& out, const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
}

bool has_cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s != nullptr && s != reinterpret_cast<char*>(-1);
}

// Console colour (bit 0 blue, 1 green, 2 red, 3 bright) to a curses colour number.
short curses_colour(int c, bool sixteen) {
  short n = 0;
  if (c & 1) n |= COLOR_BLUE;
  if (c & 2) n |= COLOR_GREEN;
  if (c & 4) n |= COLOR_RED;
  if (sixteen && (c & 8)) n += 8;
  return n;
}

void remove_signal_handlers();

const char* const kMouseOff = "\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l";

class CursesDevice final : public Device {
 public:
  CursesDevice(SCREEN* screen, bool utf8) : screen_(screen), utf8_(utf8) {
    colours_ = has_colors();
    if (colours_) {
      start_color();
      sixteen_ = COLORS >= 16;
      pairs_.fill(-1);
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    set_escdelay(50);
    mouseinterval(0);
    // Keys are read through a pad: reading from it never repaints the screen, so another
    // program's screen can stay visible while a key is awaited.
    input_ = newpad(1, 1);
    keypad(input_, TRUE);
    meta(input_, TRUE);
    title_ok_ = has_cap("tsl") || title_by_name();
    mouse_ok_ = has_cap("kmous");
  }

  ~CursesDevice() override {
    if (mouse_on_) write_raw(kMouseOff);
    curs_set(1);
    if (input_ != nullptr) delwin(input_);
    endwin();
    delscreen(screen_);
    put_back_terminal();
    remove_signal_handlers();
    for (const auto& line : farewells_) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }

  void show(const std::vector<Cell>& cells, int rows, int cols, int cursor_row, int cursor_col,
            bool cursor_shown) override {
    last_ = cells;
    last_rows_ = rows;
    last_cols_ = cols;
    last_cursor_row_ = cursor_row;
    last_cursor_col_ = cursor_col;
    last_cursor_shown_ = cursor_shown;
    paint();
  }

  Event next_event(int timeout_ms) override {
    for (;;) {
      Event e;
      wtimeout(input_, timeout_ms);
      wint_t ch = 0;
      const int r = wget_wch(input_, &ch);
      if (r == ERR) {
        if (timeout_ms >= 0) return e;
        if (errno == EINTR) continue;
        e.kind = Event::End;  // end of input or the terminal is gone
        return e;
      }
      if (r == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          invalidate();
          if (!last_.empty()) paint();
          continue;
        }
        if (ch == KEY_MOUSE) {
          if (mouse_event(e)) return e;
          continue;
        }
        e.kind = Event::Key;
        e.key = extended_key(static_cast<int>(ch));
        return e;
      }
      e.kind = Event::Key;
      e.key = plain_key(static_cast<wchar_t>(ch));
      return e;
    }
  }

  void set_title(std::string_view title) override {
    if (!title_ok_) return;
    std::string text(title);
    text = utf8_ ? cp437_to_utf8(text) : ascii(text);
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    // The window title by OSC 2, which every terminal with a title understands.
    const std::string seq = "\x1b]2;" + text + "\a";
    write_raw(seq);
  }

  void beep() override {
    ::beep();
  }

  void set_mouse(bool on, bool motion) override {
    if (!mouse_ok_) return;
    if (mouse_on_ && !on) write_raw(kMouseOff);
    mmask_t mask = on ? (ALL_MOUSE_EVENTS | (motion ? REPORT_MOUSE_POSITION : 0)) : 0;
    mousemask(mask, nullptr);
    mouse_on_ = on;
    motion_ = on && motion;
    // Moves without a button are reported only in the "any event" mode, which is asked for here.
    if (motion_) write_raw("\x1b[?1003h");
  }

  void invalidate() override { clearok(curscr, TRUE); }

  void farewell(std::string_view line) override { farewells_.emplace_back(line); }

  void release() override {
    if (mouse_on_) write_raw(kMouseOff);
    def_prog_mode();
    endwin();
    // The started program begins on a clear main screen, as the caller left its own.
    std::string clear_seq;
    append_cap(clear_seq, "sgr0");
    append_cap(clear_seq, "clear");
    write_raw(clear_seq);
  }

  void reclaim() override {
    // The program modes again (a child may have left the terminal raw or echoing); what the
    // child left on the screen stays until the next show().
    reset_prog_mode();
    if (mouse_on_) {
      mousemask(motion_ ? (ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION) : ALL_MOUSE_EVENTS, nullptr);
      if (motion_) write_raw("\x1b[?1003h");
    }
    std::string keypad_seq;
    append_cap(keypad_seq, "smkx");
    write_raw(keypad_seq);
  }

 private:
  static bool title_by_name() {
    const char* t = std::getenv("TERM");
    if (t == nullptr) return false;
    for (const char* prefix : {"xterm", "tmux", "screen", "rxvt", "vte", "foot", "alacritty", "kitty", "st-"})
      if (std::strncmp(t, prefix, std::strlen(prefix)) == 0) return true;
    return false;
  }

  std::string ascii(std::string_view cp437) const {
    std::string s;
    for (char c : cp437) s.push_back(cp437_to_ascii(static_cast<std::uint8_t>(c)));
    return s;
  }

  void write_raw(std::string_view s) {
    std::fflush(stdout);
    std::size_t done = 0;
    while (done < s.size()) {
      const ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }

  void paint() {
    const int rows = std::min(last_rows_, LINES), cols = std::min(last_cols_, COLS);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const Cell& cell = last_[static_cast<std::size_t>(r) * last_cols_ + c];
        put_cell(r, c, cell);
      }
    }
    if (last_cursor_shown_) {
      curs_set(1);
      wmove(stdscr, std::min(last_cursor_row_, rows) - 1, std::min(last_cursor_col_, cols) - 1);
      leaveok(stdscr, FALSE);
    } else {
      curs_set(0);
      leaveok(stdscr, TRUE);
    }
    wnoutrefresh(stdscr);
    doupdate();
  }

  void put_cell(int r, int c, const Cell& cell) {
    attr_t attr = A_NORMAL;
    short pair = 0;
    if (colours_) {
      if (sixteen_) {
        pair = colour_pair(cell.fg, cell.bg);
      } else {
        pair = colour_pair(cell.fg & 7, cell.bg & 7);  // bright foregrounds shown bold
        if (cell.fg & 8) attr |= A_BOLD;
      }
    } else {
      if (cell.bg != Black) attr |= A_REVERSE;
      if (cell.fg & 8) attr |= A_BOLD;
    }
    wchar_t text[2] = {0, 0};
    text[0] = utf8_ ? static_cast<wchar_t>(cp437_to_unicode(cell.ch))
                    : static_cast<wchar_t>(static_cast<unsigned char>(cp437_to_ascii(cell.ch)));
    cchar_t cc;
    setcchar(&cc, text, attr, pair, nullptr);
    mvwadd_wch(stdscr, r, c, &cc);  // the last cell of the screen reports an error, but is drawn
  }

  // Colour pairs are made as they are first needed, so that terminals with few pairs still
  // show the combinations a screen uses; beyond their number the terminal's default is used.
  short colour_pair(int fg, int bg) {
    short& pair = pairs_[static_cast<std::size_t>(fg + 16 * bg)];
    if (pair < 0) {
      if (next_pair_ >= COLOR_PAIRS || next_pair_ > 32767) return 0;
      pair = static_cast<short>(next_pair_++);
      init_pair(pair, curses_colour(fg, sixteen_), curses_colour(bg, sixteen_));
    }
    return pair;
  }

  int plain_key(wchar_t ch) {
    if (ch == 27) return escape();
    if (ch == 127) return key::Backspace;
    if (ch < 128) return static_cast<int>(ch);
    return unicode_to_cp437(static_cast<char32_t>(ch));
  }

  // A bare Esc from ncurses is either the Esc key (nothing followed within the delay) or the
  // start of a sequence ncurses does not know; such a sequence is read to its end and gives 0,
  // so that its bytes never arrive as keys. Esc followed by another key gives Esc, and that
  // key comes next.
  int escape() {
    wtimeout(input_, 0);
    wint_t next = 0;
    int r = wget_wch(input_, &next);
    if (r == ERR) return key::Esc;
    if (r == KEY_CODE_YES) {
      unget_wch_key(static_cast<int>(next));
      return key::Esc;
    }
    if (next == '[') {
      // Control sequence: parameter and intermediate bytes, then one final byte.
      for (int guard = 0; guard < 64; ++guard) {
        wtimeout(input_, 10);
        r = wget_wch(input_, &next);
        if (r != OK) break;
        if (next >= 0x40 && next <= 0x7E) break;
        if (next < 0x20 || next > 0x7E) break;
      }
      return key::Unknown;
    }
    if (next == 'O') {
      wtimeout(input_, 10);
      wget_wch(input_, &next);
      return key::Unknown;
    }
    unget_wch(static_cast<wchar_t>(next));
    return key::Esc;
  }

  void unget_wch_key(int code) { ungetch(code); }

  static int extended_key(int ch) {
    using namespace key;
    if (ch >= KEY_F(1) && ch <= KEY_F(12)) return function_key(ch - KEY_F(0));
    if (ch >= KEY_F(13) && ch <= KEY_F(24)) return Shifted + scan_code(function_key(ch - KEY_F(12)));
    switch (ch) {
      case KEY_UP: return Up;
      case KEY_DOWN: return Down;
      case KEY_LEFT: return Left;
      case KEY_RIGHT: return Right;
      case KEY_HOME: case KEY_A1: case KEY_FIND: return Home;
      case KEY_END: case KEY_C1: case KEY_SELECT: return End;
      case KEY_PPAGE: case KEY_A3: return PgUp;
      case KEY_NPAGE: case KEY_C3: return PgDn;
      case KEY_IC: return Insert;
      case KEY_DC: return Delete;
      case KEY_BACKSPACE: return Backspace;
      case KEY_ENTER: return Enter;
      case KEY_BTAB: return Extended + 15;
      case KEY_SR: return Shifted + scan::Up;
      case KEY_SF: return Shifted + scan::Down;
      case KEY_SLEFT: return Shifted + scan::Left;
      case KEY_SRIGHT: return Shifted + scan::Right;
      case KEY_SHOME: return Shifted + scan::Home;
      case KEY_SEND: return Shifted + scan::End;
      case KEY_SPREVIOUS: return Shifted + scan::PgUp;
      case KEY_SNEXT: return Shifted + scan::PgDn;
      case KEY_SIC: return Shifted + scan::Insert;
      case KEY_SDC: return Shifted + scan::Delete;
      default: return Unknown;
    }
  }

  bool mouse_event(Event& e) {
    MEVENT m{};
    if (getmouse(&m) != OK) return false;
    e.row = m.y + 1;
    e.col = m.x + 1;
    const mmask_t b = m.bstate;
    auto button = [&](mmask_t pressed, mmask_t released, mmask_t clicked, int n) {
      if (b & (pressed | clicked)) {
        e.kind = Event::MouseDown;
        e.button = n;
        return true;
      }
      if (b & released) {
        e.kind = Event::MouseUp;
        e.button = n;
        return true;
      }
      return false;
    };
    if (button(BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, 1)) return true;
    if (button(BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED, 2)) return true;
    if (button(BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, 3)) return true;
    if (b & REPORT_MOUSE_POSITION) {
      e.kind = Event::MouseMove;
      return true;
    }
    return false;  // wheel and the like
  }

  SCREEN* screen_;
  WINDOW* input_ = nullptr;
  bool utf8_;
  bool colours_ = false, sixteen_ = false;
  std::array<short, 256> pairs_{};
  int next_pair_ = 1;
  bool title_ok_ = false, mouse_ok_ = false;
  bool mouse_on_ = false, motion_ = false;
  std::vector<Cell> last_;
  int last_rows_ = 0, last_cols_ = 0, last_cursor_row_ = 1, last_cursor_col_ = 1;
  bool last_cursor_shown_ = true;
  std::vector<std::string> farewells_;
};

// The Screen of the terminal takes the part of the terminal in RunAndWait's hand-over.
class ScreenHandover final : public TerminalHandover {
 public:
  explicit ScreenHandover(Screen* s) : screen_(s) {}
  void release() override { screen_->release_terminal(); }
  void reclaim() override { screen_->reclaim_terminal(); }

 private:
  Screen* screen_;
};

// The terminal Screen: unregisters its hand-over before the device closes.
class TerminalScreen final : public Screen {
 public:
  TerminalScreen(std::unique_ptr<Device> device, int rows, int cols)
      : Screen(std::move(device), rows, cols), handover_(this) {
    set_terminal_handover(&handover_);
  }
  ~TerminalScreen() override { set_terminal_handover(nullptr); }

 private:
  ScreenHandover handover_;
};

[[noreturn]] void cannot_open(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  throw Stop(1, "");
}

void install_signal_handlers() {
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(at_exit_restore);
    at_exit_registered = true;
  }
  struct sigaction sa {};
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    sigaction(kFatalSignals[i], &sa, &g_previous[i]);
}

void remove_signal_handlers() {
  for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    sigaction(kFatalSignals[i], &g_previous[i], nullptr);
}

}  // namespace

std::unique_ptr<Screen> open_terminal(int rows, int cols) {
  if (g_restore.active.load()) cannot_open("The terminal is already in use by this program.");
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    cannot_open("This program needs a terminal: its input or output is not one.");
  struct termios modes {};
  if (::tcgetattr(STDIN_FILENO, &modes) != 0) cannot_open("This program needs a terminal: its modes cannot be read.");

  // Only the character type follows the user's locale; numbers keep the "C" conventions.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) cannot_open("This program needs a terminal it knows: TERM is not set or not described.");
  set_term(screen);
  if (!has_cap("cup")) {
    endwin();
    delscreen(screen);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    cannot_open("This program needs a terminal that can place the cursor (TERM is " +
                std::string(std::getenv("TERM") ? std::getenv("TERM") : "") + ").");
  }
  if (LINES < rows || COLS < cols) {
    const int have_rows = LINES, have_cols = COLS;
    endwin();
    delscreen(screen);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    cannot_open("The terminal has " + std::to_string(have_cols) + " columns and " + std::to_string(have_rows) +
                " rows; this program needs " + std::to_string(cols) + " columns and " + std::to_string(rows) +
                " rows.");
  }

  // The way back, prepared now so that a signal handler only has to write it.
  std::string seq = kMouseOff;
  append_cap(seq, "sgr0");
  append_cap(seq, "cnorm");
  append_cap(seq, "rmkx");
  append_cap(seq, "rmcup");
  if (!has_cap("kmous")) seq.erase(0, std::strlen(kMouseOff));
  g_restore.length = std::min(seq.size(), sizeof g_restore.sequence);
  std::memcpy(g_restore.sequence, seq.data(), g_restore.length);
  g_restore.modes = modes;
  g_restore.have_modes = true;
  g_restore.active.store(true);
  install_signal_handlers();

  auto device = std::make_unique<CursesDevice>(screen, utf8);
  auto result = std::make_unique<TerminalScreen>(std::move(device), rows, cols);
  result->repaint_all();
  result->refresh();
  return result;
}

}  // namespace qiro::term
