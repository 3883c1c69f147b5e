/*
 * Turns the region-mass file of one requested age slot into the masses that the energy sums divide
 * by. MassIn reads the target rows, then the source rows, resolves their names to standard indices
 * and forms "other" and "bt-soft" from what the request leaves over, so the request must have been
 * read first. It then stops the run if a requested region has an unusable mass. CkHead tests a
 * block's header and hands back the age text, which error messages later quote from the state.
 */
#include "vestin/masses.h"

#include <optional>

#include "platform/fortran_format.h"
#include "support/regmass.h"
#include "vestin/request.h"
#include "vestin/runio.h"
#include "vestin/text.h"

namespace qiro::vestin {
namespace {

const std::string dq = "\"", six = "      ";

// Quotes the slot's stored age text, so CkHead's result must already be in place.
[[noreturn]] void mass_fatal(State& st, const std::string& what, double m, int slot, const std::string& kind = "source") {
  st.msg.fatal({"", " **** FATAL ERROR: computed mass for " + kind + " " + dq + what + dq + " is negative or zero;",
                six + "mass =" + qiro::ff::fmt("(1PE11.3)", m) + " in subroutine MassIn; Age = " + dq +
                    pad(st.age_text[slot], 20) + dq + " ****",
                ""});
}

}  // namespace

std::string CkHead(State& st, int age_slot, std::string_view age_text, std::string_view label,
                   std::string_view caller, std::string_view expected) {
  std::string age = lower(pad(age_text, 20));
  std::string lab = lower(pad(label, 12));
  std::string who = pad(caller, 6);
  std::string file;
  if (who == "GammIn")
    file = age_file_name(st, "PSAFTX66.", age_slot);
  else if (who == "BetaIn" || who == "AlphIn")
    file = age_file_name(st, "ElAlphAF.", age_slot);
  else if (who == "MassIn")
    file = age_file_name(st, "RegMass.", age_slot);
  else
    st.msg.fatal({"", " **** FATAL LOGIC ERROR in subroutine CkHead; please contact authors ****", ""});
  // Only the label read is lower-cased, so the expected text must be passed in lower case. Both
  // sides are padded to 12 columns, which makes trailing blanks irrelevant.
  if (lab != pad(expected, 12))
    st.msg.fatal({"", " **** FATAL ERROR in standard input file " + pad(file, 12) + ": unexpected label in",
                  six + "header; label read was " + dq + lab + dq + "; expected label to be " + dq + pad(expected, 12) +
                      dq + ";",
                  six + "error is in " + who.substr(0, 4) + " input ****", ""});
  return age;
}

void MassIn(State& st, int slot) {
  std::string key = age_file_name(st, "RegMass.", slot);
  std::string path = data_path(st, key);
  // Slots count from zero; growing the lists on demand keeps the entries of slots already read.
  if (static_cast<int>(st.mass_paths.size()) <= slot) st.mass_paths.resize(slot + 1);
  if (static_cast<int>(st.age_text.size()) <= slot) st.age_text.resize(slot + 1);
  st.mass_paths[slot] = path;
  // The headers read before a fault are checked before the fault is named.
  qiro::RegMass rm;
  std::optional<qiro::RegMassError> fault;
  try {
    rm = qiro::read_region_masses(path);
  } catch (qiro::RegMassError& e) {
    // The partial data are moved out first, because the next statement moves the error object
    // itself into fault.
    rm = std::move(e.read);
    fault = std::move(e);
  }
  using Kind = qiro::RegMassError::Kind;
  const std::string file = pad(key, 12);
  auto read_error = [&](int block) {
    if (!fault || fault->block != block) return;
    if (fault->kind == Kind::cannot_open)
      st.msg.fatal({"", " **** FATAL ERROR in standard input file " + file + ": file could not be opened ****", ""});
    if (fault->kind == Kind::bad_number)
      st.msg.fatal({"", " **** FATAL ERROR in standard input file " + file + ": mass could not be read",
                    six + "in line " + std::to_string(fault->line) + ": " + dq + fault->text + dq + " ****", ""});
    st.msg.fatal({"", " **** FATAL ERROR in standard input file " + file + ": unexpected end of data",
                  six + "while reading " + (block == 1 ? "target" : "source") + " masses ****", ""});
  };
  if (fault && fault->kind == Kind::cannot_open) read_error(1);
  // With no target label read, CkHead would complain of a wrong label, so the read fault is named
  // instead.
  if (fault && fault->block == 1 && rm.targets.label.empty()) read_error(1);
  st.age_text[slot] = CkHead(st, slot, rm.targets.age_text, rm.targets.label, "MassIn", "mass target ");
  read_error(1);
  auto& mt = st.mass.tgt[slot];
  auto& ms = st.mass.src[slot];
  for (const auto& row : rm.targets.rows) {
    int t = FIndex(st, row.lower, "", 't', "MassIn", slot);
    mt[t] = row.mass;
  }
  if (fault && fault->block == 2 && rm.sources.label.empty()) read_error(2);
  st.age_text[slot] = CkHead(st, slot, rm.sources.age_text, rm.sources.label, "MassIn", "mass source ");
  read_error(2);

  const Fixed& f = st.fx;
  const Request& q = st.req;
  // Ends as body_tis minus ht_cont minus the requested sources that IsReqS accepts: 70 - 0.5 - 1.8
  // = 67.7 with one accepted source of 1.8. The order of the rows does not matter.
  double other = 0.0;
  for (const auto& row : rm.sources.rows) {
    int s = FIndex(st, row.lower, "", 's', "MassIn", slot);
    // A row for "other" itself is passed over: its mass is the one formed here, whatever the
    // file says and wherever the row stands.
    if (s == f.s_other) continue;
    ms[s] = row.mass;
    if (s == f.s_body_tis)
      other += row.mass;
    else if (s == f.s_ht_cont)
      other -= row.mass;
    else if (IsReqS(st, row.lower))
      other -= row.mass;
  }
  // One requested bone source takes both bone volumes out of "other". A requested volume was
  // subtracted in the loop, one not requested goes here; with t_bone-s alone, both are subtracted
  // here.
  if (!q.c_bone_v && (q.c_bone_s || q.t_bone_s || q.t_bone_v)) other -= ms[f.s_c_bone_v];
  if (!q.t_bone_v && (q.t_bone_s || q.c_bone_s || q.c_bone_v)) other -= ms[f.s_t_bone_v];
  ms[f.s_bt_soft] = ms[f.s_body_tis] - ms[f.s_c_bone_v] - ms[f.s_t_bone_v];
  if (q.other && other <= 0.0) mass_fatal(st, "other", other, slot);
  // Zero can remain only when "other" is not requested; -1 keeps a later division by it finite.
  if (other == 0.0) other = -1.0;
  ms[f.s_other] = other;

  // Sources whose mass divides an absorbed fraction must have a positive mass.
  const int divisors[] = {f.s_body_tis, f.s_bt_soft, f.s_r_marrow, f.s_gb_cont,  f.s_ub_cont,
                          f.s_st_cont,  f.s_si_cont, f.s_uli_cont, f.s_lli_cont, f.s_ht_cont};
  for (int s : q.sources) {
    int checked = s == f.s_blood ? f.s_body_tis : s;
    for (int d : divisors)
      if (checked == d && ms[d] <= 0.0) mass_fatal(st, rtrim(st.std.src[d]), ms[d], slot);
  }
  // Every region of the request has a mass in the SEE file's head, and a target's mass divides
  // its energies: none may be zero or below (nor too large for the head to show).
  for (int s : q.sources)
    if (s != f.s_other && !(ms[s] > 0.0 && ms[s] < 1.0e10)) mass_fatal(st, rtrim(st.std.src[s]), ms[s], slot);
  // Written as a negated range so that a NaN mass fails too.
  for (int t : q.targets)
    if (!(mt[t] > 0.0 && mt[t] < 1.0e10)) mass_fatal(st, rtrim(st.std.tgt[t]), mt[t], slot, "target");
}

}  // namespace qiro::vestin
