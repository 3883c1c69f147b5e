/*
 * Fills the shared compartment model from a respiratory-tract file in two passes. TIMELNG enters
 * the names in the compartment list and keeps the deposition fractions of a special file; DATALNG
 * reads the file again from the top and turns its transfer lines into numbered rates. TIMELNG has
 * to come first, because DATALNG stops the run when the donor or receiver of a transfer is not
 * found. The age grid must also be merged before DATALNG, which writes rates for grid ages
 * 1..nagegrid. Both passes pick the layout with lung_kind and check the header counts in
 * LungReader.
 */
#include "torvale/lungfile.h"

#include "platform/fortran_format.h"
#include "support/messages.h"
#include "platform/textfile.h"
#include "torvale/deffile.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

enum class LungKind { icrp30, icrp66, special };

// The kind of a lung file: the case's lung-model letter when it is set, else the name
// ("icrp" as given: standard; "icrp66" lower-cased: ICRP-66).
LungKind lung_kind(const ModelState& model, const std::string& file) {
  switch (model.dep.LungModel) {
    case 'a': return LungKind::icrp30;
    case 'b': return LungKind::icrp66;
    case 'c': return LungKind::special;
    default: break;
  }
  // The prefix must stand at the very start and case counts: with a blank letter "icrp30.lng" is
  // read as ICRP-30, but "ICRP30.lng" as a special file.
  if (file.rfind("icrp", 0) != 0) return LungKind::special;
  const std::string l = lower(file);
  return l.rfind("icrp66", 0) == 0 ? LungKind::icrp66 : LungKind::icrp30;
}

// A lung file read line by line, with its read errors.
class LungReader : public ModelLines {
 public:
  using ModelLines::ModelLines;
  // Line 2: N, and M for a special file; lines 3-4 skipped.
  void counts(int& N, int* M) {
    line("in the header");
    const std::string l2 = line("in the header");
    N = number(columns(l2, 1, 4), "the number of compartment lines");
    if (M) *M = number(columns(l2, 5, 4), "the number of deposition entries");
    if (N < 0) fail("the number of compartment lines is negative");
    // M may not exceed the table width, as TIMELNG uses the line number as the entry index, nor N,
    // as each entry sits on a compartment line.
    if (M && (*M < 0 || *M > kMaxDepEntries || *M > N))
      fail("the number of deposition entries M =" + ff::fmt("(I4)", *M) + " is outside 0 to " +
           std::to_string(kMaxDepEntries) + " (and at most N)");
    line("in the header");
    line("in the header");
  }
};

}  // namespace

void TIMELNG(RunContext& ctx, ModelState& model, const Chain&, const std::string& RouteFile) {
  // 1. Locate, record and open the file.
  const std::string path = locate_model_file(ctx, RouteFile, "", "ini ", "LNG file rd in subr. TIMELNG  was:", true);
  const LungKind kind = lung_kind(model, rtrim(RouteFile));
  LungReader in(ctx, path, "TIMELNG");
  // 2. Trace heading.
  trace(ctx, "LNG/GI-Tract Compartments");
  // 3. Counts.
  LungDeposition& dep = model.dep;
  int N = 0;
  if (kind == LungKind::special) {
    in.counts(N, &dep.M);
    // Cleared first, so entries beyond M read as 0 and nothing stays from an earlier table.
    for (auto& row : dep.table) row.fill(0.0f);
  } else {
    in.counts(N, nullptr);
  }
  dep.N = N;
  // 4. Compartment lines.
  for (int i = 1; i <= N; ++i) {
    const std::string l = in.line("before the last compartment line");
    const std::string name = model_name(columns(l, 1, 10));
    if (name.empty())
      read_error(ctx, "TIMELNG", in.path(), in.line_number(), "the compartment name is blank");
    // The two excretion names go to fixed slots outside the ncomp count, so that they can later be
    // placed behind every other compartment.
    if (name == "feces")
      model.compnam[kSlotFeces] = name;
    else if (name == "excreta")
      model.compnam[kSlotExcreta] = name;
    else
      add_comp(ctx, model, name, "TIMELNG");
    // The fraction of a special file does not depend on age: one value on line i fills entry i of
    // all six age rows.
    if (kind == LungKind::special && i <= dep.M) {
      const float f = in.real(columns(l, 11, 10), "the deposition fraction");
      for (int j = 1; j <= kDepRows; ++j) dep.table[j][i] = f;
    }
    trace(ctx, ff::fmt("(I3,1X,A10)", i, pad(name, 10)));
  }
}

