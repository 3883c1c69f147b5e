/*
 * Draws the menu's text windows on an 80 by 25 character screen and turns key presses into numeric
 * results. Windows is the main loop: it lays out header, frame and key line, reads keys through
 * GetKey, deals with the help, folder and About keys itself and returns a code for keys that
 * choose an action. The menu and help windows share draw_frame, while pick lists and the About
 * window use DrawBox. RowTitles, RowDescriptions, RowHelp and kHotkeys are tied together by row
 * number alone, so a row added or moved in one must be matched in the others and in kRows.
 */
#include "menu/screens.h"

#include <algorithm>
#include <cstring>

#include "menu/actions.h"
#include "menu/activecase.h"
#include "menu/folders.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "support/text.h"

namespace qiro::menu {

namespace {

// Code page 437 frame characters.
constexpr char kDTL = '\xC9', kDTR = '\xBB', kDBL = '\xC8', kDBR = '\xBC', kDH = '\xCD', kDV = '\xBA';
constexpr char kSTL = '\xDA', kSTR = '\xBF', kSBL = '\xC0', kSBR = '\xD9', kSH = '\xC4', kSV = '\xB3';

// A negative count gives an empty string; without the clamp the conversion to size_t would turn it
// into an enormous length.
std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), c); }

// A window's layout: frame, text, highlight, title and footer colours.
struct Layout {
  // When set, draw_frame looks up one kHotkeys letter for each line, so such a window may have no
  // more lines than kHotkeys has characters.
  bool hot = false;
  // The bottom border lands on top + lines + 1 and may not pass row 25, so a window starting at
  // row 7 holds at most 17 lines.
  int top = 7;
  int frame_fg, frame_bg, text_fg, text_bg, title_fg, title_bg, foot_fg, foot_bg;
};
constexpr Layout kMenuLayout{true, 7, kLightRed, kWhite, kBlack, kWhite, kLightRed, kWhite, kLightRed, kWhite};
constexpr Layout kHelpLayout{false, 7, kYellow, kBlack, kBlack, kWhite, kYellow, kBlack, kYellow, kBlack};
// Colours of the highlighted menu row; draw_row uses them for the hot letter too, so the letter
// does not stand out while its row is current.
constexpr int kHighFg = kBright, kHighBg = kBlack;

// Column (1-based, within the title) of a row's hot letter: its first place from column 21
// of the upper-cased title; 0 when it is not there.
int hot_position(const std::string& title, char hot) {
  // The search skips the first 20 characters so that only the program name can match, not the
  // description before it. For "Risk Coefficients  - HALBERN" and N it passes over the n of
  // "Coefficients" and returns 28, the last letter.
  const std::string t = upper(title);
  if (t.size() < 21) return 0;
  const auto p = t.find(hot, 20);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Used when a window cannot be drawn. It waits for a key so the message can be read, then leaves
// by throwing EndMenu, so callers need no error path of their own.
[[noreturn]] void window_error(term::Screen& scr, const std::string& message) {
  scr.set_color(kBright, kBlue);
  scr.clear();
  scr.write_at(1, 1, message);
  GetKey(scr);
  throw EndMenu{};
}

// The frame and lines of a menu or help window (menu window step 3).
struct Frame {
  // The borders are inclusive screen positions. w is the text width without the blank and the
  // border on either side, so right - left + 1 equals w + 4.
  int top, left, bottom, right, w;
};

// Sizes the window to the longest line or the title, whichever is wider; the footer is not counted
// and must fit by itself. The menu rows are 28 wide, so left = (80 - 28) / 2 = 26, right = 28 + 26
// + 3 = 57 and, with 13 rows, bottom = 13 + 7 + 1 = 21.
Frame draw_frame(term::Screen& scr, const Layout& L, const std::vector<std::string>& lines, const std::string& title,
                 const std::string& footer, const std::string& off_screen) {
  int w = static_cast<int>(title.size());
  for (const auto& l : lines) w = std::max(w, static_cast<int>(l.size()));
  if (lines.empty()) window_error(scr, "Error: Windows - text array dimensioned incorrectly");
  Frame f;
  f.w = w;
  f.top = L.top;
  f.left = (80 - w) / 2;
  f.bottom = static_cast<int>(lines.size()) + f.top + 1;
  f.right = w + f.left + 3;
  // Checked before anything is drawn, so an oversized window never appears in part. The widest
  // text that passes is 75 characters: left = 2 and right = 80.
  if (f.top < 1 || f.left < 1 || f.bottom > 25 || f.right > 80) window_error(scr, off_screen);
  scr.put(f.top, f.left, kDTL + rep(kDH, w + 2) + kDTR, L.frame_fg, L.frame_bg);
  for (std::size_t r = 1; r <= lines.size(); ++r) {
    const int row = f.top + static_cast<int>(r);
    scr.put(row, f.left, std::string(1, kDV), L.frame_fg, L.frame_bg);
    scr.put(row, f.left + 1, " " + pad(lines[r - 1], static_cast<std::size_t>(w)) + " ", L.text_fg, L.text_bg);
    scr.put(row, f.right, std::string(1, kDV), L.frame_fg, L.frame_bg);
    if (L.hot) {
      // p counts from 1 within the title, and the text starts at left + 2 after the border and a
      // blank, so the letter's screen column is left + 1 + p.
      const int p = hot_position(lines[r - 1], kHotkeys[r - 1]);
      if (p > 0) scr.put(row, f.left + 1 + p, std::string(1, lines[r - 1][static_cast<std::size_t>(p - 1)]), kLightBlue, kWhite);
    }
  }
  scr.put(f.bottom, f.left, kDBL + rep(kDH, w + 2) + kDBR, L.frame_fg, L.frame_bg);
  const int n = static_cast<int>(title.size()), nf = static_cast<int>(footer.size());
  // Centres the title over the border just drawn, so it has to come after it. For the 18
  // characters of the main menu title this gives (57 + 26 - 18 + 1) / 2 = 33, leaving 7 border
  // columns on each side.
  scr.put(f.top, (f.right + f.left - n + 1) / 2, title, L.title_fg, L.title_bg);
  scr.put(f.bottom, (f.right + f.left - nf + 1) / 2, footer, L.foot_fg, L.foot_bg);
  return f;
}

}  // namespace

