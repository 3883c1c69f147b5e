/*
 * Collects one case into CaseData, either by questions at the console (case_dialog) or from
 * fixed-column records (read_casedat), and turns it into starting contents. The batch path checks
 * the parent through NUCIN itself; the dialog expects cs.parent to be set already, because INTAKE
 * uses it to search the special lung file list. For inhalation both paths also fill model.dep,
 * which has to happen before INITCOND computes the deposited contents. Bad input is asked again at
 * the console where a retry makes sense, and otherwise ends the run with a message.
 */
#include "torvale/caseinput.h"

#include <cctype>
#include <cmath>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/stop.h"
#include "support/decaydata.h"
#include "torvale/decay_access.h"
#include "torvale/deposition.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kMicro = '\xe6';  // micro sign of code page 437

// Chemical symbols of atomic numbers 1 to 101; one-letter symbols carry "-".
constexpr const char* kElements =
    "H-HeLiBeB-C-N-O-F-NeNaMgAlSiP-S-ClArK-CaScTiV-CrMnFeCoNiCuZnGaGeAsSeBrKrRbSrY-ZrNbMoTcRuRhPdAgCdInSnSbTe"
    "I-XeCsBaLaCePrNdPmSmEuGdTbDyHoErTmYbLuHfTaW-ReOsIrPtAuHgTlPbBiPoAtRnFrRaAcThPaU-NpPuAmCmBkCfEsFmMd";

// An integer typed at the console or read from a fixed field; nullopt when unreadable.
std::optional<long long> int_field(const std::string& text) {
  // The format exception becomes an empty result, so a console loop can ask again and a file
  // reader can report its own record number.
  try {
    return ff::read_int_field(text);
  } catch (const ff::FormatError&) {
    return std::nullopt;
  }
}

std::optional<double> real_field(const std::string& text) {
  try {
    return ff::read_real_field(text);
  } catch (const ff::FormatError&) {
    return std::nullopt;
  }
}

// An age at intake in days: a whole number of 0 or more. A blank field is no age (a fixed
// field would read it as 0, a newborn case nobody asked for).
std::optional<long long> age_field(const std::string& text) {
  if (rtrim(text).empty()) return std::nullopt;
  const auto a = int_field(text);
  // The upper bound is the largest 32-bit int, because callers cast the result to int.
  if (!a || *a < 0 || *a > 2147483647LL) return std::nullopt;
  return a;
}

[[noreturn]] void ages_count_error(RunContext& ctx, const std::string& routine, long long n) {
  fatal(ctx, {" **** FATAL ERROR in subr. " + routine + ": the number of ages at intake is" + ff::fmt("(I6)", n) + ";",
              "      it must lie between 1 and 10 ****"});
}

}  // namespace

// ---------------------------------------------------------------- console routines

void show(RunContext& ctx, const std::string& record) {
  // Without a console the record is dropped silently; callers need no check of their own.
  if (ctx.console) ctx.console->write_record(record);
}

void show_prompt(RunContext& ctx, const std::string& record) {
  if (!ctx.console) return;
  // Drops the control column. An empty record is passed as it is, since substr(1) on an empty
  // string would throw. The flush is needed because no line end follows the prompt.
  ctx.console->write(record.empty() ? record : record.substr(1));
  ctx.console->flush();
}

// A missing console and the end of input are both fatal here, so the loops that repeat a question
// cannot spin without input.
std::string read_answer(RunContext& ctx) {
  std::optional<std::string> line;
  if (ctx.console) line = ctx.console->read_line();
  if (!line) fatal(ctx, {" End of console input: no answer to the question above.", " TORVALE execution is terminated."});
  return *line;
}

// Sends the ANSI sequence for N columns to the left; the I2.2 format gives two digits, so 5
// becomes "05". The leading blank is the control column that show_prompt removes.
void CurLeft(RunContext& ctx, int N) {
  show_prompt(ctx, std::string(" ") + kEsc + "[" + ff::fmt("(I2.2)", N) + "D");
}
void CurSave(RunContext& ctx) { show_prompt(ctx, std::string(" ") + kEsc + "[s"); }
void CurRest(RunContext& ctx) { show_prompt(ctx, std::string(" ") + kEsc + "[u"); }

