// Decay chain of the parent, as TORVALE shows and uses it: built by the shared chain builder
// (support/decaychain.h), shown and logged with the 100-year table, and the Bateman sums of
// the solver, in TORVALE's single-precision chain table and with TORVALE's messages.
#include "torvale/chain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "platform/paths.h"
#include "support/decaydata.h"
#include "support/prompts.h"
#include "torvale/caseinput.h"
#include "torvale/decay_access.h"

namespace qiro::torvale {

namespace {

using decay::pad;

// A line to the console and the case log. A line that begins with a blank is a console
// record whose first column is the control column.
void both(RunContext& ctx, const std::string& line) {
  // Both sinks are optional: a null console or a null or closed log is skipped. The leading blank
  // picks the console call but stays in the text, so the log receives the line exactly as given,
  // blank included.
  if (ctx.console) {
    if (!line.empty() && line[0] == ' ')
      ctx.console->write_record(line);
    else
      ctx.console->write_line(line);
  }
  if (ctx.log && ctx.log->is_open()) ctx.log->write_line(line);
}

// The fraction of a chain listing: scientific, one decimal, exponent letter removed.
std::string fraction_text(float f) {
  // The format gives seven columns, for instance 1.0E+00 for a fraction of 1; dropping the letter
  // leaves 1.0+00, six columns, which keeps the columns of CHNLIST aligned.
  std::string s = ff::fmt("(1PE7.1)", f);
  const std::size_t e = s.find('E');
  if (e != std::string::npos) s.erase(e, 1);
  return s;
}

// Without a console there is nobody to wait for, so the run goes on. With one, the end of console
// input is fatal, because no later answer could be read either.
void wait_and_clear(RunContext& ctx) {
  if (!ctx.console) return;
  ctx.console->write_line("Press <Enter> to continue calculations.");
  ctx.console->flush();
  if (!ctx.console->read_line())
    fatal(ctx, {" **** FATAL ERROR in subr. BLDCHN: console input ended;", "      run is terminated ****"});
  ClrScr(*ctx.console);
}

}  // namespace

// ---------------------------------------------------------------- building

namespace {

[[noreturn]] void read_failed(RunContext& ctx, const std::string& what) {
  fatal(ctx, {" **** FATAL ERROR in subr. BLDCHN: can not read the decay data index;", "      " + what + " ****"});
}

// TORVALE's message for a fault of the shared builder; ends the run.
[[noreturn]] void build_failed(RunContext& ctx, const decay::ChainError& e) {
  using Kind = decay::ChainError::Kind;
  switch (e.kind) {
    case Kind::too_many_members:
      fatal(ctx, {" **** FATAL ERROR in subr. BLDCHN: too many chain members;",
                  "      the decay chain of " + e.nuclide + " has more than " + std::to_string(e.count) +
                      " members ****"});
    case Kind::too_many_branches:
      fatal(ctx, {" **** FATAL ERROR in subr. BLDCHN: too many pending branches;",
                  "      more than " + std::to_string(e.count) + " branches of the decay chain of " + e.nuclide +
                      " wait to be followed ****"});
    case Kind::order_not_settled: {
      // This fault is written straight to the log and console and stopped here rather than through
      // fatal, so it has no empty line ahead of it and no FATAL ERROR heading.
      const std::string line =
          " failure in order: greater than" + ff::fmt("(I3)", e.count) + " passes for " + e.nuclide + ".";
      if (ctx.log && ctx.log->is_open()) ctx.log->write_line(line);
      if (ctx.console) ctx.console->write_record(line);
      stop_run(1);
    }
    case Kind::unknown_unit:
    case Kind::bad_halflife:
      timest_failed(ctx, e);
  }
  stop_run(1);
}

// The shared chain table in TORVALE's single-precision one.
void copy_chain(const decay::DecayChain& d, Chain& chain) {
  // Only the energies and branching fractions are narrowed to float; the decay constants stay
  // double. Row and column 0 are never copied, since members count from 1.
  chain.nspec = d.n;
  for (int i = 1; i <= d.n; ++i) {
    chain.name[i] = d.name[i];
    chain.HalfLife[i] = d.HalfLife[i];
    chain.TUnit[i] = d.TUnit[i];
    chain.Ealpha[i] = static_cast<float>(d.Ealpha[i]);
    chain.Ebeta[i] = static_cast<float>(d.Ebeta[i]);
    chain.Egamma[i] = static_cast<float>(d.Egamma[i]);
    chain.lambda[i] = d.lambda[i];
    for (int j = 1; j <= d.n; ++j) chain.B[i][j] = static_cast<float>(d.B[i][j]);
  }
}

// TORVALE's chain table as the shared Bateman sums read it (parents from B).
decay::DecayChain shared_table(const Chain& chain) {
  decay::DecayChain d;
  // The copy is cut at the size of the shared table, so d.n can be smaller than chain.nspec;
  // callers that loop to nspec must allow for that, as PARENTS does. The parent lists are derived
  // again from the copied B, so a change to B takes effect at the next call.
  d.n = std::min(chain.nspec, decay::kMaxChainMembers);
  for (int i = 1; i <= d.n; ++i) {
    d.name[i] = chain.name[i];
    d.lambda[i] = chain.lambda[i];
    for (int j = 1; j <= d.n; ++j) d.B[i][j] = chain.B[i][j];
  }
  decay::PARENTS(d);
  return d;
}

}  // namespace

void BLDCHN(RunContext& ctx, Chain& chain, int& Trunc, const std::string& IndexPath) {
  // The reset comes before the stable-element return, so even that run leaves a clean B with only
  // the parent's own entry set and a zero decay constant. Fractions of an earlier case would
  // otherwise remain, as copy_chain writes only rows and columns 1 to n.
  for (auto& row : chain.B) row.fill(0.0f);
  chain.B[1][1] = 1.0f;
  chain.lambda[1] = 0.0;
  if (Trunc < 0) return;

  const std::string parent_name = pad(chain.name[1], 7);
  chain.IndexPath = IndexPath;
  decay::DecayIndex index;
  decay::DecayChain built;
  try {
    index.open(IndexPath);
    built = decay::BuildChain(index, parent_name);
  } catch (const decay::DecayError& e) {
    read_failed(ctx, e.what());
  } catch (const decay::ChainError& e) {
    // The index is closed before build_failed, because that call ends the run and the close
    // further down is then not reached.
    index.close();
    build_failed(ctx, e);
  }
  index.close();
  // An unknown parent is reported but does not end the run; the caller must test nspec for 0. The
  // name and half-life fields keep what they held, as copy_chain has not run yet.
  if (built.n == 0) {
    both(ctx, " " + rtrim(parent_name) + " is not in data base!");
    chain.nspec = 0;
    return;
  }
  copy_chain(built, chain);
  chain.parent_halflife = chain.HalfLife[1];
  chain.parent_unit = chain.TUnit[1];
  PARENTS(chain);
  ingrowth_parents(chain);
  // A parent without daughters needs no listing or truncation: Trunc keeps its entry value and the
  // cumulative energies are not filled in by this call.
  if (chain.nspec == 1) return;

  if (!ctx.batch) {
    const std::string title = rtrim(parent_name) + " Decay Chain:" + " Half-lives and Branching" + " Fractions";
    if (ctx.console) ctx.console->write_line(title);
    if (ctx.log && ctx.log->is_open()) {
      ctx.log->write_line("");
      ctx.log->write_line(title);
    }
    CHNLIST(ctx, chain);
    if (chain.nspec > 5) wait_and_clear(ctx);
  }
  // The table is computed in batch runs too, only without being shown, because TRUNCIX on the
  // cumulative energies depends on it.
  table_100y(ctx, chain, !ctx.batch);
  // A spontaneous fission entry in last place is left out, since table_100y stores zeros for it
  // instead of the running totals. With six members and Sf as the sixth, n is 5.
  const int n = chain.is_sf(chain.nspec) ? chain.nspec - 1 : chain.nspec;
  Trunc = TRUNCIX(chain.CumAlpha, chain.CumBeta, chain.CumGamma, n);
}

void PARENTS(Chain& chain) {
  const decay::DecayChain d = shared_table(chain);
  // The loop runs over all nspec members, not just d.n, so a member past the end of the shared
  // table gets a path count of 0 instead of a stale one.
  for (int j = 1; j <= chain.nspec; ++j) {
    chain.npath[j] = 0;
    if (j <= d.n)
      for (int i : d.parents[j]) chain.ipath[j][++chain.npath[j]] = i;
  }
}

void ingrowth_parents(Chain& chain) {
  // Old lists are emptied first, as the loop only appends. Unlike the decay-path parents, a parent
  // here may stand after its daughter in the chain; Sf and fractions of 1e-6 or less are left out,
  // so a branch of 5e-7 appears in B but feeds no ingrowth.
  for (auto& list : chain.ingrowth) list.clear();
  for (int j = 2; j <= chain.nspec; ++j)
    for (int i = 1; i <= chain.nspec; ++i)
      if (i != j && !chain.is_sf(i) && chain.B[i][j] > 1e-6f) chain.ingrowth[j].push_back(i);
}

void CHNLIST(RunContext& ctx, const Chain& chain) {
  both(ctx, "    Nuclide  Halflife    f1       Nuclide   f2       Nuclide   f3       Nuclide");
  for (int i = 1; i <= chain.nspec; ++i) {
    if (chain.is_sf(i)) continue;
    std::string line = " " + ff::fmt("(I2)", i) + " " + pad(chain.name[i], 7) + " " + pad(chain.HalfLife[i], 8) +
                       pad(chain.TUnit[i], 2);
    int shown = 0;
    // At most three daughters fit on a line, taken in member order and not by size of fraction; a
    // fourth is silently not listed. The test j == i also hides the artificial B[1][1] = 1 of the
    // parent.
    for (int j = 1; j <= chain.nspec && shown < 3; ++j) {
      if (j == i || chain.B[i][j] == 0.0f) continue;
      line += " " + fraction_text(chain.B[i][j]) + "->" + ff::fmt("(I2)", j) + " " + pad(chain.name[j], 7);
      ++shown;
    }
    both(ctx, line);
  }
}

void table_100y(RunContext& ctx, Chain& chain, bool show) {
  // 100 years of 365.25 days, in days to match decay constants in 1/d.
  constexpr double t = 36525.0;
  if (show) {
    both(ctx, rtrim(chain.name[1]) + ": Activity, Transformations, & Cumulative Energies (MeV) at 100y");
    both(ctx, "     Nuclide  T1/2        A(t)/Ao   intA/Ao(d)   Ealpha    Ebeta    Egamma");
  }
  // The shared table is built once for the whole loop; calling this namespace's BATEMAN instead
  // would rebuild it for each member.
  const decay::DecayChain d = shared_table(chain);
  float Ea = 0, Eb = 0, Eg = 0;
  for (int i = 1; i <= chain.nspec; ++i) {
    chain.CumAlpha[i] = chain.CumBeta[i] = chain.CumGamma[i] = 0.0f;
    if (chain.is_sf(i)) continue;
    const decay::Activity act = decay::BATEMAN(d, t, i);
    const float A = static_cast<float>(act.A), I = static_cast<float>(act.I);
    Ea += I * chain.Ealpha[i];
    Eb += I * chain.Ebeta[i];
    Eg += I * chain.Egamma[i];
    chain.CumAlpha[i] = Ea;
    chain.CumBeta[i] = Eb;
    chain.CumGamma[i] = Eg;
    if (show) {
      std::string ai = ff::fmt("(1P,2E12.5)", A, I);
      std::replace(ai.begin(), ai.end(), 'E', 'D');
      both(ctx, ff::fmt("(I4)", i) + " " + pad(chain.name[i], 7) + " " + pad(chain.HalfLife[i], 8) +
                    pad(chain.TUnit[i], 2) + ai + ff::fmt("(1P,3E9.2)", Ea, Eb, Eg));
    }
  }
}

int TRUNCIX(const MemberArray<float>& CumAlpha, const MemberArray<float>& CumBeta,
            const MemberArray<float>& CumGamma, int n) {
  return decay::TRUNCIX<float>(CumAlpha, CumBeta, CumGamma, n);
}

// ---------------------------------------------------------------- Bateman sums

double EXPSAFE(double x) { return decay::SafeExp(x); }

double EXPINT(double k, double t, double eps) { return decay::ExpInt(k, t, eps); }

void BATEMAN(const Chain& chain, float& A, float& AI, double t, int m, double eps) {
  // The whole table is copied and its parents derived on each call, so a caller with many times or
  // members does better to hold a shared table, as table_100y does.
  const decay::Activity act = decay::BATEMAN(shared_table(chain), t, m, eps);
  A = static_cast<float>(act.A);
  AI = static_cast<float>(act.I);
}

// ---------------------------------------------------------------- members kept

void chain_too_long(RunContext& ctx, const Chain& chain, int count) {
  const std::string limit = "TORVALE is limited to chains of length" + ff::fmt("(I3)", kMaxMembers) + ".";
  const std::string n = ff::fmt("(I3)", count);
  if (ctx.console) {
    ctx.console->write_line("    " + limit);
    ctx.console->write_line("    You selected" + n + " chain members.");
    ctx.console->write_line("    Use the CHAIN utility at the QIRO main menu to examine the " + rtrim(chain.name[1]) +
                            " chain.");
    ctx.console->flush();
  }
  if (ctx.log && ctx.log->is_open()) {
    ctx.log->write_line(" " + limit);
    ctx.log->write_line(" User selected" + n + " chain members.");
  }
  stop_run(1);
}

int members_kept(RunContext& ctx, const Chain& chain, int count) {
  // Clamping comes before the limit test: a request for 40 members of a 12-member chain becomes 12
  // and passes, and only a chain that is really that long can end the run. An nspec of 0 still
  // gives 1.
  count = std::clamp(count, 1, std::max(chain.nspec, 1));
  if (count > kMaxMembers) chain_too_long(ctx, chain, count);
  return count;
}

void batch_chain_length(RunContext& ctx, Chain& chain, int Trunc, int ChnLen) {
  // Only 0 means that no length was given; a negative ChnLen is taken as a request and clamped to
  // 1.
  chain.nspec = members_kept(ctx, chain, ChnLen != 0 ? ChnLen : Trunc);
}

// ---------------------------------------------------------------- truncation dialog

bool PREDEF(const RunContext& ctx, const Chain& chain, const std::string& SpecSuffix) {
  const std::string parent_file = rtrim(DEFNAME(chain.name[1], SpecSuffix));
  for (int j = 2; j <= chain.nspec; ++j) {
    const std::string& n = chain.name[j];
    // The f1 file uses the bare symbol, while the systemic name takes two characters as they
    // stand, hyphen included. For parent Ra-226 with a blank suffix, daughter Pb-214 needs Pb.gf1
    // and PbRa.def; a daughter K-40 would need K.gf1 and K-Ra.def.
    const std::string symbol = n.size() > 1 && n[1] == '-' ? n.substr(0, 1) : n.substr(0, 2);
    const std::string f1 = rtrim(ctx.F1Dir) + symbol + ".gf1";
    const std::string def = rtrim(ctx.BioDir) + n.substr(0, 2) + parent_file;
    if (!fs::file_exists(f1) || !fs::file_exists(def)) return false;
  }
  return true;
}

void CHNOPT(RunContext& ctx, Chain& chain, int Trunc, int& KinOpt, const std::string& SpecSuffix) {
  // Either form is three columns wide. For 5 the text is blank, 5, blank, and moving left two puts
  // the cursor on the digit, so that typing replaces the default shown.
  const std::string dflt = Trunc < 10 ? ff::fmt("(I2)", Trunc) + " " : ff::fmt("(I3)", Trunc);
  show_prompt(ctx, " Truncate chain: Enter index of last member or accept default ->" + dflt);
  CurLeft(ctx, Trunc < 10 ? 2 : 3);
  const std::string answer = read_answer(ctx);
  int value = 0;
  try {
    value = static_cast<int>(ff::read_int_field(answer.substr(0, std::min<std::size_t>(answer.size(), 6))));
  } catch (const ff::FormatError&) {
    value = 0;  // an answer that is not a number keeps the default
  }
  // An empty answer, zero or a negative number takes the default; a number beyond the chain is cut
  // back by members_kept.
  int count = value > 0 ? value : Trunc;
  if (count < 10) {
    CurLeft(ctx, 1);
    show_prompt(ctx, "  ");
  }
  chain.nspec = members_kept(ctx, chain, count);

  if (ctx.console) ClrScr(*ctx.console);
  KinOpt = 0;
  if (chain.nspec <= 1) return;
  const bool predefined = PREDEF(ctx, chain, SpecSuffix);
  if (!ctx.console) {  // no console to ask: the default answer
    KinOpt = predefined ? 1 : 0;
    return;
  }
  const std::string col6(5, ' '), col11(10, ' ');
  show(ctx, " ");
  show(ctx, " " + std::string(23, ' ') + "Biokinetics of Decay Chain Members");
  show(ctx, " ");
  show(ctx, " Options to address biokinetics of decay chain members:");
  show(ctx, " " + col6 +
                (predefined ? "1. Independent kinetics; user predefined files."
                            : "1. Independent kinetics N/A; predefined files not found."));
  show(ctx, " " + col6 + "2. Shared kinetics; ICRP-30 approach.");
  show(ctx, " " + col6 + "3. Member-by-member default options:");
  show(ctx, " " + col11 + "a. No biological translocation.");
  show(ctx, " " + col11 + "b. Prompt removal from body.");
  show(ctx, " " + col11 + "c. Assign kinetics of first member.");
  show(ctx, " ");
  const char pick = predefined
                        ? AskChoice(*ctx.console, "Use: 1. Independent, 2. Shared, or 3. Member specific -> ", '1',
                                    '2', '3', '1')
                        : AskChoice(*ctx.console, "Use: 2. Shared, or 3. Member specific -> ", '2', '3', '#', '2');
  // The menu numbers are not the stored codes: choice 2, shared, is stored as 0 and choice 3 as 2.
  KinOpt = pick == '1' ? 1 : pick == '2' ? 0 : 2;
}

}  // namespace qiro::torvale