// ------------------------------------------------------------------ texts

const std::vector<std::string>& Banner() {
  // Windows shows only the second to fourth lines in its header box, on screen rows 2 to 4; their
  // 42 characters fill columns 20 to 61 exactly between the borders.
  static const std::vector<std::string> b = {
      "                 Q I R O                  ",
      CenterText("Internal and External Dosimetry", 42),
      "            Ver. 8.4     8-23-06          ",
      CenterText("Dose and Risk Coefficients", 42),
      CenterText("for Intakes of Radionuclides", 42),
      std::string(42, ' '),
      CenterText("QIRO Development Group", 42),
      CenterText("Dosimetry Programs", 42),
      CenterText("Activity, Energy, Dose and Risk", 42),
      CenterText("Manual: man\\RARUVAV.PDF", 42),
      CenterText("Help: F1 on any menu row", 42),
  };
  return b;
}

// The program name has to start after column 21, because hot_position looks for the hot letter
// only from there on. Row 6 is the separator and holds no match for its kHotkeys character, so no
// letter in it is coloured.
const std::vector<std::string>& RowTitles() {
  static const std::vector<std::string> t = {
      "Activity as f(t)   - TORVALE", "SEE Calculations   - VESTIN ", "Dose Coefficients  - GUNDRA ",
      "Risk Coefficients  - HALBERN", "External Dose Cals - PLORINE", rep('\xAE', 8) + " UTILITIES " + rep('\xAF', 8) + " ",
      "View Work Files    - LIST   ", "Plot Selected Data - VISTRA ", "Tabulate Dose Coeff- PEXU   ",
      "Nuclide Emissions  - BELOMA ", "Decay Chain Details- Chain ",  "Batch Calculations - MELKOS ",
      "System Help        - HELP  "};
  return t;
}

// The empty sixth entry belongs to the separator; it must stay, or the later descriptions would
// move up one row.
const std::vector<std::string>& RowDescriptions() {
  static const std::vector<std::string> d = {
      "Compute activity vs. time in compartments; <F6> to obtain U_50 (nt/Bq).",
      "Compute SEE values using REQ file written by TORVALE.",
      "Compute dose rate as function of time post intake; <F7> to obtain dose.",
      "Compute risk per unit intake as function of age at intake.",
      "Compute external dose rate coefficients.",
      "",
      "List and review QIRO calculational files.",
      "Plot activity and dose rate data.",
      "Tabulate committed dose coefficient (Sv/Bq) as in ICRP-56.",
      "View summary of radionuclide radiation emissions.",
      "View decay chain members and energies.",
      "Launch QIRO's batch computation facility.",
      "Online help facility; codes and data files (masses & SAFs)."};
  return d;
}

