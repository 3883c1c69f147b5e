/*
 * Reads the transfer files of a chain's members into the model state in two passes. In the first
 * (TIMEBIO, or IODINX1 for the iodine daughter) the ages of a file join the age grid and its
 * compartments get an index, an owner and a place in the member's row. The second (DATABIO or
 * IODINX2) looks these up, numbers each donor and receiver pair and stores its rates by grid age.
 * The grid must be complete by then, as an age added later would have no stored rate. Members must
 * come in rising order, since steps read row m - 1 and values left by member 1.
 */
#include "torvale/biofile.h"

#include <algorithm>

#include "platform/fortran_format.h"
#include "support/messages.h"
#include "torvale/deffile.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

bool is_sink(const std::string& n) { return n == "feces" || n == "excreta" || n == "urine"; }
bool is_contents(const std::string& n) { return n == "si_cont" || n == "uli_cont" || n == "ub_cont"; }

// Blanks inside the trimmed name become "_"; letter case is kept.
std::string blank2u(const std::string& field) {
  std::string s = rtrim(field);
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

// Region of a receiver name: a final "_" and one character are cut, then at most 8 characters.
std::string region_of(const std::string& name) {
  // A suffix is one character after "_": "T_Bone-S_i" is cut to 8 characters, "T_Bone-S", and
  // "liver_i" to "liver".
  size_t L = name.size();
  if (L >= 2 && name[L - 2] == '_') L -= 2;
  return name.substr(0, std::min<size_t>(L, 8));
}

std::string def_path(const RunContext& ctx, const std::string& file) {
  return rtrim(ctx.BioDir) + rtrim(file);
}

// Park a sink in its holding slot.
void park_sink(ModelState& model, const std::string& n) {
  if (n == "excreta") model.compnam[kSlotExcreta] = n;
  if (n == "feces") model.compnam[kSlotFeces] = n;
  if (n == "urine") model.compnam[kSlotUrine] = n;
}

void set_owner(ModelState& model, int idx, int m) {
  // The first member to claim a compartment keeps it; 0 means no owner yet. DATABIO and IODINX2
  // skip transfer lines whose donor belongs to a later member.
  if (model.compown[idx] == 0) model.compown[idx] = m;
}

[[noreturn]] void zero_length(RunContext& ctx, const std::string& who, const std::string& file, bool donor,
                              const std::string& d, const std::string& r) {
  fatal(ctx, {" Error in " + who + "; reading file " + rtrim(file),
              donor ? " Encounter a zero length compartment." : " Encounter a zero length compartment",
              d + " -> " + r});
}

[[noreturn]] void sink_donor(RunContext& ctx, const std::string& d) {
  fatal(ctx, {" Error " + d + " as a donor compartment!"});
}

// Header traces shared by the two first-pass readers.
void trace_ages(RunContext& ctx, const DefFile& f, const std::string& title) {
  trace(ctx, title);
  trace(ctx, " Number of ages =" + ff::fmt("(I3)", f.nage()));
  trace(ctx, " Agegroup    Age");
}

// First pass of a member's own file (TIMEBIO) or of the iodine daughter (IODINX1).
void first_pass(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m,
                bool iodine) {
  const std::string routine = iodine ? "IODINX1" : "TIMEBIO";
  const std::string who = iodine ? "iodinx1" : "timebio";
  // 1. Open the file and record it.
  model.nmemcomp[m] = 0;
  const std::string path = locate_model_file(ctx, file, def_path(ctx, file), "path",
                                             "DEF file rd in subr. " + routine + "  was:", true);
  DefFile f(ctx, path, routine);
  trace_ages(ctx, f, iodine ? " In IODINX1 Routine ...." : " In TIMEBIO Routine ....");
  // 2. Ages of the file join the age grid.
  for (int k = 0; k < f.nage(); ++k) {
    trace(ctx, ff::fmt("(A8,I5)", pad(f.labels()[k], 8), f.ages()[k]));
    add_grid_age(ctx, model, f.ages()[k], routine);
  }
  // 3. A radon member starts from the rows of the member before it.
  if (!iodine && m != 1 && chain.name[m].rfind("Rn", 0) == 0) {
    model.nmemcomp[m] = model.nmemcomp[m - 1];
    model.memcomp[m] = model.memcomp[m - 1];
  }
  // 4. Compartments in order of first appearance.
  DefTransfer t;
  // Only the names are used on this pass; rates cannot be placed before the age grid is complete.
  // A donor other than blood is not entered for a non-iodine member: it gets its index from a line
  // where it is the receiver.
  while (f.next(t, false)) {
    const std::string d = model_name(t.donor);
    const std::string r = model_name(t.receiver);
    if (d.empty()) zero_length(ctx, who, file, true, t.donor, t.receiver);
    if (is_sink(d)) sink_donor(ctx, d);
    if (d == "blood") {
      const int i = add_comp(ctx, model, d, routine);
      add_row(ctx, model, m, d, routine);
      set_owner(model, i, m);
    } else if (iodine) {
      // The daughter formed in a compartment of the member before it.
      if (model.nmemcomp[m - 1] == 0) fatal(ctx, {" Error in invect2,  no elements in array"});
      if (find_exact(model.memcomp[m - 1], model.nmemcomp[m - 1], d) > 0) {
        // The daughter's row takes the donor under its plain name, without _i, and the owner is
        // left as it is. IODINX2 relies on this row entry to see that the daughter's file empties
        // the compartment.
        add_comp(ctx, model, d, routine);
        add_row(ctx, model, m, d, routine);
      }
    }
    if (r.empty()) zero_length(ctx, who, file, false, t.donor, t.receiver);
    if (is_sink(r)) {
      park_sink(model, r);
    } else if (r == "blood") {
      set_owner(model, add_comp(ctx, model, r, routine), m);
    } else if (iodine) {
      std::string name = r;
      if (!is_contents(r)) {
        if (r.size() > 8)
          fatal(ctx, {" **** FATAL ERROR in subr. IODINX1: compartment " + r + " of file " + rtrim(file),
                      "      is longer than 8 characters and cannot take the suffix _i ****"});
        // "liver" becomes "liver_i", so the daughter's own compartment stays apart from the
        // parent's. Eight characters and the suffix fill the ten columns that the traces allow for
        // a name.
        name = r + "_i";
      }
      add_row(ctx, model, m, name, routine);
      set_owner(model, add_comp(ctx, model, name, routine), m);
    } else {
      const int i = add_comp(ctx, model, r, routine);
      // Contents get an index and an owner here but no row; DATABIO adds the row when they turn up
      // as a donor.
      if (!is_contents(r)) add_row(ctx, model, m, r, routine);
      set_owner(model, i, m);
    }
  }
  // 5. Trace of the compartment list.
  for (int i = 1; i <= kMaxComp; ++i)
    if (!model.compnam[i].empty() && model.compnam[i][0] != ' ')
      trace(ctx, ff::fmt("(I3,1X,A)", i, model.compnam[i]));
}

void trace_def_header(RunContext& ctx, const DefFile& f, const std::string& file) {
  trace(ctx, " File = " + rtrim(file) + " Number of ages =" + ff::fmt("(I3)", f.nage()));
  trace(ctx, " Agegroup    Age");
  for (int k = 0; k < f.nage(); ++k) trace(ctx, ff::fmt("(A8,I5)", pad(f.labels()[k], 8), f.ages()[k]));
  trace(ctx, " Transfer Coefficients");
}

// Transfer number of a pair: the existing one, else the next free number.
int pair_number(RunContext& ctx, ModelState& model, int d, int r, const std::string& routine) {
  // Members share the number of a pair; their rates stay apart by the last index of trate. 0 means
  // that the pair has no number yet.
  if (model.irmatrix[d][r] == 0) model.irmatrix[d][r] = next_transfer(ctx, model, routine);
  return model.irmatrix[d][r];
}

void store_rates(ModelState& model, int t, int m, const std::vector<float>& g) {
  for (int k = 1; k <= model.nagegrid; ++k) model.trate[t][k][m] = g[k];
}

void trace_rates(RunContext& ctx, const std::string& d, const std::string& r, const std::vector<float>& g) {
  if (!ctx.trace) return;
  std::string line = ff::fmt("(A10,A,A10)", pad(d, 10), " ->", pad(r, 10));
  for (size_t k = 1; k < g.size(); ++k) line += ff::fmt("(1PE10.3)", g[k]);
  trace(ctx, line);
}

std::string fractions_line(const std::string& name, char sign, int regmem, const char* what,
                           const std::array<float, kStdAges + 1>& v) {
  return ff::fmt("(A8,1X,A1,I3,A,1P,6E9.2)", pad(name, 8), sign, regmem, what, v[1], v[2], v[3], v[4], v[5], v[6]);
}

[[noreturn]] void other_mass_fatal(RunContext& ctx, float mass, int j) {
  static const char* const kAge[kStdAges + 1] = {"", "newborn", "1 year", "5 years", "10 years", "15 years",
                                                  "adult"};
  fatal(ctx, {" **** FATAL ERROR: computed mass for source \"other\" is negative or zero;",
              "      mass =" + ff::fmt("(1PE11.3)", mass) + " in subroutine DATABIO; Age = \"" +
                  pad(kAge[j], 20) + "\" ****"});
}

// "Other" of member m: regions flagged as counted in "Other" that the file does not model
// are lumped into it with their mass fractions (DATABIO step 5).
void other_tissue(RunContext& ctx, ModelState& model, const Chain& chain, int m,
                  const std::vector<std::string>& defsour, bool surf, bool vol) {
  auto in_defsour = [&](const std::string& n) {
    for (const auto& s : defsour)
      if (lower(s) == lower(n)) return true;
    return false;
  };
  const std::array<float, kStdAges + 1> mass_m = OTHMASS(model, defsour, surf, vol);
  // Later members divide by this mass too, so member 1 must be processed before them. For m = 1
  // the two masses are the same.
  if (m == 1) model.biocarry.OthMass1 = mass_m;
  const auto& mass_1 = model.biocarry.OthMass1;
  auto& f0 = model.f_Oth[m];
  auto add = [&](int s, const std::array<float, kStdAges + 1>& by) {
    // All ages are checked before any list is changed, and the negated test also refuses a NaN.
    for (int j = 1; j <= kStdAges; ++j)
      if (!(by[j] > 0.0f)) other_mass_fatal(ctx, by[j], j);
    const int k = ++model.nothlist[m];
    model.othlist[m][k] = model.csour[s];
    model.othsrc[m][k] = s;
    std::array<float, kStdAges + 1> fr{};
    for (int j = 1; j <= kStdAges; ++j) {
      // A region of mass 300 in an "Other" of 60000 gets 0.005. Entry 0 sums the fractions of all
      // lumped regions, which the last loop of other_tissue needs.
      fr[j] = model.srcmap.mass[s][j] / by[j];
      f0[j][k] = fr[j];
      f0[j][0] += fr[j];
    }
    return fr;
  };
  for (int q = 1; q <= model.srcmap.nflag; ++q) {
    const int s = model.srcmap.flagged[q];
    const std::string& name = model.csour[s];
    const bool c = in_defsour(name);
    // 0 when no file read so far has the region as a receiver, else the first member whose file
    // has it. DATABIO sets it for member m before this runs.
    const int rm = model.biocarry.regmem[s];
    const bool P = rm == 1;
    const bool is_other = lower(rtrim(name)) == "other";
    const auto& mass_s = model.srcmap.mass[s];
    if (m == 1) {
      if (!c) log_line(ctx, fractions_line(name, '-', rm, " f_Oth", add(s, mass_1)));
      else if (!is_other) log_line(ctx, fractions_line(name, '+', rm, " Mass ", mass_s));
      continue;
    }
    // The divisor depends on who modelled the region first. A region first modelled by member 2 is
    // divided by member 1's mass, both for member 2 itself and for a member 3 that lacks it; one
    // modelled by member 1, or by nobody, is divided by member m's own mass when m lacks it. One
    // that both member 1 and m model is not lumped.
    if (!c && !P && rm == 0) log_line(ctx, fractions_line(name, '-', rm, " f_Oth", add(s, mass_m)));
    else if (!c && !P && rm > 1) log_line(ctx, fractions_line(name, '-', rm, " f_Oth", add(s, mass_1)));
    else if (!c && P) log_line(ctx, fractions_line(name, '-', rm, " f_Oth", add(s, mass_m)));
    else if (c && !P) log_line(ctx, fractions_line(name, '+', rm, " f_Oth", add(s, mass_1)));
    else if (c && P && !is_other) log_line(ctx, fractions_line(name, '+', rm, " Mass ", mass_s));
  }
  log_line(ctx, fractions_line("Other", '+', m, " Mass ", mass_m));
  for (int j = 1; j <= kStdAges; ++j) {
    // Entry 0 held the sum until now and becomes what is left for "Other" itself: a sum of 0.25
    // leaves 0.75. A remainder under 1e-6, or below zero through rounding, becomes 0.
    const float rest = 1.0f - f0[j][0];
    f0[j][0] = rest < 1e-6f ? 0.0f : rest;
  }
  (void)chain;
}

// Rates of the model's compartments C of member m-1 that member m lacks: removal to blood.
void missing_removal(RunContext& ctx, ModelState& model, const Chain& chain, int m) {
  const int blood = find_comp(model, "blood");
  const std::string member = rtrim(chain.name[m]);
  for (int q = 1; q <= model.nmemcomp[m - 1]; ++q) {
    const std::string C = model.memcomp[m - 1][q];
    // Row m has its names from the first pass and from the transfer lines just read, so DATABIO
    // must call this after them.
    if (in_row(model, m, C)) continue;
    trace(ctx, " Following compartment is part of other");
    trace(ctx, C + " --> " + "blood");
    const std::string head = "No removal of " + member + " from compartment " + rtrim(C) + " is provided.";
    console_line(ctx, " " + head);
    console_line(ctx, " Options included:");
    console_line(ctx, "     a. No biological removal.");
    console_line(ctx, "     b. Prompt transfer to blood.");
    console_line(ctx, "     c. Abort and correct files.");
    console_line(ctx, " ");
    const std::string a =
        ask_choice(ctx, "Use: a. No removal, b. Prompt removal, c. Abort -> ", {"a", "b", "c"}, "b");
    if (a == "c") {
      log_line(ctx, head);
      log_line(ctx, " User elected to abort.");
      stop();
    }
    // Choice a stores a zero rate, so the pair has a number but moves nothing; b stores 1000, the
    // same value that IODINX2 uses for prompt removal.
    const float rate = a == "a" ? 0.0f : 1000.0f;
    // A list-directed line: a leading blank, the texts at their lengths, the rate as G15.9-like.
    log_line(ctx, " " + pad(chain.name[m], 7) + " removal from compartment " + pad(C, 10) + " set to" +
                      (rate == 0.0f ? "   0.00000000    " : "   1000.00000    "));
    const int c = find_comp(model, C);
    if (c == 0 || blood == 0) continue;
    const int t = pair_number(ctx, model, c, blood, "DATABIO");
    // With C in row m, the question comes up again for the next member if its own row lacks C.
    add_row(ctx, model, m, C, "DATABIO");
    for (int k = 1; k <= model.nagegrid; ++k) model.trate[t][k][m] = rate;
  }
}

}  // namespace

