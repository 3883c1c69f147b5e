/*
 * Gives the model-file readers a shared base: log and console output, checked reading of
 * fixed-column text, bounded growth of the model's tables, and file lookup through GetDir.
 * ModelLines ties a text reader to the calling routine's name, and its failures go through
 * read_error to fatal with file and line. The tables are 1-based with their counts kept in
 * ModelState, so a new entry raises the count first and then fills that place. A repeated name or
 * age is recognised before the size check, so a full table still accepts what it already holds.
 */
#include "torvale/modelfile.h"

#include <span>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "support/ini.h"
#include "support/prompts.h"
#include "torvale/agewt.h"
#include "torvale/caseinput.h"
#include "torvale/decay_access.h"

namespace qiro::torvale {

// Without an open log the line is dropped without notice, so callers need no check of their own.
void trace(RunContext& ctx, const std::string& line) {
  if (ctx.trace && ctx.log && ctx.log->is_open()) ctx.log->write_line(line);
}

void log_line(RunContext& ctx, const std::string& line) {
  if (ctx.log && ctx.log->is_open()) ctx.log->write_line(line);
}

void console_line(RunContext& ctx, const std::string& line) {
  if (ctx.console) show(ctx, line);
}

// A line of 0 means that no position is known, as when the file could not be opened; the message
// then leaves the line number out.
void read_error(RunContext& ctx, const std::string& routine, const std::string& path, int line,
                const std::string& what) {
  std::vector<std::string> lines{" **** FATAL ERROR in subr. " + routine + ": read error in file",
                                 "      \"" + rtrim(path) + "\""};
  if (line > 0)
    lines.push_back("      line" + ff::fmt("(I5)", line) + ": " + what + " ****");
  else
    lines.push_back("      " + what + " ****");
  fatal(ctx, lines);
}

// path_ has to stay declared before in_: members are initialised in declaration order, and in_
// opens the trimmed path_. The context is held by reference and must outlive the reader.
ModelLines::ModelLines(RunContext& ctx, const std::string& path, const std::string& routine)
    : ctx_(ctx), path_(rtrim(path)), routine_(routine), in_(path_) {
  if (!in_.is_open()) read_error(ctx_, routine_, path_, 0, "the file cannot be opened");
}

std::string ModelLines::line(const std::string& where) {
  auto l = in_.next();
  if (!l) fail("end of file " + where);
  return *l;
}

// The format error is turned into a message that names the field. No return follows the catch
// because fail does not come back.
int ModelLines::number(const std::string& field, const std::string& what) {
  try {
    return static_cast<int>(ff::read_int_field(field));
  } catch (const ff::FormatError&) {
    fail(what + " cannot be read");
  }
}

float ModelLines::real(const std::string& field, const std::string& what) {
  try {
    return static_cast<float>(ff::read_real_field(field));
  } catch (const ff::FormatError&) {
    fail(what + " cannot be read");
  }
}

float ModelLines::rate(double value, const std::string& what) {
  // The range is tested on the double, before narrowing to float. The second test is written as a
  // negated <= so that NaN, for which every comparison is false, is rejected too; a plain > would
  // let it pass.
  if (value < 0.0) fail(what + " is negative");
  if (!(value <= kMaxRate)) fail(what + " is above " + ff::fmt("(1PE8.1)", kMaxRate) + " per day");
  return static_cast<float>(value);
}

void ModelLines::fail(const std::string& what) { read_error(ctx_, routine_, path_, in_.line_number(), what); }

std::string columns(const std::string& line, int from, int width) {
  // cols counts from 0, so columns(line, 25, 8) asks for offset 24 and covers columns 25 to 32.
  return cols(line, static_cast<size_t>(from - 1), static_cast<size_t>(width));
}

// For example, a field "Lng Tiss  " becomes "lng_tiss".
std::string model_name(const std::string& field) { return rtrim(Blank2U(LCASE(field))); }

int find_comp(const ModelState& model, const std::string& name) {
  if (model.ncomp == 0) return 0;
  // A lookup on a non-empty list never ends the run, so a scratch context serves.
  RunContext quiet;
  return INVECT(quiet, std::span<const std::string>(model.compnam.data(), model.compnam.size()), name,
                model.ncomp);
}

int find_exact(const std::array<std::string, kMaxComp + 1>& list, int n, const std::string& name) {
  // Only trailing blanks are ignored. "Liver" and "liver" are two names here, whereas find_comp
  // takes them for one.
  const std::string key = rtrim(name);
  for (int i = 1; i <= n; ++i)
    if (rtrim(list[i]) == key) return i;
  return 0;
}

int add_comp(RunContext& ctx, ModelState& model, const std::string& name, const std::string& routine) {
  const int i = find_comp(model, name);
  if (i > 0) return i;
  // The places from kSlotExcreta on hold the parked sinks until COMPRAKE moves them, so ordinary
  // compartments must stay below. With 87 places, a count of 86 still admits one more and a count
  // of 87 stops the run.
  if (model.ncomp >= kSlotExcreta - 1)
    fatal(ctx, {" **** FATAL ERROR in subr. " + routine + ": the model holds" + ff::fmt("(I3)", kSlotExcreta - 1) +
                    " compartments besides",
                "      the excretion sinks; compartment \"" + rtrim(name) + "\" cannot be added ****"});
  model.compnam[++model.ncomp] = rtrim(name);
  return model.ncomp;
}

int next_transfer(RunContext& ctx, ModelState& model, const std::string& routine) {
  // The number is taken as soon as this returns: ntran already counts a transfer whose data the
  // caller has yet to store.
  if (model.ntran >= kMaxTran)
    fatal(ctx, {" **** FATAL ERROR in subr. " + routine + ": the model holds at most" + ff::fmt("(I4)", kMaxTran) +
                    " transfers;",
                "      the model files of this case define more ****"});
  return ++model.ntran;
}

// Ages stay in the order in which they arrive; nothing is sorted here.
void add_grid_age(RunContext& ctx, ModelState& model, int age, const std::string& routine) {
  for (int k = 1; k <= model.nagegrid; ++k)
    if (model.agegrid[k] == age) return;
  if (model.nagegrid >= kMaxGridAges)
    fatal(ctx, {" **** FATAL ERROR in subr. " + routine + ": the model files give more than" +
                    ff::fmt("(I3)", kMaxGridAges) + " distinct ages;",
                "      age" + ff::fmt("(I6)", age) + " cannot be added to the age grid ****"});
  model.agegrid[++model.nagegrid] = age;
}

bool in_row(const ModelState& model, int m, const std::string& name) {
  return find_exact(model.memcomp[m], model.nmemcomp[m], name) > 0;
}

void add_row(RunContext& ctx, ModelState& model, int m, const std::string& name, const std::string& routine) {
  if (in_row(model, m, name)) return;
  if (model.nmemcomp[m] >= kMaxComp)
    fatal(ctx, {" **** FATAL ERROR in subr. " + routine + ": more than" + ff::fmt("(I3)", kMaxComp) +
                " compartments for member" + ff::fmt("(I3)", m) + " ****"});
  model.memcomp[m][++model.nmemcomp[m]] = rtrim(name);
}

std::vector<float> onto_grid(const ModelState& model, const std::vector<int>& ages, const std::vector<float>& rates) {
  // AGEINTRP works on 1-based arrays, so ages and rates are shifted up by one and element 0 of the
  // result stays 0. The number of points passed is ages.size(), so rates needs at least as many
  // values. Rates 2.0 at day 100 and 4.0 at day 300 give 3.0 at day 200 and 4.0 at day 400.
  std::vector<int> x(ages.size() + 1);
  std::vector<float> v(rates.size() + 1);
  for (size_t k = 0; k < ages.size(); ++k) x[k + 1] = ages[k];
  for (size_t k = 0; k < rates.size(); ++k) v[k + 1] = rates[k];
  std::vector<float> out(static_cast<size_t>(model.nagegrid) + 1, 0.0f);
  // With no grid or no ages there is nothing to interpolate, and the result is all zeros.
  if (model.nagegrid == 0 || ages.empty()) return out;
  AGEINTRP(v.data(), out.data(), x.data(), model.agegrid.data(), static_cast<int>(ages.size()), model.nagegrid);
  return out;
}

namespace {
Console& console_of(RunContext& ctx) { return ctx.console ? *ctx.console : Console::standard(); }
LineChannel log_channel(RunContext& ctx) {
  if (ctx.log && ctx.log->is_open()) return channel_to(*ctx.log);
  return {};
}
LineChannel dirblock_channel(RunContext& ctx) {
  if (ctx.dirblock && ctx.dirblock->is_open()) return channel_to(*ctx.dirblock);
  return {};
}
}  // namespace

std::string locate_model_file(RunContext& ctx, const std::string& name, const std::string& path,
                              const std::string& kind, const std::string& label, bool show) {
  // GetDir works on local copies, so the caller's strings stay as they are; p goes in as the given
  // path and comes back as the path to open.
  std::string n = rtrim(name), p = path, program = "TORVALE";
  int ival = 0;
  GetDir(n, p, log_channel(ctx), show ? 1 : 0, dirblock_channel(ctx), console_of(ctx), label, kind, program, ival);
  return rtrim(p);
}

std::string directory_line(RunContext& ctx, const std::string& path, const std::string& label) {
  std::string n, p = path, program = "TORVALE";
  int ival = 0;
  // Unlike locate_model_file, this hands GetDir an empty log channel; the line is returned for the
  // caller to use.
  return GetDir(n, p, LineChannel{}, 1, dirblock_channel(ctx), console_of(ctx), label, "path", program, ival);
}

std::string ask_choice(RunContext& ctx, const std::string& question, const std::vector<std::string>& choices,
                       const std::string& dflt) {
  if (ctx.batch || !ctx.console) {
    log_line(ctx, " Batch run: \"" + rtrim(question) + "\" answered with the default " + dflt + ".");
    return dflt;
  }
  // Up to three choices are offered, each by its first letter, and '#' fills a missing place:
  // {"yes", "no"} gives 'y', 'n' and '#'. An empty default is passed as a blank.
  auto letter = [&](size_t k) { return k < choices.size() && !choices[k].empty() ? choices[k][0] : '#'; };
  const char a = AskChoice(*ctx.console, question, letter(0), letter(1), letter(2), dflt.empty() ? ' ' : dflt[0]);
  return std::string(1, a);
}

void wait_enter(RunContext& ctx) {
  if (ctx.batch || !ctx.console) {
    log_line(ctx, " Batch run: the run goes on without waiting for Enter.");
    return;
  }
  // What is typed does not matter, but an input that has ended stops the run, since no Enter can
  // come any more.
  if (!ctx.console->read_line()) fatal(ctx, {" **** FATAL ERROR: end of console input ****"});
}

}  // namespace qiro::torvale