const std::vector<std::string>& AboutLines() {
  static const std::vector<std::string> a = {
      "                  QIRO System                      ",
      std::string(51, ' '),
      CenterText("Dose and risk coefficients of radionuclides", 51),
      CenterText("developed for the", 51),
      CenterText("dosimetrists who compute internal and", 51),
      CenterText("external doses and cancer risks", 51),
      std::string(51, ' '),
      CenterText("Programs: activity, energies, dose, risk,", 51),
      CenterText("external dose rates, tables and plots", 51),
      CenterText("Written by the QIRO development group", 51),
      CenterText("Manual: F11 in the main menu", 51),
  };
  return a;
}

// Returns a copy, so the blank lines added at the end do not build up in the static table from
// call to call.
HelpText RowHelp(int row) {
  static const std::vector<HelpText> help = {
      {"< HELP - TORVALE >",
       {" This menu item runs the TORVALE module to compute the activity",
        " of the radionuclide taken into the body and members of its decay ",
        " chain as a function of time in the compartments of the models",
        " describing the behavior of the radionuclide in the lung, ",
        " gastrointestinal tract, and systemic pool.  The models for the",
        " systemic pool can be defined for each member of the decay chain",
        " using the PELTRA module. TORVALE's output files are processes by",
        " the VESTIN module to compute SEEs for source-target pairs and by",
        " the GUNDRA module to calculate the dose in each target tissues.",
        " Several options are presented for the biokinetics of the daughter",
        " radionuclides. ",
        " Note: Press <F3> to select the folder containing the ",
        "       systemic biokinetic files. Press <F4> to route QIRO's",
        "       output to a suitable work (WRK) folder."}},
      {"< HELP - VESTIN >",
       {" This menu item runs the VESTIN module to calculate SEE values for",
        " the source and target regions and ages listed in the REQ file  ",
        " written by TORVALE.  The SEE values may correspond to S (absorbed ",
        " dose) or SEE (equivalent dose) per nuclear transformation depending",
        " on the whether absorbed or equivalent dose was indicated in response",
        " to TORVALE's query.  Press <F2> at the QIRO Main Menu to determine",
        " if absorbed or equivalent dose was selected.  To change the dose ",
        " type press Shift+<F2> while viewing the file $StemNam.DIR."}},
      {"< HELP - GUNDRA >",
       {" This menu item runs the GUNDRA module to compute dose rates in organs ",
        " and tissues of the body as a function of time and the committed dose. ",
        " The committed dose is computed to age 70 for nonadults and for a 50 y ",
        " period for adults.  In addition, the effective dose is computed using",
        " the tissue weighting factors of ICRP Publication 60. VESTIN's output",
        " have extensions DRT and HRT for absorbed or equivalent dose,",
        " respectively. The PEXU utility can be used to tabulate the committed",
        " doses in a readable format; the output file has extension HEF."}},
      {"< HELP - HALBERN >",
       {" This menu item runs HALBERN module to compute risks coefficients for",
        " the radionuclide.  For inhalation and ingestion intakes, absorbed dose",
        " must have been selected when TORVALE was run. "}},
      {"< HELP - PLORINE >",
       {" This menu item runs PLORINE module to compute dose rate coefficients",
        " for radionuclides distributed in environmental media. The module is",
        " based on the code used to produce KRM-12, however PLORINE does ",
        " include consideration of spontaneous fission. "}},
      {"", {}},
      {"< HELP - LIST QIRO WORK FILES >",
       {" This menu item invokes a utility to view the various files written by",
        " the QIRO modules in the work folder.  When the viewer LIST.COM       ",
        " is in \\QIRO\\BIN it will be used otherwise TAMIRO32.EXE is used."}},
      {"< HELP - VISTRA >",
       {" This menu item runs the utility TELMAR32 to plot the activity residing",
        " in various source regions (or in compartments if so selected).  The",
        " dose rate in the target organs can also be plotted."}},
      {"< HELP - PEXU >",
       {" The PEXU utility tabulates the committed dose equivalent by age",
        " per unit intake per ICRP-56 table format.  The utility extracts",
        " the information from the output files of GUNDRA.  Provisions are",
        " provided to tabulate the dose to the regions of the lung."}},
      {"< HELP - BELOMA >",
       {" The BELOMA32 utility summarizes the radiation emissions of a   ",
        " user requested radionuclide. Any radioactive daughter products  ",
        " are identified with the applicable branching fraction. The      ",
        " specific activity and gamma constant are also given."}},
      {"< HELP - CHAIN >",
       {" The SORNIK32 utility displays the decay chain with the members   ",
        " branching fractions and energies of emissions. The cumulative  ",
        " energy of the alpha, electron and photon emissions of the chain ",
        " members over a 100 y period is computed as a guide to truncation",
        " of the chain in dosimetric calculations."}},
      {"< MELKOS - Batch Computations>",
       {" This menu item launches QIRO's batch computation facility.  The",
        " user's batch input file (*.INP) must reside in the indicated work",
        " folder and will be selected from a menu.  The appropriate ",
        " biokinetic folder should be selected as noted below.",
        " Note: Press <F3> to select the folder containing the ",
        "       biokinetic data of interest. Press <F4> to direct QIRO's",
        "       to the appropriate work (WRK) folder."}},
      {"< HELP - QIRO System >",
       {" This utility provides online help for the QIRO system.  The HELP",
        " files contain information on the computational modules, utilities,",
        " and the QIRO System.  A FAQ file as provided can be expanded by ",
        " the user based on his experience with the code system and it may ",
        " be updated by the authors.  The information in the FAQ file may ",
        " supersede the published QIRO System documentation."}},
  };
  HelpText h;
  // The range test comes first because it guards the index. The separator's entry has an empty
  // title and so gets the same notice as a row outside the table.
  if (row >= 1 && row <= kRows && !help[static_cast<std::size_t>(row - 1)].title.empty()) {
    h = help[static_cast<std::size_t>(row - 1)];
  } else {
    h.lines = {rep('*', 53), "**  No help facility available for this menu item. **", rep('*', 53)};
  }
  h.lines.insert(h.lines.begin(), " ");
  h.lines.push_back(" ");
  return h;
}

