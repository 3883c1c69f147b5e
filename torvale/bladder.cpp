/*
 * Brings the single transfer of the bladder file into a model in two passes that each read the
 * file anew. TIMEBLD adds the file's ages to the model's age grid and registers the donor and a
 * urine receiver; BLADDAT then puts the rates on that grid and stores them for member m. BLADDAT
 * looks both compartments up and stops the run if one is absent, so they must be registered before
 * it is called.
 */
#include "torvale/bladder.h"

#include "platform/fortran_format.h"
#include "support/messages.h"
#include "torvale/deffile.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {
const char* const kBladderFile = "icrp67.bld";
}

void TIMEBLD(RunContext& ctx, ModelState& model, const Chain&) {
  // 1. Open and record the file.
  const std::string path = locate_model_file(ctx, kBladderFile, "", "ini ", "RNL file rd in subr. TIMEBLD  was:", true);
  DefFile f(ctx, path, "TIMEBLD");
  trace(ctx, " TIMEBLD: Number of ages =" + ff::fmt("(I3)", f.nage()));
  trace(ctx, " Agegroup    Age");
  // 2. Ages.
  for (int k = 0; k < f.nage(); ++k) {
    trace(ctx, ff::fmt("(A8,I5)", pad(f.labels()[k], 8), f.ages()[k]));
    add_grid_age(ctx, model, f.ages()[k], "TIMEBLD");
  }
  // 3. The transfer line.
  DefTransfer t;
  // A file without a transfer ends the run here, while BLADDAT simply returns in the same case.
  if (!f.next(t, false, true)) {
    console_line(ctx, " Error in renal file.");
    stop();
  }
  // 4. The bladder contents join the model; the receiver fills the urine slot.
  const std::string d = model_name(t.donor);
  const std::string r = model_name(t.receiver);
  if (d.empty()) {
    console_line(ctx, " Error in renal file.");
    stop();
  }
  add_comp(ctx, model, d, "TIMEBLD");
  // The test holds only when the name begins with "urine". With another receiver the slot keeps
  // its old name, and BLADDAT finds that receiver only if it was registered elsewhere.
  if (r.rfind("urine", 0) == 0) model.compnam[kSlotUrine] = r;
}

void BLADDAT(RunContext& ctx, ModelState& model, const Chain&, int m) {
  // 1. The file's own ages.
  trace(ctx, "BLADDAT: Number of transfers =" + ff::fmt("(I3)", model.ntran));
  const std::string path = locate_model_file(ctx, kBladderFile, "", "ini ", "RNL file rd in subr. BLADDAT  was:", false);
  DefFile f(ctx, path, "BLADDAT");
  trace(ctx, " nage =" + ff::fmt("(I3)", f.nage()));
  trace(ctx, " Agegroup    Age");
  for (int k = 0; k < f.nage(); ++k) trace(ctx, ff::fmt("(1X,A8,I7)", pad(f.labels()[k], 8), f.ages()[k]));
  trace(ctx, " Transfer Coefficients");
  // 2. The transfer line; none: nothing to store.
  DefTransfer t;
  if (!f.next(t, true, true)) return;
  // 3. Both compartments must be in the model.
  const std::string dn = model_name(t.donor);
  const std::string rn = model_name(t.receiver);
  const int d = find_comp(model, dn);
  const int r = find_comp(model, rn);
  // Compartment numbers start at 1, so 0 from find_comp means the name is unknown.
  if (d == 0 || r == 0) {
    const std::string l1 = " Error in BLADDAT; compartment(s) not found:";
    const std::string l2 = ff::fmt("(1X,A10,A,A10,A)", pad(dn, 10), " and/or ", pad(rn, 10), " not found.");
    console_line(ctx, l1);
    console_line(ctx, l2);
    log_line(ctx, l1);
    log_line(ctx, l2);
    stop();
  }
  // 4. The pair's number, kept from an earlier member.
  if (model.irmatrix[d][r] == 0) model.irmatrix[d][r] = next_transfer(ctx, model, "BLADDAT");
  // A zero entry in irmatrix means the pair has no number yet. The first member to get here draws
  // one and later members reuse it, so their rates share n and differ only in the last index of
  // trate.
  const int n = model.irmatrix[d][r];
  // 5-6. Rates onto the grid.
  const std::vector<float> g = onto_grid(model, f.ages(), t.rates);
  if (ctx.trace) {
    std::string a = ff::fmt("(A10,A,A10)", pad(t.donor, 10), " ->", pad(t.receiver, 10));
    std::string b = a;
    // The first traced line carries the rates at the file's ages, the second those at the grid
    // ages, so the two can be compared.
    for (float v : t.rates) a += ff::fmt("(1PE10.3)", v);
    for (int k = 1; k <= model.nagegrid; ++k) b += ff::fmt("(1PE10.3)", g[k]);
    trace(ctx, a);
    trace(ctx, b);
  }
  for (int k = 1; k <= model.nagegrid; ++k) model.trate[n][k][m] = g[k];
}

}  // namespace qiro::torvale
