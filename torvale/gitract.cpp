/*
 * Brings the GI-tract file into the compartment model in two passes over the same file. The first
 * pass adds its ages to the common grid and registers its compartments; DATAGIT then reads the
 * rates, puts them on that grid and enters each transfer in irmatrix and trate. The order matters
 * because DATAGIT looks names up and registers none, and because it stores one rate per grid age.
 * Both passes send names through model_name before using them, so that lookups compare like with
 * like.
 */
#include "torvale/gitract.h"

#include "platform/fortran_format.h"
#include "support/messages.h"
#include "torvale/deffile.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

// A name beginning "feces" or "excreta" fills its holding slot; any other joins compnam.
void register_gi_name(RunContext& ctx, ModelState& model, const std::string& n, const std::string& routine,
                      const std::string& file) {
  if (n.empty())
    fatal(ctx, {" Error in " + routine + "; reading file " + rtrim(file),
                " Encounter a zero length compartment."});
  // A prefix test: a later name with the same beginning replaces the earlier one in the slot.
  if (n.rfind("feces", 0) == 0)
    model.compnam[kSlotFeces] = n;
  else if (n.rfind("excreta", 0) == 0)
    model.compnam[kSlotExcreta] = n;
  else
    add_comp(ctx, model, n, routine);
}

// TIMEGIT and TIMEGITX: with injection_only, lines before the first one whose donor the
// systemic model already knows are passed over.
void gi_first_pass(RunContext& ctx, ModelState& model, const std::string& RouteFile, bool injection_only) {
  const std::string routine = injection_only ? "TIMEGITX" : "TIMEGIT";
  const std::string label = injection_only ? "GIT file rd in subr. TIMEGITX was:" : "GIT file rd in subr. TIMEGIT  was:";
  // 1. Open and record the file.
  const std::string path = locate_model_file(ctx, RouteFile, "", "ini ", label, true);
  DefFile f(ctx, path, routine);
  trace(ctx, " " + routine + ": Number of age groups =" + ff::fmt("(I3)", f.nage()));
  trace(ctx, "Age groups      Age");
  // 2. Ages.
  for (int k = 0; k < f.nage(); ++k) {
    trace(ctx, " " + f.labels()[k] + ff::fmt("(I6)", f.ages()[k]));
    add_grid_age(ctx, model, f.ages()[k], routine);
  }
  // 3. Compartments.
  trace(ctx, " GI-Tract Compartments");
  // Ingestion registers from the first line on.
  bool registering = !injection_only;
  int line = 0;
  DefTransfer t;
  while (f.next(t, false)) {
    ++line;
    const std::string d = model_name(t.donor);
    const std::string r = model_name(t.receiver);
    // Once set, the switch stays set. With only C known, the lines A to B, C to D, D to E register
    // C, D and E, but not A or B.
    if (!registering) registering = find_comp(model, d) > 0;
    if (!registering) continue;
    register_gi_name(ctx, model, d, routine, RouteFile);
    register_gi_name(ctx, model, r, routine, RouteFile);
    // The number counts passed-over lines too, so it gives the position among the file's
    // transfers.
    trace(ctx, ff::fmt("(I3,1X,A10,1X,A10)", line, pad(d, 10), pad(r, 10)));
  }
}

[[noreturn]] void gi_not_found(RunContext& ctx, ModelState& model, const std::string& d, const std::string& r) {
  const std::string pair = ff::fmt("(A10,A,A10)", pad(d, 10), " or ", pad(r, 10));
  log_line(ctx, " Error in DATAGIT.");
  log_line(ctx, " Can not find the following compartment(s):");
  log_line(ctx, pair);
  console_line(ctx, " Error in DATAGIT.");
  console_line(ctx, " Can not find the following compartment(s):");
  console_line(ctx, "  " + pair);
  std::string names;
  for (int i = 1; i <= model.ncomp; ++i) {
    names += pad(model.compnam[i], 10);
    // Prints 30 names a line and the rest at the last compartment: 45 names give lines of 30 and
    // 15.
    if (i % 30 == 0 || i == model.ncomp) {
      console_line(ctx, "  Array contains: " + names);
      names.clear();
    }
  }
  stop();
}

}  // namespace

void TIMEGIT(RunContext& ctx, ModelState& model, const Chain&, const std::string& RouteFile) {
  gi_first_pass(ctx, model, RouteFile, false);
}

// Needs the systemic compartments registered beforehand; if no donor in the file is known, no
// compartment is added.
void TIMEGITX(RunContext& ctx, ModelState& model, const Chain&, const std::string& RouteFile) {
  gi_first_pass(ctx, model, RouteFile, true);
}

// The transfer count is noted on entry so that the last step copies member 1's rates for the new
// transfers alone: with 12 on entry and 30 at the end, transfers 13 to 30 are copied.
void DATAGIT(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& RouteFile) {
  // 1. The file's own ages.
  const int ntran0 = model.ntran;
  const std::string path = locate_model_file(ctx, RouteFile, "", "ini ", "GIT file rd in subr. DATAGIT  was:", false);
  DefFile f(ctx, path, "DATAGIT");
  trace(ctx, " DATAGIT: Number of age groups =" + ff::fmt("(I3)", f.nage()));
  trace(ctx, "Age groups      Age");
  for (int k = 0; k < f.nage(); ++k) trace(ctx, " " + f.labels()[k] + ff::fmt("(I6)", f.ages()[k]));
  // 2. Transfers, numbered in reading order; lines whose donor is not in the model are dropped.
  trace(ctx, "GI-Tract transfer coefficients");
  DefTransfer t;
  while (f.next(t, true)) {
    // Done before the name lookups, so the trace also shows lines that are dropped afterwards.
    const std::vector<float> g = onto_grid(model, f.ages(), t.rates);
    if (ctx.trace) {
      std::string line = " " + pad(t.donor, 10) + "-> " + pad(t.receiver, 10);
      for (int k = 1; k <= model.nagegrid; ++k) line += ff::fmt("(1PE9.2)", g[k]);
      trace(ctx, line);
    }
    const std::string dn = model_name(t.donor);
    const std::string rn = model_name(t.receiver);
    const int d = find_comp(model, dn);
    // Dropped before a transfer number is drawn, so skipped lines leave no gap in the numbering.
    if (d == 0) continue;
    const int r = find_comp(model, rn);
    // A known donor with an unknown receiver ends the run, since its outflow would have no
    // destination in the table.
    if (r == 0) gi_not_found(ctx, model, dn, rn);
    const int n = next_transfer(ctx, model, "DATAGIT");
    for (int k = 1; k <= model.nagegrid; ++k) model.trate[n][k][1] = g[k];
    // Donor first, then receiver: FEEDERS and the solver read the table in this order.
    model.irmatrix[d][r] = n;
  }
  // 3. Every member has the same GI-tract rates.
  for (int n = ntran0 + 1; n <= model.ntran; ++n)
    for (int m = 2; m <= chain.nspec; ++m)
      for (int k = 1; k <= model.nagegrid; ++k) model.trate[n][k][m] = model.trate[n][k][1];
}

}  // namespace qiro::torvale