// ------------------------------------------------------------------ drawing routines

void DrawBox(term::Screen& scr, int top, int left, int bottom, int right, int style) {
  // Paints whole rows first, with side characters at both ends, and then overwrites the four
  // corners; the interior is blanked on the way, so callers can write short entries without
  // clearing behind them.
  const bool single = style == 1;
  const char tl = single ? kSTL : kDTL, tr = single ? kSTR : kDTR, bl = single ? kSBL : kDBL,
             br = single ? kSBR : kDBR, h = single ? kSH : kDH, v = single ? kSV : kDV;
  const int width = right - left + 1;
  scr.set_color(kBright, kRed);
  for (int row = top; row <= bottom; ++row) {
    const char fill = (row == top || row == bottom) ? h : ' ';
    // A box one column wide needs a single side character; the general form would write two and
    // spill into the next column.
    scr.write_at(row, left, width == 1 ? std::string(1, v) : v + rep(fill, width - 2) + v);
  }
  scr.write_at(top, left, std::string(1, tl));
  scr.write_at(top, right, std::string(1, tr));
  scr.write_at(bottom, left, std::string(1, bl));
  scr.write_at(bottom, right, std::string(1, br));
}

// Leading blanks are dropped before centring, and an odd spare column goes to the right: 31
// characters in 42 get 5 blanks before and 6 after. Text that does not fit is cut from its
// original form, leading blanks included. Blank text gives a blank field.
std::string CenterText(std::string_view text, int width) {
  const auto a = text.find_first_not_of(' ');
  const std::string_view t = a == std::string_view::npos ? std::string_view() : text.substr(a);
  if (static_cast<int>(t.size()) < width)
    return pad(rep(' ', (width - static_cast<int>(t.size())) / 2) + std::string(t), static_cast<std::size_t>(width));
  return std::string(text.substr(0, static_cast<std::size_t>(width)));
}

// Folding shifted keys here lets the key switches test only the plain codes. Shift+F2 is passed
// through unchanged so that a caller can tell it from F2.
int GetKey(term::Screen& scr) {
  const int k = scr.read_key();
  if (key::is_shifted(k)) return k == key::ShiftF2 ? k : key::Extended + key::scan_code(k);
  return k;
}

