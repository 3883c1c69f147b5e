/*
 * Runs the viewer from the choice of a data set to the chain reports. WINMAIN opens one index and
 * keeps it through its event loop, where a click or Enter on an element leads to ChooseNuclide,
 * and a chosen nuclide goes to BLDCHN with a TextPane as its screen. Afterwards the chart is drawn
 * afresh, since lists and reports overwrite the screen. The keyboard selection lives in WINMAIN
 * and survives these visits; a mouse click does not change it.
 */
#include "viewers/sornik32/sornik.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/widgets/widgets.h"
#include "support/decaydata.h"
#include "support/text.h"
#include "viewers/sornik32/elements.h"
#include "viewers/sornik32/nuclist.h"
#include "viewers/sornik32/report.h"

namespace qiro::sornik {

namespace {

// Relative to the starting folder, so ListSets must leave the current folder as it found it for
// the index to open later.
const std::string kNucFolder = "..\\..\\dat\\nuc\\";

// The report as console lines from the top of the screen; a full screen scrolls up.
class TextPane : public ReportScreen {
 public:
  explicit TextPane(term::Screen& s) : s_(s) {}
  void Line(const std::string& text) override {
    lines_.push_back(text);
    // On 33 rows the 34th line drops the oldest and the remaining 33 are written again, so the new
    // text lands in the last row.
    if (static_cast<int>(lines_.size()) > s_.rows()) {
      lines_.erase(lines_.begin());
      s_.clear();
      for (std::size_t k = 0; k < lines_.size(); ++k) s_.write_at(static_cast<int>(k) + 1, 1, lines_[k]);
    } else {
      s_.write_at(static_cast<int>(lines_.size()), 1, text);
    }
  }
  void Pause(const std::string& text) override {
    Line(text);
    s_.read_key();
  }
  void Clear() override {
    s_.clear();
    lines_.clear();
  }

