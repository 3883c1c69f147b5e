/*
 * Runs the help screens from one topic loop. HelpMain shows the menu through Windows and turns the
 * returned number into an action: a help file read into fixed-length records and paged, the two
 * mass tables one after the other, or the return that ends the loop. Screens here begin with the
 * banner, which clears what was there, so it has to be drawn first. An unreadable file costs a
 * message and a key press, then the menu comes back.
 */
#include "viewers/qirohlp32/helpmain.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/stop.h"
#include "viewers/qirohlp32/organmass.h"
#include "viewers/qirohlp32/paging.h"
#include "viewers/qirohlp32/windows.h"

namespace qiro::qirohlp {
namespace {

// The order is tied to the numbers HelpMain tests: rows 1 to 4 pair with kStems, row 5 opens the
// mass tables and row 6 leaves. Move a topic only together with those.
const char* const kTopics[6] = {" FAQ,  etc.   ", " QIRO System  ", " QIRO Files   ",
                                " QIRO Batch   ", " Organ Masses ", " QUIT Help    "};
const char* const kStems[4] = {"FAQ", "QSystem", "DATAF", "Batch"};

constexpr const char* kBannerLines[2] = {"     QIROHLP 8.4:  QIRO HELP Facility     ",
                                         "                            July 15, 2006 "};

// "< " + arrows up and down, the Enter symbol + "<Esc> >".
const std::string kMenuFooter = "< \x18\x19\x11\xC4\xD9<Esc> >";
const std::string kPageFooter = "< <PgUp>/<PgDn> >";

// The message of a failure that returns to the menu, and a key.
void say_and_wait(term::Screen& s, const std::string& line) {
  HlpBanner(s);
  s.write_at(7, 1, line);
  s.write_at(9, 1, "Press any key to continue.");
  s.read_key();
}

void show_help_file(HelpState& state, const std::string& stem, WindowSpec& menu) {
  term::Screen& s = state.screen;
  std::vector<std::string> records;
  const std::string path = state.help_folder + stem + ".hpp";
  if (!read_help_file(path, records)) {
    say_and_wait(s, "Error - unable to open the help file " + path);
    return;
  }
  HlpBanner(s);
  // Working on a copy keeps the menu's colours and leaves the menu itself unchanged for its next
  // showing.
  WindowSpec page = menu;
  page.action = WindowSpec::kPage;
  page.page_height = kPageHeight;
  // Seventeen records below top row 6 put the lower frame in row 24 (6 + 17 + 1), clear of the
  // banner in rows 1 to 4.
  page.top = 6;
  page.left = 0;
  page.title = "< " + stem + " Help >";
  page.footer = kPageFooter;
  Windows(s, page, records);
}

void show_masses(HelpState& state) {
  term::Screen& s = state.screen;
  MassTables tables;
  MassFault fault;
  if (!OrganMass(state.mass_folder, tables, fault)) {
    if (fault.ends_program) {
      HlpBanner(s);
      s.write_at(7, 1, fault.message);
      s.read_key();
      throw Stop(1, "");
    }
    say_and_wait(s, fault.message);
    return;
  }
  MassTable(s, tables.targets, "< Target Region Masses (kg)  >");
  s.set_color(term::White, term::Blue);
  s.clear();
  MassTable(s, tables.sources, "< Source Region Masses (kg)  >");
}

}  // namespace

void HlpBanner(term::Screen& s) {
  s.set_color(term::White, term::Blue);
  s.clear();
  const std::string line(42, '\xCD');
  s.put(1, 19, "\xC9" + line + "\xBB", term::Yellow, term::LightGray);
  for (int i = 0; i < 2; ++i) {
    s.put(2 + i, 19, "\xBA", term::Yellow, term::LightGray);
    s.put(2 + i, 20, kBannerLines[i], term::Black, term::LightGray);
    s.put(2 + i, 62, "\xBA", term::Yellow, term::LightGray);
  }
  s.put(4, 19, "\xC8" + line + "\xBC", term::Yellow, term::LightGray);
}

bool read_help_file(const std::string& path, std::vector<std::string>& records) {
  std::ifstream in(fs::resolve(path), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Rounding accepts a last record without its CR LF: 146 bytes are 1.97 records and count as 2.
  // The last start lies at least 37 bytes before the end, so substr cannot start outside the data,
  // and resize fills a short text with blanks.
  const long count = std::lround(static_cast<double>(bytes.size()) / 74.0);
  records.clear();
  for (long r = 0; r < count; ++r) {
    std::string text = bytes.substr(static_cast<std::size_t>(r) * 74, 72);
    text.resize(72, ' ');
    records.push_back(std::move(text));
  }
  return true;
}

void MassTable(term::Screen& s, const std::vector<std::string>& rows, const std::string& title) {
  HlpBanner(s);
  // A row of 10 + 7 * 9 = 73 characters and a leading blank make 74, the width of the heading, so
  // an empty table gets the same frame.
  const int inner = rows.empty() ? 74 : static_cast<int>(rows[0].size()) + 1;
  const int left = 2, right = left + inner + 1;
  const std::string line(static_cast<std::size_t>(inner), '\xCD');
  s.put(6, left, "\xC9" + line + "\xBB", term::Yellow, term::Green);
  for (int row = 7; row <= 22; ++row) {
    s.put(row, left, "\xBA", term::Yellow, term::Green);
    s.put(row, right, "\xBA", term::Yellow, term::Green);
  }
  s.put(23, left, "\xC8" + line + "\xBC", term::Yellow, term::Green);
  s.put(6, 24, title, term::Yellow, term::Green);
  s.put(7, left + 1, " Organ     Newborn     1 y      5 y     10 y     15 y    Female    Male   ",
        term::LightMagenta, term::LightCyan);
  s.fill({8, left + 1, 22, right - 1}, ' ', term::Black, term::LightCyan);
  s.put(23, 23, "< \x18 & \x19; <Esc> to continue >", term::Yellow, term::Green);
  const int count = static_cast<int>(rows.size());
  auto draw = [&](int top) {
    // Lines past the last row are written as blanks, so nothing of the earlier page stays behind.
    for (int i = 0; i < kMassRows; ++i) {
      std::string text = top + i < count ? " " + rows[static_cast<std::size_t>(top + i)] : std::string();
      text.resize(static_cast<std::size_t>(inner), ' ');
      s.put(8 + i, left + 1, text, term::Black, term::LightCyan);
    }
  };
  int top = 0;
  draw(top);
  for (;;) {
    const int code = GetKey2(s);
    if (code == key::Esc || code == key::Enter) return;
    const PageMove move = page_move(code, top, count, kMassRows, false);
    if (move.beep) s.beep();
    if (move.top != top) draw(top = move.top);
  }
}

void HelpMain(HelpState& state) {
  term::Screen& s = state.screen;
  s.show_cursor(false);
  s.set_title("QIRO Help Utility");
  const std::vector<std::string> topics(kTopics, kTopics + 6);
  WindowSpec menu;
  menu.action = WindowSpec::kMenu;
  menu.top = 7;
  menu.left = 0;
  menu.title = "< Help Files >";
  menu.footer = kMenuFooter;
  int last = 0;
  for (;;) {
    // The highlight moves on to the next topic: after row 2 the menu opens on row 3.
    menu.current = last + 1 > 6 ? 1 : last + 1;
    HlpBanner(s);
    const int choice = Windows(s, menu, topics);
    // Esc gives -1 and the quit row 6; a hot letter can give a number past the rows, as Q does
    // with 11. All of these leave.
    if (choice < 1 || choice > 5) return;
    last = choice;
    if (choice == 5)
      show_masses(state);
    else
      show_help_file(state, kStems[choice - 1], menu);
    s.set_color(term::White, term::Blue);
  }
}

}  // namespace qiro::qirohlp
