// The menu's folders: the root, QIROMENU.INI, the folder lists and the move into the work folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "menu/folders.h"
#include "platform/paths.h"
#include "tests/common/scratch.h"

namespace qiro::menu::test {
namespace {

namespace sfs = std::filesystem;
using qiro::testing::ScratchDir;
using qiro::testing::slurp;
using qiro::testing::write_bytes;

// The folder directly above the last one decides, not the first wrk in the path:
// /home/wrk/qiro/wrk/work gives /home/wrk/qiro. A name that merely begins with wrk does not count.
TEST(RootOf, GrandparentOfAFolderBelowWrkElseTheStartFolder) {
  const struct {
    const char* current;
    const char* root;
  } rows[] = {
      {"/opt/qiro/wrk/work", "/opt/qiro"},
      {"/opt/qiro/WRK/case1", "/opt/qiro"},           // any case
      {"/home/wrk/qiro/wrk/work", "/home/wrk/qiro"},  // a folder named wrk higher up
      {"/opt/qiro/wrk/work/", "/opt/qiro"},
      {"/opt/qiro", "/start"},                        // not in a work folder
      {"/wrk/work", ""},                              // the root folder itself
      {"/opt/wrkx/work", "/start"},
  };
  for (const auto& r : rows) EXPECT_EQ(RootOf(r.current, "/start"), r.root) << r.current;
}

TEST(MenuIni, ItemsEndAtCommasAndLineEnds) {
  using L = std::vector<std::string>;
  // Reading stops after three items, so "extra" is dropped.
  EXPECT_EQ(menu_ini_items({"Default Folders", "\\bio\\demo", "\\wrk\\work", "extra"}),
            (L{"Default Folders", "\\bio\\demo", "\\wrk\\work"}));
  EXPECT_EQ(menu_ini_items({"Default Folders, \\bio\\demo", "  \\wrk\\work  "}),
            (L{"Default Folders", "\\bio\\demo", "\\wrk\\work"}));
  // A comma inside double quotes belongs to the item, and the quotes themselves are removed.
  EXPECT_EQ(menu_ini_items({"\"Default, Folders\" ,\\bio\\x", "\\wrk\\y"}), (L{"Default, Folders", "\\bio\\x", "\\wrk\\y"}));
  // Too few items give a shorter list, not empty fillers, so the size tells a caller that
  // something is lacking.
  EXPECT_EQ(menu_ini_items({"Default Folders", "\\bio\\demo"}).size(), 2u);
}

// The menu's paths, such as "..\\..\\wrk\\", are relative to the work folder, so the constructor
// moves there. dir must be declared before root and work, which are built from it, and the
// destructor moves back before dir is destroyed.
struct Tree {
  ScratchDir dir{"qiro_menu_folders_"};
  sfs::path root = dir.path();
  sfs::path work = root / "wrk" / "work";
  sfs::path home = sfs::current_path();
  Tree() {
    sfs::create_directories(work);
    sfs::create_directories(root / "ini");
    sfs::current_path(work);
  }
  ~Tree() { sfs::current_path(home); }
};

TEST(MenuIni, ReadBuildsTheFolderListsOfFoldersOnly) {
  Tree t;
  write_bytes(t.root / "ini" / "QIROMENU.INI", "Default Folders\r\n\\bio\\demo\r\n\\wrk\\work\r\n");
  // The nine characters of "longname9" keep it out of the list, "Icrp72" is listed in lower case,
  // and the plain file below is passed over.
  for (const char* d : {"demo", "Icrp72", "longname9", "zz"}) sfs::create_directories(t.root / "dat" / "bio" / d);
  write_bytes(t.root / "dat" / "bio" / "file", "x");
  sfs::create_directories(t.root / "wrk" / "case1");
  MenuState st;
  ASSERT_EQ(ReadMenuIni(kMenuIni, st), IniStatus::ok);
  EXPECT_EQ(st.BioFolder, "\\bio\\demo");
  EXPECT_EQ(st.WorkFolder, "\\wrk\\work");
  EXPECT_EQ(st.bio_list, (std::vector<std::string>{"\\bio\\demo", "\\bio\\icrp72", "\\bio\\zz", "Create Folder"}));
  EXPECT_EQ(st.work_list, (std::vector<std::string>{"\\wrk\\case1", "\\wrk\\work", "Create Folder"}));

  // With these there are 18 folders under wrk. In name order case1 and w10 to w23 fill the 15
  // places, so w24, w25 and work are left out.
  for (int k = 0; k < 16; ++k) sfs::create_directories(t.root / "wrk" / ("w" + std::to_string(k + 10)));
  const auto full = folder_list("..\\..\\wrk\\", "\\wrk\\");
  EXPECT_EQ(full.size(), 15u);
  EXPECT_EQ(full.back(), "\\wrk\\w23");

  // Without the work folder item the file is refused, and the state keeps its default instead of
  // taking the one item that was readable.
  write_bytes(t.root / "ini" / "QIROMENU.INI", "Default Folders\r\n\\bio\\demo\r\n");
  MenuState st2;
  EXPECT_EQ(ReadMenuIni(kMenuIni, st2), IniStatus::unreadable);
  EXPECT_EQ(st2.BioFolder, MenuState{}.BioFolder);
  sfs::remove(t.root / "ini" / "QIROMENU.INI");
  EXPECT_EQ(ReadMenuIni(kMenuIni, st2), IniStatus::missing);
}

TEST(MenuIni, WrittenWholeWithThreeCrLfLines) {
  Tree t;
  // The old file has bare line feeds, so the CR LF ends in the result come from the writer.
  write_bytes(t.root / "ini" / "QIROMENU.INI", "Default Folders\n\\bio\\demo\n\\wrk\\work\n");
  MenuState st;
  st.BioFolder = "\\bio\\icrp72";
  st.WorkFolder = "\\wrk\\case1";
  ASSERT_TRUE(WriteMenuIni(kMenuIni, st));
  EXPECT_EQ(slurp(t.root / "ini" / "QIROMENU.INI"), "Default Folders\r\n\\bio\\icrp72\r\n\\wrk\\case1\r\n");
  // One entry in the folder means that no temporary file stays behind.
  EXPECT_EQ(std::distance(sfs::directory_iterator(t.root / "ini"), {}), 1);
}

TEST(SetFolders, MakesMissingFoldersAndMovesIntoTheWorkFolder) {
  Tree t;
  MenuState st;
  st.start_dir = t.root.string();
  // The parent of the new data folder exists beforehand; newset and case2 do not and must be made
  // by the call.
  sfs::create_directories(t.root / "dat" / "bio");
  st.BioFolder = "\\bio\\newset";
  st.WorkFolder = "\\wrk\\case2";
  ASSERT_TRUE(SetFolders(st));
  EXPECT_EQ(st.root, t.root.string());
  EXPECT_TRUE(sfs::is_directory(t.root / "dat" / "bio" / "newset"));
  EXPECT_EQ(sfs::current_path(), t.root / "wrk" / "case2");
  EXPECT_TRUE(in_work_folder(st));

  // A work folder that cannot be made: the current folder stays.
  ::chmod((t.root / "wrk").c_str(), 0555);
  st.WorkFolder = "\\wrk\\locked";
  const bool made = SetFolders(st);
  ::chmod((t.root / "wrk").c_str(), 0755);
  // The superuser can create folders despite the mode 0555, so the refusal is checked for other
  // users alone. The mode is set back before the checks, so a failing one cannot leave the tree
  // locked.
  if (::geteuid() != 0) {
    EXPECT_FALSE(made);
    EXPECT_EQ(sfs::current_path(), t.root / "wrk" / "case2");
    // The state now names the locked folder while the process still stands in case2, so the two no
    // longer agree.
    EXPECT_FALSE(in_work_folder(st));
  }
}

// The limit lies between "ABCDEFGH" with eight characters and "ABCDEFGHI" with nine. Points and
// both kinds of slash are refused, so a name cannot lead to another folder.
TEST(FolderName, LettersDigitsUnderscoreAndMinusUpToEight) {
  for (const char* ok : {"a", "Case_1", "run-2", "ABCDEFGH"}) EXPECT_TRUE(valid_folder_name(ok)) << ok;
  for (const char* bad : {"", "ABCDEFGHI", "a b", "..", "a\\b", "a/b", "x.y"}) EXPECT_FALSE(valid_folder_name(bad)) << bad;
}

}  // namespace
}  // namespace qiro::menu::test