bool AskYesNo(RunContext& ctx, const std::string& question, char dflt) {
  const bool yes_default = dflt == 'y' || dflt == 'Y';
  if (ctx.batch || !ctx.console) {
    log_line(ctx, " Batch run: \"" + rtrim(question) + "\" answered with the default " + (yes_default ? "y" : "n") + ".");
    return yes_default;
  }
  // Each show also ends its line. Two rows up and one line end leave the cursor one row above the
  // start, where it is saved; the second line end brings it back to the starting row for the
  // question. After a wrong answer the restore and its line end lead to that same row, so the
  // question is drawn over the old one.
  show(ctx, std::string(" ") + kEsc + "[2A");
  show(ctx, std::string(" ") + kEsc + "[s");
  for (;;) {
    if (yes_default)
      show_prompt(ctx, " " + rtrim(question) + " ([y]/n)? y");
    else
      show_prompt(ctx, " " + rtrim(question) + " (y/[n])? n");
    // Steps back onto the default letter just printed, so that a typed answer overwrites it.
    show_prompt(ctx, std::string(" ") + kEsc + "[1D");
    const std::string answer = read_answer(ctx);
    // Only the first character counts: "yes" is taken as y, while an empty line or a leading blank
    // takes the default.
    const char c = answer.empty() ? ' ' : answer[0];
    bool result;
    if (c == ' ')
      result = yes_default;
    else if (c == 'y' || c == 'Y')
      result = true;
    else if (c == 'n' || c == 'N')
      result = false;
    else {
      show(ctx, "  Incorrect response, try again.");
      show(ctx, std::string(" ") + kEsc + "[u");
      continue;
    }
    // The typed Enter has left the cursor one row below the question. That row is cleared, and the
    // line ends together with the two rows up bring the cursor back to it, ready for the next
    // output.
    show(ctx, std::string(" ") + kEsc + "[K");
    show(ctx, std::string(" ") + kEsc + "[2A");
    return result;
  }
}

// ---------------------------------------------------------------- AMAD letters

bool file_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Gives the integer part as a digit below 10 and as code 64 plus the integer part from there on:
// 2.5 gives '2', 10 gives 'J' and 26.9 gives 'Z'. An AMAD of 0 is replaced by 1 in the caller's
// variable. Fractions such as 0.5 give '@' and 27 gives '[', which read_casedat rejects through
// file_name_char; negative values, NaN and 100 or more give '?'.
char amad_letter_icrp30(float& AMAD) {
  if (AMAD == 0.0f || AMAD == 1.0f) {
    AMAD = 1.0f;
    return '1';
  }
  if (AMAD > 1.0f && AMAD < 10.0f) return static_cast<char>('0' + static_cast<int>(AMAD));
  // Code 64 + integer part; only letters can stand in a file name.
  if (!(AMAD >= 0.0f) || AMAD >= 100.0f) return '?';
  return static_cast<char>(64 + static_cast<int>(AMAD));
}

char amad_letter_icrp66(float& AMAD, char Exposure) {
  if (AMAD == 0.0f) {
    AMAD = (Exposure == 'o') ? 5.0f : 1.0f;
    return (Exposure == 'o') ? '5' : '1';
  }
  if (AMAD >= 0.001f && AMAD < 0.01f) return static_cast<char>(64 + static_cast<int>(1000.0f * AMAD));
  if (AMAD >= 0.01f && AMAD < 0.1f) return static_cast<char>(73 + static_cast<int>(100.0f * AMAD));
  if (AMAD >= 0.1f && AMAD < 0.8999f) return static_cast<char>(82 + static_cast<int>(10.0f * AMAD));
  // The run of letters is used up at 82 + 8 = 90, 'Z'; a leading digit 9 would give code 91, '[',
  // so this interval gets '0'. Its lower bound lies slightly under 0.9 to leave room for float
  // rounding.
  if (AMAD >= 0.8999f && AMAD < 1.0f) return '0';
  if (AMAD >= 1.0f && AMAD < 10.0f) return static_cast<char>('0' + static_cast<int>(AMAD));
  return '#';
}

// ---------------------------------------------------------------- stems and NUCIN

std::string case_stem_of(const CaseData& cs, int k) {
  // The other routes have no absorption class or AMAD, so the route letter and an underscore take
  // those two places in the stem.
  if (cs.route == 'h') return NUCFORM(cs.parent, cs.LungCls, cs.AmadLetter, k);
  return NUCFORM(cs.parent, cs.route, '_', k);
}

// Compares two-character slices of the table, slice z starting at offset 2(z - 1), so "He" at
// offset 2 gives 2. The match is case sensitive and a one-letter symbol needs its hyphen: "H-" is
// found, "H " is not. The result is 0 when nothing matches.
int element_number(const std::string& symbol) {
  const std::string key = pad(symbol, 2);
  for (int z = 1; z <= 101; ++z)
    if (key.compare(0, 2, kElements + 2 * (z - 1), 2) == 0) return z;
  return 0;
}

