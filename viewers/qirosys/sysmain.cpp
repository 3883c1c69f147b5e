/*
 * Counts the files of the starting folder and of the folders in kFolders, and writes folder lines
 * to the screen and the listing, file names to the listing alone. SysMain makes a folder current,
 * then list_folder works on bare names there and adds to the total in SysState. The listing is
 * published after the closing lines, when the total is final. screen_row and total carry on from
 * the state passed in, so a run needs a fresh one.
 */
#include "viewers/qirosys/sysmain.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/paths.h"
#include "platform/pending_outputs.h"
#include "viewers/qirosys/listing.h"

namespace qiro::qirosys {
namespace {

constexpr const char* kListing = "DEDORERU.TXT";
const std::string kListingTemp = std::string(kListing) + std::string(PendingOutputs::kSuffix);

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A line of the running text at column col; past the last row the text scrolls up a row.
void show_line(SysState& st, const std::string& text, int col = 1) {
  term::Screen& s = st.screen;
  // On 25 rows the 26th line finds screen_row at 26: rows 2 to 25 move up to 1 to 24, row 25 is
  // blanked, and screen_row goes back to 25 for the write.
  if (st.screen_row > s.rows()) {
    term::SavedRect below = s.save({2, 1, s.rows(), s.cols()});
    below.rect = {1, 1, s.rows() - 1, s.cols()};
    s.restore(below);
    s.fill({s.rows(), 1, s.rows(), s.cols()}, ' ', s.fg(), s.bg());
    st.screen_row = s.rows();
  }
  s.write_at(st.screen_row++, col, text);
}

// The folder line and one line per file of the current folder (named `shown` in the texts).
void list_folder(SysState& st, TextWriter& out, const std::string& shown, bool is_root) {
  std::vector<std::string> names = CountFiles2("*.*");
  // The listing being written is not one of the tree's files.
  std::erase_if(names, [](const std::string& n) { return fs::iequals(n, kListingTemp); });
  const int count = static_cast<int>(names.size());
  // An empty subfolder leaves no trace in the listing, while the root gets its line even with a
  // count of 0.
  if (!is_root && count == 0) return;
  const std::string line = folder_line(shown, count, is_root);
  show_line(st, line);
  out.write_line(line);
  for (std::string& name : names) name = upper(name);
  SortExt(names);
  for (const std::string& name : names) {
    std::string padded = name;
    // Shorter names are filled to 15 so the stamps line up; a longer name is kept whole and pushes
    // its stamp right.
    if (padded.size() < 15) padded.resize(15, ' ');
    out.write_line(std::string(8, ' ') + padded + FileStampAP(name));
  }
  st.total += count;
}

}  // namespace

std::string heading(const ClockReading& now) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", now.month, now.day, now.year);
  return std::string("Listing of QIRO System Data Files as of ") + date;
}

int SysMain(SysState& st) {
  term::Screen& s = st.screen;
  s.set_color(term::White, term::Blue);
  s.clear();
  const std::string head = heading(st.clock());
  // The heading has 50 characters, which puts it at column (80 - 50) / 2 = 15.
  show_line(st, head, (80 - static_cast<int>(head.size())) / 2);
  show_line(st, "");

  const std::string root = fs::current_dir();
  PendingOutputs outputs;
  TextWriter& out = outputs.create(kListing);
  out.write_line(head);
  out.write_line("");
  list_folder(st, out, root, true);
  for (const char* entry : kFolders) {
    const std::string shown = root + "\\" + upper(entry);
    if (!fs::change_dir(root + "\\" + entry)) {
      show_line(st, "Folder: " + shown + " cannot be entered; passed over.");
      continue;
    }
    list_folder(st, out, shown, false);
    fs::change_dir(root);
  }
  out.write_line("End of listing.");
  out.write_line("Total Number of Files Processed = " + std::to_string(st.total) + " ");
  fs::change_dir(root);
  outputs.publish();

  show_line(st, "");
  show_line(st, "List of files written to " + root + "\\DEDORERU.TXT.");
  show_line(st, "Listing can be compared to QIROSYST.TXT as installed.");
  show_line(st, "Total Number of Files = " + std::to_string(st.total) + " ");
  show_line(st, "");
  show_line(st, "Press any key to continue.");
  s.read_key();
  return st.total;
}

}  // namespace qiro::qirosys
