#include "torvale/choicelists.h"

#include "platform/fortran_format.h"
#include "support/messages.h"
#include "torvale/caseinput.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

// Element symbol of the parent as the lists write it: two letters, or one letter and a blank.
std::string element_key(const std::string& parent) {
  const std::string p = columns(parent, 1, 7);
  if (p[2] == '-') return p.substr(0, 2);
  if (p[1] == '-') return p.substr(0, 1) + " ";
  return p.substr(0, 2);
}

bool mode_matches(char entry, char InMode) { return entry == InMode || entry == 'a'; }

// Lines of an open list file, ending the run when the file ends before an awaited line.
class ListLines {
 public:
  ListLines(RunContext& ctx, TextReader& in, const char* file) : ctx_(ctx), in_(in), file_(file) {}
  std::string next() {
    auto l = in_.next();
    if (!l) read_error(ctx_, file_ == std::string("$BIODEF.DAT") ? "BIODEF" : "F1DEF", file_, 0,
                       "end of file before the list was complete");
    return *l;
  }
  int count(const std::string& header) {
    try {
      return static_cast<int>(ff::read_int_field(columns(header, 3, 2)));
    } catch (const ff::FormatError&) {
      read_error(ctx_, file_ == std::string("$BIODEF.DAT") ? "BIODEF" : "F1DEF", file_, in_.line_number(),
                 "the number of entries cannot be read");
    }
  }
  void skip(int n) {
    for (int k = 0; k < n; ++k) next();
  }
  // Reads block headers up to the next block of the element (its n entries follow), skipping
  // the blocks of other elements; false at the section's "END" line.
  bool element_block(const std::string& key, int& n) {
    for (std::string l = next(); l.rfind("END", 0) != 0; l = next()) {
      n = count(l);
      if (columns(l, 1, 2) == key) return true;
      skip(n);
    }
    return false;
  }

 private:
  RunContext& ctx_;
  TextReader& in_;
  const char* file_;
};

bool begins(const std::string& line, const char* key) { return line.rfind(key, 0) == 0; }

std::string stem_file(const std::string& stem, const char* ext) { return rtrim(stem) + ext; }

// Two-line structure error of a list, the same text to the log and the console.
[[noreturn]] void structure_error(RunContext& ctx, const std::string& log1, const std::string& con1,
                                  const std::string& second) {
  log_line(ctx, log1);
  log_line(ctx, second);
  console_line(ctx, con1);
  console_line(ctx, second);
  stop();
}

// Shows the n entries of one element that serve the intake mode, numbered under the heading,
// and offers the first three of them as file names with the extension; returns how many it showed.
int show_alternatives(RunContext& ctx, ListLines& in, int n, char InMode, const char* heading, const char* ext,
                      std::vector<std::string>& offered) {
  int shown = 0;
  for (int k = 0; k < n; ++k) {
    const std::string e = in.next();
    if (!mode_matches(columns(e, 13, 1)[0], InMode)) continue;
    if (shown == 0) console_line(ctx, heading);
    ++shown;
    console_line(ctx, ff::fmt("(3X,I2,'. ',A8,': ',A30)", shown, columns(e, 4, 8), columns(e, 15, 30)));
    if (offered.size() < 3) offered.push_back(stem_file(columns(e, 4, 8), ext));
  }
  return shown;
}

// The user's choice among the offered alternatives (1 to 3).
std::string choose(RunContext& ctx, const std::vector<std::string>& offered, const char* what) {
  if (offered.size() == 1) return offered[0];
  if (offered.size() == 2)
    return offered[std::stoi(ask_choice(ctx, std::string("Use ") + what + " # 1 or 2 -> ", {"1", "2"}, "2")) - 1];
  return offered[std::stoi(ask_choice(ctx, std::string("Use ") + what + " # 1 or 2 or 3 -> ", {"1", "2", "3"}, "3")) -
                 1];
}

}  // namespace