namespace {

// The element check of one name: symbol, stable flag and (for mass 0) the cut name.
enum class NameForm {
  ok,
  bad_mass,     // the mass part is not a number of at most 3 digits
  bad_element,  // no hyphen, but more than an element symbol ("SrInf", "Sr  0")
};

// Finds the hyphen in the second or third column and checks the digits behind it; whether the
// element exists is left to the caller. "Sr-90" yields symbol "Sr" and mass "90", "H-3" yields
// "H-" and "3". A symbol alone or a mass of 0 sets the stable flag, and only the mass of 0 changes
// the name.
NameForm split_name(std::string& name, std::string& symbol, bool& stable) {
  const std::string n7 = pad(name, 7);
  int n = static_cast<int>(rtrim(n7).size());
  // Leaves one trailing letter out of the mass part: in "Tc-99m" n drops from 6 to 5, and the mass
  // is "99".
  if (n > 0 && !std::isdigit(static_cast<unsigned char>(n7[n - 1]))) --n;
  int start = 0;  // 0-based first column of the mass part
  if (n7[1] == '-')
    start = 2;
  else if (n7[2] == '-')
    start = 3;
  symbol = n7.substr(0, 2);
  if (start == 0) {
    // A stable element is written as its symbol alone: anything after it would end up in
    // the case's file names.
    if (!rtrim(n7.substr(2)).empty() || symbol[0] == ' ') return NameForm::bad_element;
    stable = true;
    // The element table writes one-letter symbols with a hyphen, so "H " has to become "H-" to be
    // found. The name itself stays as typed.
    if (symbol[1] == ' ') symbol[1] = '-';
    return NameForm::ok;
  }
  const int len = n - start;
  if (len < 1 || len > 3) return NameForm::bad_mass;
  const std::string mass = n7.substr(start, len);
  for (char c : mass)
    if (!std::isdigit(static_cast<unsigned char>(c))) return NameForm::bad_mass;
  // "Sr-0" is another way to ask for the stable element, so the name is cut to "Sr"; for "H-0" the
  // hyphen inside the symbol is cut too, which leaves "H".
  if (std::stoi(mass) == 0) {
    stable = true;
    name = symbol[1] == '-' ? symbol.substr(0, 1) : symbol;
    name = pad(name, 7);
  }
  return NameForm::ok;
}

}  // namespace

// Works in two stages: the first loop settles the spelling and the element, the second looks the
// nuclide up in the decay data index. At the console either stage can replace cs.parent; a batch
// run ends at the first failure.
void NUCIN(RunContext& ctx, CaseData& cs) {
  cs.stable = false;
  for (;;) {
    std::string symbol;
    bool stable = false;
    // The check works on a copy, so the messages can quote the name as given and cs.parent is only
    // replaced by an accepted form.
    std::string name = cs.parent;
    const NameForm form = split_name(name, symbol, stable);
    if (form == NameForm::ok && element_number(symbol) > 0) {
      cs.parent = pad(name, 7);
      cs.stable = stable;
      break;
    }
    if (form == NameForm::ok)
      show(ctx, " Element " + symbol + " does not exist.");
    else if (form == NameForm::bad_mass)
      show(ctx, " Nuclide name " + rtrim(cs.parent) + " has no mass number of 1 to 3 digits.");
    else
      show(ctx, " Nuclide name " + rtrim(cs.parent) + " is neither a nuclide (as Sr-90) nor an element symbol (as Sr).");
    if (ctx.batch || !ctx.console) fatal(ctx, {" TORVALE execution is terminated."});
    show_prompt(ctx, " Input desired element or <Enter> to quit -> ");
    const std::string answer = read_answer(ctx);
    if (rtrim(answer).empty()) stop_run(1);
    cs.parent = NUCCASE(pad(answer, 7));
  }
  // A stable element needs no decay data, so the index is not opened for it.
  if (cs.stable) return;

  const std::string path = locate_model_file(ctx, "index.dat", "", "ini ", "Index file was:", false);
  decay::DecayIndex index;
  try {
    index.open(rtrim(path));
  } catch (const decay::DecayError&) {
    fatal(ctx, {" **** FATAL ERROR in subr. NUCIN: cannot open the decay data index",
                "      \"" + rtrim(path) + "\" ****"});
  }
  for (;;) {
    int rec = 0;
    try {
      rec = index.NucFind(cs.parent);
    } catch (const decay::DecayError& e) {
      fatal(ctx, {" **** FATAL ERROR in subr. NUCIN: the decay data index cannot be read:",
                  "      " + std::string(e.what()) + " ****"});
    }
    // Record numbers above 0 mean the nuclide was found; otherwise the user may choose another
    // one, which is searched in the same open index.
    if (rec > 0) break;
    if (ctx.batch || !ctx.console) {
      // The batch log would otherwise not say why the case produced nothing.
      show(ctx, " Nuclide " + rtrim(cs.parent) + " is not in the decay data index.");
      stop_run(1);
    }
    const std::string choice = ask_choice(ctx, "(e)xit, or (s)elect another nuclide", {"e", "s"}, "s");
    if (choice == "e") stop_run(1);
    show_prompt(ctx, " Input parent nuclide (e.g., Sr-90) -> ");
    cs.parent = NUCCASE(pad(read_answer(ctx), 7));
  }
  index.close();
}

