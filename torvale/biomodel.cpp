/*
 * Turns a case's arguments into a filled ModelState and then writes the closing records of the
 * directory block. BIOMODEL settles the parent's file names first, because the names used for
 * other members reuse the suffix found there. Each kinetics path then runs in two passes over the
 * same ModelState: the TIME readers register ages and compartments, sort_and_map orders the age
 * grid, and the DATA readers fill in the rates. Calls from the two passes must not be mixed, since
 * the second depends on the finished grid. Errors that prevent a model from being built end the
 * run here instead of returning a status.
 */
#include "torvale/biomodel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "support/messages.h"
#include "platform/textfile.h"
#include "torvale/biofile.h"
#include "torvale/bladder.h"
#include "torvale/caseinput.h"
#include "torvale/choicelists.h"
#include "torvale/decay_access.h"
#include "torvale/f1file.h"
#include "torvale/feeders.h"
#include "torvale/gitract.h"
#include "torvale/lungfile.h"
#include "torvale/memopts.h"
#include "torvale/modelfile.h"
#include "torvale/sources.h"

namespace qiro::torvale {

namespace {

// Passed as the f1 file name for members other than the parent, because only the parent can have
// an f1 file chosen by name.
const std::string kBlank12(12, ' ');

// An empty string counts as blank too, since the search then finds no non-blank character.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Folder (trailing blanks cut) followed by a file name (trailing blanks cut).
std::string join(const std::string& dir, const std::string& file) { return rtrim(dir) + rtrim(file); }

// The answer reflects only what has been registered so far, so a test on a compartment belongs
// after the reader that may add it.
bool present(const ModelState& model, const char* name) { return find_comp(model, name) > 0; }

// The console is optional; without one the line is dropped.
void to_console(RunContext& ctx, const std::string& line) {
  if (ctx.console) ctx.console->write_record(line);
}
// Lines are dropped when there is no log or it is not open, so callers need no check of their own.
void to_log(RunContext& ctx, const std::string& line) {
  if (ctx.log && ctx.log->is_open()) ctx.log->write_line(line);
}
// Called before stop() so that the last messages are written out before the run ends.
void flush(RunContext& ctx) {
  if (ctx.console) ctx.console->flush();
  if (ctx.log && ctx.log->is_open()) ctx.log->flush();
}

// A 74-column record with "." in column 74.
std::string dotted(const std::string& s) { return marked(s, 74, '.'); }

// A hyphen in second place marks a one-letter symbol: "I-131" gives "I", while "Cs-137" gives
// "Cs". The length test protects the look at name[1].
std::string symbol_of(const std::string& name) { return name.size() > 1 && name[1] == '-' ? name.substr(0, 1) : name.substr(0, 2); }

// Step 1: the parent's systemic file; DefSfx keeps the suffix the search settled on.
void choose_def_file(RunContext& ctx, ModelState& model, const Chain& chain, BiomodelArgs& a, std::string& DefSfx) {
  const std::string list = join(ctx.BioDir, "$biodef.dat");
  // A missing or unreadable choice list is no error; DefFile then keeps the name the caller passed
  // in.
  if (fs::file_exists(list)) {
    TextReader in;
    if (in.open(list)) {
      BIODEF(ctx, model, chain, a.InMode, in, a.DefFile);
      in.close();
    }
  }
  // The suffix starts blank and stays blank when a named file is used. The caller later builds the
  // other members' file names from it, so it must match the parent file that was accepted.
  DefSfx = "   ";
  if (!blank(a.DefFile)) {
    // A file asked for by name is used as it is or not at all.
    const std::string path = join(ctx.BioDir, a.DefFile);
    if (fs::file_exists(path)) return;
    fatal(ctx, {" **** FATAL ERROR in subr. BIOMODEL: the biokinetic file chosen for " + rtrim(chain.name[1]) +
                    " does not exist:",
                "      " + path + " ****"});
  }
  // The name with the blank suffix is tried first, and the "vol" or "sur" name only when that file
  // does not exist.
  a.DefFile = DEFNAME(chain.name[1], DefSfx);
  std::string path = join(ctx.BioDir, a.DefFile);
  if (fs::file_exists(path)) return;
  // The comparison is strict, so a lambda of exactly 0.04621 selects "sur".
  DefSfx = chain.lambda[1] < 0.04621 ? "vol" : "sur";
  a.DefFile = DEFNAME(chain.name[1], DefSfx);
  path = join(ctx.BioDir, a.DefFile);
  if (fs::file_exists(path)) return;
  std::string parent = chain.name[1];
  parent.resize(7, ' ');
  const std::vector<std::string> lines = {
      " No biokinetic data are present for " + parent + " in the selected subdirectory.",
      "  The biokinetic file " + path + " was not found.",
      " Check that the proper subdirectory was assigned at the QIRO main menu."};
  to_log(ctx, "");
  for (const auto& l : lines) to_log(ctx, l);
  for (const auto& l : lines) to_console(ctx, l);
  to_console(ctx, " Use the PELTRA utility to create the biokinetic file.");
  to_console(ctx, " TORVALE is terminated.");
  flush(ctx);
  stop();
}

// Step 2: the parent's f1 file from the f1 choice list, when there is one.
void choose_f1_file(RunContext& ctx, ModelState& model, const Chain& chain, BiomodelArgs& a) {
  // The list is optional. If it is absent or cannot be opened, F1File keeps the name it came in
  // with.
  const std::string list = join(ctx.F1Dir, "$f1def.dat");
  if (!fs::file_exists(list)) return;
  TextReader in;
  if (!in.open(list)) return;
  F1DEF(ctx, model, chain, a.InMode, in, a.DefFile, a.F1File);
  in.close();
}

// Belongs between the passes: after the last TIME reader, because a later one could add ages out
// of order, and before the first DATA reader, which places its rates on this grid.
void sort_and_map(RunContext& ctx, ModelState& model, const Chain& chain) {
  ISORT(model.agegrid.data(), model.nagegrid);
  COMPRAKE(ctx, model, chain);
}

// Route model, pass 2 (steps 5c.5 and 6.7).
void route_pass2(RunContext& ctx, ModelState& model, const Chain& chain, const BiomodelArgs& a) {
  // On route 'j' the GI-tract file is read only if the systemic file brought in one of its
  // compartments. On the other two routes the route file is always read.
  if (a.InMode == 'j') {
    if (present(model, "si_cont") || present(model, "uli_cont")) DATAGIT(ctx, model, chain, a.RouteFile);
  } else if (a.InMode == 'g') {
    DATAGIT(ctx, model, chain, a.RouteFile);
  } else if (a.InMode == 'h') {
    DATALNG(ctx, model, chain, a.RouteFile);
  }
}

// Route 'j' does nothing here: whether its GI-tract file is needed is known only after TIMEBIO, so
// the callers run TIMEGITX later.
void route_pass1(RunContext& ctx, ModelState& model, const Chain& chain, const BiomodelArgs& a) {
  if (a.InMode == 'h') TIMELNG(ctx, model, chain, a.RouteFile);
  if (a.InMode == 'g') TIMEGIT(ctx, model, chain, a.RouteFile);
}

// Step 5: kinetics shared with the parent, with the iodine and noble-gas rules.
void shared_kinetics(RunContext& ctx, ModelState& model, const Chain& chain, BiomodelArgs& a,
                     const std::string& DefSfx) {
  const bool ra_parent = chain.name[1].compare(0, 2, "Ra") == 0;
  int iodine = 0;
  bool noble = false;
  for (int m = 2; m <= chain.nspec; ++m) {
    const std::string two = chain.name[m].substr(0, 2);
    // Only the first iodine member is kept, and the search starts at 2, so an iodine parent does
    // not trigger the iodine branch.
    if (two == "I-" && iodine == 0) iodine = m;
    if (two == "Kr" || two == "Xe" || (two == "Rn" && ra_parent)) noble = true;
  }
  // Radon counts as a noble gas here only under a radium parent; in any other chain it follows the
  // parent like an ordinary member.
  auto noble_member = [&](int m) {
    const std::string two = chain.name[m].substr(0, 2);
    return two == "Kr" || two == "Xe" || (two == "Rn" && ra_parent);
  };
  // Without an iodine member only the parent's files are read. BIOMOD must finish both passes
  // first, because the loop below derives the other members from member 1.
  if (iodine == 0) {
    BIOMOD(ctx, model, chain, a.F1File, a.DefFile, a.RouteFile, a.InMode, a.LungCls);
    for (int m = 2; m <= chain.nspec; ++m) {
      if (noble && noble_member(m))
        NOBLEGAS(ctx, model, m, chain.name[m]);
      else
        COPEM(ctx, model, m, 1);
    }
    return;
  }
  // 5c: an iodine member reads its own element file.
  const int i = iodine;
  const std::string iodfile = DEFNAME(chain.name[i], DefSfx);
  route_pass1(ctx, model, chain, a);
  // The parent has to come first, since the remaining members take over its compartment list. In a
  // chain of four with iodine at 3, members 1 and 3 read files while 2 and 4 copy the list.
  for (int m = 1; m <= chain.nspec; ++m) {
    if (m == 1) {
      if (a.InMode != 'j') TIMEF1(ctx, model, chain, a.F1File, 1, a.LungCls);
      TIMEBIO(ctx, model, chain, a.DefFile, 1);
    } else if (m == i) {
      if (a.InMode != 'j') TIMEF1(ctx, model, chain, kBlank12, i, a.LungCls);
      IODINX1(ctx, model, chain, iodfile, i);
    } else {
      model.nmemcomp[m] = model.nmemcomp[1];
      model.memcomp[m] = model.memcomp[1];
    }
  }
  // On route 'j' the f1 step waits until the systemic and GI-tract files have been registered,
  // because it applies only when si_cont exists.
  if (a.InMode == 'j') {
    if (present(model, "si_cont") || present(model, "uli_cont")) TIMEGITX(ctx, model, chain, a.RouteFile);
    if (present(model, "si_cont")) {
      TIMEF1(ctx, model, chain, a.F1File, 1, a.LungCls);
      TIMEF1(ctx, model, chain, kBlank12, i, a.LungCls);
    }
  }
  if (present(model, "ub_cont")) TIMEBLD(ctx, model, chain);
  sort_and_map(ctx, model, chain);
  route_pass2(ctx, model, chain, a);
  // Each member's source is filled before it is needed: the parent is member 1, and other iodine
  // members come after i because i is the first one.
  for (int m = 1; m <= chain.nspec; ++m) {
    if (m == 1 || m == i) {
      if (m == 1)
        DATABIO(ctx, model, chain, a.DefFile, 1);
      else
        IODINX2(ctx, model, chain, iodfile, i);
      if (present(model, "si_cont")) DATAF1(ctx, model, chain, m == 1 ? a.F1File : kBlank12, m, a.LungCls);
      if (present(model, "ub_cont")) BLADDAT(ctx, model, chain, m);
    } else if (chain.name[m].compare(0, 2, "I-") == 0) {
      COPEM(ctx, model, m, i);
    } else if (chain.name[m].compare(0, 2, "Xe") == 0) {
      NOBLEGAS(ctx, model, m, chain.name[m]);
    } else {
      COPEM(ctx, model, m, 1);
    }
  }
}

// Row 0 of f_Oth belongs to "Other" itself and rows 1 to nothlist to the named tissues. Labels
// fill nine columns, so the values line up. Six values fit one record of the format, which is why
// front() yields the whole line.
void trace_other(RunContext& ctx, const ModelState& model, const Chain& chain, int m) {
  if (!ctx.trace || model.nothlist[m] <= 0) return;
  to_log(ctx, " Other tissue: " + chain.name[m]);
  std::vector<ff::Item> items;
  for (int j = 1; j <= kStdAges; ++j) items.emplace_back(model.f_Oth[m][j][0]);
  to_log(ctx, " Other   " + ff::write_records("(1P,6E9.2)", items).front());
  for (int s = 1; s <= model.nothlist[m]; ++s) {
    std::vector<ff::Item> it;
    for (int j = 1; j <= kStdAges; ++j) it.emplace_back(model.f_Oth[m][j][s]);
    std::string nm = model.othlist[m][s];
    nm.resize(8, ' ');
    to_log(ctx, " " + nm + ff::write_records("(1P,6E9.2)", it).front());
  }
}

// Step 6: every member has files of its own.
void independent_kinetics(RunContext& ctx, ModelState& model, const Chain& chain, BiomodelArgs& a,
                          const std::string& DefSfx) {
  // The member file name is the first two characters of the member's name followed by this parent
  // name. It is built from the parent nuclide and the suffix, not from DefFile, so a parent file
  // chosen by name does not alter it.
  const std::string parent_file = rtrim(DEFNAME(chain.name[1], DefSfx));
  std::vector<std::string> file(chain.nspec + 1);
  file[1] = a.DefFile;
  // The loop runs to the end before either flag is acted on, so one run reports every missing
  // file.
  bool f1_missing = false, def_missing = false;
  for (int m = 2; m <= chain.nspec; ++m) {
    file[m] = chain.name[m].substr(0, 2) + parent_file;
    const std::string nm = rtrim(chain.name[m]);
    if (!fs::file_exists(join(ctx.F1Dir, symbol_of(chain.name[m]) + ".gf1"))) {
      const std::string l = "  f1 data file not found for " + nm;
      to_console(ctx, l);
      to_log(ctx, l);
      f1_missing = true;
    }
    const std::string path = join(ctx.BioDir, file[m]);
    if (!fs::file_exists(path)) {
      const std::string l = "  File not found for " + nm + " File = " + path;
      to_console(ctx, l);
      to_log(ctx, l);
      def_missing = true;
    }
  }
  // A missing biokinetic file always ends the run, while a missing f1 file leaves the choice to
  // the user. The fatal case is tested first so that no question is asked in vain.
  if (def_missing) {
    to_console(ctx, " The missing biokinetic data must be supplied. This TORVALE run is aborted.");
    to_console(ctx, " Use the PELTRA utility to create the necessary files.");
    to_log(ctx, " The missing biokinetic data must be supplied.");
    to_log(ctx, " TORVALE run is aborted.");
    flush(ctx);
    stop();
  }
  if (f1_missing) {
    to_console(ctx, "  The missing f1 data files can be assembled during this session.");
    if (!AskYesNo(ctx, "Do you want to continue", 'y')) {
      to_console(ctx, " TORVALE run is aborted.");
      flush(ctx);
      stop();
    }
  }
  route_pass1(ctx, model, chain, a);
  for (int m = 1; m <= chain.nspec; ++m) {
    if (a.InMode != 'j') TIMEF1(ctx, model, chain, m == 1 ? a.F1File : kBlank12, m, a.LungCls);
    TIMEBIO(ctx, model, chain, file[m], m);
  }
  // As in the shared case, route 'j' registers f1 data last, here for every member, because
  // si_cont may come only from the files just read.
  if (a.InMode == 'j') {
    if (present(model, "si_cont") || present(model, "uli_cont")) TIMEGITX(ctx, model, chain, a.RouteFile);
    if (present(model, "si_cont")) {
      for (int m = 1; m <= chain.nspec; ++m)
        TIMEF1(ctx, model, chain, m == 1 ? a.F1File : kBlank12, m, a.LungCls);
    }
  }
  if (present(model, "ub_cont")) TIMEBLD(ctx, model, chain);
  sort_and_map(ctx, model, chain);
  route_pass2(ctx, model, chain, a);
  for (int m = 1; m <= chain.nspec; ++m) {
    const std::string two = chain.name[m].substr(0, 2);
    // Applies to any noble-gas daughter whatever the parent, unlike the radon rule for shared
    // kinetics. It runs before DATABIO, so the member's own rates are read afterwards.
    if (m > 1 && (two == "Ar" || two == "Kr" || two == "Xe" || two == "Rn")) LUNGCLR(ctx, model, m);
    DATABIO(ctx, model, chain, file[m], m);
    if (present(model, "si_cont")) DATAF1(ctx, model, chain, m == 1 ? a.F1File : kBlank12, m, a.LungCls);
    if (present(model, "ub_cont")) BLADDAT(ctx, model, chain, m);
    trace_other(ctx, model, chain, m);
  }
}

void write_dir(RunContext& ctx, const std::string& line) {
  if (ctx.dirblock && ctx.dirblock->is_open()) ctx.dirblock->write_line(line);
}

}  // namespace

// Works on list[1] to list[n] and leaves list[0] alone. Equal values are not exchanged, so
// duplicates stay and the loop ends. For 3650, 365, 100 the first pass gives 365, 100, 3650, the
// second 100, 365, 3650, and a third without exchanges stops it. With n of 0 or 1 nothing happens.
void ISORT(int* list, int n) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int k = 1; k <= n - 1; ++k) {
      if (list[k] > list[k + 1]) {
        std::swap(list[k], list[k + 1]);
        exchanged = true;
      }
    }
  }
}