void TIMEBIO(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m) {
  first_pass(ctx, model, chain, file, m, false);
}

// m must be at least 2, since first_pass looks up each donor but blood in row m - 1.
void IODINX1(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m) {
  first_pass(ctx, model, chain, file, m, true);
}

void DATABIO(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m) {
  // 1. Start of the member.
  trace(ctx, "DATABIO: number of transfers =" + ff::fmt("(I3)", model.ntran));
  if (m == 1) {
    // Member 1 clears the lists of all members, so reading it after another would wipe that
    // member's fractions and regions.
    model.nothlist.fill(0);
    for (auto& mm : model.f_Oth)
      for (auto& row : mm) row.fill(0.0f);
    model.biocarry.regmem.fill(0);
  }
  model.nothlist[m] = 0;
  for (auto& row : model.f_Oth[m]) row.fill(0.0f);
  std::vector<std::string> defsour;
  bool surf = false, vol = false;
  // 2. The file's own ages.
  const std::string path =
      locate_model_file(ctx, file, def_path(ctx, file), "path", "DEF file rd in subr. DATABIO  was:", false);
  DefFile f(ctx, path, "DATABIO");
  trace_def_header(ctx, f, file);
  // 3. Transfer lines.
  DefTransfer t;
  while (f.next(t, true)) {
    const std::string dn = blank2u(t.donor);
    const std::string rn = blank2u(t.receiver);
    const int d = find_comp(model, dn);
    const int r = find_comp(model, rn);
    if (d == 0 || r == 0) continue;
    if (model.compown[d] > m) continue;
    if (!in_row(model, m, lower(dn))) add_row(ctx, model, m, lower(dn), "DATABIO");
    // Region of the receiver; a bone region sets its flag.
    size_t L = rn.size();
    if (L >= 2 && rn[L - 2] == '_') L -= 2;
    const std::string region = rn.substr(0, std::min<size_t>(L, 8));
    const std::string lr = lower(rn);
    if (L > 2) {
      // Two characters are cut from the front and any suffix from the end: "C_Bone-S_1" has L = 8
      // and leaves "bone-s".
      const std::string tail = lr.substr(2, L - 2);
      if (tail == "bone-s") surf = true;
      if (tail == "bone-v") vol = true;
    }
    // "cont" starts at index 3 in "si_cont" and "ub_cont" and at 4 in "uli_cont"; these receivers,
    // like blood and the sinks, are kept out of defsour.
    auto cont_at = [&](size_t from) { return lr.size() >= from + 4 && lr.compare(from, 4, "cont") == 0; };
    const bool excluded = lr.rfind("excret", 0) == 0 || lr.rfind("blood", 0) == 0 || lr.rfind("feces", 0) == 0 ||
                          lr.rfind("urine", 0) == 0 || cont_at(3) || cont_at(4);
    if (!excluded) {
      bool seen = false;
      for (const auto& s : defsour) seen = seen || lower(s) == lower(region);
      // The spelling of the file is kept, since OTHMASS compares the bone names with their exact
      // case.
      if (!seen) defsour.push_back(region);
      int s = 0;
      for (int i = 1; i <= model.nSOrg && s == 0; ++i)
        if (lower(rtrim(model.csour[i])) == lower(region)) s = i;
      // An unknown region is reported but not fatal: once wait_enter returns, the rates of the
      // line are stored all the same. It stays in defsour, where OTHMASS passes over it.
      if (s == 0) {
        std::vector<std::string> lines{"Reading file: " + rtrim(path),
                                       "Compartment: " + pad(region, 8) + " is not in csour",
                                       "Csour contains the following compartments:"};
        std::string names;
        for (int i = 1; i <= model.nSOrg; ++i) names += pad(model.csour[i], 8);
        lines.push_back(names);
        for (const auto& l : lines) log_line(ctx, " " + l);
        for (const auto& l : lines) console_line(ctx, " " + l);
        wait_enter(ctx);
      } else if (model.biocarry.regmem[s] == 0) {
        model.biocarry.regmem[s] = m;
      }
    }
    const int n = pair_number(ctx, model, d, r, "DATABIO");
    const std::vector<float> g = onto_grid(model, f.ages(), t.rates);
    store_rates(model, n, m, g);
    trace_rates(ctx, t.donor, t.receiver, g);
  }
  // 4. Count of the member's systemic regions.
  log_line(ctx, ff::fmt("(I3,1X,A7,A,I3)", m, pad(chain.name[m], 7), ": Number of systemic compartments; excluding blood =",
                        static_cast<int>(defsour.size())));
  // 5. Regions lumped into "Other".
  bool has_other = false;
  for (const auto& s : defsour) has_other = has_other || lower(s) == "other";
  // Without an "Other" receiver, or with a single member, nothlist[m] and f_Oth[m] stay at zero.
  if (chain.nspec > 1 && has_other) other_tissue(ctx, model, chain, m, defsour, surf, vol);
  // 6. Compartments of the member before it that this member's file does not empty.
  if (m > 1) missing_removal(ctx, model, chain, m);
}

