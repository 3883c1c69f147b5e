/*
 * Runs the program from file choice to finished pictures. GraphMain passes the chosen file to its
 * reader, shows the reader's lines through Console, and then stays in the pick list, where each
 * choice goes to PlotOutput::Write. One PlotOutput serves the whole run, so its pictures share one
 * folder. A file without a usable set leads back to the file choice, unless its reader asks to end
 * the program; once a pick list is shown, leaving it ends the program.
 */
#include "viewers/telmar32/telmar.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "platform/plot/layout.h"
#include "platform/plot/svg.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "platform/widgets/widgets.h"
#include "support/text.h"
#include "viewers/telmar32/readers.h"

namespace qiro::telmar {

namespace {

// Gives the first part of the picture file names. The switch has no default, so a compiler can
// warn when a new kind is not handled.
const char* KindName(FileKind k) {
  switch (k) {
    case FileKind::ACT: return "act";
    case FileKind::HRT: return "hrt";
    case FileKind::DRT: return "drt";
    case FileKind::EUD: return "eud";
    case FileKind::RSK: return "rsk";
    case FileKind::none: break;
  }
  return "plot";
}

// Console lines from the top of the screen, scrolling when full.
class Console {
 public:
  explicit Console(term::Screen& s) : s_(s) {}
  void Line(const std::string& text) {
    lines_.push_back(text);
    // On a screen of 25 rows the 26th line pushes out the first. The kept lines are all drawn
    // again after the clear, which also removes a list or chooser left on the screen.
    if (static_cast<int>(lines_.size()) > s_.rows()) lines_.erase(lines_.begin());
    s_.clear();
    for (std::size_t k = 0; k < lines_.size(); ++k) s_.write_at(static_cast<int>(k) + 1, 1, lines_[k]);
  }
  void Clear() {
    lines_.clear();
    s_.clear();
  }

 private:
  term::Screen& s_;
  std::vector<std::string> lines_;
};

// The case stem of "$StemNam.Dir" in the current folder, "" when there is none.
std::string CaseStem() {
  if (!fs::file_exists("$StemNam.Dir")) return "";
  TextReader in("$StemNam.Dir");
  std::string line;
  if (!in.is_open() || !in.read_line(line)) return "";
  // substr accepts a line shorter than 8 characters. A blank line gives an empty stem, and Filter
  // then offers the file kinds instead of a current case.
  return rtrim(line.substr(0, 8));
}

constexpr int kPathRow = 23;  // the plot files are named on rows 23 and 24, below the list

}  // namespace

bool HasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* s = std::getenv(v);
    if (s != nullptr && *s != '\0') return true;
  }
  return false;
}

// k must be a valid index into both set.commands and set.plots. Only a missing folder stops the
// work; other failures are collected in errors while the rest is still tried.
PlotFiles PlotOutput::Write(const PlotSet& set, int k) {
  PlotFiles out;
  if (folder_.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "telmar32-XXXXXX").string();
    // mkdtemp replaces the X characters inside tmpl itself, so it needs a writable buffer. folder_
    // is set only after success, which lets the next call try again after a failure.
    if (::mkdtemp(tmpl.data()) == nullptr) {
      out.errors.push_back("Can not make a folder for the plot files in " +
                           std::filesystem::temp_directory_path().string());
      return out;
    }
    folder_ = tmpl;
  }
  const plot::Commands commands = plot::ParseCommands(set.commands[k]);
  for (const std::string& e : commands.errors) out.errors.push_back("Plot command not understood: " + e);
  const plot::Layout layout = plot::MakeLayout(set.plots[k], commands);
  char stem[32];
  // Entry 5 of a risk file has k = 4 and gives "rsk-05". Plotting the same entry again gives the
  // same names.
  std::snprintf(stem, sizeof stem, "%s-%02d", KindName(set.kind), k + 1);
  const std::string svg = folder_ + "/" + stem + ".svg", png = folder_ + "/" + stem + ".png";
  if (plot::WriteSvg(layout, svg))
    out.svg = svg;
  else
    out.errors.push_back("Can not write " + svg);
  if (plot::WritePng(layout, png))
    out.png = png;
  else
    out.errors.push_back("Can not write " + png);
  // The PNG must have been written before it can be opened. When opened stays false, GraphMain
  // shows the paths so the user can find the pictures.
  if (!out.png.empty() && HasDisplay()) out.opened = OpenDocument(out.png);
  return out;
}

int GraphMain(term::Screen& s) {
  s.center_window();
  s.set_color(term::White, term::Blue);
  s.clear();
  s.show_cursor(false);
  s.enable_mouse(true, false);
  const std::string home = fs::current_dir();
  Console console(s);
  for (const std::string& l : Credits()) console.Line(l);
  const std::string filter = Filter(CaseStem());
  PlotOutput output;

  while (true) {
    widgets::FileChooser chooser{"Select ACT, DRT, HRT, RSK, or EUD File for Plotting", home, filter, "*.act"};
    const std::string path = widgets::ChooseFile(s, chooser);
    if (path.empty()) return 0;
    // A name of no known kind brings the chooser back without a message.
    if (KindOf(fs::base_name(path)) == FileKind::none) continue;
    const ReadResult r = ReadFile(path);
    // A reader can succeed and still offer no series, for example GraphDrt when the first block is
    // the effective dose. There is then no message, so no key is awaited before the chooser
    // returns.
    if (r.outcome != ReadResult::Outcome::plot || r.set.series.empty()) {
      for (const std::string& l : r.set.printed) console.Line(l);
      for (const std::string& l : r.message) console.Line(l);
      if (!r.message.empty()) s.read_key();
      if (r.outcome == ReadResult::Outcome::end_program) return 0;
      continue;
    }
    const PlotSet& set = r.set;
    for (const std::string& l : set.printed) console.Line(l);
    int highlight = 1;
    while (true) {
      widgets::ListBox box;
      box.title = set.list_title;
      box.prompt = set.prompt;
      box.entries = set.series;
      box.start = highlight;
      box.at_top = true;
      // This gives 23 - 2 - 4 - 1 = 16 entries at once, which keeps the list above the rows used
      // for paths.
      box.max_rows = kPathRow - 2 - 4 - 1;
      const int k = widgets::ShowListBox(s, box);
      if (k == 0) return 0;
      const PlotFiles files = output.Write(set, k - 1);
      // Clears what the previous plot left here, since the new text may be shorter or have fewer
      // lines.
      s.fill({kPathRow, 1, s.rows(), s.cols()}, ' ', term::White, term::Blue);
      int row = kPathRow;
      // Errors come first and may use up the rows; on 25 rows there is space for three lines, and
      // the paths take what remains.
      for (const std::string& e : files.errors)
        if (row <= s.rows()) s.put(row++, 1, e.substr(0, 80), term::Yellow, term::Blue);
      if (!files.opened) {
        if (!files.svg.empty() && row <= s.rows()) s.put(row++, 1, ("SVG: " + files.svg).substr(0, 80), term::White, term::Blue);
        if (!files.png.empty() && row <= s.rows()) s.put(row++, 1, ("PNG: " + files.png).substr(0, 80), term::White, term::Blue);
      }
      highlight = NextHighlight(set.kind, k, static_cast<int>(set.series.size()));
    }
  }
}

}  // namespace qiro::telmar