// Needs an ascending grid. Ages outside it take the value at the nearest end, and an empty grid
// gives 0. Between grid ages 100 and 300 with f1 of 0.2 and 0.1, age 150 gives 0.2 - 0.1 * 50 /
// 200 = 0.175.
float f1_at_age(const ModelState& model, int age) {
  const int n = model.nagegrid;
  if (n <= 0) return 0.0f;
  const auto& g = model.agegrid;
  if (age <= g[1]) return model.f1age[1][1];
  if (age >= g[n]) return model.f1age[n][1];
  for (int k = 1; k < n; ++k) {
    // The half-open interval skips a pair of equal grid ages, so the division below never has a
    // zero denominator.
    if (g[k] <= age && age < g[k + 1]) {
      const float v1 = model.f1age[k][1], v2 = model.f1age[k + 1][1];
      return v1 + (v2 - v1) * static_cast<float>(age - g[k]) / static_cast<float>(g[k + 1] - g[k]);
    }
  }
  return model.f1age[n][1];
}

std::string counts_record(int ntitle, int ncomp, int nspec, int numtim, int ExpAge, char InMode) {
  return dotted(ff::fmt("(3I3,I5,I7,1X,A1,4X,A)", ntitle, ncomp, nspec, numtim, ExpAge, InMode,
                        "ntitle, ncomp, nspec, numtim, expage(d), inmode"));
}

