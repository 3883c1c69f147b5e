/*
 * Runs the menu: sets up screen and folders, then repeats choosing a row and carrying out its
 * action until a code of 19 or more ends the loop and the exit screen is shown. Windows yields a
 * code, RunAction acts on it and returns the code for the next row, and MainLoop puts the screen
 * back between them. The Menu object carries the screen, the starter and the folder state through
 * these steps. Most programs are started by paths relative to the work folder, so the current
 * folder has to be right before an action runs.
 */
#include "menu/actions.h"

#include <cstdlib>

#include "menu/batchrun.h"
#include "menu/folders.h"
#include "menu/screens.h"
#include "platform/paths.h"
#include "support/text.h"

namespace qiro::menu {

namespace {

// A few lines on a clear screen, then a key.
void message(Menu& m, const std::vector<std::string>& lines) {
  m.scr.set_color(kBright, kBlue);
  m.scr.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) m.scr.write_at(static_cast<int>(i) + 1, 1, lines[i]);
  GetKey(m.scr);
}

// A line on row 23 and a key; the screen as it was afterwards.
void say_on_row_23(Menu& m, const std::string& line) {
  const auto saved = m.scr.save_screen();
  m.scr.put(23, 1, pad(line, 80), kBright, kBlue);
  GetKey(m.scr);
  m.scr.restore_screen(saved);
}

void start(Menu& m, const std::string& program) { m.starter.run({program}, WindowMode::shown); }

// Rows 1 to 5: a computational program in the console, then a key while its last screen shows.
void computational(Menu& m, const std::string& program) {
  m.scr.clear();
  m.scr.show_cursor(true);
  start(m, program);
  GetKey(m.scr);
  m.scr.show_cursor(false);
}

// Row 1: a new case. The case files of the last one go first, from the work folder only.
int torvale(Menu& m) {
  if (!in_work_folder(m.st)) {
    message(m, {"The work folder " + work_path(m.st) + " cannot be entered:",
                "no case file is deleted and TORVALE is not started.", "Press any key to continue."});
    return 1;
  }
  // The patterns name no folder, so they delete in the current one; the check above has to come
  // first.
  for (const char* pattern : {"*.SEE", "*.REQ", "*.LOG"}) fs::delete_pattern(pattern);
  computational(m, "..\\..\\bin\\torvale.exe");
  return 2;
}

void title(Menu& m) { m.scr.set_title(kTitle); }

}  // namespace

int RunAction(Menu& m, int code) {
  term::Screen& scr = m.scr;
  switch (code) {
    case 1:
      return torvale(m);
    case 2:
      computational(m, "..\\..\\bin\\vestin.exe");
      return 3;
    case 3:
      computational(m, "..\\..\\bin\\gundra.exe");
      return 6;
    case 4:
      computational(m, "..\\..\\bin\\halbern.exe");
      return 6;
    case 5:
      computational(m, "..\\..\\bin\\plorine.exe");
      return 6;
    case 6:
      if (fs::file_exists("..\\..\\bin\\list.com")) {
        scr.clear();
        start(m, "..\\..\\bin\\list.com");
      } else {
        const auto saved = scr.save_screen();
        scr.clear();
        start(m, "..\\..\\bin\\TAMIRO32.exe");
        scr.restore_screen(saved);
      }
      title(m);
      return 1;
    case 7:
    case 8:
      scr.clear();
      scr.show_cursor(true);
      start(m, code == 7 ? "..\\..\\bin\\telmar32.exe" : "..\\..\\bin\\pexu32.exe");
      title(m);
      scr.show_cursor(false);
      return 6;
    case 9:
    case 10:
      if (code == 9) scr.clear();
      scr.show_cursor(true);
      start(m, code == 9 ? "..\\..\\bin\\beloma32.exe" : "..\\..\\bin\\sornik32.exe");
      scr.show_cursor(false);
      title(m);
      return 1;
    case 11:
      return RunBatch(m);
    case 12:
    case 13:
    case 14:
      scr.clear();
      start(m, code == 12   ? "..\\..\\bin\\qirohlp32.exe"
               : code == 13 ? "..\\..\\bin\\sovath32.exe"
                            : "..\\..\\bin\\wolmar32.exe");
      title(m);
      return code == 12 ? 1 : 6;
    case 15:
    case 16:
      start(m, code == 15 ? "..\\..\\bin\\nustav32.exe" : "..\\..\\bin\\kovanda.exe");
      title(m);
      return 6;
    case 17: {
      // QIROSYS lists the tree from its root.
      const std::string here = fs::current_dir();
      // The program's path is relative to the root here; going back to the saved folder matters
      // because the other actions start from "..\..\bin".
      fs::change_dir(m.st.root.empty() ? "/" : m.st.root);
      scr.clear();
      start(m, "bin\\qirosys");
      fs::change_dir(here);
      title(m);
      return 6;
    }
    case 18:
      m.starter.open_document("..\\..\\man\\RARUVAV.PDF");
      return 18;
    default:
      // Unknown codes go back unchanged, so one of 19 or more ends MainLoop.
      return code;
  }
}

