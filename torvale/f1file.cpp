#include "torvale/f1file.h"

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "support/messages.h"
#include "platform/textfile.h"
#include "torvale/caseinput.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

// Element symbol of a member: the first character when the second is "-", else the first two.
std::string symbol_of(const std::string& name) {
  if (name.size() >= 2 && name[1] == '-') return name.substr(0, 1);
  return rtrim(name.substr(0, 2));
}

struct F1Table {
  std::vector<int> ages;
  std::vector<float> f1;
};

// The data lines of an f1 file: f1 and age, free-form; ages ascending, f1 within 0 to 1.
F1Table read_f1_table(RunContext& ctx, const std::string& path, const std::string& routine) {
  TextReader in(path);
  if (!in.is_open()) read_error(ctx, routine, path, 0, "the file cannot be opened");
  auto line = [&]() {
    auto l = in.next();
    if (!l) read_error(ctx, routine, path, in.line_number(), "end of file before the last f1 value");
    return *l;
  };
  line();
  int n = 0;
  try {
    n = static_cast<int>(ff::read_int_field(columns(line(), 1, 4)));
  } catch (const ff::FormatError&) {
    read_error(ctx, routine, path, in.line_number(), "the number of ages cannot be read");
  }
  if (n < 1) read_error(ctx, routine, path, in.line_number(), "the file gives no f1 value");
  for (int k = 0; k < 3; ++k) line();
  F1Table t;
  for (int k = 0; k < n; ++k) {
    const std::string l = line();
    double f1 = 0.0;
    int age = 0;
    int got = 0;
    try {
      got = ff::read_list_from(l, f1, age);
    } catch (const ff::FormatError&) {
      got = -1;
    }
    if (got != 2) read_error(ctx, routine, path, in.line_number(), "an f1 value and an age are expected");
    if (!(f1 >= 0.0 && f1 <= 1.0))
      read_error(ctx, routine, path, in.line_number(), "f1 =" + ff::fmt("(1PE10.3)", f1) + " is outside 0 to 1");
    if (!t.ages.empty() && age <= t.ages.back())
      read_error(ctx, routine, path, in.line_number(), "the ages of the f1 values do not ascend");
    t.ages.push_back(age);
    t.f1.push_back(static_cast<float>(f1));
  }
  return t;
}

std::string root_prefix(const RunContext& ctx) {
  return ctx.BioDir.rfind("..\\..\\", 0) == 0 || ctx.BioDir.rfind("..\\", 0) != 0 ? "..\\..\\" : "..\\";
}

// Creates a missing f1 file from the console; the file appears under its name only when complete.
void create_f1_file(RunContext& ctx, const Chain& chain, int m, const std::string& path) {
  show(ctx, " ");
  show(ctx, " The f1 file for " + rtrim(chain.name[m]) + " does not exist!");
  if (ctx.batch || !AskYesNo(ctx, "Do you want to create the file now", 'n')) {
    log_line(ctx, "Computations terminated; f1 file does not exists.");
    stop();
  }
  show(ctx, " ");
  show(ctx, " Creating f1 file for " + pad(chain.name[m], 7));
  AtomicTextWriter out(path);
  if (!out.is_open())
    fatal(ctx, {" **** FATAL ERROR in subr. TIMEF1: the f1 file cannot be created:", "      \"" + path + "\" ****"});
  out.write_line("This file is " + rtrim(path));
  show_prompt(ctx, " Input number of ages -> ");
  int n = 0;
  try {
    n = static_cast<int>(ff::read_int_field(columns(read_answer(ctx), 1, 6)));
  } catch (const ff::FormatError&) {
    fatal(ctx, {" **** FATAL ERROR in subr. TIMEF1: the number of ages cannot be read ****"});
  }
  out.write_line(ff::fmt("(I4)", n) + " : Number of age groups");
  out.write_line(directory_line(ctx, root_prefix(ctx) + "bin\\torvale.exe", "TORVALE exe file was:"));
  out.write_line(" " + std::string(34, '-'));
  show(ctx, " Input title line; < 73 characters");
  show_prompt(ctx, " -> ");
  out.write_line(columns(read_answer(ctx), 1, 78));
  show(ctx, " ");
  show(ctx, " Enter age (integer) & f1 (real) separated by a space.");
  for (int i = 1; i <= n; ++i) {
    show_prompt(ctx, " " + ff::fmt("(I3)", i) + "-> ");
    int age = 0;
    double f1 = 0.0;
    int got = 0;
    try {
      got = ff::read_list_from(read_answer(ctx), age, f1);
    } catch (const ff::FormatError&) {
      got = -1;
    }
    if (got != 2) fatal(ctx, {" **** FATAL ERROR in subr. TIMEF1: an age and an f1 value are expected ****"});
    out.write_line(ff::fmt("(1PE9.2,I6)", f1, age));
  }
  if (!out.commit())
    fatal(ctx, {" **** FATAL ERROR in subr. TIMEF1: the f1 file cannot be written:", "      \"" + path + "\" ****"});
  if (ctx.console) ctx.console->write("\x1b[2J\x1b[1;1H");
}

}  // namespace

