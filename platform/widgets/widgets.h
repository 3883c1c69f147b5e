// Boxes drawn over a screen: the pick list, the yes/no box and the file chooser. Each box
// saves the screen under it and restores it when it closes; keys and mouse clicks work alike.
// Boxes are bright white on red with a double frame, the title in the top frame.
//
// Pick list keys: Up, Down, PgUp, PgDn, Home, End move the highlight; Enter picks the
// highlighted entry; Esc cancels; a click on an entry picks it.
// Yes/no box: Y or N answers; Left, Right and Tab move between the buttons; Enter takes the
// button shown selected (Yes at first); Esc answers No; a click on a button answers it.
// File chooser: a pick list of the folder's subfolders ("[name]", ".." first) and of its files
// that match the current filter; Enter on a folder enters it, on a file gives the file's full
// path; F2 passes to the next filter; Esc gives an empty answer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace qiro::widgets {

struct ListBox {
  std::string title;
  std::string prompt;
  std::vector<std::string> entries;  // tabs are expanded to stops of 8 columns
  int start = 1;                     // the entry highlighted first (1-based)
  bool at_top = false;               // from row 2 down instead of centred on the screen
  int max_rows = 0;                  // entries shown at once at most (0: as the screen allows)
};

// The chosen entry (1-based), or 0 when the list is cancelled (or has no entries).
int ShowListBox(term::Screen& screen, const ListBox& box);

// The text with every tab replaced by blanks up to the next multiple of width columns.
std::string ExpandTabs(std::string_view text, int width = 8);

// True for Yes. The caption stands in the top frame, the text inside (split at "\n").
bool YesNoBox(term::Screen& screen, std::string_view caption, std::string_view text);

// One filter of a file chooser: its label and its patterns ("*" and "?" wild, no case).
struct FileFilter {
  std::string label;
  std::vector<std::string> patterns;
};
// "label|patterns|label|patterns...", patterns separated by ";".
std::vector<FileFilter> ParseFilter(std::string_view text);

struct FolderEntry {
  std::string name;
  bool is_dir = false;
};
// What the chooser lists in folder: ".." (unless at the root), the subfolders, then the files
// that match one of the filter's patterns; folders and files each sorted without case.
std::vector<FolderEntry> ListFolder(const std::string& folder, const FileFilter& filter);

struct FileChooser {
  std::string title;
  std::string folder;           // where the list starts (the current folder when empty)
  std::string filter;           // as ParseFilter reads it
  std::string default_pattern;  // the pattern listed when the filter text has none; the
                                // first filter is shown first
};
// The chosen file's full path, or "" when cancelled.
std::string ChooseFile(term::Screen& screen, const FileChooser& chooser);

}  // namespace qiro::widgets
