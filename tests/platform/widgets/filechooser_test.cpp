// The file chooser on a scripted terminal: filters, folders, pick or cancel.
#include "platform/widgets/widgets.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "tests/common/scratch.h"

namespace qiro::widgets::test {
namespace {

// Checks how filter strings are split, which folder entries a filter lets through and in what
// order, and where scripted keys lead in the chooser. The listing test feeds the parsed filters
// straight to ListFolder on a scratch folder. The key test queues its keys on a fake terminal
// before ChooseFile runs, so each case starts from a fresh screen on the same folder tree.
TEST(FileChooserTest, FiltersAndFolderListing) {
  const std::vector<FileFilter> f = ParseFilter("Current QIRO Case|Sr-90Ag_.*|All Files|*.ACT;*.DRT;*.HRT;*.RSK;*.EUD");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].label, "Current QIRO Case");
  EXPECT_EQ(f[0].patterns, std::vector<std::string>{"Sr-90Ag_.*"});
  EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.ACT", "*.DRT", "*.HRT", "*.RSK", "*.EUD"}));
  EXPECT_EQ(ParseFilter("Absorbed Dose |*.DRT|Risk Table (*.RSK)|*.rsk")[0].label, "Absorbed Dose ");

  testing::ScratchDir dir("qiro_chooser_");
  // The names mix letter case because matching ignores it: the pattern Sr-90Ag_.* has to find
  // sr-90ag_.drt as well, while c.txt matches neither filter.
  for (const char* n : {"b.act", "A.ACT", "sr-90ag_.drt", "c.txt", "Sr-90Ag_.act", "x1.rsk"})
    testing::write_bytes(dir.path() / n, "");
  std::filesystem::create_directories(dir.path() / "Sub");
  std::filesystem::create_directories(dir.path() / "alpha");
  auto names = [&](const FileFilter& filter) {
    std::vector<std::string> out;
    for (const FolderEntry& e : ListFolder(dir.path().string(), filter)) out.push_back((e.is_dir ? "/" : "") + e.name);
    return out;
  };
  // Folders come first whatever the filter, and the order ignores case: alpha stands before Sub,
  // though S precedes a in byte order.
  EXPECT_EQ(names(f[0]), (std::vector<std::string>{"/..", "/alpha", "/Sub", "Sr-90Ag_.act", "sr-90ag_.drt"}));
  EXPECT_EQ(names(f[1]), (std::vector<std::string>{"/..", "/alpha", "/Sub", "A.ACT", "b.act", "Sr-90Ag_.act",
                                                    "sr-90ag_.drt", "x1.rsk"}));
  EXPECT_EQ(names({"q", {"?1.RSK"}}), (std::vector<std::string>{"/..", "/alpha", "/Sub", "x1.rsk"}));
}

TEST(FileChooserTest, EnterFoldersChangeFilterPickOrCancel) {
  testing::ScratchDir dir("qiro_chooser_");
  testing::write_bytes(dir.path() / "top.act", "");
  testing::write_bytes(dir.path() / "Sub" / "in.drt", "");
  testing::write_bytes(dir.path() / "Sub" / "in.act", "");
  FileChooser c{"Select ACT, DRT, HRT, RSK, or EUD File for Plotting", dir.path().string(),
                "Activity (*.ACT)|*.ACT|Absorbed Dose |*.DRT", "*.act"};
  struct Case {
    std::vector<int> keys;
    std::string want;
  };
  const std::string root = std::filesystem::path(dir.path()).lexically_normal().string();
  // The highlight starts on "..", so two Downs reach top.act. In Sub the filtered list has two
  // rows, so the second Down stays on the file; Enter on ".." goes back up.
  const Case cases[] = {
      // "..", "[Sub]", "top.act"
      {{key::Down, key::Down, key::Enter}, root + "/top.act"},
      {{key::Down, key::Enter, key::Down, key::Down, key::Enter}, root + "/Sub/in.act"},
      {{key::Down, key::Enter, key::F2, key::Down, key::Down, key::Enter}, root + "/Sub/in.drt"},
      {{key::Down, key::Enter, key::Enter, key::Down, key::Down, key::Enter}, root + "/top.act"},
      {{key::Esc}, ""},
  };
  for (const Case& k : cases) {
    term::FakeTerminal t;
    for (int key : k.keys) t.device().push_key(key);
    EXPECT_EQ(ChooseFile(t.screen(), c), k.want) << k.keys.size();
  }
}

}  // namespace
}  // namespace qiro::widgets::test
