// The menu's folders: the installation root, the biokinetic and work folders kept in
// QIROMENU.INI, the folder lists offered by F3 and F4, and the move into the work folder.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "menu/menustate.h"

namespace qiro::menu {

// The root of the installation tree seen from the current folder: its grandparent when its
// parent is named wrk (in any case), else the folder the menu was started in.
std::string RootOf(std::string_view current, std::string_view start);

// Work path = root + WorkFolder; biokinetic path = root + "\dat" + BioFolder.
std::string work_path(const MenuState& st);
std::string bio_path(const MenuState& st);

// Makes the biokinetic and work folders when they are missing and moves into the work folder.
// False when the work folder could not be made or entered (the current folder is then left
// as it was).
bool SetFolders(MenuState& st);

// True when the current folder is the work folder of st.
bool in_work_folder(const MenuState& st);

// The three items of QIROMENU.INI: each ends at a comma or at the end of its line; an item
// in double quotes may hold commas. Anything after the third is ignored.
std::vector<std::string> menu_ini_items(const std::vector<std::string>& lines);

enum class IniStatus { ok, missing, unreadable };
// Reads QIROMENU.INI into BioFolder and WorkFolder and builds both folder lists. A file with
// fewer than three items (or an empty one) is unreadable; st is then unchanged.
IniStatus ReadMenuIni(std::string_view path, MenuState& st);

// Writes QIROMENU.INI anew: the label and both folders (temporary name, then renamed).
bool WriteMenuIni(std::string_view path, const MenuState& st);

// The folders below folder whose names have at most 8 characters, as prefix + lower-case
// name, in the order of the listing, at most 15, then "Create Folder" when fewer than 15.
std::vector<std::string> folder_list(std::string_view folder, std::string_view prefix);

// A name typed for a new folder: 1 to 8 letters, digits, "_" or "-".
bool valid_folder_name(std::string_view name);

}  // namespace qiro::menu
