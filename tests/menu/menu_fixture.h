// A scratch installation tree, a scripted terminal that keeps every screen it was shown, and a
// program starter that records each start, for driving the menu without a terminal.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "tests/common/scratch.h"

namespace qiro::menu::test {

namespace sfs = std::filesystem;
using qiro::term::Cell;

// A tree with ini/QIROMENU.INI, dat/bio/demo, wrk/work and bin; the current folder is its
// root while the object lives.
class Tree {
 public:
  Tree() {
    qiro::testing::write_bytes(root / "ini" / "QIROMENU.INI", kIni);
    sfs::create_directories(root / "dat" / "bio" / "demo");
    sfs::create_directories(work);
    sfs::create_directories(root / "bin");
    home_ = sfs::current_path();
    sfs::current_path(root);
  }
  ~Tree() {
    std::error_code ec;
    sfs::current_path(home_, ec);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  static constexpr const char* kIni = "Default Folders\r\n\\bio\\demo\r\n\\wrk\\work\r\n";
  // An empty program file in bin, so that the batch runner finds it.
  void program(const std::string& name) const { qiro::testing::write_bytes(root / "bin" / name, ""); }

 private:
  qiro::testing::ScratchDir dir_{"qiro_menu_"};

 public:
  const sfs::path root = dir_.path();
  const sfs::path work = root / "wrk" / "work";

 private:
  sfs::path home_;
};

// A scripted device that keeps every screen shown (one before each wait for a key).
class Recorder : public qiro::term::FakeDevice {
 public:
  void show(const std::vector<Cell>& cells, int rows, int cols, int cursor_row, int cursor_col,
            bool cursor_shown) override {
    FakeDevice::show(cells, rows, cols, cursor_row, cursor_col, cursor_shown);
    frames.push_back(cells);
  }
  std::vector<std::vector<Cell>> frames;
};

// One screen as shown: text and colours at rows and columns counted from 1.
struct Frame {
  const std::vector<Cell>* cells = nullptr;
  Cell at(int row, int col) const { return (*cells)[static_cast<std::size_t>((row - 1) * 80 + col - 1)]; }
  std::string text(int row, int col, int n) const {
    std::string s;
    for (int c = col; c < col + n && c <= 80; ++c) s += static_cast<char>(at(row, c).ch);
    return s;
  }
  std::string row(int r) const { return text(r, 1, 80); }
  bool colours(int row, int col, int n, int fg, int bg) const {
    for (int c = col; c < col + n; ++c)
      if (at(row, c).fg != fg || at(row, c).bg != bg) return false;
    return true;
  }
  bool has(const std::string& s) const {
    for (int r = 1; r <= 25; ++r)
      if (row(r).find(s) != std::string::npos) return true;
    return false;
  }
};

// A recorded program start.
struct Start {
  std::vector<std::string> argv;
  std::string folder;
  qiro::WindowMode mode;
  std::string name() const { return sfs::path(qiro::fs::executable_path(argv[0])).filename().string(); }
};

// Records each start; an effect per program (executable name: "torvale") acts as the program
// and gives its exit status.
class FakeStarter : public qiro::menu::Starter {
 public:
  int run(const std::vector<std::string>& argv, qiro::WindowMode mode) override {
    starts.push_back({argv, qiro::fs::current_dir(), mode});
    const auto it = effects.find(starts.back().name());
    return it == effects.end() ? 0 : it->second();
  }
  void open_document(const std::string& path) override { documents.push_back(path); }
  void pause_ms(int ms) override { pauses.push_back(ms); }

  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& s : starts) n.push_back(s.name());
    return n;
  }
  std::vector<Start> starts;
  std::vector<std::string> documents;
  std::vector<int> pauses;
  std::map<std::string, std::function<int()>> effects;
};

// A screen on a recorder, keys queued, and a starter.
struct Session {
  explicit Session(std::initializer_list<int> keys) {
    auto d = std::make_unique<Recorder>();
    dev = d.get();
    dev->push_keys(keys);
    scr = std::make_unique<qiro::term::Screen>(std::move(d), 25, 80);
  }
  void push(std::initializer_list<int> keys) { dev->push_keys(keys); }
  void type(const std::string& text) { dev->push_text(text); }
  Frame frame(std::size_t k) const { return Frame{&dev->frames.at(k)}; }
  Frame last() const { return Frame{&dev->frames.back()}; }
  // The first frame shown that holds the text.
  Frame first_with(const std::string& s) const {
    for (const auto& f : dev->frames)
      if (Frame{&f}.has(s)) return Frame{&f};
    ADD_FAILURE() << "no screen shows " << s;
    return Frame{&dev->frames.back()};
  }
  Recorder* dev = nullptr;
  std::unique_ptr<qiro::term::Screen> scr;
  FakeStarter starter;
};

}  // namespace qiro::menu::test