void ChangeFolder(Menu& m, bool biokinetic) {
  MenuState& st = m.st;
  auto& list = biokinetic ? st.bio_list : st.work_list;
  std::string& folder = biokinetic ? st.BioFolder : st.WorkFolder;
  int& previous = biokinetic ? st.bio_current : st.work_current;
  // 1.-2. The current folder's place in the list.
  int n = static_cast<int>(list.size());
  // A closing "Create" entry is no folder, so it is left out of the search but stays in the list
  // handed to PickList.
  if (n > 0 && list.back().rfind("Create", 0) == 0) --n;
  // When the folder is not in the list, the place remembered from before is kept.
  int current = previous;
  for (int i = 1; i <= n; ++i)
    if (trim(list[static_cast<std::size_t>(i - 1)]) == folder) {
      current = i;
      break;
    }
  previous = current;
  // 3. The choice.
  // The kind of folder is known here, also for a list that holds no folder yet.
  const int chosen = PickList(m.scr, list, current, "Select Folder", biokinetic ? "\\bio\\" : "\\wrk\\");
  // 4.-5. A new folder is made and entered before it is kept.
  if (chosen >= 1 && chosen != current) {
    const std::string old = folder;
    // SetFolders works from the state, so the new name is stored before it is tried; on failure
    // the message path is built from that name before the old one returns.
    folder = trim(list[static_cast<std::size_t>(chosen - 1)]);
    if (SetFolders(st)) {
      previous = chosen;
      m.scr.put(24, biokinetic ? 29 : 50, std::string(biokinetic ? "<F3>=.." : "<F4>=..") + pad(rtrim(folder), 13),
                kYellow, kBlue);
      // A failed write leaves the new folder in use for this run.
      if (!WriteMenuIni(kMenuIni, st))
        say_on_row_23(m, std::string("Unable to write the file: ") + kMenuIni + "   Press any key.");
    } else {
      const std::string path = biokinetic ? bio_path(st) : work_path(st);
      folder = old;
      say_on_row_23(m, "Unable to make or enter the folder " + path + ".  Press any key.");
    }
  }
  // Runs on every path: after a failure it sets the folders again from the restored name.
  SetFolders(st);
  m.scr.locate(1, 1);
}

void ExitScreen(Menu& m) {
  term::Screen& scr = m.scr;
  scr.set_color(kWhite, kBlue);
  scr.clear();
  for (int k = 1; k <= 4; ++k) {
    // Frame 1 spans columns 35 to 46 and rows 10 to 14; frame 4 spans columns 11 to 70 and rows 4
    // to 20. Each wider frame blanks its inside and so covers the one before.
    const int left = 35 - 8 * (k - 1), right = 47 + 8 * (k - 1), top = 10 - 2 * (k - 1), bottom = 14 + 2 * (k - 1);
    const std::string line(static_cast<std::size_t>(right - left - 2), '\xCD');
    scr.put(top, left, '\xC9' + line + '\xBB', kLightRed, kWhite);
    for (int row = top + 1; row < bottom; ++row) {
      scr.put(row, left, "\xBA", kLightRed, kWhite);
      scr.put(row, left + 1, std::string(static_cast<std::size_t>(right - left - 2), ' '), kWhite, kWhite);
      scr.put(row, right - 1, "\xBA", kLightRed, kWhite);
    }
    scr.put(bottom, left, '\xC8' + line + '\xBC', kLightRed, kWhite);
  }
  const auto& banner = Banner();
  // Centres the banner in the 60 columns of the last frame, from column 11: a width of 40 starts
  // at column 21. The loop needs 11 banner lines.
  const int col = (60 - static_cast<int>(banner[0].size())) / 2 + 11;
  for (int i = 0; i < 11; ++i) scr.put(7 + i, col, banner[static_cast<std::size_t>(i)], kYellow, kBlack);
  scr.refresh();
  m.starter.pause_ms(1000);
}

bool StartUp(Menu& m) {
  term::Screen& scr = m.scr;
  // 1.-2. The window and its title.
  scr.center_window();
  scr.set_title(kTitle);
  // 3. Into the default work folder; a failure is silent.
  m.st.start_dir = fs::current_dir();
  fs::change_dir("wrk\\work");
  // 4. Screen colours.
  scr.show_cursor(false);
  scr.set_color(kBright, kBlue);
  scr.clear();
  // 5.-6. QIROMENU.INI.
  const IniStatus ini = ReadMenuIni(kMenuIni, m.st);
  if (ini != IniStatus::ok) {
    scr.write_at(1, 1, std::string(ini == IniStatus::missing ? "Unable to find the file: " : "Unable to read the file: ") +
                           kMenuIni);
    scr.write_at(2, 1, "Press any key to continue.");
    GetKey(scr);
    return false;
  }
  // 7. The folders.
  SetFolders(m.st);
  return true;
}

void MainLoop(Menu& m) {
  int code = -1;
  for (;;) {
    // The start code -1 gives row 1; from 6 on the row lies one below the code, so 5 gives row 5
    // and 6 gives row 7.
    int row = std::abs(code);
    if (row >= 6) ++row;
    code = Windows(m, row);
    if (code >= 19) break;
    const auto saved = m.scr.save_screen();
    code = RunAction(m, code);
    m.scr.restore_screen(saved);
    if (code >= 19) break;
  }
  ExitScreen(m);
}

int RunMenu(term::Screen& scr, Starter& starter) {
  Menu m{MenuState{}, scr, starter};
  // EndMenu ends the run from deeper calls, past the exit screen; the status is 0 in this case
  // too.
  try {
    if (!StartUp(m)) return 0;
    MainLoop(m);
  } catch (const EndMenu&) {
  }
  return 0;
}

}  // namespace qiro::menu
