/*
 * Turns the lines of a batch input file into a BatchPlan, or into the message that says why the
 * file is refused. PlanBatch reads the lines in two passes: codes and deletion patterns first,
 * then the GLOBAL keys and the case lines, which take a default from GLOBAL. The readers fill one
 * shared plan, and a refusal leaves them by a Refused exception that PlanBatch turns into
 * result.message. No program is started and no file deleted here.
 */
#include "menu/batchplan.h"

#include <cmath>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "support/text.h"
#include "utilsupport/nextword.h"

namespace qiro::menu {

namespace {

const std::string kExit = "  Press any key to exit. ";

// A refused batch input file: the lines that say why.
struct Refused {
  std::vector<std::string> lines;
};

[[noreturn]] void refuse(std::vector<std::string> lines) {
  lines.push_back(kExit);
  throw Refused{std::move(lines)};
}

// Letter case counts, and a line shorter than head does not match.
bool begins(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The lines of the file, read from its start as the menu reads them, pass after pass.
class LineCursor {
 public:
  explicit LineCursor(const std::vector<std::string>& lines) : lines_(lines) {}
  const std::string* next() { return pos_ < lines_.size() ? &lines_[pos_++] : nullptr; }
  // Skips lines until one begins with head; false at the end of the file.
  bool skip_to(std::string_view head) {
    // The matching line is used up: next() then gives the one after it.
    for (const std::string* l = next(); l; l = next())
      if (begins(*l, head)) return true;
    return false;
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t pos_ = 0;
};

[[noreturn]] void missing_line(std::string_view head, std::string_view file) {
  refuse({"Unable to find the line beginning \"" + std::string(head) + "\".", "Batch input file:",
          "  " + std::string(file)});
}

// A value read as a number (list-directed); nullopt when it is not one.
std::optional<double> number(std::string_view text) {
  double v = 0.0;
  try {
    if (ff::read_list_from(text, v) != 1) return std::nullopt;
  } catch (const ff::FormatError&) {
    return std::nullopt;
  }
  // Infinities and NaN are refused because counts and ages are rounded with lround, whose result
  // is unspecified for them.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// A fixed-column field read as a number (blank = 0); nullopt when it is not one.
std::optional<double> field_number(std::string_view field) {
  try {
    const double v = ff::read_real_field(field);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const ff::FormatError&) {
    return std::nullopt;
  }
}

// A list of names between an opening and a closing line (codes or patterns): trimmed, upper
// case, blank lines skipped.
std::vector<std::string> name_list(LineCursor& in, std::string_view open, std::string_view close,
                                   std::string_view file) {
  if (!in.skip_to(open)) missing_line(open, file);
  std::vector<std::string> names;
  for (;;) {
    const std::string* l = in.next();
    if (!l) missing_line(close, file);
    // Compared before trimming and as written, so the closing line has to start in column 1; names
    // are trimmed and raised afterwards.
    if (begins(*l, close)) return names;
    const std::string name = upper(trim(*l));
    if (!name.empty()) names.push_back(name);
  }
}

// A program file name to start from the bin folder: one name, no folder, no blanks.
bool plain_name(const std::string& name) {
  // The cast keeps characters from 128 up from turning negative where char is signed and so
  // counting as blanks.
  for (char c : name)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\\' || c == '/') return false;
  return !contains(name, "..");
}

void read_codes(LineCursor& in, std::string_view file, BatchPlan& plan) {
  const auto codes = name_list(in, "BATCH CODES", "END CODES", file);
  if (codes.empty()) refuse({"No program is listed between \"BATCH CODES\" and \"END CODES\"."});
  for (const auto& code : codes) {
    // Tested before the push, so the code that no longer fits is the one shown.
    if (static_cast<int>(plan.codes.size()) == kMaxCodes)
      refuse({"More than 10 batch codes are listed.", "Input was:", "  " + code});
    if (!plain_name(code))
      refuse({"Unable to use the batch code (a program file name of the bin folder):", "  " + code});
    plan.codes.push_back(code);
  }
}

void read_patterns(LineCursor& in, std::string_view file, BatchPlan& plan) {
  for (const auto& pattern : name_list(in, "DELETE CASE FILES", "END DELETE", file)) {
    if (static_cast<int>(plan.patterns.size()) == kMaxPatterns)
      refuse({"More than 20 deletion patterns are listed.", "Input was:", "  " + pattern});
    // Deletion has to stay in the work folder, so a pattern with a separator or ".." is refused;
    // wildcards pass.
    if (contains(pattern, "\\") || contains(pattern, "/") || contains(pattern, ".."))
      refuse({"Unable to use the deletion pattern (a file name of the work folder):", "  " + pattern});
    plan.patterns.push_back(pattern);
  }
}

// The job name: the file's name up to its first "."; the programs read 8 characters of it
// and append to job + ".out", and the settings are read from job + ".inp" again.
void take_job_name(std::string_view file, BatchPlan& plan) {
  const std::string name(file);
  plan.job = name.substr(0, name.find('.'));
  // Rebuilding the name finds extra dots: "CASE1.INP" gives job "CASE1" and passes, while
  // "A.B.inp" gives "A", and "A.inp" is not the name.
  if (plan.job.empty() || static_cast<int>(plan.job.size()) > kMaxJobName || !fs::iequals(plan.job + ".inp", name))
    refuse({"Unable to take a job name from the batch input file name:", "  " + name,
            "  (a name of 1 to 8 characters without \".\", then \".inp\")"});
}

// --------------------------------------------------------------- GLOBAL

struct KeyName {
  const char* name;
  std::size_t compared;
};
// In the order they are compared; the first match wins.
constexpr KeyName kKeys[] = {{"DOSE_TYPE", 9},     {"EXPOSURE_TYPE", 13}, {"BIO_DIRECTORY", 13}, {"F1_DIRECORY", 12},
                             {"DEFAULT_AMAD", 12}, {"INTAKE_ROUTE", 12},  {"#_AGES", 6}};

// The place returned is also the case label and the index of seen in read_global, so the order of
// kKeys cannot change alone.
int match_key(const std::string& key) {
  const std::string k = upper(key);
  for (int i = 0; i < 7; ++i)
    if (pad(k, kKeys[i].compared) == pad(kKeys[i].name, kKeys[i].compared)) return i;
  return -1;
}

// Unlike refuse, this takes the closing line as an argument, so a caller can replace kExit.
[[noreturn]] void refuse_value(const std::string& what, const std::string& shown, const std::string& last = kExit) {
  std::vector<std::string> lines{what, "Input was:", "  " + shown};
  lines.push_back(last);
  throw Refused{std::move(lines)};
}

// A biokinetic or f1 folder "\bio\" + the name of one folder of the data tree.
void check_folder(const std::string& raw, const std::string& folder, const FolderTest& exists) {
  // "\bio\" is 5 characters, so "\bio\abc" gives "abc". The existence test comes last and sees
  // names that passed the others.
  const std::string set = folder.size() > 5 ? folder.substr(5) : "";
  if (!fs::iequals(folder.substr(0, 5), "\\bio\\") || set.empty() || !plain_name(set) || !exists(folder))
    refuse_value("Unable to use the folder: \"\\bio\\\" and the name of a folder in ..\\..\\dat\\bio.", raw);
}

void check_path_length(const std::string& path, const std::string& shown) {
  if (static_cast<int>(path.size()) > kMaxDataPath)
    refuse_value("Unable to use a data path of more than 32 characters: " + path, shown);
}

void read_ages(LineCursor& in, const std::string& raw, const std::string& value, BatchPlan& plan) {
  const auto n = number(value);
  // Rounded, not cut: 2.6 counts as 3. A value that is no number falls to 0 and is refused with
  // the range.
  const long count = n ? std::lround(*n) : 0;
  if (!n || count < 1 || count > kMaxAges)
    refuse_value("Unable to determine the number of ages at intake (1 to 10).", raw);
  // Taken from the shared cursor, so read_global does not meet the ages as a key line.
  const std::string* ages_line = in.next();
  if (!ages_line) refuse_value("Unable to read the ages at intake: the line after #_AGES is missing.", raw);
  std::vector<int> ages;
  std::string rest = *ages_line;
  while (!rest.empty()) {
    // The next blank-delimited word; leading blanks give an empty word and are passed over.
    const std::string word = util::NextWord(rest);
    if (word.empty()) continue;
    const auto age = number(word);
    const long days = age ? std::lround(*age) : -1;
    // The count is tested before each push, which catches a third age after "#_AGES 2"; the test
    // after the loop catches too few.
    if (!age || days < 0 || days > 99999 || static_cast<long>(ages.size()) == count)
      refuse_value("Unable to read " + std::to_string(count) + " ages at intake of 0 to 99999 days.", *ages_line);
    ages.push_back(static_cast<int>(days));
  }
  if (static_cast<long>(ages.size()) != count)
    refuse_value("Unable to read " + std::to_string(count) + " ages at intake of 0 to 99999 days.", *ages_line);
  plan.globals.ages = std::move(ages);
}

void read_global(LineCursor& in, std::string_view file, const FolderTest& exists, BatchPlan& plan) {
  if (!in.skip_to("GLOBAL")) missing_line("GLOBAL", file);
  bool seen[7] = {};
  for (;;) {
    const std::string* l = in.next();
    if (!l) missing_line("END", file);
    const std::string raw = *l;
    const std::string line = trim(raw);
    // Trimmed and raised here, so an indented "end" closes this part, unlike the lists above.
    if (begins(upper(line), "END")) break;
    const auto blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    const std::string value = blank == std::string::npos ? "" : trim(line.substr(blank));
    const std::string uvalue = upper(value);
    const int k = match_key(key);
    // A blank line has no key and is refused here, though the other parts skip blank lines.
    if (k < 0) refuse({"Unable to interpret the input line:", "  " + raw});
    // A repeated key is accepted and its later value replaces the earlier one.
    seen[k] = true;
    switch (k) {
      case 0:
        if (contains(uvalue, "EQUIVALENT"))
          plan.globals.dose = 'E';
        else if (contains(uvalue, "ABSORBED"))
          plan.globals.dose = 'A';
        else if (contains(uvalue, "EXTERNAL"))
          plan.globals.dose = 'O';
        else
          refuse_value("Unable to determine the requested dose quantity.", raw, "  Press any key to exit code. ");
        break;
      case 1:
        if (contains(uvalue, "OCCUPATIONAL"))
          plan.globals.exposure = 'o';
        else if (contains(uvalue, "ENVIRONMENTAL"))
          plan.globals.exposure = 'e';
        else
          refuse_value("Unable to determine the requested exposure type.", raw);
        break;
      case 2:
        check_folder(raw, value, exists);
        plan.bio_folder = value;
        break;
      case 3:
        // An empty value is allowed: PlanBatch then uses the biokinetic path for f1 as well.
        if (!value.empty()) check_folder(raw, value, exists);
        plan.f1_folder = value;
        break;
      case 4: {
        const auto amad = number(value);
        if (!amad || *amad == 0.0) refuse_value("Unable to assign a default AMAD.  Is the input numeric?", value);
        if (*amad < 0.0) refuse_value("Unable to assign a default AMAD.  It must be above zero.", value);
        plan.default_amad = *amad;
        break;
      }
      case 5:
        if (contains(uvalue, "INGESTION"))
          plan.globals.route = 'g';
        else if (contains(uvalue, "INHALATION"))
          plan.globals.route = 'h';
        else if (contains(uvalue, "INJECTION"))
          plan.globals.route = 'j';
        else
          refuse_value("Unable to determine the requested intake route.", raw);
        break;
      case 6:
        read_ages(in, raw, value, plan);
        break;
    }
  }
  // What every batch needs, and what the case files need.
  if (!seen[0]) refuse({"The GLOBAL part does not give the key DOSE_TYPE."});
  // An external batch reads no case lines, so it can do without the exposure type, route and ages
  // (places 1, 5 and 6 of kKeys).
  if (!plan.external())
    for (int k : {1, 5, 6})
      if (!seen[k]) refuse({std::string("The GLOBAL part does not give the key ") + kKeys[k].name + "."});
}

// --------------------------------------------------------------- cases

CaseSpec read_case(const std::string& line, const BatchPlan& plan) {
  // first counts from 1 and cols from 0: num(32, 4) reads columns 32 to 35, while cols(line, 11,
  // 1) below is column 12. A blank field is 0.
  auto num = [&](std::size_t first, std::size_t width) {
    const auto v = field_number(cols(line, first - 1, width));
    if (!v) refuse({"Unable to read the case line (columns " + std::to_string(first) + "-" +
                        std::to_string(first + width - 1) + " are not a number):",
                    "  " + line});
    return *v;
  };
  CaseSpec c;
  c.nuclide = NucName7(cols(line, 0, 7));
  const double chain = num(9, 2);
  // Tested before rounding, so -0.4 is refused and does not become 0.
  if (chain < 0.0) refuse({"Unable to read the case line (a negative chain length):", "  " + line});
  c.ChnLen = static_cast<int>(std::lround(chain));
  c.KinOpt = cols(line, 11, 1)[0];
  if (c.KinOpt == ' ') c.KinOpt = 'S';
  c.SpecBio = trim(cols(line, 13, 8));
  c.SpecF1 = trim(cols(line, 22, 8));
  c.AgeLast = static_cast<int>(std::lround(num(32, 4)));
  c.LungCls = cols(line, 37, 1)[0];
  const bool special_lung = c.LungCls == 'V' || c.LungCls == 'v' || c.LungCls == 'G' || c.LungCls == 'g';
  // Both calls read columns 40 to 46. The blank test is needed because num reads a blank as 0: a
  // blank field means the default AMAD, or 0 for class V or G, while a written 0 stays 0.
  if (trim(cols(line, 39, 7)).empty())
    c.AMAD = special_lung ? 0.0 : plan.default_amad;
  else
    c.AMAD = num(40, 7);
  if (c.AMAD < 0.0) refuse({"Unable to read the case line (a negative AMAD):", "  " + line});
  c.SpecLng = cols(line, 48, 8);
  return c;
}

void read_cases(LineCursor& in, std::string_view file, BatchPlan& plan) {
  if (!in.skip_to("CASE I")) missing_line("CASE I", file);
  if (plan.external()) return;  // the case lines belong to the external program
  for (;;) {
    const std::string* l = in.next();
    if (!l) missing_line("END CASE", file);
    if (begins(*l, "END CASE")) return;
    if (trim(*l).empty()) continue;
    // Both lists grow together, so the same index gives a case and its line.
    plan.cases.push_back(read_case(*l, plan));
    plan.case_lines.push_back(*l);
  }
}

}  // namespace

// Codes are stored in upper case, so code has to be given in upper case.
bool BatchPlan::has_code(std::string_view code) const {
  for (const auto& c : codes)
    if (c == code) return true;
  return false;
}

// folder brings its own leading "\"; the path counts on a current folder two levels below the
// root, such as wrk\work.
bool bio_folder_exists(const std::string& folder) { return fs::dir_exists("..\\..\\dat" + folder); }

PlanResult PlanBatch(std::string_view input_name, const std::vector<std::string>& lines, std::string_view bio_folder,
                     const FolderTest& folder_exists) {
  PlanResult result;
  try {
    // Built apart and moved to the result at the end, so a refused file leaves no partial plan.
    BatchPlan plan;
    plan.input_name = std::string(input_name);
    // One cursor serves both lists, so DELETE CASE FILES has to follow END CODES.
    LineCursor first(lines);
    read_codes(first, input_name, plan);
    read_patterns(first, input_name, plan);
    take_job_name(input_name, plan);

    LineCursor second(lines);
    // The caller's folder stands unless BIO_DIRECTORY replaces it in read_global, so the paths are
    // built after that call.
    plan.bio_folder = rtrim(bio_folder);
    read_global(second, input_name, folder_exists, plan);
    plan.globals.bio_path = "..\\..\\dat" + plan.bio_folder;
    plan.globals.f1_path = plan.f1_folder.empty() ? plan.globals.bio_path : "..\\..\\dat" + plan.f1_folder;
    // The prefix "..\..\dat" takes 9 characters, so a limit of 32 leaves 23 for the folder,
    // "\bio\" included.
    check_path_length(plan.globals.bio_path, plan.bio_folder);
    check_path_length(plan.globals.f1_path, plan.f1_folder.empty() ? plan.bio_folder : plan.f1_folder);
    // Runs after read_global because a blank AMAD field takes the default set there.
    read_cases(second, input_name, plan);
    result.plan = std::move(plan);
  } catch (const Refused& r) {
    result.message = r.lines;
  }
  return result;
}

}  // namespace qiro::menu