 private:
  term::Screen& s_;
  std::vector<std::string> lines_;
};

// Moves the keyboard selection to the nearest element in a direction (dc, dr).
int Step(int Z, int dc, int dr) {
  // With nothing selected yet, an arrow in any direction starts at hydrogen.
  if (Z == 0) return 1;
  const ChartCell from = CellOf(Z);
  // best starts as Z itself, so an arrow with no element on that side leaves the selection in
  // place.
  int best = Z, best_d = 1 << 30;
  for (int z = 1; z <= kElements; ++z) {
    const ChartCell to = CellOf(z);
    const int ddc = to.c - from.c, ddr = to.r - from.r;
    if (dc != 0 && (ddc * dc <= 0)) continue;
    if (dr != 0 && (ddr * dr <= 0)) continue;
    // A step across the direction costs ten times a step along it. Right from hydrogen, beryllium
    // at 1 * 10 + 1 * 100 = 110 beats helium at 17 * 10 = 170.
    const int d = dc != 0 ? std::abs(ddc) * 10 + std::abs(ddr) * 100 : std::abs(ddr) * 10 + std::abs(ddc) * 100;
    if (d < best_d) {
      best_d = d;
      best = z;
    }
  }
  return best;
}

void MainLines(term::Screen& s, const std::string& set) {
  s.write_at(31, 2, "Click element to list its radioisotopes in " + set + ".");
  s.write_at(32, 2, "Press <Esc> to exit SORNIK32.");
}

// back returns to the chart, chosen goes on to the report, and end closes the viewer.
enum class Pick { back, chosen, end };

// RdNdx and the choice of one nuclide of element Z.
Pick ChooseNuclide(term::Screen& s, decay::DecayIndex& index, const std::string& set, int Z, std::string& name) {
  s.clear();
  NuclideList list;
  try {
    list = RdNdx(index, Symbol(Z));
  } catch (const decay::DecayError& e) {
    TextPane pane(s);
    pane.Line("Error reading the decay data index " + index.path() + ":");
    pane.Line(e.what());
    pane.Pause("Press any key to continue....");
    return Pick::back;
  }
  // The list is cut short, not refused: after the message the first 100 are still offered.
  if (list.overflow) {
    TextPane pane(s);
    pane.Line("More than " + std::to_string(kMaxNuclides) + " nuclides of " + ElementName(Z) + " in " + set +
              "; the first " + std::to_string(kMaxNuclides) + " are listed.");
    pane.Pause("Press any key to continue....");
    s.clear();
  }
  if (list.entries.empty()) {
    if (MsgBox(s, "No data for " + ElementName(Z) + " (" + Symbol(Z) + "); Exit?")) return Pick::end;
    return Pick::back;
  }
  // A sole nuclide is taken without a list box.
  int chosen = 1;
  if (list.entries.size() > 1) {
    widgets::ListBox box;
    box.title = "Decay Files - " + upper(set);
    box.prompt = "Select nuclide...";
    box.entries = list.entries;
    box.at_top = true;
    chosen = widgets::ShowListBox(s, box);
    // Choices count from 1; 0 means none was made, and the viewer ends instead of going back to
    // the chart.
    if (chosen == 0) return Pick::end;
  }
  name = EntryNuclide(list.entries[chosen - 1]);
  return Pick::chosen;
}

}  // namespace

std::vector<std::string> ListSets() {
  const std::string home = fs::current_dir();
  std::vector<std::string> sets;
  // A folder that can not be entered gives an empty list, which WINMAIN reports as no data files.
  if (fs::change_dir(kNucFolder)) {
    sets = fs::glob("*.ndx");
    fs::change_dir(home);
  }
  return sets;
}

void DrawChart(term::Screen& s, int selected) {
  s.fill({kAreaTop, kAreaLeft, kAreaBottom, kAreaRight}, ' ', term::White, term::Blue);
  for (int Z = 1; Z <= kElements; ++Z) {
    const ChartCell cell = CellOf(Z);
    const int row = CellTop(cell.r), col = CellLeft(cell.c);
    const int bg = Z == selected ? term::Yellow : term::Cyan;
    std::string number = std::to_string(Z);
    // Numbers are set right in 3 of the cell's 4 columns; the free column and the free third row
    // keep cells apart. Oxygen has its number at row 5, columns 65 to 67, and its symbol below.
    number = std::string(3 - number.size(), ' ') + number;
    std::string symbol = Symbol(Z);
    if (symbol[1] == '-') symbol[1] = ' ';
    s.put(row, col, number, term::Black, bg);
    s.put(row + 1, col, symbol + " ", term::Black, bg);
  }
}

bool MsgBox(term::Screen& s, const std::string& text, const std::string& caption) {
  return widgets::YesNoBox(s, caption.empty() ? "SORNIK32 Module" : caption, text);
}

int WINMAIN(term::Screen& s) {
  if (!s.center_window()) {
    s.clear();
    s.write_at(1, 1, "Console not centered on desktop.");
    s.write_at(2, 1, "Press any key to exit.");
    s.read_key();
    return 0;
  }
  s.set_color(term::White, term::Blue);
  s.clear();
  s.set_title("Sornik32: View Decay Chain (08-16-06)");
  const std::string heading = "Sornik32: Decay Chain Summary Information";
  s.put(1, 1, pad(std::string((80 - heading.size()) / 2, ' ') + heading, 80), term::Yellow, term::Blue);
  s.set_color(term::White, term::Blue);
  s.show_cursor(false);
  s.enable_mouse(true, true);
  s.clear();

  // Data sets.
  const std::vector<std::string> sets = ListSets();
  std::string file;
  if (sets.empty()) {
    s.beep();
    s.write_at(1, 1, "No nuclear decay data files exist in the folder ..\\..\\DAT\\NUC.");
    s.write_at(14, 22, "< Press a key to return to the menu >");
    s.read_key();
    return 0;
  }
  if (sets.size() == 1) {
    file = sets[0];
  } else {
    widgets::ListBox box;
    box.title = " QIRO's Nuclear Data Sets";
    box.prompt = "Select Data Set";
    box.entries = sets;
    const int k = widgets::ShowListBox(s, box);
    if (k == 0) return 0;
    file = sets[k - 1];
  }
  // The name is cut at its first dot, and the bare name serves both the screen texts and the path
  // built below.
  const std::string set = file.substr(0, file.find('.'));
  decay::DecayIndex index;
  try {
    index.open(kNucFolder + set + ".ndx");
  } catch (const decay::DecayError& e) {
    s.write_at(1, 1, std::string("Can not open the decay data index: ") + e.what());
    s.write_at(14, 22, "< Press a key to return to the menu >");
    s.read_key();
    return 0;
  }

  int selected = 0;
  // selected is captured by reference, so a redraw marks the selection of that moment.
  auto draw_main = [&] {
    s.set_color(term::White, term::Blue);
    s.clear();
    DrawChart(s, selected);
    MainLines(s, set);
  };
  draw_main();
  while (true) {
    const term::Event e = s.read_event(true);
    int Z = -1;  // -1: nothing to list
    if (e.kind == term::Event::MouseMove || e.kind == term::Event::MouseDown) {
      double X = 0, Y = 0;
      // Outside the chart area the hover text stays as it was.
      if (!ScreenToPicture(e.row, e.col, X, Y)) continue;
      const int under = ChartCursor(X, Y);
      s.write_at(31, 60, HoverText(under));
      if (e.kind == term::Event::MouseDown && e.button == 1 && under != 0) Z = under;
    } else if (e.kind == term::Event::Key) {
      if (e.key == key::Esc) return 0;
      const int before = selected;
      if (e.key == key::Left) selected = Step(selected, -1, 0);
      if (e.key == key::Right) selected = Step(selected, 1, 0);
      if (e.key == key::Up) selected = Step(selected, 0, -1);
      if (e.key == key::Down) selected = Step(selected, 0, 1);
      if (selected != before) {
        DrawChart(s, selected);
        s.write_at(31, 60, HoverText(selected));
      }
      if (e.key == key::Enter && selected != 0) Z = selected;
    }
    if (Z <= 0) continue;
    std::string name;
    const Pick pick = ChooseNuclide(s, index, set, Z, name);
    if (pick == Pick::end) return 0;
    if (pick == Pick::chosen) {
      TextPane pane(s);
      const ChainReport report = BLDCHN(index, name, pane);
      // When shown is false, BLDCHN has already shown its message and waited for a key.
      if (report.shown) {
        const std::string advice = Advice(report);
        if (!advice.empty()) pane.Line(advice);
        pane.Pause("Press any key to continue....");
      }
    }
    draw_main();
  }
}

}  // namespace qiro::sornik
