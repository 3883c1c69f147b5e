/*
 * Gives a decay member its kinetics by rule, by rewriting its column of the rate table. The rules
 * work on the transfers already numbered in irmatrix, so the compartments, transfers and age grid
 * must be in place before they are called. Where a rule needs a way out of the body, the helpers
 * excreta and transfer look up the compartment and the pair first and register them only when
 * absent, and set_rate then writes one rate at all grid ages. In member_dialog each member first
 * gets a copy of member 1, which the chosen option then modifies.
 */
#include "torvale/memopts.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/fortran_format.h"
#include "support/messages.h"
#include "support/prompts.h"
#include "torvale/decay_access.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

// Small but not zero, so LUNGCLR, which takes 0 as "no rate set", leaves such a transfer alone.
constexpr float kNoRemoval = 1.0E-10f;
// Per day; 0.693 / 1000 d is a half-time of about one minute.
constexpr float kPrompt = 1000.0f;
constexpr float kKr83m = 36.362f;
constexpr float kRn222Bone = 0.423f;
// Per day; 0.693 / 100 d is a half-time of about ten minutes.
constexpr float kLungClear = 100.0f;
// Respiratory-tract compartments that a noble gas leaves (first three characters).
constexpr std::array<const char*, 5> kLung = {"ai_", "bbe", "bbi", "et2", "ln-"};

// Index of a compartment, 0 when absent or when the model is still empty.
int comp_index(RunContext& ctx, const ModelState& model, const std::string& name) {
  if (model.ncomp == 0) return 0;
  return INVECT(ctx, std::span<const std::string>(model.compnam), name, model.ncomp);
}

// An index of 0 means the sink is absent; compartment loops start at 1, so an absent sink never
// matches.
struct Sinks {
  int excreta = 0, urine = 0, feces = 0;
  bool is_sink(int c) const { return c == excreta || c == urine || c == feces; }
};

Sinks sinks(RunContext& ctx, const ModelState& model) {
  Sinks s;
  s.excreta = comp_index(ctx, model, "excreta");
  s.urine = comp_index(ctx, model, "urine");
  s.feces = comp_index(ctx, model, "feces");
  return s;
}

// "excreta", appended behind every other compartment when the model has none.
int excreta(RunContext& ctx, ModelState& model, const std::string& routine) {
  int ex = comp_index(ctx, model, "excreta");
  if (ex > 0) return ex;
  if (model.ncomp >= kMaxComp)
    fatal(ctx, {" **** FATAL ERROR in subr. " + routine + ": the model holds" + ff::fmt("(I3)", kMaxComp) +
                    " compartments;",
                "      compartment \"excreta\" cannot be added ****"});
  // The new name takes the last place, so the raised ncomp is its index.
  ADDNAME(ctx, std::span<std::string>(model.compnam), "excreta", 7, model.ncomp);
  return model.ncomp;
}

// Transfer c to d, numbered anew when the pair has none.
int transfer(RunContext& ctx, ModelState& model, int c, int d, const std::string& routine) {
  // Only the pair is registered here. The number is shared by all members, and the caller sets the
  // rate for its own member.
  int t = model.irmatrix[c][d];
  if (t == 0) {
    t = next_transfer(ctx, model, routine);
    model.irmatrix[c][d] = t;
  }
  return t;
}

void set_rate(ModelState& model, int t, int m, float rate) {
  for (int k = 1; k <= model.nagegrid; ++k) model.trate[t][k][m] = rate;
}

// Every compartment but the sinks to "excreta" at the given rate, with the trace lines.
void all_to_excreta(RunContext& ctx, ModelState& model, int m, float rate, const std::string& routine) {
  // "excreta" must exist before the sinks are looked up; otherwise its index would be 0 there and
  // the loop would give it a transfer to itself.
  const int ex = excreta(ctx, model, routine);
  const Sinks s = sinks(ctx, model);
  bool heading = false;
  for (int c = 1; c <= model.ncomp; ++c) {
    if (s.is_sink(c)) continue;
    const int t = transfer(ctx, model, c, ex, routine);
    // Other outflows of the compartment keep their rates and compete with this one: beside
    // outflows totalling 1 per day, a rate of 1000 takes 1000/1001, or 99.9 %.
    set_rate(model, t, m, rate);
    if (!heading) {
      trace(ctx, " itran, from      to  ");
      heading = true;
    }
    trace(ctx, ff::fmt("(I12)", t) + " " + pad(model.compnam[c], 10) + " --> " + pad(model.compnam[ex], 10));
  }
}

}  // namespace

// Copies only transfers that have a number at the time of the call; one registered later has to be
// given its rate for m separately.
void COPEM(RunContext& ctx, ModelState& model, int m, int j) {
  // Parents come first in chain order, so a member may only copy from an earlier one; m equal to j
  // is refused too.
  if (m <= j) {
    const std::vector<std::string> lines = {
        " Error encountered in routine COPEM.",
        ff::fmt("(A,I3,A,I3,A)", " The kinetics of decay product", j, " can not be copied to member", m, "."),
        " Check the biokinetic data files."};
    if (ctx.console) {
      for (const auto& l : lines) ctx.console->write_record(l);
      ctx.console->flush();
    }
    if (ctx.log && ctx.log->is_open()) {
      for (const auto& l : lines) ctx.log->write_line(l);
      ctx.log->flush();
    }
    stop();
  }
  for (int c = 1; c <= model.ncomp; ++c) {
    for (int d = 1; d <= model.ncomp; ++d) {
      const int t = model.irmatrix[c][d];
      if (t == 0) continue;
      for (int k = 1; k <= model.nagegrid; ++k) model.trate[t][k][m] = model.trate[t][k][j];
    }
  }
}