int CountFiles(std::string_view pattern) { return static_cast<int>(fs::glob(pattern).size()); }

std::string KeyLine(const MenuState& st, int form) {
  if (form == 2) return "<F6>=Sovath  <F7>=Wolmar  <F8>=Nustav  <F9>=Kovanda  <F10>=QiroSys  <F11>=Manual";
  // Each folder field is 13 wide, enough for a 5-character prefix such as "\bio\" and an
  // 8-character name. With these widths the parts add up to exactly 80 columns, so a longer label
  // would push the end of the line off.
  return pad("<F1>=Help  <F2>=Active Case <F3>=.." + pad(rtrim(st.BioFolder), 13) + " <F4>=.." +
                 pad(rtrim(st.WorkFolder), 13) + " <F5>=About",
             80);
}

// ------------------------------------------------------------------ the menu window

namespace {

// Redraws one row inside an existing frame, the hot letter last because the full field overwrites
// it. A highlighted row also replaces the description on screen row 23; centring to 80 columns
// erases the whole previous one.
void draw_row(term::Screen& scr, const Frame& f, int row, bool highlighted) {
  const std::string& title = RowTitles()[static_cast<std::size_t>(row - 1)];
  const std::string field = pad(title, static_cast<std::size_t>(f.w));
  const int r = f.top + row;
  const int fg = highlighted ? kHighFg : kMenuLayout.text_fg, bg = highlighted ? kHighBg : kMenuLayout.text_bg;
  scr.put(r, f.left + 2, field, fg, bg);
  const int p = hot_position(title, kHotkeys[row - 1]);
  if (p > 0)
    scr.put(r, f.left + 1 + p, std::string(1, title[static_cast<std::size_t>(p - 1)]), highlighted ? kHighFg : kLightBlue,
            highlighted ? kHighBg : kWhite);
  if (highlighted)
    scr.put(23, 1, CenterText(RowDescriptions()[static_cast<std::size_t>(row - 1)], 80), kBright, kBlue);
}

}  // namespace

// Result codes leave out the separator: rows 1 to 5 give 1 to 5, rows 7 to 13 give 6 to 12, F6 to
// F11 give 13 to 18 and Esc gives 19. The caller depends on these numbers, so inserting a row
// shifts the codes of those after it.
int Windows(Menu& m, int row) {
  term::Screen& scr = m.scr;
  const auto& banner = Banner();
  // 1. The header box.
  scr.put(1, 19, kDTL + rep(kDH, 42) + kDTR, kLightRed, kWhite);
  for (int r = 2; r <= 4; ++r) {
    scr.put(r, 19, std::string(1, kDV), kLightRed, kWhite);
    scr.put(r, 20, banner[static_cast<std::size_t>(r - 1)], kBlack, kWhite);
    scr.put(r, 62, std::string(1, kDV), kLightRed, kWhite);
  }
  scr.put(5, 19, kDBL + rep(kDH, 42) + kDBR, kLightRed, kWhite);
  // 2.-4. The window, its rows, title and footer.
  const Frame f = draw_frame(scr, kMenuLayout, RowTitles(), "< QIRO Main Menu >", "< Press <Esc> to Exit >",
                             "Error: Windows - part of window is off screen");
  // 5. The key line, first form.
  int form = 1;
  scr.put(24, 1, KeyLine(m.st, form), kYellow, kBlue);
  scr.locate(1, 1);
  // 6. The highlighted row.
  int cur = (row >= 1 && row <= kRows) ? row : 1;
  draw_row(scr, f, cur, true);
  // 7. Keys.
  auto move_to = [&](int next) {
    // The old row must be repainted while cur still names it; otherwise two rows would stay
    // highlighted.
    draw_row(scr, f, cur, false);
    cur = next;
    draw_row(scr, f, cur, true);
  };
  for (;;) {
    const int k = GetKey(scr);
    int code = 0;
    // Limits the lookup to single-byte characters, since extended keys have larger codes that
    // would be cut down to a false letter. Space is left to the switch, where it changes the key
    // line.
    if (k > 0 && k < 256 && k != ' ') {
      const char c = static_cast<char>(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k);
      const char* p = std::strchr(kHotkeys, c);
      if (c != '\0' && p) {
        const int P = static_cast<int>(p - kHotkeys) + 1;
        move_to(P);
        // Closes the gap left by the separator: l is the seventh hot letter, so the highlight
        // moves to row 7 and the code is 6.
        code = P <= 6 ? P : P - 1;
      }
    }
    switch (k) {
      case key::Up:
        // Steps over the separator and wraps at the ends: Up goes from 7 to 5 and from 1 to 13.
        move_to(cur == 1 ? kRows : cur == 7 ? 5 : cur - 1);
        break;
      case key::Down:
        move_to(cur == kRows ? 1 : cur == 5 ? 7 : cur + 1);
        break;
      case key::Enter:
        // On the separator the code stays 0, so Enter does nothing there and the loop goes on.
        code = cur < 6 ? cur : cur == 6 ? 0 : cur - 1;
        break;
      case ' ':
        form = form == 1 ? 2 : 1;
        scr.put(24, 1, KeyLine(m.st, form), kYellow, kBlue);
        break;
      case key::Esc:
        code = 19;
        break;
      case key::F1: {
        // HelpScreen does not keep what it covers, so the screen is saved and put back here;
        // AboutBox and PickList do this for themselves.
        const auto saved = scr.save_screen();
        MenuHelp(scr, cur);
        scr.restore_screen(saved);
        break;
      }
      case key::F2:
        ActiveCase(m);
        break;
      case key::F3:
        ChangeFolder(m, true);
        break;
      case key::F4:
        ChangeFolder(m, false);
        break;
      case key::F5:
        AboutBox(scr);
        break;
      case key::F6: code = 13; break;
      case key::F7: code = 14; break;
      case key::F8: code = 15; break;
      case key::F9: code = 16; break;
      case key::F10: code = 17; break;
      case key::F11: code = 18; break;
      default:
        break;
    }
    if (code != 0) return code;
  }
}