void IODINX2(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& file, int m) {
  // 1. Header.
  trace(ctx, "IODINX2: number of transfers =" + ff::fmt("(I3)", model.ntran));
  const std::string path =
      locate_model_file(ctx, file, def_path(ctx, file), "path", "DEF file rd in subr. IODINX2  was:", false);
  DefFile f(ctx, path, "IODINX2");
  trace_def_header(ctx, f, file);
  const int blood = find_comp(model, "blood");
  // 2. Prompt transfer to blood of the daughter formed in the parent's compartments.
  if (blood > 0) {
    for (int c = 1; c <= model.ncomp; ++c) {
      // Only pairs without a number are filled here; one that has a number may get its rate in
      // step 5. The step comes before the file's transfers, so a rate from the file for the same
      // pair replaces the 1000.
      if (c == blood || model.compown[c] != 1 || model.irmatrix[c][blood] != 0) continue;
      const int t = pair_number(ctx, model, c, blood, "IODINX2");
      for (int k = 1; k <= model.nagegrid; ++k) model.trate[t][k][m] = 1000.0f;
    }
  }
  // 3. The daughter's own transfers, in its suffixed compartments.
  auto suffixed = [](const std::string& n) {
    const std::string l = lower(n);
    return (l == "ub_cont" || l == "uli_cont" || l == "si_cont" || l == "blood") ? n : n + "_i";
  };
  std::vector<std::string> counted;
  auto count = [&](const std::string& n) {
    // Donors and receivers both count, once for each region: the suffix is cut, so "liver_i"
    // counts as "liver".
    std::string l = lower(region_of(n));
    if (l.rfind("excret", 0) == 0 || l.rfind("blood", 0) == 0) return;
    if (std::find(counted.begin(), counted.end(), l) == counted.end()) counted.push_back(l);
  };
  DefTransfer t;
  while (f.next(t, true)) {
    const std::string dn = suffixed(blank2u(t.donor));
    const std::string rn = suffixed(blank2u(t.receiver));
    // Row m was built by IODINX1, which enters "liver_i" when the file has liver as a receiver. A
    // suffixed donor that is nowhere a receiver is therefore passed over.
    if (!in_row(model, m, lower(dn))) continue;
    const int d = find_comp(model, dn);
    const int r = find_comp(model, rn);
    if (d == 0 || r == 0 || model.compown[d] > m) continue;
    count(dn);
    count(rn);
    const int n = pair_number(ctx, model, d, r, "IODINX2");
    const std::vector<float> g = onto_grid(model, f.ages(), t.rates);
    store_rates(model, n, m, g);
    trace_rates(ctx, t.donor, t.receiver, g);
  }
  // 4. Count of the daughter's systemic regions.
  log_line(ctx, ff::fmt("(1X,A7,A,I3)", pad(chain.name[m], 7), ": Number of systemic compartments; excluding blood =",
                        static_cast<int>(counted.size())));
  // 5. Compartments of the member before it that the daughter does not model: prompt removal
  //    to blood on the pair's existing number (the parent's own rate on it stays).
  for (int q = 1; q <= model.nmemcomp[m - 1]; ++q) {
    const std::string C = model.memcomp[m - 1][q];
    // The plain name is in row m when the daughter's file has C as a donor; an entry with _i does
    // not match it.
    if (in_row(model, m, C)) continue;
    trace(ctx, " Following compartment is part of other");
    trace(ctx, C + " --> " + "blood");
    log_line(ctx, ff::fmt("(A,A7,A,A10,A)", " Removal of ", pad(chain.name[m], 7), " from compartment ", pad(C, 10),
                          " is not considered."));
    const int c = find_comp(model, C);
    if (c == 0 || blood == 0) continue;
    const int n = pair_number(ctx, model, c, blood, "IODINX2");
    for (int k = 1; k <= model.nagegrid; ++k) model.trate[n][k][m] = 1000.0f;
  }
}