// ---------------------------------------------------------------- EXPOSURE

void EXPOSURE(RunContext& ctx, CaseData& cs) {
  // The flag stays false unless the whole default file has been read. A batch run gets the default
  // answer from AskYesNo and so takes the file.
  cs.DefAges = false;
  if (AskYesNo(ctx, "Use the default age file; INTAKEXP.AGE", 'y')) {
    const std::string path =
        locate_model_file(ctx, "intakexp.age", "", "ini ", "AGE file rd in subr. EXPOSURE was:", false);
    auto lines = read_all_lines(rtrim(path));
    if (!lines) read_error(ctx, "EXPOSURE", path, 0, "the file cannot be opened");
    if (lines->size() < 2) read_error(ctx, "EXPOSURE", path, 2, "the number of ages is missing");
    // The count stands in the first six columns of the second line; the first line is not
    // evaluated. Taking the shorter of six and the line length keeps short lines usable.
    const auto n = int_field((*lines)[1].substr(0, std::min<size_t>(6, (*lines)[1].size())));
    if (!n) read_error(ctx, "EXPOSURE", path, 2, "the number of ages cannot be read");
    if (*n < 1 || *n > kMaxAges) ages_count_error(ctx, "EXPOSURE", *n);
    cs.nexp = static_cast<int>(*n);
    for (int i = 1; i <= cs.nexp; ++i) {
      // Age i stands on line i + 2, which is index i + 1 in the zero-based list: the first age is
      // lines[2] and is reported as record 3.
      const size_t at = static_cast<size_t>(i + 1);
      if (at >= lines->size()) read_error(ctx, "EXPOSURE", path, i + 2, "age missing");
      const std::string field = (*lines)[at].substr(0, std::min<size_t>(5, (*lines)[at].size()));
      const auto a = age_field(field);
      if (!a) read_error(ctx, "EXPOSURE", path, i + 2, "the age cannot be read");
      cs.ages[i] = static_cast<int>(*a);
    }
    cs.DefAges = true;
    return;
  }
  std::optional<long long> n;
  for (;;) {
    show_prompt(ctx, " Input number of ages, < 11 -> ");
    const std::string answer = read_answer(ctx);
    // Only an unreadable count is asked again; a readable one outside the range goes on to
    // ages_count_error and ends the run.
    n = int_field(answer.substr(0, std::min<size_t>(6, answer.size())));
    if (n) break;
    show(ctx, "  Incorrect response, try again.");
  }
  if (*n < 1 || *n > kMaxAges) ages_count_error(ctx, "EXPOSURE", *n);
  cs.nexp = static_cast<int>(*n);
  show(ctx, " Enter age at exposure (integer format)");
  for (int i = 1; i <= cs.nexp; ++i) {
    for (;;) {
      show_prompt(ctx, " " + ff::fmt("(I3)", i) + "- age (d) -> ");
      const std::string answer = read_answer(ctx);
      const auto a = age_field(answer.substr(0, std::min<size_t>(6, answer.size())));
      // The limit keeps a typed age to five digits, the width of an age field in the age file and
      // in the batch record.
      if (a && *a < 100000) {
        cs.ages[i] = static_cast<int>(*a);
        break;
      }
      show(ctx, "  Incorrect response, try again.");
    }
  }
}

// ---------------------------------------------------------------- LNGDEF and INTAKE

namespace {

std::string lngdef_path(const CaseData& cs) { return cs.root + "dat\\mis\\$lngdef.dat"; }

[[noreturn]] void lngdef_error(RunContext& ctx, const std::string& what) {
  fatal(ctx, {" **** FATAL ERROR in subr. LNGDEF: " + what, "      check the file $LNGDEF.DAT in the MIS directory ****"});
}

std::string next_lngdef_line(RunContext& ctx, TextReader& list, const std::string& what) {
  auto line = list.next();
  if (!line) lngdef_error(ctx, "end of file " + what + ";");
  return *line;
}

}  // namespace