// The count and each age take five columns, so ten ages fill 55 of the 74. Ages above 99999 days
// do not fit their field.
std::string ages_record(int nexp, const std::array<int, kMaxAges + 1>& ages) {
  std::string s = ff::fmt("(I5)", nexp);
  for (int k = 1; k <= nexp && k <= kMaxAges; ++k) s += ff::fmt("(I5)", ages[k]);
  return dotted(s);
}

// Each route has its own layout: 'j' carries no f1, and 'h' adds AMAD and the lung class. The 0P
// is needed because the 1P scale factor stays in force; without it an AMAD of 1.0 would print as
// 10.00. An unknown route gives an empty string, which BIOMODEL treats as an error.
std::string intake_record(const Chain& chain, char InMode, float f1, float AMAD, char LungCls) {
  std::string hl = chain.parent_halflife, un = chain.parent_unit;
  hl.resize(8, ' ');
  un.resize(2, ' ');
  switch (InMode) {
    case 'g':
      return dotted(ff::fmt("(A7,1X,A8,1X,A2,1P,E8.1)", chain.name[1], hl, un, f1));
    case 'j':
      return dotted(ff::fmt("(A7,1X,A8,1X,A2)", chain.name[1], hl, un));
    case 'h':
      return dotted(ff::fmt("(A7,1X,A8,1X,A2,1P,E8.1,0P,F6.2,1X,A1)", chain.name[1], hl, un, f1, AMAD, LungCls));
    default:
      return std::string();
  }
}