std::string f1_path(const RunContext& ctx, const Chain& chain, const std::string& F1File, int m, char LungCls) {
  const std::string dir = rtrim(ctx.F1Dir);
  const std::string S = symbol_of(chain.name[m]);
  const bool own = m == 1 && !rtrim(F1File).empty();
  const bool c_blank = LungCls == ' ' || LungCls == '\0';
  std::string first;
  if (own)
    first = dir + rtrim(F1File);
  else if (c_blank)
    first = dir + S + ".gf1";
  else
    first = dir + S + "$" + std::string(1, LungCls) + ".gf1";
  if (!c_blank && !fs::file_exists(first)) return dir + S + ".gf1";
  return first;
}

void TIMEF1(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& F1File, int m,
            char LungCls) {
  // 1-2. The file, created at the console when it is missing.
  trace(ctx, " Age specific f1 values");
  const std::string path = f1_path(ctx, chain, F1File, m, LungCls);
  if (!fs::file_exists(path)) create_f1_file(ctx, chain, m, path);
  // 3. Record and read it.
  const std::string used = locate_model_file(ctx, "", path, "path", "GF1 file rd in subr. TIMEF1   was:", true);
  const F1Table t = read_f1_table(ctx, used, "TIMEF1");
  // 4-5. Its ages join the age grid.
  trace(ctx, " TIMEF1: Number of ages w f1 values =" + ff::fmt("(I3)", static_cast<int>(t.ages.size())));
  trace(ctx, "   Age(d)     f1");
  for (size_t k = 0; k < t.ages.size(); ++k) {
    trace(ctx, ff::fmt("(I6,7X,1PE8.2)", t.ages[k], t.f1[k]));
    add_grid_age(ctx, model, t.ages[k], "TIMEF1");
  }
}

void DATAF1(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& F1File, int m,
            char LungCls) {
  // 1-2. The compartments of the absorption.
  const int blood = find_comp(model, "blood");
  const int si = find_comp(model, "si_cont");
  const int uli = find_comp(model, "uli_cont");
  if (si == 0 || blood == 0) {
    const std::vector<std::string> msg{" Error in DATAF1; index for SI or Blood is zero.",
                                       " Check respiratory & gi-tract models"};
    for (const auto& l : msg) log_line(ctx, l);
    for (const auto& l : msg) console_line(ctx, l);
    log_line(ctx, " Compartment names are:");
    std::string names;
    for (int i = 1; i <= model.ncomp; ++i) {
      names += pad(model.compnam[i], 10) + " ";
      if (i % 50 == 0 || i == model.ncomp) {
        log_line(ctx, names);
        names.clear();
      }
    }
    stop();
  }
  // 3. The transfer "si_cont" to "blood": its number, or the next free one.
  int itran = model.irmatrix[si][blood];
  if (itran == 0) itran = model.irmatrix[si][blood] = next_transfer(ctx, model, "DATAF1");
  trace(ctx, " Age specific f1 values");
  trace(ctx, " irmatrix(" + ff::fmt("(I2)", si) + "," + ff::fmt("(I3)", blood) + ") =" + ff::fmt("(I3)", itran));
  // 5-7. The file's values.
  const std::string path = f1_path(ctx, chain, F1File, m, LungCls);
  const std::string used = locate_model_file(ctx, "", path, "path", "GF1 file rd in subr. DATAF1   was:", false);
  const F1Table t = read_f1_table(ctx, used, "DATAF1");
  trace(ctx, " DATAF1: Number of ages w f1 values =" + ff::fmt("(I3)", static_cast<int>(t.ages.size())));
  trace(ctx, "  Age(d)       f1");
  for (size_t k = 0; k < t.ages.size(); ++k) trace(ctx, ff::fmt("(I6,7X,1PE8.2)", t.ages[k], t.f1[k]));
  // 8. f1 onto the age grid.
  const std::vector<float> g = onto_grid(model, t.ages, t.f1);
  if (ctx.trace) {
    std::string line = "f1 = ";
    for (int k = 1; k <= model.nagegrid; ++k) {
      line += ff::fmt("(1PE9.1)", g[k]);
      if (k % 10 == 0 && k < model.nagegrid) {
        trace(ctx, line);
        line = "     ";
      }
    }
    trace(ctx, line);
  }
  // 10. The absorption rate: f1 / (1 - f1) times the rate to the upper large intestine.
  const int to_uli = uli > 0 ? model.irmatrix[si][uli] : 0;
  for (int k = 1; k <= model.nagegrid; ++k) {
    model.f1age[k][m] = g[k];
    const float f = g[k] > 0.99f ? 0.99f : g[k];
    model.trate[itran][k][m] = f * model.trate[to_uli][k][m] / (1.0f - f);
  }
}

}  // namespace qiro::torvale