// Searches the list for the parent's element. A single file is returned at once with count 1. With
// several files the incoming count decides: 0 only reports through count 1 and a blank file name
// that a choice exists, while a nonzero count makes the user choose. An element that is not listed
// leaves count unchanged and the file name blank.
void LNGDEF(RunContext& ctx, const std::string& parent, TextReader& list, int& count, std::string& file,
            std::string& description) {
  file.assign(12, ' ');
  const std::string p = pad(parent, 7);
  std::string key;
  if (p[2] == '-')
    key = p.substr(0, 2);
  else if (p[1] == '-')
    key = p.substr(0, 1) + " ";
  else
    key = p.substr(0, 2);

  // INTAKE may call this twice for one case, so the search does not rely on where the list was
  // left.
  list.rewind();
  for (;;) {
    const std::string line = next_lngdef_line(ctx, list, "before the \"ELE\" heading line");
    if (line.compare(0, 3, "ELE") == 0) break;
  }
  for (;;) {
    const std::string head = pad(next_lngdef_line(ctx, list, "before the \"END\" line"), 4);
    if (head.compare(0, 3, "END") == 0) return;
    // An entry heading holds the symbol in columns 1-2 and the number of file lines in columns
    // 3-4.
    const auto n = int_field(head.substr(2, 2));
    if (!n || *n < 0) lngdef_error(ctx, "the number of files of entry \"" + rtrim(head) + "\" cannot be read;");
    std::vector<std::string> stems, descs;
    for (long long k = 0; k < *n; ++k) {
      // The file lines are read even when the entry belongs to another element, because only the
      // count tells where the next heading begins. The stem is in columns 4-11 and the description
      // in columns 13-42; padding to 42 keeps both cuts within the string.
      const std::string fl = pad(next_lngdef_line(ctx, list, "inside the entry " + head.substr(0, 2)), 42);
      stems.push_back(fl.substr(3, 8));
      descs.push_back(fl.substr(12, 30));
    }
    if (head.compare(0, 2, key) != 0) continue;
    if (*n == 0) lngdef_error(ctx, "the entry of element " + rtrim(key) + " lists no lung files;");
    if (*n == 1) {
      if (rtrim(stems[0]).empty()) lngdef_error(ctx, "the entry of element " + rtrim(key) + " has a blank file name;");
      file = pad(rtrim(stems[0]) + ".lng", 12);
      description = descs[0];
      count = 1;
      return;
    }
    // First call with several files: the caller still has to ask whether a special model is wanted
    // at all, so nothing is chosen yet.
    if (count == 0) {
      count = 1;
      return;
    }
    show(ctx, " Select desired special file:");
    for (int k = 0; k < static_cast<int>(*n); ++k)
      show(ctx, "    " + ff::fmt("(I2)", k + 1) + ". " + stems[k] + ": " + descs[k]);
    std::string pick;
    if (*n == 2)
      pick = ask_choice(ctx, "Use special file # 1 or 2 -> ", {"1", "2"}, "2");
    else if (*n == 3)
      pick = ask_choice(ctx, "Use special file # 1 or 2 or 3 -> ", {"1", "2", "3"}, "3");
    else {
      show(ctx, " Error in LNGDEF.DAT file");
      show(ctx, " Fatal error; press <Enter> to return to QIRO menu.");
      wait_enter(ctx);
      stop_run(1);
    }
    // The answer is a single digit from 1 to 3 and the lists count from 0, so "2" selects
    // stems[1].
    const int chosen = pick[0] - '0';
    if (rtrim(stems[chosen - 1]).empty())
      lngdef_error(ctx, "the entry of element " + rtrim(key) + " has a blank file name;");
    file = pad(rtrim(stems[chosen - 1]) + ".lng", 12);
    description = descs[chosen - 1];
    return;
  }
}

