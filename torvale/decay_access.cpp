/*
 * Normalizes nuclide names, derives model file names from them, and keeps lists of names that
 * count from slot 1. Names are padded to fixed columns first, so that characters can be tested by
 * position. Half-life faults of the shared decay code are turned into messages that end the run,
 * and so is a full list or a search with a count of 0.
 */
#include "torvale/decay_access.h"

#include <cmath>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "support/text.h"

namespace qiro::torvale {

using decay::pad;

namespace {

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Writes a console line and ends the run with status 1.
[[noreturn]] void console_stop(RunContext& ctx, const std::string& line) {
  if (ctx.console) {
    ctx.console->write_line(line);
    ctx.console->flush();
  }
  stop_run(1);
}

}  // namespace

std::string NUCCASE(std::string_view name) {
  std::string n = pad(name, 7);
  n[0] = to_upper(n[0]);
  n[1] = to_lower(n[1]);
  // The first capital from the fourth column on is taken as the state letter: it is lowered and
  // the rest blanked, so TC-99MX becomes Tc-99m. The third column is left as it is.
  for (int k = 3; k < 7; ++k) {
    if (is_upper(n[k])) {
      n[k] = to_lower(n[k]);
      for (int j = k + 1; j < 7; ++j) n[j] = ' ';
      break;
    }
  }
  return n;
}

double Timest(RunContext& ctx, std::string_view HalfLife, std::string_view TUnit, std::string_view nuclide) {
  try {
    return decay::Timest(HalfLife, TUnit, nuclide);
  } catch (const decay::ChainError& e) {
    // No return value is needed after this, as both paths of timest_failed end the run.
    timest_failed(ctx, e);
  }
}

void timest_failed(RunContext& ctx, const decay::ChainError& e) {
  // A unit fault goes to the console only; a bad half-life goes through fatal and so reaches the
  // log as well.
  if (e.kind == decay::ChainError::Kind::unknown_unit)
    console_stop(ctx, "Error in Timest; can not translate time units " + e.text);
  const std::string who = e.nuclide.empty() ? std::string() : " of nuclide " + e.nuclide;
  fatal(ctx, {" **** FATAL ERROR in subr. Timest: half-life" + who + " is not a number above zero;",
              "      half-life text '" + e.text + "', unit '" + e.unit + "' ****"});
}

std::string NUCFORM(std::string_view name, char C1, char C2, int AgeIdx) {
  const std::string n = pad(name, 7);
  const std::string t = rtrim(n);
  const std::size_t L = t.size();
  std::string stem;
  // Up to five characters stay whole, hyphen included. Longer names lose the hyphen, and at seven
  // characters also the first digit of the mass number, to fit five columns: Cs-137 gives Cs137
  // and Ba-137m gives Ba37m.
  if (L <= 5)
    stem = n.substr(0, 5);
  else if (n[1] == '-')
    stem = n.substr(0, 1) + n.substr(L < 7 ? 2 : 3);
  else if (n[2] == '-')
    stem = n.substr(0, 2) + n.substr(L < 7 ? 3 : 4);
  else
    stem = n;
  stem = rtrim(stem);
  stem.resize(8, '_');
  // Age index 1 gives A, 2 gives B. Padding to eight with underscores beforehand ensures that
  // these three positions exist; I-131 at age 1 becomes I-131A plus C1 and C2.
  stem[5] = static_cast<char>(64 + AgeIdx);
  stem[6] = C1;
  stem[7] = C2;
  return stem;
}

std::string DEFNAME(std::string_view name, std::string_view suffix) {
  const std::string n = pad(name, 7);
  std::string symbol;
  if (rtrim(n).size() == 1)
    symbol = n.substr(0, 1);
  else if (n[1] == '-')
    symbol = n.substr(0, 1);
  else
    symbol = n.substr(0, 2);
  const std::string sfx = pad(suffix, 3);
  std::string file = symbol;
  // A blank suffix adds nothing: Ra-226 gives Ra.def, and with suffix abc Ra_abc.def, padded to
  // 12.
  if (sfx != "   ") file += "_" + sfx;
  file += ".def";
  return pad(file, 12);
}

// ---------------------------------------------------------------- name lists

namespace {

// Lower-cased 10-character copy, trimmed.
std::string key10(std::string_view s) { return rtrim(LCASE(pad(s, 10))); }

// Entries a list can hold besides slot 0.
int capacity(std::size_t slots) { return slots > 0 ? static_cast<int>(slots) - 1 : 0; }

}  // namespace

int INVECT(RunContext& ctx, std::span<const std::string> List, std::string_view Name, int N) {
  if (N == 0) console_stop(ctx, " Error in invect,  no elements in array");
  const std::string key = key10(Name);
  // The count is held to the slots present, one fewer than the list size because slot 0 is unused.
  // Case is ignored and only ten characters count.
  const int n = std::min(N, capacity(List.size()));
  for (int i = 1; i <= n; ++i)
    if (key10(List[i]) == key) return i;
  return 0;
}

int INVECT2(RunContext& ctx, const NameRows& List, std::string_view Name, int Row, int N) {
  if (N == 0) console_stop(ctx, " Error in invect2,  no elements in array");
  // Unlike INVECT, this search respects case and compares the full name, ignoring trailing blanks
  // only.
  const std::string key = rtrim(Name);
  const auto& row = List.at(Row);
  const int n = std::min(N, capacity(row.size()));
  for (int i = 1; i <= n; ++i)
    if (rtrim(row[i]) == key) return i;
  return 0;
}

namespace {

[[noreturn]] void list_full(RunContext& ctx, const std::string& routine, std::string_view name, int size) {
  fatal(ctx, {" **** FATAL ERROR in subr. " + routine + ": list of " + std::to_string(size) + " names is full;",
              "      can not add " + rtrim(name) + " ****"});
}

}  // namespace

void ADDNAME(RunContext& ctx, std::span<std::string> List, std::string_view Name, int Len, int& N) {
  const std::string_view item = Name.substr(0, std::min<std::size_t>(std::max(Len, 0), Name.size()));
  // N is tested first because INVECT ends the run on an empty list. Names alike in their first ten
  // characters count as duplicates and are not added.
  if (N > 0 && INVECT(ctx, List, item, N) != 0) return;
  if (N + 1 > capacity(List.size())) list_full(ctx, "ADDNAME", item, capacity(List.size()));
  List[++N] = std::string(item);
}

void ADDROW(RunContext& ctx, NameRows& List, std::string_view Name, int Len, int Row, int& N) {
  const std::string_view item = Name.substr(0, std::min<std::size_t>(std::max(Len, 0), Name.size()));
  auto& row = List.at(Row);
  const std::string key = rtrim(item);
  // The search is written out here since INVECT2 would stop the run for a row that is still empty.
  for (int i = 1; i <= std::min(N, capacity(row.size())); ++i)
    if (rtrim(row[i]) == key) return;
  if (N + 1 > capacity(row.size())) list_full(ctx, "ADDROW", item, capacity(row.size()));
  row[++N] = std::string(item);
}

// Lowering or raising a blank changes nothing, so both are the shared helpers.
std::string LCASE(std::string_view in) { return lower(in); }

std::string UCASE(std::string_view in) { return upper(in); }

std::string Blank2U(std::string_view in) { return underscore_blanks(in); }

std::string U2Blank(std::string_view in) {
  std::string out(in);
  for (char& c : out)
    if (c == '_') c = ' ';
  return out;
}

}  // namespace qiro::torvale
