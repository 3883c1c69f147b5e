// The screens of the menu: frames, centred text, the key reader, the menu window with its
// rows and key line, pick lists, help windows and the About window.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu.h"
#include "platform/terminal.h"

namespace qiro::menu {

// Colours of the console palette, as the screens name them.
enum : int { kBlack = 0, kBlue = 1, kRed = 4, kWhite = 7, kLightBlue = 9, kLightRed = 12, kYellow = 14, kBright = 15 };

inline constexpr int kRows = 13;           // menu rows; row 6 is the separator
inline constexpr const char* kHotkeys = "TVGNO_LIUBCKH";

// The 11 banner lines of 42 characters (menu header box and exit screen).
const std::vector<std::string>& Banner();

// Row titles (28 characters or less) and descriptions, rows 1 to 13.
const std::vector<std::string>& RowTitles();
const std::vector<std::string>& RowDescriptions();

// A frame with a blank inside in bright white on red; style 1 single, else double. The colour
// stays set after it.
void DrawBox(term::Screen& scr, int top, int left, int bottom, int right, int style);

// The text centred in width columns, or its first width characters.
std::string CenterText(std::string_view text, int width);

// One key as the menu codes it: Shift+F2 2060, any other shifted extended key as unshifted.
int GetKey(term::Screen& scr);

// Number of files in the current folder that match the pattern.
int CountFiles(std::string_view pattern);

// The key line of screen row 24: the first form (help keys and the folders) or the second
// (the function keys of the utilities); 80 characters.
std::string KeyLine(const MenuState& st, int form);

// The menu window: drawn with row highlighted; keys are read until one gives a non-zero code,
// which is returned. F1, F2, F3, F4, F5 and Space are handled inside.
int Windows(Menu& m, int row);

// A pick list of entries; returns the chosen row or 0. In a folder list (initial row not 99)
// Enter on the last row asks for a new folder's name, which replaces "Create Folder". The name
// gets prefix ("\bio\", "\wrk\"); without one, the first 5 characters of the entry before the
// last when that holds a "\" after its first character, else "\".
int PickList(term::Screen& scr, std::vector<std::string>& list, int initial, std::string_view title,
             std::string_view prefix = {});

// The help window of a menu row, and any help window: draws it and waits for a key.
void MenuHelp(term::Screen& scr, int row);
void HelpScreen(term::Screen& scr, const std::vector<std::string>& lines, std::string_view title,
                std::string_view footer);

// The About window; waits for a key.
void AboutBox(term::Screen& scr);

// The help lines of a row, blank first and last lines included; empty title for a row
// without help.
struct HelpText {
  std::string title;
  std::vector<std::string> lines;
};
HelpText RowHelp(int row);

// The About window's 11 lines of 51 characters.
const std::vector<std::string>& AboutLines();

}  // namespace qiro::menu