// ------------------------------------------------------------------ pick lists

int PickList(term::Screen& scr, std::vector<std::string>& list, int initial, std::string_view title,
             std::string_view kind) {
  // 1. The window; a list longer than 19 entries scrolls inside a window of 19 rows.
  const int n = static_cast<int>(list.size());
  const int shown = std::min(n, 19);
  // Short lists start at a fixed height, while longer ones move up so that the bottom border stays
  // on row 21: 12 entries give top = 7, 13 give 6 and 19 give 0, and the border is at shown + top
  // + 2.
  const int top = shown < 13 ? 7 : 19 - shown;
  const auto saved = scr.save_screen();
  int first = 1;  // entry shown on the window's first row
  // 4. The prefix of a typed folder name.
  std::string prefix = kind.empty() ? "\\" : std::string(kind);
  if (kind.empty() && n >= 2) {
    // The entry before the last is taken because the last one may be "Create Folder". From
    // "\bio\default" the second backslash is found at index 4 and the prefix becomes "\bio\".
    const std::string& before = list[static_cast<std::size_t>(n - 2)];
    if (before.find('\\', 1) != std::string::npos) prefix = before.substr(0, 5);
  }
  auto entry_row = [&](int i) { return top + (i - first + 1) + 1; };
  auto write_entry = [&](int i, bool current) {
    // Padding to 21 after a leading blank fills the 22 columns between the borders, so the
    // highlight bar spans the window and is fully erased when the row is repainted as not current.
    scr.put(entry_row(i), 30, " " + pad(list[static_cast<std::size_t>(i - 1)], 21), current ? kRed : kBright,
            current ? kBright : kRed);
  };
  auto draw_all = [&](int cur) {
    DrawBox(scr, top + 1, 29, shown + top + 2, 52, 1);
    scr.put(top + 1, 31, "<" + CenterText(title, 18) + ">", kBright, kRed);
    for (int i = first; i < first + shown; ++i) {
      if (i == cur) continue;
      scr.put(entry_row(i), 30, " " + list[static_cast<std::size_t>(i - 1)], kBright, kRed);
    }
    scr.put(shown + top + 2, 36, std::string("< \x18\x19\x11\xC4\xD9 >"), kBright, kRed);
    write_entry(cur, true);
  };
  // 5. The current row.
  int cur = (initial == 0 || initial == 99 || initial > n) ? 1 : initial;
  if (n == 0) cur = 0;
  // Moves the visible part just far enough to show entry c and tells whether it moved. With 25
  // entries and 19 rows, going to 25 sets first = 25 - 19 + 1 = 7; wrapping round to 1 sets it
  // back to 1.
  auto scroll_to = [&](int c) {
    const int before = first;
    if (c < first) first = c;
    if (c >= first + shown) first = c - shown + 1;
    return first != before;
  };
  scroll_to(std::max(cur, 1));
  if (n > 0) draw_all(cur);
  int result = initial;
  // An empty list skips both drawing and key reading, and the final test then makes the result 0.
  for (bool done = n == 0; !done;) {
    const int k = GetKey(scr);
    int next = cur;
    if (k == key::Up) next = cur == 1 ? n : cur - 1;
    if (k == key::Down) next = cur == n ? 1 : cur + 1;
    if (k == key::Esc) {
      // Leaving with Esc gives back the position the caller passed in, so a folder choice stays as
      // it was.
      result = initial;
      done = true;
    }
    if (k == key::Enter) {
      result = cur;
      done = true;
      // 7. A new folder typed on the last row of a folder list.
      if (initial != 99 && cur == n) {
        const int row = entry_row(cur);
        scr.put(row, 30, std::string(22, ' '), kBright, kRed);
        scr.set_color(kBright, kRed);
        scr.write_at(row, 31, prefix);
        scr.show_cursor(true);
        std::string name = scr.read_line(21 - static_cast<int>(prefix.size()));
        scr.show_cursor(saved.cursor_shown);
        const auto a = name.find_first_not_of(' ');
        // Leading blanks go first and the rest is cut to 8 characters before the check, so
        // "abcdefghij" is accepted as "abcdefgh" while an empty entry is refused.
        name = a == std::string::npos ? "" : name.substr(a, 8);
        if (!valid_folder_name(name)) {
          scr.put(row, 30, " Use 1-8 of A-Z 0-9 _-", kRed, kBright);
          GetKey(scr);
          // After a refused name the list is unchanged and the caller gets its own starting
          // position back.
          result = initial;
        } else {
          if (list.back().rfind("Create", 0) != 0) {
            // When the last row holds a real folder, a copy is added below it so that the next
            // statement does not lose it. The new name takes row cur, which is also the result,
            // and the caller's list is one entry longer.
            list.push_back(list.back());
          }
          list[static_cast<std::size_t>(cur - 1)] = prefix + name;
        }
      }
    }
    if (!done && next != cur) {
      // A scroll changes every visible row and needs a full redraw; otherwise repainting the row
      // left and the row entered is enough.
      if (scroll_to(next)) {
        cur = next;
        draw_all(cur);
      } else {
        write_entry(cur, false);
        cur = next;
        write_entry(cur, true);
      }
    }
  }
  // 8. The screen as it was.
  scr.restore_screen(saved);
  // DrawBox and the name entry leave their own colours set, so the menu's white on blue is set
  // again for whatever is written next.
  scr.set_color(kWhite, kBlue);
  // Turns a starting value that is no row into 0: Esc in a list of 10 opened with 99 gives 0. This
  // relies on such lists having fewer than 99 entries.
  return result > n ? 0 : result;
}

