// A screen that records what a tabulator shows: the text of every cell of an 80 x 25 window
// and a transcript of the texts written, and answers keys and lines from a script.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "tabulators/screen.h"

namespace qiro::tab::test {

class FakeScreen : public qiro::tab::Screen {
 public:
  FakeScreen() { clear(); }
  std::deque<std::string> lines_in;  // answers to read_line
  std::deque<int> yes_no_in;         // answers to yes_no (1 or 0)
  int keys = 0;                      // keys read so far
  int beeps = 0;
  std::string title_text;
  std::vector<std::string> transcript;  // every text written, in order
  std::vector<std::string> questions;   // yes/no questions asked

  void title(std::string_view t) override { title_text = t; }
  void colour(int, int) override {}
  void clear() override {
    grid.assign(25, std::string(80, ' '));
    r = c = 1;
  }
  void cursor(bool) override {}
  void move(int row, int column) override {
    r = row;
    c = column;
  }
  int row() const override { return r; }
  void write(std::string_view t) override {
    transcript.emplace_back(t);
    for (char ch : t) {
      if (r >= 1 && r <= 25 && c >= 1 && c <= 80) grid[r - 1][c - 1] = ch;
      ++c;
    }
  }
  void newline() override {
    c = 1;
    if (r < 25) ++r;
  }
  std::optional<int> key() override {
    ++keys;
    return 13;
  }
  std::optional<std::string> read_line(int) override {
    if (lines_in.empty()) return std::nullopt;
    std::string l = lines_in.front();
    lines_in.pop_front();
    write(l);
    return l;
  }
  void beep() override { ++beeps; }
  std::optional<int> yes_no(std::string_view q, int, int, int dflt) override {
    questions.emplace_back(q);
    if (yes_no_in.empty()) return dflt;
    const int a = yes_no_in.front();
    yes_no_in.pop_front();
    return a;
  }
  // True when some text written contains s.
  bool shown(const std::string& s) const {
    for (const auto& t : transcript)
      if (t.find(s) != std::string::npos) return true;
    return false;
  }
  std::string row_text(int row) const { return grid[row - 1]; }

 private:
  std::vector<std::string> grid;
  int r = 1, c = 1;
};

}  // namespace qiro::tab::test