void BIODEF(RunContext& ctx, ModelState&, const Chain& chain, char InMode, TextReader& list, std::string& DefFile) {
  ListLines in(ctx, list, "$BIODEF.DAT");
  const std::string parent = columns(chain.name[1], 1, 7);
  const std::string key = element_key(parent);
  // 1. Free text up to the "NUC" line, at most 100 lines.
  bool found = false;
  for (int k = 0; k < 100 && !found; ++k) found = begins(in.next(), "NUC");
  if (!found)
    structure_error(ctx, " Error in BIODEF.DAT: unable to find nuclide dilimiter.",
                    " Error in BIODEF.DAT: unable to find nuclide delimiter.",
                    " Check BIODEF.DAT for proper structure of file.");
  // 2. By nuclide.
  for (int n = 0; in.element_block(key, n);) {
    for (int k = 0; k < n; ++k) {
      const std::string e = in.next();
      const bool nuclide = columns(e, 4, 7) == parent || columns(e, 4, 4) == "Rest";
      if (nuclide && mode_matches(columns(e, 12, 1)[0], InMode)) {
        DefFile = stem_file(columns(e, 14, 8), ".def");
        return;
      }
    }
  }
  // 3. By element and route.
  if (!begins(in.next(), "INT"))
    structure_error(ctx, " Error in BIODEF.DAT: unable to find intake delimiter.",
                    " Error in BIODEF.DAT: unable to find intake delimiter.",
                    " Check BIODEF.DAT for proper structure of file.");
  for (int n = 0; in.element_block(key, n);) {
    for (int k = 0; k < n; ++k) {
      const std::string e = in.next();
      if (mode_matches(columns(e, 13, 1)[0], InMode)) {
        DefFile = stem_file(columns(e, 4, 8), ".def");
        return;
      }
    }
  }
  // 4. A batch run asks nothing.
  if (ctx.batch) return;
  // 5. The user's alternatives.
  if (!begins(in.next(), "USE"))
    structure_error(ctx, " Error in $BIODEF.DAT: unable to find user delimiter.",
                    " Error in $BIODEF.DAT: unable to find user delimiter.",
                    " Check $BIODEF.DAT for proper structure of file.");
  int n = 0;
  if (!in.element_block(key, n)) return;
  std::vector<std::string> offered;
  const int shown = show_alternatives(ctx, in, n, InMode, " Select desired biokinetics:", ".def", offered);
  if (shown == 0 || shown > 3) {
    log_line(ctx, " Error in $BIODEF.DAT file.");
    console_line(ctx, " Error in $BIODEF.DAT file");
    stop();
  }
  DefFile = choose(ctx, offered, "biokinetic file");
}

void F1DEF(RunContext& ctx, ModelState&, const Chain& chain, char InMode, TextReader& list,
           const std::string& DefFile, std::string& F1File) {
  ListLines in(ctx, list, "$F1DEF.DAT");
  const std::string key = element_key(columns(chain.name[1], 1, 7));
  // 1. Stem of the systemic file.
  const std::string def = rtrim(DefFile);
  const std::string stem = def.substr(0, def.find('.'));
  // 2. By systemic file: the whole trimmed stem must match.
  for (;;)
    if (begins(in.next(), "BIO")) break;
  for (std::string l = in.next(); !begins(l, "END"); l = in.next()) {
    if (rtrim(columns(l, 1, 8)) == stem && mode_matches(columns(l, 10, 1)[0], InMode)) {
      F1File = stem_file(columns(l, 12, 8), ".gf1");
      return;
    }
  }
  // 3. The user section must follow.
  if (columns(in.next(), 1, 4) != "USER")
    structure_error(ctx, " Error in $F1DEF.DAT: unable to find user delimiter.",
                    " Error in $F1ODEF.DAT: unable to find user delimiter.",
                    " Check $F1DEF.DAT for proper structure of file.");
  // 4. A batch run asks nothing.
  if (ctx.batch) return;
  // 5. The user's alternatives.
  int n = 0;
  if (!in.element_block(key, n)) return;
  std::vector<std::string> offered;
  const int shown = show_alternatives(ctx, in, n, InMode, " Select desired f1 data file:", ".gf1", offered);
  if (shown > 3) {
    log_line(ctx, " Error in $F1DEF.DAT file, file can not");
    log_line(ctx, " contain more that 3 choices.");
    console_line(ctx, " Error in $F1DEF.DAT file.  File should not");
    console_line(ctx, " contain more that 3 choices.");
    stop();
  }
  F1File = shown == 0 ? std::string(12, ' ') : choose(ctx, offered, "f1 data file");
}

}  // namespace qiro::torvale
