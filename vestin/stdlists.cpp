/*
 * Reads the standard names of sources, targets and age groups, and finds the indices of the
 * regions that the computation treats by name. RdStd fills the lists in st.std, and LookUpFixed
 * then searches them through FIndex and keeps the results in st.fx. LookUpFixed therefore has to
 * run after RdStd and after the request's icrp66 value is set. A names file that cannot be read
 * ends the run with a message that depends on the kind of error.
 */
#include "vestin/stdlists.h"

#include "support/stdnames.h"
#include "vestin/request.h"
#include "vestin/runio.h"
#include "vestin/text.h"

namespace qiro::vestin {
namespace {

// The message of a standard names file that cannot be read; ends the run.
[[noreturn]] void std_names_fatal(State& st, const qiro::StdNamesError& e) {
  const std::string dq = "\"", six = "      ";
  const std::string head = " **** FATAL ERROR in standard input file " + pad(st.std.file, 12);
  using E = qiro::StdNamesError::Kind;
  // The cases have no break because st.msg.fatal ends the run; if it returned, control would run
  // on into the next message. Only the three end-of-file kinds leave the switch, and they share
  // the message below it.
  switch (e.kind) {
    case E::cannot_open:
      st.msg.fatal({"", head + ": file could not be opened ****", ""});
    case E::source_header:
    case E::target_header:
    case E::age_header: {
      std::string expected = e.kind == E::source_header   ? "source regions"
                             : e.kind == E::target_header ? "target regions"
                                                            : "age names     ";
      st.msg.fatal({"", head + ": unexpected header;",
                    six + "header read was " + dq + pad(e.header_read, 14) + dq + "; expected header to be " + dq +
                        pad(expected, 14) + dq + "****",
                    ""});
    }
    // The numbers printed here and in the next two cases must agree with kMaxSources, kMaxTargets
    // and kMaxStdAge. For sources, last_name is shown as entry 60 and extra_line as entry 61, the
    // first one too many.
    case E::too_many_sources:
      st.msg.fatal({"", head + ": too many source regions",
                    six + "(maximum =" + ifield(60, 3) + ") or " + dq + "end sour" + dq + " delimiter missing.  Source regions read",
                    six + "as numbers" + ifield(60, 3) + " and" + ifield(61, 3) + " were " + dq + pad(e.last_name, 8) + dq + " and " + dq +
                        pad(e.extra_line, 8) + dq + " ****",
                    ""});
    case E::too_many_targets:
      st.msg.fatal({"", head + ": too many target regions",
                    six + "(maximum =" + ifield(37, 3) + ") or " + dq + "end targ" + dq + " delimiter missing.  Target regions read",
                    six + "as numbers" + ifield(37, 3) + " and" + ifield(38, 3) + " were " + dq + pad(e.last_name, 8) + dq + " and " + dq +
                        pad(e.extra_line, 8) + dq + " ****",
                    ""});
    case E::too_many_ages:
      st.msg.fatal({"", head + ": too many age groups",
                    six + "(max=" + ifield(8, 2) + ") or " + dq + "end age names" + dq + " delimiter missing.  Age groups read as numbers",
                    six + ifield(8, 2) + " and" + ifield(9, 2) + " were " + dq + pad(e.last_name, 20) + dq + " and " + dq +
                        pad(e.extra_line, 20) + dq + " ****",
                    ""});
    case E::sources_end_of_file:
    case E::targets_end_of_file:
    case E::ages_end_of_file:
      break;
  }
  std::string what = e.kind == E::sources_end_of_file   ? "source regions"
                     : e.kind == E::targets_end_of_file ? "target regions"
                                                        : "age names";
  st.msg.fatal({"", head + ": unexpected end of data", six + "while reading " + what + " ****", ""});
}

}  // namespace

void RdStd(State& st) {
  // Kept in the state because SeeHead writes this path into each header.
  st.std_path = data_path(st, "StdNames.txt");
  qiro::StdNames sn;
  try {
    sn = qiro::read_std_names(st.std_path, qiro::vestin_std_rules());
  } catch (const qiro::StdNamesError& e) {
    // Does not return, so the loops below run only after a complete read.
    std_names_fatal(st, e);
  }
  // Slot 0 stays unused: the first source in the file gets standard index 1. The arrays have a
  // fixed size, so the reader has to refuse longer lists before this point.
  for (std::size_t i = 0; i < sn.sources.size(); ++i) {
    st.std.src[i + 1] = pad(sn.sources[i].lower, 8);
    st.std.src_w[i + 1] = pad(sn.sources[i].name, 8);
  }
  for (std::size_t i = 0; i < sn.targets.size(); ++i) {
    st.std.tgt[i + 1] = pad(sn.targets[i].lower, 8);
    st.std.tgt_w[i + 1] = pad(sn.targets[i].name, 8);
  }
  for (std::size_t i = 0; i < sn.ages.size(); ++i) {
    // Ages are 20 columns wide. SeeTab prints this lower-case form in the page titles, while
    // SeeHead lists the names as written.
    st.std.age[i + 1] = pad(sn.ages[i].lower, 20);
    st.std.age_w[i + 1] = pad(sn.ages[i].name, 20);
  }
}

// The results follow the order of the names file: if blood stands third among the sources, s_blood
// becomes 3. The lookup must be repeated whenever the lists change.
void LookUpFixed(State& st) {
  Fixed& f = st.fx;
  // The letter selects the list, so one name can have two unrelated indices; r_marrow and lng_tiss
  // are looked up both as source and as target.
  auto s = [&](const char* n) { return FIndex(st, n, "", 's', "Main", 0); };
  auto t = [&](const char* n) { return FIndex(st, n, "", 't', "Main", 0); };
  f.s_r_marrow = s("r_marrow");
  f.s_c_bone_s = s("c_bone-s");
  f.s_c_bone_v = s("c_bone-v");
  f.s_t_bone_s = s("t_bone-s");
  f.s_t_bone_v = s("t_bone-v");
  f.s_body_tis = s("body_tis");
  f.s_blood = s("blood");
  f.s_bt_soft = s("bt-soft");
  f.s_other = s("other");
  f.s_gb_cont = s("gb_cont");
  f.s_ub_cont = s("ub_cont");
  f.s_st_cont = s("st_cont");
  f.s_si_cont = s("si_cont");
  f.s_uli_cont = s("uli_cont");
  f.s_lli_cont = s("lli_cont");
  f.s_ht_cont = s("ht_cont");
  f.s_lng_cont = s("lng_cont");
  f.s_lng_tiss = s("lng_tiss");
  f.s_muscle = s("muscle");
  f.t_r_marrow = t("r_marrow");
  f.t_bone_sur = t("bone_sur");
  f.t_gb_wall = t("gb_wall");
  f.t_ub_wall = t("ub_wall");
  f.t_st_wall = t("st_wall");
  f.t_si_wall = t("si_wall");
  f.t_uli_wall = t("uli_wall");
  f.t_lli_wall = t("lli_wall");
  f.t_ht_wall = t("ht_wall");
  f.t_lng_tiss = t("lng_tiss");
  f.t_lung_tb = t("lung_tb");
  f.t_lung_p = t("lung_p");
  f.t_testes = t("testes");
  // Unless icrp66 is 1, the respiratory-tract fields keep their initial 0. Standard indices start
  // at 1, so 0 stands for no region.
  if (st.req.icrp66 != 1) return;
  f.s_et1_sur = s("et1-sur");
  f.s_et2_sur = s("et2-sur");
  f.s_et2_bnd = s("et2-bnd");
  f.s_et2_seq = s("et2-seq");
  f.s_ln_et = s("ln-et");
  f.s_bbi_gel = s("bbi-gel");
  f.s_bbi_sol = s("bbi-sol");
  f.s_bbi_bnd = s("bbi-bnd");
  f.s_bbi_seq = s("bbi-seq");
  f.s_bbe_gel = s("bbe-gel");
  f.s_bbe_sol = s("bbe-sol");
  f.s_bbe_bnd = s("bbe-bnd");
  f.s_bbe_seq = s("bbe-seq");
  f.s_ai = s("ai");
  f.s_ln_th = s("ln-th");
  f.t_et1_bas = t("et1-bas");
  f.t_et2_bas = t("et2-bas");
  f.t_ln_et = t("ln-et");
  f.t_bbi_bas = t("bbi-bas");
  f.t_bbi_sec = t("bbi-sec");
  f.t_bbe_sec = t("bbe-sec");
  f.t_ai = t("ai");
  f.t_ln_th = t("ln-th");
}

}  // namespace qiro::vestin