std::array<float, kStdAges + 1> OTHMASS(const ModelState& model, const std::vector<std::string>& defsour,
                                        bool surface, bool volume) {
  const auto& sm = model.srcmap;
  std::array<float, kStdAges + 1> sum{};
  for (const auto& raw : defsour) {
    const std::string name = rtrim(raw);
    if (lower(name) == "other") continue;
    // These four are not taken off one by one: the bone volume is subtracted once below when
    // either flag is set.
    if (name == "C_Bone-S" || name == "T_Bone-S" || name == "C_Bone-V" || name == "T_Bone-V") continue;
    int s = 0;
    for (int i = 1; i <= model.nSOrg && s == 0; ++i)
      if (lower(rtrim(model.csour[i])) == lower(name)) s = i;
    if (s == 0) continue;
    bool flagged = false;
    for (int q = 1; q <= sm.nflag; ++q) flagged = flagged || sm.flagged[q] == s;
    if (!flagged) continue;
    for (int j = 1; j <= kStdAges; ++j) sum[j] += sm.mass[s][j];
  }
  std::array<float, kStdAges + 1> other{};
  for (int j = 1; j <= kStdAges; ++j) {
    // With body tissue 70000, contents 1000 and modelled regions 4000 the rest is 65000; a bone
    // volume of 5000 would bring it to 60000. A result of zero or less is returned as it is and is
    // refused only in other_tissue, when a region is divided by it.
    other[j] = sm.BodyTis[j] - sm.HtCont[j] - sum[j];
    if (surface || volume) other[j] -= sm.BoneVol[j];
  }
  return other;
}

}  // namespace qiro::torvale