// The title is cut or padded to 74 columns. The period goes in only where column 74 is blank, so a
// title that fills the record keeps its last character.
std::string title_record(const std::string& title) {
  std::string s = title.substr(0, std::min<std::size_t>(title.size(), 74));
  s.resize(74, ' ');
  if (s[73] == ' ') s[73] = '.';
  return s;
}

void BIOMOD(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& F1File,
            const std::string& DefFile, const std::string& RouteFile, char InMode, char LungCls) {
  if (ctx.trace) to_log(ctx, "BIOMOD: Only the parent.");
  switch (InMode) {
    // TIMEBIO leads on this route because its compartments decide whether the GI-tract, f1 and
    // bladder steps run at all. Each DATA step repeats the test of its TIME step.
    case 'j':
      TIMEBIO(ctx, model, chain, DefFile, 1);
      if (present(model, "si_cont") || present(model, "uli_cont")) TIMEGITX(ctx, model, chain, RouteFile);
      if (present(model, "si_cont")) TIMEF1(ctx, model, chain, F1File, 1, LungCls);
      if (present(model, "ub_cont")) TIMEBLD(ctx, model, chain);
      sort_and_map(ctx, model, chain);
      DATABIO(ctx, model, chain, DefFile, 1);
      if (present(model, "si_cont") || present(model, "uli_cont")) DATAGIT(ctx, model, chain, RouteFile);
      if (present(model, "si_cont")) DATAF1(ctx, model, chain, F1File, 1, LungCls);
      if (present(model, "ub_cont")) BLADDAT(ctx, model, chain, 1);
      break;
    // Here the route file comes first in both passes, and the f1 steps need no test for si_cont.
    // Changing the order would change the compartment and transfer numbers.
    case 'h':
    case 'g':
      if (InMode == 'h')
        TIMELNG(ctx, model, chain, RouteFile);
      else
        TIMEGIT(ctx, model, chain, RouteFile);
      TIMEF1(ctx, model, chain, F1File, 1, LungCls);
      TIMEBIO(ctx, model, chain, DefFile, 1);
      if (present(model, "ub_cont")) TIMEBLD(ctx, model, chain);
      sort_and_map(ctx, model, chain);
      if (InMode == 'h')
        DATALNG(ctx, model, chain, RouteFile);
      else
        DATAGIT(ctx, model, chain, RouteFile);
      DATAF1(ctx, model, chain, F1File, 1, LungCls);
      DATABIO(ctx, model, chain, DefFile, 1);
      if (present(model, "ub_cont")) BLADDAT(ctx, model, chain, 1);
      break;
    default:
      break;
  }
}

