/*
 * Reads the user request file and fills st.req, turning region and age names into one-based
 * indices of the standard lists. The file is opened afresh by each of three entry points: ReqHead
 * takes the index path, ReqOpen settles the file name and looks ahead for respiratory regions, and
 * RdCalc reads the sections in their fixed order. RdCalc relies on the file name left in the
 * state, so one of the others must run before it. Broken structure stops the run, whereas repeated
 * or unknown names are reported and skipped. FIndex, IsReqS and age_file_name also serve the
 * readers of the standard data files.
 */
#include "vestin/request.h"

#include "platform/paths.h"
#include "platform/textfile.h"
#include "vestin/runio.h"
#include "vestin/text.h"

namespace qiro::vestin {
namespace {

const std::string dq = "\"";
const std::string six = "      ";


std::string req_file(const State& st) { return pad(st.req.file_name, 12); }

// Adds the framing blank lines, so callers pass only the text. The first part follows the file
// name directly and must bring its own colon.
[[noreturn]] void fatal_req(State& st, const std::string& first, const std::vector<std::string>& more) {
  std::vector<std::string> lines{"", " **** FATAL ERROR in user request file " + req_file(st) + first};
  lines.insert(lines.end(), more.begin(), more.end());
  lines.push_back("");
  st.msg.fatal(lines);
}

[[noreturn]] void end_of_data(State& st, const std::string& what) {
  fatal_req(st, ": unexpected end of data", {six + "while reading " + what + " ****"});
}

[[noreturn]] void expected_header(State& st, const std::string& header, const std::string& read) {
  fatal_req(st, ": program expected", {six + "header " + dq + header + dq + " -- your header was " + dq + read + dq + " ****"});
}

// Reads the request file line by line, with the run's messages at its end.
struct ReqReader {
  State& st;
  qiro::TextReader in;
  std::optional<std::string> next() { return in.next(); }
  // For lines the file must have: the end of the file stops the run, with the given words saying
  // what was being read. Callers that want to quote the last entry in their message use next() and
  // test the result themselves.
  std::string need(const std::string& what) {
    auto line = in.next();
    if (!line) end_of_data(st, what);
    return *line;
  }
};

void open_reader(State& st, ReqReader& r) {
  if (!r.in.open(rtrim(st.req.file_name)))
    st.msg.fatal({"", " **** FATAL ERROR in user request file " + req_file(st) + ": file could not be opened ****", ""});
}

// Names for which IsReqS answers 0 even when they are requested, so MassIn does not subtract their
// masses from "other". It subtracts ht_cont in a branch of its own, requested or not.
const char* const kNotOther[15] = {"c_bone-s", "t_bone-s", "lng_cont", "gb_cont", "st_cont",
                                   "si_cont",  "uli_cont", "lli_cont", "ub_cont", "ht_cont",
                                   "np_cont",  "tb_cont",  "p_cont",   "ln_lung", "blood"};

}  // namespace

std::string age_file_name(const State& st, std::string_view family, int age_slot) {
  // The slot is a zero-based position in the request's age list, while the value found there is
  // the one-based standard index that selects the suffix.
  int a = (age_slot >= 0 && age_slot < static_cast<int>(st.req.ages.size())) ? st.req.ages[age_slot] : 0;
  // Without a valid age the bare family name comes back, for example "RegMass.", so a message can
  // still name the kind of file.
  if (a < 1 || a > kMaxStdAge) return std::string(family);
  return std::string(family) + kAgeSuffix[a];
}

void ReqHead(State& st, std::string_view stem) {
  st.req.file_name = rtrim(stem) + ".req";
  ReqReader r{st, {}};
  open_reader(st, r);
  // The first line is read only to get past it; the index path is the second line of the file.
  // RdCalc steps over the same two lines.
  r.need("the file header");
  st.index_path = pad(r.need("the index path line"), 64);
}

void ReqOpen(State& st, std::string_view stem) {
  // With a menu or kaprun the name comes from the stem, and a missing file is reported before
  // anything is read. Otherwise a batch run stops, and an interactive one asks for the name.
  if (st.menu || st.kaprun) {
    st.req.file_name = rtrim(stem) + ".req";
    if (!qiro::fs::file_exists(st.req.file_name))
      st.msg.fatal({"", " **** FATAL ERROR in user request file " + req_file(st) + ": file could not be opened ****", ""});
    if (!st.batch) st.msg.screen("  ");
  } else if (st.batch) {
    // A batch run never asks: without a case list there is no request to take.
    st.msg.fatal({"", " **** FATAL ERROR in program VESTIN: a batch run needs the case list $StemNam.dir",
                  six + "to name the user request file; VESTIN does not ask in a batch run ****", ""});
  } else {
    st.req.file_name = ask_open(st, "Name of input file for user requests, .req added", "req");
  }
  ReqReader r{st, {}};
  open_reader(st, r);
  // Cleared for each request, so that respiratory regions of an earlier one do not switch on the
  // lung rules for this one.
  st.req.icrp66 = 0;
  bool found = false;
  // The header is sought in the first 100 lines only and recognised by eight columns in either
  // letter case, so "SOURCE REGIONS" matches as "source r".
  for (int n = 0; n < 100 && !found; ++n) {
    auto line = r.next();
    if (!line) break;
    found = lower(cols(*line, 0, 8)) == "source r";
  }
  if (!found) fatal_req(st, ": program ccould", {six + "not find header " + dq + "source regions" + dq + " ****"});
  // This pass runs on through the target list as well, since one respiratory region in either list
  // is enough. The lines between the lists, such as "end sour", match none of the prefixes and
  // pass by.
  for (int n = 0; n < 200; ++n) {
    auto line = r.next();
    if (!line) break;
    std::string name = lower(cols(*line, 0, 8));
    if (name == "end targ") break;
    std::string p3 = name.substr(0, 3);
    // The blank in "ai " and the hyphen in "ln-" are part of the test: "ln_lung" does not count as
    // a respiratory region here.
    if (p3 == "et1" || p3 == "et2" || p3 == "bbi" || p3 == "bbe" || p3 == "ai " || p3 == "ln-") {
      st.req.icrp66 = 1;
      break;
    }
  }
}

int CkDup(State& st, std::string_view region, std::string_view age_name, char kind,
          const std::vector<int>& accepted) {
  // Only accepted entries are compared. An unknown name that was skipped is not among them, so its
  // repetition draws the "not found" warning again, not the duplicate one.
  if (accepted.empty()) return 0;
  const std::string five = "     ";
  for (int idx : accepted) {
    // The comparison is by padded name through the standard list, so the region must arrive in the
    // letter case of that list.
    if (kind == 's' && st.std.src[idx] == pad(region, 8)) {
      st.msg.both(five + "**** Error in user request file: source region = " + dq + pad(region, 8) + dq + " is duplicate;");
      st.msg.both(five + "it will not be repeated ****");
      return 1;
    }
    if (kind == 't' && st.std.tgt[idx] == pad(region, 8)) {
      st.msg.both(five + "**** Error in user request file: target region = " + dq + pad(region, 8) + dq + " is duplicate;");
      st.msg.both(five + "it will not be repeated ****");
      return 1;
    }
    if (kind == 'a' && st.std.age[idx] == pad(age_name, 20)) {
      st.msg.both(five + "**** Error in user request file: age name = " + dq + pad(age_name, 20) + dq);
      st.msg.both(five + "is duplicate; it will not be repeated ****");
      return 1;
    }
  }
  return 0;
}

int FIndex(State& st, std::string_view region, std::string_view age_name, char kind, std::string_view caller,
           int age_slot) {
  const std::string five = "     ", ten = "          ";
  // Ages have one outcome for a miss whoever the caller is: a warning and kSkip, which the caller
  // must test before storing the index.
  if (kind == 'a') {
    std::string name = pad(age_name, 20);
    for (int i = 1; i <= kMaxStdAge; ++i)
      if (st.std.age[i] == name) return i;
    st.msg.both(five + "**** WARNING: Error in user request file; Age name = " + dq + name + dq);
    st.msg.both(ten + "not found in standard list; this age group is being SKIPPED ****");
    return kSkip;
  }
  // Any other kind yields 0, which is not a valid index because the standard lists are searched
  // from 1.
  if (kind != 's' && kind != 't') return 0;
  // The match is exact in letter case; the callers in the request reader lower-case the name
  // first, and MassIn passes the lower-cased name of its row.
  std::string name = pad(region, 8);
  if (kind == 's') {
    for (int i = 1; i <= kMaxSources; ++i)
      if (st.std.src[i] == name) return i;
  } else {
    for (int i = 1; i <= kMaxTargets; ++i)
      if (st.std.tgt[i] == name) return i;
  }
  std::string what = kind == 's' ? "Source region name" : "Target region name";
  std::string who = pad(caller, 6);
  // The caller's name decides what a miss means. A user's request may contain an unknown region
  // and goes on without it, but a standard data file may not, so for its readers the run stops and
  // they can use the index unchecked.
  if (who == "RdCalc") {
    st.msg.both(five + "**** WARNING: Error in user request file; " + what + " = " + dq + name + dq);
    st.msg.both(ten + "not found in standard list; this region is being SKIPPED ****");
    return kSkip;
  }
  if (who == "BetaIn" || who == "AlphIn" || who == "MassIn") {
    // The slot serves only to name the file in the message; it plays no part in the search.
    std::string file = age_file_name(st, who == "MassIn" ? "RegMass." : "ElAlphAF.", age_slot);
    st.msg.fatal({"", " **** FATAL ERROR in standard input file " + pad(file, 12) + ": " + what + " =",
                  six + dq + name + dq + " not found in standard list; error is in" + who.substr(0, 4) + " input ****",
                  ""});
  }
  if (who == "Main  ") {
    st.msg.fatal({"", " **** FATAL ERROR in standard input file " + pad(st.std.file, 12) + ": subroutine FIndex was",
                  six + "called by " + who + "; " + what + " " + dq + name + dq + " not found in standard",
                  six + "list of names ****", ""});
  }
  // Reached when the caller is none of the names tested above, so a new caller of FIndex needs a
  // branch of its own.
  st.msg.fatal({"", std::string(" **** FATAL LOGIC ERROR in subroutine FIndex for ") +
                        (kind == 's' ? "source regions --" : "target regions --"),
                six + "please contact authors ****", ""});
}

int IsReqS(const State& st, std::string_view source) {
  std::string name = pad(source, 8);
  // The exclusion list is searched before the request, so it wins: "blood" gives 0 even when it is
  // a requested source.
  for (const char* n : kNotOther)
    if (name == pad(n, 8)) return 0;
  for (int s : st.req.sources)
    if (st.std.src[s] == name) return 1;
  return 0;
}

namespace {

// The title lines, up to "end title".
void read_titles(State& st, ReqReader& r) {
  Request& q = st.req;
  std::string last;
  st.msg.to_log(" ... Title lines from user request file follow:");
  // These two reads pass over the file header and the index path line, which ReqHead handles.
  r.need("the file header");
  r.need("the file header");
  std::string head = lower(cols(r.need("the file header"), 0, 5));
  if (head != "title") expected_header(st, "title", head);
  for (;;) {
    // Padding to 80 columns guarantees that column 80 exists for the next statement.
    std::string line = pad(r.need("title lines"), 80);
    // A full stop in a blank column 80 keeps the title at its full width even where trailing
    // blanks are dropped.
    if (line[79] == ' ') line[79] = '.';
    if (lower(line.substr(0, 9)) == "end title") break;
    // Tested after the delimiter, so a list of exactly kMaxTitles lines followed by "end title" is
    // accepted.
    if (static_cast<int>(q.titles.size()) == kMaxTitles)
      fatal_req(st, ": too many title lines(max=" + ifield(kMaxTitles, 1) + ")",
                {six + "or " + dq + "end title" + dq + " delimiter missing; last title line read was:",
                 " " + dq + line + dq + "****"});
    st.msg.to_log(" " + line);
    q.titles.push_back(line);
  }
  st.msg.to_log(" ... End of title lines; number of title lines = " + ifield(static_cast<int>(q.titles.size()), 1));
}

// The nuclides: the delimiter in any letter case; at most 30 names; a repeated name is skipped.
void read_nuclides(State& st, ReqReader& r) {
  Request& q = st.req;
  const std::string five = "     ";
  std::string last;
  std::string nhead = lower(cols(r.need("the nuclides header"), 0, 8));
  if (nhead != "nuclides") expected_header(st, "nuclides", nhead.substr(0, 5));
  for (;;) {
    std::string line = pad(r.need("nuclide names"), 80);
    if (upper(line.substr(0, 12)) == "END NUCLIDES") break;
    // The name is kept as typed, in seven columns, while the duplicate test ignores letter case:
    // "Cs-137" and "CS-137" count as one nuclide, and the first spelling stays.
    std::string name = line.substr(0, 7);
    bool dup = false;
    for (const auto& n : q.nuclides) dup = dup || lower(n) == lower(name);
    // Handled before the limit, so a repeated name in a full list is skipped and does not stop the
    // run.
    if (dup) {
      st.msg.both(five + "**** Error in user request file: nuclide = " + dq + name + dq + " is duplicate;");
      st.msg.both(five + "it will not be repeated ****");
      continue;
    }
    if (static_cast<int>(q.nuclides.size()) == kMaxChainMembers)
      fatal_req(st, ": too many nuclides",
                {six + "(maximum = " + ifield(kMaxChainMembers, 2) + ") or " + dq + "END NUCLIDES" + dq +
                     " delimiter missing; last nuclide name",
                 six + "read was " + dq + name + dq + " ****"});
    q.nuclides.push_back(name);
  }
}

// The quantity and the table type.
void read_quantity(State& st, ReqReader& r) {
  Request& q = st.req;
  std::string quantity = lower(cols(r.need("the quantity"), 0, 15));
  std::string table = lower(cols(r.need("the table type"), 0, 10));
  // The older word order is accepted as a synonym. Both wordings fill the 15 columns read.
  if (quantity == "dose equivalent") quantity = pad("equivalent dose", 15);
  // Only 13 columns are compared, so whatever follows "absorbed dose" in columns 14 and 15 is
  // dropped.
  if (quantity.substr(0, 13) == "absorbed dose") quantity = pad("absorbed dose", 15);
  // This table type goes with absorbed dose only. The quantity is changed before the weights are
  // set, so a request for equivalent dose with "low-hi let" ends with weights 1 and 1, not 20 and
  // 10.
  if (table == "low-hi let" && quantity != pad("absorbed dose", 15)) {
    std::vector<std::string> lines{"", " **** Error in user request file " + req_file(st) + ": you requested style of SEE output",
                                   six + "file to be " + dq + "low-hi let" + dq + " and you requested quantity to be calculated to be",
                                   six + dq + quantity + dq + " --- quantity was changed to " + dq + "absorbed dose" + dq + " ****",
                                   ""};
    for (const auto& l : lines) st.msg.both(l);
    quantity = pad("absorbed dose", 15);
  }
  if (quantity == pad("equivalent dose", 15) || quantity == pad("absorbed dose", 15)) {
    // Only the two accepted wordings get this far, so the first letter is enough to tell them
    // apart.
    bool eq = quantity[0] == 'e';
    q.w1 = eq ? 20.0f : 1.0f;
    q.w2 = eq ? 10.0f : 1.0f;
    st.msg.to_log("");
    st.msg.to_log(" Quantity to be calculated = " + dq + quantity + dq);
  } else {
    fatal_req(st, ": Quantity to be calculated",
              {six + "was input as " + dq + quantity + dq + "; it must be " + dq + "absorbed dose" + dq,
               six + "or " + dq + "equivalent dose" + dq + " ****"});
  }
  if (table == "full table" || table == "total only" || table == "low-hi let") {
    st.msg.to_log(" Table type for SEE files = " + dq + table + dq);
    st.msg.to_log("");
  } else {
    fatal_req(st, ": table type for SEE files",
              {six + "was input as " + dq + table + dq + "; it must be " + dq + "full table" + dq + " or " + dq +
                   "total only" + dq + " or",
               six + dq + "low-hi let" + dq + " ****"});
  }
  // Stored only after both entries have passed their tests, in the padded form used for the
  // comparisons above.
  q.quantity = quantity;
  q.table_type = table;
}

// The age groups by standard index.
void read_ages(State& st, ReqReader& r) {
  Request& q = st.req;
  st.msg.to_log(" Index iACalc; Age Group Name;" + std::string(10, ' ') + "Index iAge");
  std::string ahead = lower(cols(r.need("section header \"age groups\""), 0, 10));
  if (ahead != "age groups") expected_header(st, "AGE GROUPS", ahead);
  std::string last;
  // n counts the lines read, not the ages accepted, so repeated and unknown names use up the
  // allowance too. The delimiter is tested first and may itself be the last line allowed.
  for (int n = 1;; ++n) {
    auto raw = r.next();
    if (!raw)
      fatal_req(st, ": unexpected end of data",
                {six + "while reading age groups; last age group name read was", six + dq + pad(last, 20) + dq + " ****"});
    std::string name = lower(cols(*raw, 0, 20));
    last = name;
    if (name.substr(0, 14) == "end age groups") break;
    if (n == kMaxStdAge)
      fatal_req(st, ": too many age groups",
                {six + "(maximum = " + ifield(kMaxReqAge, 1) + ") or " + dq + "end age groups" + dq +
                     " delimiter missing; last age group name",
                 six + "read was " + dq + name + dq + " ****"});
    // The duplicate test comes before the lookup, so a repeated age gets one message and is not
    // looked up again.
    if (CkDup(st, "", name, 'a', q.ages)) continue;
    int idx = FIndex(st, "", name, 'a', "RdCalc", 0);
    if (idx == kSkip) continue;
    // The position in this list is the age slot that MassIn and age_file_name work with, so the
    // order of the request is kept.
    q.ages.push_back(idx);
    st.msg.to_log(std::string(12, ' ') + ifield(static_cast<int>(q.ages.size()), 1) + "  " + dq + name + dq + "  " + ifield(idx, 2));
  }
  st.msg.to_log(" End of age group list; number of age groups =" + ifield(static_cast<int>(q.ages.size()), 2));
  st.msg.to_log("");
}

// The source regions by standard index, with the name flags the computation uses.
void read_sources(State& st, ReqReader& r) {
  Request& q = st.req;
  std::string last;
  st.msg.to_log(" Index iSCalc; SOURCE Name; Index iS");
  std::string shead = lower(cols(r.need("section header \"source regions\""), 0, 14));
  if (shead != "source regions") expected_header(st, "source regions", shead);
  // RdCalc empties the lists but not these flags, so they are cleared here; a flag left from an
  // earlier request would distort the mass of "other" in MassIn and the marrow rule in BonDos.
  q.r_marrow = q.c_bone_s = q.c_bone_v = q.t_bone_s = q.t_bone_v = q.other = q.bt_soft = false;
  q.lung_source = 0;
  last.clear();
  for (int n = 1;; ++n) {
    auto raw = r.next();
    if (!raw)
      fatal_req(st, ": unexpected end of data",
                {six + "while reading source regions; last source name read was " + dq + pad(last, 8) + dq + "  ****"});
    std::string name = lower(cols(*raw, 0, 8));
    last = name;
    if (name == "end sour") break;
    // As with the ages, lines are counted, not accepted regions; kMaxSources names and then the
    // delimiter still pass.
    if (n == kMaxSources + 1)
      fatal_req(st, ": too many source regions",
                {six + "(maximum = " + ifield(kMaxSources, 2) + ") or " + dq + "end sour" + dq + " delimiter missing; last source name read",
                 six + "was " + dq + name + dq + " ****"});
    if (CkDup(st, name, "", 's', q.sources)) continue;
    std::string t = rtrim(name);
    // The flags let MassIn and BonDos test for a source without searching the list. They are set
    // from the name before its index is looked up.
    if (t == "r_marrow") q.r_marrow = true;
    if (t == "c_bone-s") q.c_bone_s = true;
    if (t == "c_bone-v") q.c_bone_v = true;
    if (t == "t_bone-s") q.t_bone_s = true;
    if (t == "t_bone-v") q.t_bone_v = true;
    if (t == "other") q.other = true;
    if (t == "bt-soft") q.bt_soft = true;
    std::string p2 = name.substr(0, 2);
    // Narrower than the test in ReqOpen: lymph node names beginning with "ln-" set icrp66 there
    // but do not set lung_source here.
    if (p2 == "et" || p2 == "bb" || p2 == "ai") q.lung_source = 1;
    int idx = FIndex(st, name, "", 's', "RdCalc", 0);
    // kSkip is not an index; storing it would make later table lookups go astray.
    if (idx == kSkip) continue;
    q.sources.push_back(idx);
    st.msg.to_log(std::string(11, ' ') + ifield(static_cast<int>(q.sources.size()), 2) + "  " + dq + name + dq + "   " + ifield(idx, 2));
  }
  st.msg.to_log(" End of source region list; number of sources = " + ifield(static_cast<int>(q.sources.size()), 2));
  st.msg.to_log("");
  // Any of the four bone sources sets this, but red marrow alone does not. BonDos relies on that
  // difference when "other" irradiates the marrow.
  q.bone_source = (q.c_bone_s || q.c_bone_v || q.t_bone_s || q.t_bone_v) ? 1 : 0;
  // Set only when neither a bone source nor red marrow is requested: a request for r_marrow alone
  // gives bone_source 0 and marrow_free 0.
  q.marrow_free = (q.bone_source == 0 && !q.r_marrow) ? 1 : 0;
}

// The target regions by standard index.
void read_targets(State& st, ReqReader& r) {
  Request& q = st.req;
  std::string last;
  st.msg.to_log(" Index iTCalc; TARGET Name; Index iT");
  std::string thead = lower(cols(r.need("section header \"target regions\""), 0, 14));
  if (thead != "target regions") expected_header(st, "target regions", thead);
  last.clear();
  for (int n = 1;; ++n) {
    auto raw = r.next();
    if (!raw)
      fatal_req(st, ": unexpected end of data",
                {six + "while reading target regions; last target name read was " + dq + pad(last, 8) + dq + " ****"});
    std::string name = lower(cols(*raw, 0, 8));
    last = name;
    // Eight columns are compared, so "end target regions" closes the list as well as "end targ"
    // does.
    if (name == "end targ") break;
    if (n == kMaxTargets + 1)
      fatal_req(st, ": too many target regions",
                {six + "(maximum = " + ifield(kMaxTargets, 2) + ") or " + dq + "end targ" + dq + " delimiter missing; last target name read",
                 six + "was " + dq + name + dq + " ****"});
    if (CkDup(st, name, "", 't', q.targets)) continue;
    int idx = FIndex(st, name, "", 't', "RdCalc", 0);
    if (idx == kSkip) continue;
    // Targets keep the order of the request, and the loops over pairs follow it; unlike the
    // sources they set no flags.
    q.targets.push_back(idx);
    st.msg.to_log(std::string(11, ' ') + ifield(static_cast<int>(q.targets.size()), 2) + "  " + dq + name + dq + "   " + ifield(idx, 2));
  }
  st.msg.to_log(" End of target region list; number of targets = " + ifield(static_cast<int>(q.targets.size()), 2));
  st.msg.to_log("");
}

}  // namespace

void RdCalc(State& st) {
  Request& q = st.req;
  // The readers append to these lists, so without clearing them a second request would be added to
  // the first.
  q.titles.clear();
  q.nuclides.clear();
  q.ages.clear();
  q.sources.clear();
  q.targets.clear();
  ReqReader r{st, {}};
  open_reader(st, r);
  // The readers share one open file and each leaves it just after its own delimiter or last line,
  // so their order must be the order of the sections in the file.
  read_titles(st, r);
  read_nuclides(st, r);
  read_quantity(st, r);
  read_ages(st, r);
  read_sources(st, r);
  read_targets(st, r);
}

}  // namespace qiro::vestin