// Settles the route and, for inhalation, the lung model with its class, AMAD and file. Other
// routes return early with the fixed file name and leave model.dep untouched. cs.parent must
// already be valid, since its element decides whether a special model is offered.
void INTAKE(RunContext& ctx, ModelState& model, CaseData& cs) {
  cs.route = ask_choice(ctx, "Intake via: in(j)ection, in(h)alation, or in(g)estion:", {"j", "h", "g"}, "g")[0];
  cs.LungModel = ' ';
  if (cs.route != 'h') {
    cs.LungFile = "icrp30.git";
    return;
  }
  show(ctx, " Respiratory-Tract Model:");
  bool special = false;
  int count = 0;
  std::string file(12, ' '), description(30, ' ');
  // The list is optional: without it no special model is offered and the ICRP-66 questions follow
  // directly.
  if (fs::file_exists(lngdef_path(cs))) {
    TextReader list(lngdef_path(cs));
    if (!list.is_open()) lngdef_error(ctx, "the file cannot be opened;");
    LNGDEF(ctx, cs.parent, list, count, file, description);
    list.close();
    // Count is 1 both for a single file, whose description then goes into the question, and for
    // several files, where the name is still blank and the question says only "Special".
    if (count == 1) {
      std::string question;
      if (!rtrim(file).empty())
        question = ("     Lung Model: (a) ICRP-66, (b) " + rtrim(description)).substr(0, 58);
      else
        question = "     Lung Model: (a) ICRP-66, (b) Special ";
      special = ask_choice(ctx, question, {"a", "b"}, "a") == "b";
    }
  }
  if (!special) {
    cs.LungModel = 'b';
    show(ctx, " Respiratory-Tract Model of ICRP-66");
    cs.LungCls = static_cast<char>(
        std::toupper(ask_choice(ctx, "     Lung absorption type: (f)ast, (m)oderate, or (s)low ", {"f", "m", "s"}, "f")[0]));
    cs.Exposure = ask_choice(ctx, "     (E)nivronmental or (O)ccupational exposures ", {"e", "o"}, "e")[0];
    const std::string prompt = std::string("      Input AMAD; default is ") + (cs.Exposure == 'o' ? "5" : "1") + " " +
                               kMicro + "m -> ";
    for (;;) {
      show_prompt(ctx, prompt);
      const std::string answer = read_answer(ctx);
      const auto a = real_field(answer.substr(0, std::min<size_t>(8, answer.size())));
      if (a && *a >= 0.0) {
        cs.AMAD = static_cast<float>(*a);
        break;
      }
      show(ctx, "  Incorrect response, try again.");
    }
    // Must come before DEP66: an answer of 0 is turned into the default AMAD here, through the
    // reference, and the deposition has to be computed with that value.
    cs.AmadLetter = amad_letter_icrp66(cs.AMAD, cs.Exposure);
    model.dep.LungModel = cs.LungModel;
    DEP66(ctx, model, cs.Exposure, cs.AMAD);
    cs.LungFile = std::string("icrp66") + cs.LungCls + ".lng";
    return;
  }
  cs.LungModel = 'c';
  // A special model is not asked for class or AMAD; these fixed letters take their places in the
  // case stem.
  cs.LungCls = 'v';
  cs.AmadLetter = 'g';
  cs.AMAD = 0.0f;
  cs.Exposure = 'e';
  // A blank name means that the first call only reported a choice. Count is 1 by now, so this
  // second call lists the files and asks for one.
  if (rtrim(file).empty()) {
    TextReader list(lngdef_path(cs));
    if (!list.is_open()) lngdef_error(ctx, "the file cannot be opened;");
    LNGDEF(ctx, cs.parent, list, count, file, description);
    list.close();
  }
  if (rtrim(file).empty()) lngdef_error(ctx, "no lung file is named for the element of " + rtrim(cs.parent) + ";");
  cs.LungFile = rtrim(file);
  model.dep.LungModel = cs.LungModel;
}

// ---------------------------------------------------------------- TITLES and the dialog

void TITLES(RunContext& ctx, std::array<std::string, kMaxTitles + 1>& titles, int limit, int& count) {
  show(ctx, " ");
  show(ctx, " Input text information.  Max. " + std::to_string(limit) + " lines, blank to terminate read. ");
  // Titles are stored from index 1, and a blank first line leaves the count at 0. Entries above
  // the count are not cleared, so readers must go by the count.
  count = 0;
  for (int i = 1; i <= limit; ++i) {
    show_prompt(ctx, " " + ff::fmt("(I3)", i) + ". ");
    const std::string line = pad(read_answer(ctx), kTitleWidth);
    if (rtrim(line).empty()) break;
    titles[i] = line;
    count = i;
  }
}

void case_dialog(RunContext& ctx, ModelState& model, CaseData& cs) {
  EXPOSURE(ctx, cs);
  cs.dose = ask_choice(ctx, "Compute (a)bsorbed or (e)quivalent dose -> ", {"a", "e"}, "e")[0];
  // Every answer other than "n" switches the output on; ask_choice is given "n" as the default.
  cs.cpt = ask_choice(ctx, "Compute compartment & source-region activity -> ", {"n", "y"}, "n") != "n";
  INTAKE(ctx, model, cs);
  TITLES(ctx, cs.titles, kMaxTitles, cs.ntitle);
}

// ---------------------------------------------------------------- $CASEDAT.INP