void NOREMOV(RunContext& ctx, ModelState& model, int m) {
  const Sinks s = sinks(ctx, model);
  for (int c = 1; c <= model.ncomp; ++c) {
    // Compartments without an owner or owned by another member are passed over, so member m keeps
    // its existing rates there and can still move.
    if (model.compown[c] != 1 || s.is_sink(c)) continue;
    for (int d = 1; d <= model.ncomp; ++d) {
      const int t = model.irmatrix[c][d];
      // Each existing outflow is slowed and none is added.
      if (t != 0) set_rate(model, t, m, kNoRemoval);
    }
  }
}

void PROMPTEX(RunContext& ctx, ModelState& model, int m) { all_to_excreta(ctx, model, m, kPrompt, "PROMPTEX"); }

void NOBLEGAS(RunContext& ctx, ModelState& model, int m, const std::string& name) {
  // Done before the name is tested, so "excreta" is registered even for a name that matches none
  // of the branches.
  const int ex = excreta(ctx, model, "NOBLEGAS");
  const std::string two = name.substr(0, 2), six = name.substr(0, 6);
  if (two == "Xe") {
    all_to_excreta(ctx, model, m, kPrompt, "NOBLEGAS");
  } else if (two == "Kr") {
    const float rate = six == "Kr-83m" ? kKr83m : kPrompt;
    const Sinks s = sinks(ctx, model);
    for (int c = 1; c <= model.ncomp; ++c) {
      if (s.is_sink(c)) continue;
      bool other_outflow = false;
      for (int d = 1; d <= model.ncomp; ++d) {
        const int t = model.irmatrix[c][d];
        if (t == 0 || d == ex) continue;
        // Unlike the xenon branch, krypton loses its other outflows, so what leaves the
        // compartment goes to "excreta" alone.
        set_rate(model, t, m, 0.0f);
        other_outflow = true;
      }
      // A compartment with no numbered outflow except one to "excreta" is left as it was. The test
      // is on the transfer number, not on the rate, so an outflow whose rate for m is already 0
      // counts too.
      if (other_outflow) set_rate(model, transfer(ctx, model, c, ex, "NOBLEGAS"), m, rate);
    }
  } else if (two == "Rn") {
    // Radon members other than Rn-222 keep this near-zero rate in every compartment, bone or not.
    // Existing outflows to other compartments are not changed for any radon member.
    float r1 = kNoRemoval, r2 = kNoRemoval;
    if (six == "Rn-222") {
      r1 = kPrompt;
      r2 = kRn222Bone;
    }
    const Sinks s = sinks(ctx, model);
    for (int c = 1; c <= model.ncomp; ++c) {
      if (s.is_sink(c)) continue;
      const std::string seven = model.compnam[c].substr(0, 7);
      const bool bone = seven == "c_bone-" || seven == "t_bone-";
      set_rate(model, transfer(ctx, model, c, ex, "NOBLEGAS"), m, bone ? r2 : r1);
    }
  }
}

void LUNGCLR(RunContext& ctx, ModelState& model, int m) {
  // "excreta" is created when absent, so the clearance always has a receiver.
  const int ex = excreta(ctx, model, "LUNGCLR");
  // No test for sinks is needed, since none of their names begins with a prefix in kLung.
  for (int c = 1; c <= model.ncomp; ++c) {
    const std::string three = model.compnam[c].substr(0, 3);
    bool lung = false;
    // Whole strings are compared, so each entry of kLung must be exactly three characters long to
    // match.
    for (const char* p : kLung) lung = lung || three == p;
    if (!lung) continue;
    if (model.irmatrix[c][ex] == 0) {
      set_rate(model, transfer(ctx, model, c, ex, "LUNGCLR"), m, kLungClear);
    } else {
      // Created for an earlier noble-gas member: this member gets the clearance too, unless
      // its own files already set a rate on the transfer.
      const int t = model.irmatrix[c][ex];
      bool unset = true;
      // One non-zero grid age is enough to keep the member's rates at all ages. A rate of 1000 set
      // earlier by NOBLEGAS therefore stays and is not lowered to 100.
      for (int k = 1; k <= model.nagegrid; ++k) unset = unset && model.trate[t][k][m] == 0.0f;
      if (unset) set_rate(model, t, m, kLungClear);
    }
  }
}

void member_dialog(RunContext& ctx, ModelState& model, const Chain& chain) {
  // Without a console only the menu is left out; the questions below are still put through
  // ask_choice.
  if (ctx.console) {
    ClrScr(*ctx.console);
    const std::string col11(10, ' ');
    for (const std::string& r : {std::string(), std::string(27, ' ') + "Member-by-Member Kinetics", std::string(),
                                 std::string("  Member-by-member default options:"),
                                 col11 + "a. No biological translocation.", col11 + "b. Prompt removal from body.",
                                 col11 + "c. Assign kinetics of first member.",
                                 std::string(" Respond to member-by-member query."), std::string()})
      console_line(ctx, r);
    ctx.console->flush();
  }
  for (int m = 2; m <= chain.nspec; ++m) {
    std::string nm = chain.name[m];
    nm.resize(7, ' ');
    const std::string answer = ask_choice(ctx, " " + nm + ":--> Options: a, b, c -->", {"a", "b", "c"}, "c");
    // The copy comes before the options because it would overwrite their rates. It also is the
    // whole of option c, and gives a and b a rate on the transfers they do not touch.
    COPEM(ctx, model, m, 1);
    if (answer == "a") NOREMOV(ctx, model, m);
    if (answer == "b") PROMPTEX(ctx, model, m);
  }
}

}  // namespace qiro::torvale