void BIOMODEL(RunContext& ctx, ModelState& model, const Chain& chain, BiomodelArgs& a) {
  // Checked before anything else because chain.nspec bounds the member loops and indexes the model
  // arrays.
  if (chain.nspec < 1 || chain.nspec > kMaxMembers)
    fatal(ctx, {ff::fmt("(A,I4,A)", " **** FATAL ERROR in subr. BIOMODEL: a chain of", chain.nspec, " members;"),
                ff::fmt("(A,I3,A)", "      the model holds 1 to", kMaxMembers, " members ****")});
  if (a.nexp < 1 || a.nexp > kMaxAges || a.age_index < 1 || a.age_index > a.nexp)
    fatal(ctx, {" **** FATAL ERROR in subr. BIOMODEL: the ages at intake are out of range ****"});
  // Names are padded to at least 12 characters; longer ones are kept whole.
  a.DefFile.resize(std::max<std::size_t>(a.DefFile.size(), 12), ' ');
  a.F1File.resize(std::max<std::size_t>(a.F1File.size(), 12), ' ');

  std::string DefSfx = "   ";
  choose_def_file(ctx, model, chain, a, DefSfx);
  choose_f1_file(ctx, model, chain, a);

  const int ExpAge = a.ages[a.age_index];
  // Cleared before the first reader runs, so that numbering starts afresh for this case.
  model.ncomp = 0;
  model.ntran = 0;

  // A single-member chain has no daughters to treat, so KinOpt is ignored.
  if (chain.nspec == 1) {
    BIOMOD(ctx, model, chain, a.F1File, a.DefFile, a.RouteFile, a.InMode, a.LungCls);
  } else if (a.KinOpt == 0) {
    shared_kinetics(ctx, model, chain, a, DefSfx);
  } else if (a.KinOpt == 1) {
    independent_kinetics(ctx, model, chain, a, DefSfx);
  } else {
    // Any KinOpt other than 0 or 1 ends up here. The parent's model is complete before the dialog
    // starts on the members.
    BIOMOD(ctx, model, chain, a.F1File, a.DefFile, a.RouteFile, a.InMode, a.LungCls);
    member_dialog(ctx, model, chain);
  }

  if (ctx.trace) to_log(ctx, ff::fmt("(A,I3)", "In BIOMODEL: Number of compartments =", model.ncomp));
  // Comes after all the rates are in place, since the flow lists are built from the finished
  // transfers.
  FEEDERS(ctx, model);
  DUMPRATE(ctx, model, chain, ExpAge);

  // With default ages, the last intake age is raised to the oldest grid age but never lowered:
  // 7300 becomes 9125 if the grid ends at 9125, and stays 7300 if it ends at 5475.
  if (a.DefAges && model.nagegrid > 0 && model.agegrid[model.nagegrid] > a.ages[a.nexp])
    a.ages[a.nexp] = model.agegrid[model.nagegrid];

  write_dir(ctx, dotted("END DIRECTORY INFO ON TORVALE INPUT FILES"));
  write_dir(ctx, counts_record(a.ntitle, model.ncomp, chain.nspec, a.numtim, ExpAge, a.InMode));
  write_dir(ctx, ages_record(a.nexp, a.ages));
  const std::string intake = intake_record(chain, a.InMode, f1_at_age(model, ExpAge), a.AMAD, a.LungCls);
  // This also catches a route that BIOMOD passed over without reading anything. The delimiter,
  // counts and ages records have already been written by then.
  if (intake.empty()) {
    to_log(ctx, " ** Error in BIOMODEL - mode of intake **");
    flush(ctx);
    stop();
  }
  write_dir(ctx, intake);
  for (int k = 1; k <= a.ntitle && k <= kMaxTitles; ++k) write_dir(ctx, title_record(a.titles[k]));
  if (ctx.dirblock && ctx.dirblock->is_open()) ctx.dirblock->flush();
}

}  // namespace qiro::torvale
