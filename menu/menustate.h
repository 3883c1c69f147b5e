// The state of one run of QIROmenu32: folders, folder lists and what the screens keep
// between actions. Owned by the program and passed to its routines.
#pragma once
#include <string>
#include <vector>

namespace qiro::menu {

inline constexpr const char* kMenuIni = "..\\..\\ini\\qiromenu.ini";
inline constexpr const char* kTitle = "QIRO Main Menu    Ver 8.4  Aug 23, 2006";
inline constexpr int kMaxFolders = 15;

struct MenuState {
  std::string start_dir;  // the folder the menu was started in
  std::string root;       // the installation root (see RootOf)
  std::string BioFolder = "\\bio\\default";  // "\bio\" + model set, QIROMENU.INI line 2
  std::string WorkFolder = "\\wrk\\work";    // "\wrk\" + work folder, line 3
  std::vector<std::string> bio_list, work_list;  // at most 15 entries each, "Create Folder" last
  int bio_current = 0, work_current = 0;         // positions found by the previous change
};

}  // namespace qiro::menu