void DATALNG(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& RouteFile) {
  // 1. Kind of file; locate and open.
  const LungKind kind = lung_kind(model, rtrim(RouteFile));
  trace(ctx, " fname12 =" + RouteFile);
  const std::string path = locate_model_file(ctx, RouteFile, "", "ini ", "LNG file rd in subr. DATALNG  was:", false);
  LungReader in(ctx, path, "DATALNG");
  // 2. N.
  int N = 0;
  // M is not read again here; the value and the table left by TIMELNG stay in force.
  in.counts(N, nullptr);
  LungDeposition& dep = model.dep;
  dep.N = N;
  // 3. Compartment lines: ICRP-30 class fractions; every standard name must be a compartment.
  for (int i = 1; i <= N; ++i) {
    const std::string l = in.line("before the last compartment line");
    // The lines of a special file are still read, though not used, because the transfer lines
    // follow them and are found by position alone.
    if (kind == LungKind::special) continue;
    const std::string name = model_name(columns(l, 1, 10));
    // Only row 1 is filled for ICRP-30; lines past the twelfth carry no entry but still have their
    // name checked.
    if (kind == LungKind::icrp30 && i <= kMaxDepEntries)
      dep.table[1][i] = in.real(columns(l, 11, 5), "the class fraction");
    if (find_comp(model, name) == 0) {
      const std::string msg = " Error in DATALNG, compartment " + pad(name, 10) + " not found.";
      console_line(ctx, msg);
      log_line(ctx, msg);
      stop();
    }
  }
  // 4-5. Transfer lines, one age-independent rate each, numbered in reading order.
  trace(ctx, "Respiratory/GI-Tract Coefficients");
  for (int count = 0;; ++count) {
    const std::string l = in.line("before the end line \"EOF Data\"");
    // Tested before the line limit, so a file with exactly kMaxTransferLines transfers followed by
    // the end line is accepted.
    if (columns(l, 1, 8) == "EOF Data") break;
    if (count >= kMaxTransferLines)
      read_error(ctx, "DATALNG", in.path(), in.line_number(),
                 "more than" + ff::fmt("(I4)", kMaxTransferLines) + " transfer lines before \"EOF Data\"");
    const int n = next_transfer(ctx, model, "DATALNG");
    const float rate = in.rate(in.real(columns(l, 23, 11), "the transfer rate"), "the transfer rate");
    // A single point at age 0 stands for the whole age range; the result is indexed by grid age
    // from 1.
    const std::vector<float> g = onto_grid(model, {0}, {rate});
    const std::string d_in = columns(l, 1, 10), r_in = columns(l, 13, 10);
    if (ctx.trace) {
      trace(ctx, ff::fmt("(A10,A,A10,1PE10.3)", pad(d_in, 10), " ->", pad(r_in, 10), rate));
      std::string all = ff::fmt("(A10,A,A10)", pad(d_in, 10), " ->", pad(r_in, 10));
      for (int k = 1; k <= model.nagegrid; ++k) all += ff::fmt("(1PE10.3)", g[k]);
      trace(ctx, all);
    }
    for (int k = 1; k <= model.nagegrid; ++k) model.trate[n][k][1] = g[k];
    const std::string dn = model_name(d_in), rn = model_name(r_in);
    const int d = find_comp(model, dn), r = find_comp(model, rn);
    // Either name alone is enough to stop; the message shows both, so the reader has to check
    // which one is absent.
    if (d == 0 || r == 0) {
      const std::vector<std::string> msg{" Error in LNGTRACT.", " Can not find the following compartment(s):",
                                         ff::fmt("(1X,A10,A,A10)", pad(dn, 10), " or", pad(rn, 10))};
      for (const auto& m : msg) log_line(ctx, m);
      for (const auto& m : msg) console_line(ctx, m);
      stop();
    }
    model.irmatrix[d][r] = n;
  }
  // 6. Every member has the lung model's rates.
  for (int n = 1; n <= model.ntran; ++n)
    for (int m = 2; m <= chain.nspec; ++m)
      for (int k = 1; k <= model.nagegrid; ++k) model.trate[n][k][m] = model.trate[n][k][1];
}

}  // namespace qiro::torvale