// ------------------------------------------------------------------ help and About

void HelpScreen(term::Screen& scr, const std::vector<std::string>& lines, std::string_view title,
                std::string_view footer) {
  // The window stays on the screen after the key; a caller that needs the old contents must save
  // them first.
  draw_frame(scr, kHelpLayout, lines, std::string(title), std::string(footer),
             "Error in HelpScreen: part of window is off screen");
  GetKey(scr);
}

void MenuHelp(term::Screen& scr, int row) {
  const HelpText h = RowHelp(row);
  HelpScreen(scr, h.lines, h.title, "< Press any key to continue. >");
}

void AboutBox(term::Screen& scr) {
  const auto saved = scr.save_screen();
  // Must come before the texts, since it blanks the inside and sets the colour in which they are
  // written.
  DrawBox(scr, 5, 14, 17, 66, 2);
  scr.write_at(5, 28, " < About QIRO System... > ");
  const auto& lines = AboutLines();
  // The 11 lines fill rows 6 to 16 between the borders on rows 5 and 17, and their 51 characters
  // fill columns 15 to 65; a change in the number of lines needs a new box height and loop limit.
  for (int i = 0; i < 11; ++i) scr.write_at(6 + i, 15, lines[static_cast<std::size_t>(i)]);
  scr.write_at(17, 24, " < Press any key to continue > ");
  GetKey(scr);
  scr.restore_screen(saved);
}

}  // namespace qiro::menu