namespace {

[[noreturn]] void casedat_error(RunContext& ctx, int record, const std::string& what) {
  fatal(ctx, {" Fatal error - record " + std::to_string(record) + " of $CASEDAT.INP: " + what, " Run is aborted."});
}

std::string folder_with_backslash(const std::string& text) {
  std::string f = rtrim(text);
  return f + "\\";
}

}  // namespace

// Checks the records in order and stops at the first bad one. Each record is padded to its full
// width before it is cut, so short lines read as blanks instead of running past the end. Record 1
// holds the parent in columns 1-7, route in 9, dose in 11, chain length in 12-14, kinetics option
// in 16 and number of ages in 17-19.
void read_casedat(RunContext& ctx, ModelState& model, const std::vector<std::string>& records, CaseData& cs) {
  if (records.empty()) casedat_error(ctx, 1, "the record is missing.");
  const std::string r1 = pad(records[0], 19);
  cs.parent = r1.substr(0, 7);
  cs.route = r1[8];
  char dose = r1[10];
  const auto chn = int_field(r1.substr(11, 3));
  cs.KinOpt = r1[15];
  const auto nexp = int_field(r1.substr(16, 3));
  if (!chn || !nexp) casedat_error(ctx, 1, "the chain length or number of ages cannot be read.");
  cs.ChnLen = static_cast<int>(*chn);
  if (*nexp == 0) {
    show(ctx, " Fatal error - Number of ages (nexp) is zero.");
    show(ctx, " This is a global variable of the INP file.");
    show(ctx, " Run is aborted.");
    show(ctx, " Press any key to abort run and return to menu.");
    stop_run(1);
  }
  if (*nexp < 1 || *nexp > kMaxAges) {
    show(ctx, " Fatal error - Number of ages (nexp) is" + ff::fmt("(I4)", *nexp) + "; it must be 1 to 10.");
    show(ctx, " This is a global variable of the INP file.");
    show(ctx, " Run is aborted.");
    stop_run(1);
  }
  cs.nexp = static_cast<int>(*nexp);
  cs.kinetics = (cs.KinOpt == 'i' || cs.KinOpt == 'I') ? 1 : 0;
  if (cs.route != 'j' && cs.route != 'h' && cs.route != 'g')
    casedat_error(ctx, 1, std::string("intake route \"") + cs.route + "\" is not j, h or g.");
  // The letter case is set first because the element lookup in NUCIN is case sensitive. NUCIN may
  // also shorten the name of a stable element.
  cs.parent = NUCCASE(cs.parent);
  NUCIN(ctx, cs);
  cs.dose = static_cast<char>(std::tolower(static_cast<unsigned char>(dose)));
  if (cs.dose != 'a' && cs.dose != 'e')
    casedat_error(ctx, 1, std::string("dose type \"") + dose + "\" is not A (absorbed) or E (equivalent).");

  if (records.size() < 2) casedat_error(ctx, 2, "the record is missing.");
  const std::string r2 = pad(records[1], 83);
  // Record 2 holds the biokinetic folder in columns 1-32, the two special file stems in 34-41 and
  // 43-50, and the f1 folder in 52-83.
  ctx.BioDir = folder_with_backslash(r2.substr(0, 32));
  const std::string f1 = rtrim(r2.substr(51, 32));
  // A blank f1 folder falls back on the biokinetic one, so BioDir has to be set before this line.
  ctx.F1Dir = f1.empty() ? ctx.BioDir : f1 + "\\";
  const std::string bio = rtrim(r2.substr(33, 8));
  const std::string spf1 = rtrim(r2.substr(42, 8));
  cs.SpecBio = bio.empty() ? "" : bio + ".def";
  cs.SpecF1 = spf1.empty() ? "" : spf1 + ".gf1";

  if (records.size() < 3) casedat_error(ctx, 3, "the record is missing.");
  const std::string r3 = pad(records[2], 50);
  // The ages stand side by side in fields of five columns: age 3 is in columns 11-15, and ten ages
  // fill the 50 columns exactly.
  for (int i = 1; i <= cs.nexp; ++i) {
    const auto a = age_field(r3.substr(static_cast<size_t>(5 * (i - 1)), 5));
    if (!a) casedat_error(ctx, 3, "age " + std::to_string(i) + " cannot be read.");
    cs.ages[i] = static_cast<int>(*a);
  }

  cs.ntitle = 0;
  // Injection and ingestion end here; a fourth record is not looked at and model.dep stays as it
  // was.
  if (cs.route != 'h') {
    cs.LungFile = "icrp30.git";
    return;
  }
  if (records.size() < 4) casedat_error(ctx, 4, "the record is missing.");
  const std::string r4 = pad(records[3], 20);
  const char ex = r4[0];
  if (ex != 'E' && ex != 'e' && ex != 'O' && ex != 'o') fatal(ctx, {" Error: occupational or environmental intakes?"});
  cs.Exposure = static_cast<char>(std::tolower(static_cast<unsigned char>(ex)));
  // Set to upper case so that the switch below accepts either case and the lung file name gets a
  // capital letter.
  cs.LungCls = static_cast<char>(std::toupper(static_cast<unsigned char>(r4[2])));
  const auto amad = real_field(r4.substr(3, 8));
  if (!amad) casedat_error(ctx, 4, "the AMAD cannot be read.");
  if (*amad < 0.0) casedat_error(ctx, 4, "the AMAD is below zero.");
  cs.AMAD = static_cast<float>(*amad);
  cs.SpecLng = rtrim(r4.substr(12, 8));
  // The class alone decides the lung model: D, W and Y lead to "a", F, M and S to "b", V and G to
  // "c".
  switch (cs.LungCls) {
    case 'D':
    case 'W':
    case 'Y':
      cs.LungModel = 'a';
      // The exposure letter must be valid in the record even for these classes, but it is then
      // blanked because they do not use it.
      cs.Exposure = ' ';
      // Comes before AMADPAR because it turns an AMAD of 0 into 1, the value the parameters are to
      // be computed from.
      cs.AmadLetter = amad_letter_icrp30(cs.AMAD);
      if (!file_name_char(cs.AmadLetter))
        casedat_error(ctx, 4, "an AMAD of " + rtrim(r4.substr(3, 8)) +
                                  " micrometres has no letter for the file name (ICRP-30 classes: 0, or 1 up to below 27).");
      AMADPAR(cs.AMAD, model.dep.D1, model.dep.D2, model.dep.D3);
      cs.LungFile = std::string("icrp30") + cs.LungCls + ".lng";
      break;
    case 'F':
    case 'M':
    case 'S':
      cs.LungModel = 'b';
      cs.AmadLetter = amad_letter_icrp66(cs.AMAD, cs.Exposure);
      DEP66(ctx, model, cs.Exposure, cs.AMAD);
      cs.LungFile = std::string("icrp66") + cs.LungCls + ".lng";
      break;
    case 'V':
    case 'G':
      cs.LungModel = 'c';
      cs.AmadLetter = 'G';
      cs.AMAD = 0.0f;
      // In a batch run nobody can pick from the special file list, so the record itself must name
      // the file.
      if (cs.SpecLng.empty()) casedat_error(ctx, 4, "no special lung file is named (columns 13-20).");
      cs.LungFile = cs.SpecLng + ".lng";
      break;
    default:
      fatal(ctx, {" Error: Inhalation class undefined."});
  }
  // INITCOND gets the lung model from the case and the other deposition data from the model, so
  // the two have to agree.
  model.dep.LungModel = cs.LungModel;
}

// ---------------------------------------------------------------- INITCOND

void INITCOND(RunContext& ctx, const ModelState& model, const CaseData& cs, int age, Contents& cont) {
  // Writes to the first member only, the parent. Injection and ingestion set just compartment 1,
  // so contents left from an earlier age would stay and be counted in the total; the caller has to
  // pass zeroed contents.
  auto& X = cont.X[1];
  if (cs.route == 'j' || cs.route == 'g') {
    X[1] = 1.0;
    log_line(ctx, cs.route == 'j' ? "Nonzero initial conditions for injection:" : "Nonzero initial conditions for ingestion:");
  } else if (cs.route == 'h') {
    // The scratch vector is indexed from 1 like the compartments, hence the extra element; only
    // the model's ncomp entries are copied.
    std::vector<double> c(static_cast<size_t>(kMaxComp) + 1, 0.0);
    initcond_deposition(ctx, model, cs.LungModel, cs.LungCls, cs.Exposure, age, c);
    for (int j = 1; j <= model.ncomp; ++j) X[j] = c[static_cast<size_t>(j)];
    log_line(ctx, " Nonzero initial conditions for inhalation: AMAD =" + ff::fmt("(F7.3)", cs.AMAD) + " " + kMicro + "m");
  }
  double total = 0.0;
  for (int j = 1; j <= model.ncomp; ++j) {
    // An exact comparison is enough, since compartments that received nothing still hold the zero
    // they started with. For injection and ingestion the log then shows one line and a total of 1.
    if (X[j] == 0.0) continue;
    log_line(ctx, " " + pad(model.compnam[j], 10) + " =" + ff::fmt("(1PE10.3)", X[j]));
    total += X[j];
  }
  log_line(ctx, "      Total =" + ff::fmt("(1PE10.3)", total));
}

}  // namespace qiro::torvale
