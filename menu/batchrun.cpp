/*
 * Takes one batch input file from choice to clean-up. RunBatch lets the user pick it, has
 * PlanBatch turn it into a plan, checks that the listed programs exist and passes the plan to
 * RunPlan, which writes the control files and then either starts the first program once or loops
 * over the cases. The steps and the started programs share state through files in the current
 * folder, which must stay the work folder throughout. A failed program is logged and counted in
 * BatchRun and the batch goes on; a file that cannot be written stops it.
 */
#include "menu/batchrun.h"

#include <sys/stat.h>

#include <map>
#include <utility>

#include "menu/screens.h"
#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/text.h"

namespace qiro::menu {

namespace {

// batch_banner cuts this text by position: 0-5 is "MELKOS", 11-14 is " 8.4" and 16-29 the date in
// brackets. A new version text must keep these places.
const char* const kVersion = "MELKOS Ver. 8.4 (Aug 23, 2006)";
const char* const kAuthor = "QIRO development group   ";  // 25 columns

// The batch banner, rows 2 to 5 from column 19.
void batch_banner(term::Screen& scr) {
  const std::string v = kVersion;
  // Both text lines must be 41 columns wide to fill columns 20 to 60 between the box sides: here 1
  // + 6 + 4 + 30, below 1 + 25 + 14 + 1.
  const std::string line1 = " " + v.substr(0, 6) + v.substr(11, 4) + ": QIRO Batch Utility          ";
  const std::string line2 = " " + std::string(kAuthor) + v.substr(16, 14) + " ";
  scr.put(2, 19, '\xC9' + std::string(41, '\xCD') + '\xBB', kYellow, kWhite);
  int row = 3;
  for (const auto& l : {line1, line2}) {
    scr.put(row, 19, "\xBA", kYellow, kWhite);
    scr.put(row, 20, l, kBlack, kWhite);
    scr.put(row, 61, "\xBA", kYellow, kWhite);
    ++row;
  }
  scr.put(5, 19, '\xC8' + std::string(41, '\xCD') + '\xBC', kYellow, kWhite);
  scr.set_color(kBright, kBlue);
}

void at(term::Screen& scr, int row, int col, const std::string& text) { scr.put(row, col, text, kBright, kBlue); }

// The end of a batch: the control files go ("$externl.dir" only after an external run).
void end_deletions() {
  // kExternMarker is not in this list because RunPlan removes it itself once an external program
  // has ended; after other runs it stays until the next RunPlan.
  for (const char* f : {kCountMarker, kBatchDir, kRiskMarker, kCaseDat, "$stemnam.dir"}) fs::remove_file(f);
}

bool write_empty(const std::string& path) {
  TextWriter w(path, TextWriter::Mode::create);
  const bool ok = w.good();
  w.close();
  return ok;
}

bool is_torvale(const std::string& code) { return fs::iequals(fs::base_name(fs::executable_path(code)), "torvale"); }

// The activity files of the work folder, each with what tells a rewritten file from the one
// that was there: its inode and modification time.
using ActStamps = std::map<std::string, std::pair<ino_t, long long>>;
ActStamps act_files() {
  ActStamps s;
  for (const auto& name : fs::glob("*.ACT")) {
    struct stat st{};
    // A file that vanishes between the listing and this call is left out rather than given a zero
    // stamp.
    if (::stat(name.c_str(), &st) == 0)
      s[name] = {st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return s;
}

// Whether the case's chain goes on: an activity file exists; with TORVALE among the codes, one
// written since the case began, so that the last case's files never stand for this one.
bool activity_written(bool fresh_only, const ActStamps& before) {
  // Called after each program, but always against the snapshot taken before the first one. A file
  // counts as written when its name is new or its stamp differs, so an .ACT file left untouched
  // from case 1 does not carry case 2 on.
  const ActStamps now = act_files();
  if (!fresh_only) return !now.empty();
  for (const auto& [name, stamp] : now) {
    const auto it = before.find(name);
    if (it == before.end() || it->second != stamp) return true;
  }
  return false;
}

// A program run that failed, in the batch log.
void log_failure(const std::string& log, const std::string& code, int status) {
  // The log is opened for this one line only, and run_case closes its own writer before the
  // programs start, so it is not held open while a program runs.
  TextWriter w(log, TextWriter::Mode::append);
  if (status < 0)
    w.write_line("            MELKOS:  " + code + " could not be started");
  else
    w.write_line("            MELKOS:  " + code + " ended with exit status" + ff::fmt("(I4)", status));
}

// Both callers ignore the returned status: whether a chain goes on is decided by activity_written,
// not by the exit status.
int run_code(Menu& m, const BatchPlan& plan, const std::string& code, BatchRun& run) {
  at(m.scr, 11, 50, "     " + code + "     ");
  m.scr.refresh();
  const int status = m.starter.run({"..\\..\\bin\\" + code, "batch"}, WindowMode::hidden);
  if (status != 0) {
    ++run.failures;
    log_failure(plan.job + ".out", code, status);
  }
  return status;
}

std::string route_text(char route) {
  switch (route) {
    case 'j':
      return " Injection. ";
    case 'g':
      return " Ingestion. ";
    case 'h':
      return " Inhalation.";
    default:
      return " Intake ?";
  }
}

// Returns false every time, so that run_case can record the file and stop in one statement.
bool refused_write(BatchRun& run, const std::string& file) {
  run.written = false;
  run.unwritten = file;
  return false;
}

// One case: its log line and case file, its programs, its deletions.
bool run_case(Menu& m, const BatchPlan& plan, std::size_t k, BatchRun& run) {
  const CaseSpec& c = plan.cases[k];
  const std::string log = plan.job + ".out";
  {
    TextWriter w(log, TextWriter::Mode::append);
    w.write_line(CaseLine(static_cast<int>(k + 1), plan.globals, c));
    // Flushed before the test so that an error in buffered output shows up here.
    w.flush();
    if (!w.good()) return refused_write(run, log);
  }
  {
    // Each case replaces this one file, so it must be committed before the first program of the
    // case starts.
    AtomicTextWriter w(kCaseDat);
    for (const auto& r : casedat_records(plan.globals, c)) w.write_line(r);
    if (!w.commit()) return refused_write(run, kCaseDat);
  }
  at(m.scr, 11, 9, "Case " + ff::fmt("(I4)", static_cast<int>(k + 1)) + "  Nuclide = " + pad(c.nuclide, 7) +
                       route_text(plan.globals.route));
  bool fresh_only = false;
  for (const auto& code : plan.codes) fresh_only = fresh_only || is_torvale(code);
  // Must be taken before the first program runs; later, this case's own files would pass for old
  // ones.
  const ActStamps before = act_files();
  for (std::size_t i = 0; i < plan.codes.size(); ++i) {
    run_code(m, plan, plan.codes[i], run);
    // Without activity the remaining programs of this case are skipped, but its deletions still
    // run and the batch moves on to the next case.
    if (!activity_written(fresh_only, before)) break;
    if (i + 1 < plan.codes.size()) m.starter.pause_ms(200);
  }
  for (const auto& pattern : plan.patterns) DeleteCaseFiles(plan, pattern);
  return true;
}

}  // namespace

std::vector<std::string> BatchInputFiles() {
  std::vector<std::string> files;
  for (const auto& f : fs::glob("*.inp"))
    if (!fs::iequals(f, kCaseDat)) files.push_back(f);
  return files;
}

void DeleteCaseFiles(const BatchPlan& plan, const std::string& pattern) {
  // Matched whole and without regard to case. A pattern such as "*.OUT" thus spares the job's log,
  // which later cases still append to.
  const std::string kept[] = {plan.input_name, plan.job + ".out", kBatchDir,   kCaseDat,
                              kExternMarker,   kRiskMarker,       kCountMarker};
  for (const auto& name : fs::glob(pattern)) {
    bool keep = false;
    for (const auto& k : kept) keep = keep || fs::iequals(name, k);
    if (!keep) fs::remove_file(name);
  }
}

BatchRun RunPlan(Menu& m, const BatchPlan& plan) {
  BatchRun run;
  // The control files and markers: the job name, a stale external marker gone.
  {
    AtomicTextWriter w(kBatchDir);
    w.write_line(plan.job);
    if (!w.commit()) {
      refused_write(run, kBatchDir);
      return run;
    }
  }
  // Both markers go first, so that one left by an earlier batch cannot stand in for this plan.
  fs::remove_file(kRiskMarker);
  fs::remove_file(kExternMarker);
  if (plan.has_code("HALBERN.EXE") && !write_empty(kRiskMarker)) {
    refused_write(run, kRiskMarker);
    return run;
  }
  if ((plan.has_code("PLORINE.EXE") || plan.external()) && !write_empty(kExternMarker)) {
    refused_write(run, kExternMarker);
    return run;
  }
  // The batch log, empty.
  if (!write_empty(plan.job + ".out")) {
    refused_write(run, plan.job + ".out");
    return run;
  }
  // An external plan never reaches run_case: no "$casedat.inp" is written, no pattern is applied
  // and codes after the first are not started. It needs at least one code.
  if (plan.external()) {
    // The first program alone reads the case lines.
    run_code(m, plan, plan.codes[0], run);
    fs::remove_file(kExternMarker);
    return run;
  }
  for (std::size_t k = 0; k < plan.cases.size(); ++k)
    if (!run_case(m, plan, k, run)) return run;
  return run;
}

int RunBatch(Menu& m) {
  term::Screen& scr = m.scr;
  // 1. Batch input files of the work folder.
  std::vector<std::string> files = BatchInputFiles();
  if (files.empty()) {
    scr.beep();
    DrawBox(scr, 11, 15, 14, 68, 2);
    scr.write_at(12, 18, "No batch input files exist in this work folder.");
    scr.write_at(14, 22, "< Press a key to return to the menu >");
    GetKey(scr);
    scr.set_title(kTitle);
    return 6;
  }
  // 2. The choice.
  std::vector<std::string> list = files;
  list.push_back("Exit to Quit");
  const int chosen = PickList(scr, list, 99, "Select Input File");
  scr.set_color(kBright, kBlue);
  scr.clear();
  batch_banner(scr);
  // The choice counts from 1. With three files, 1 to 3 are files and 4 is the exit entry; 0 is
  // treated as an exit too.
  if (chosen == 0 || chosen > static_cast<int>(files.size())) {
    scr.set_title(kTitle);
    return 18;
  }
  const std::string name = files[static_cast<std::size_t>(chosen - 1)];
  // Cut at the first dot: "demo.v2.inp" gives the job "demo".
  const std::string job = name.substr(0, name.find('.'));
  at(scr, 9, 10, "Batch input file: " + upper(job) + ".INP, " + "Log file for run: " + upper(job) + ".OUT");

  // 3.-12. The whole file into a plan; a refusal leaves everything as it was.
  const auto lines = read_all_lines(name);
  // An unreadable file becomes a result without a plan, so it takes the same path as a refused
  // one.
  PlanResult r = lines ? PlanBatch(name, *lines, m.st.BioFolder)
                       : PlanResult{std::nullopt, {"Unable to read the batch input file:", "  " + name,
                                                   "  Press any key to exit. "}};
  if (!r.plan) {
    for (std::size_t i = 0; i < r.message.size(); ++i) at(scr, 10 + static_cast<int>(i), 1, r.message[i]);
    GetKey(scr);
    scr.set_title(kTitle);
    return 18;
  }
  const BatchPlan& plan = *r.plan;
  // 7. Every listed program must be there.
  for (const auto& code : plan.codes) {
    const std::string program = "..\\..\\bin\\" + code;
    // Tested before RunPlan, so a missing program ends the menu with no control file written.
    if (!fs::file_exists(fs::executable_path(program))) {
      scr.set_color(kBright, kBlue);
      scr.clear();
      scr.write_at(2, 1, "The executable " + program + " does not exist.");
      scr.write_at(3, 1, "Press any key to exit. ");
      GetKey(scr);
      throw EndMenu{};
    }
  }
  // 13.-17. The cases.
  const BatchRun run = RunPlan(m, plan);
  // 18.-20. The end.
  if (!run.written) {
    at(scr, 13, 9, "Unable to write the file " + run.unwritten + "; the batch is stopped.");
  } else {
    at(scr, 13, 9, "Batch calculations are complete.");
  }
  if (run.failures > 0)
    at(scr, 12, 9, std::to_string(run.failures) + (run.failures == 1 ? " program run" : " program runs") +
                       " failed or could not start; see " + upper(plan.job) + ".OUT.");
  at(scr, 14, 9, "Press any key to return to menu.");
  GetKey(scr);
  // Also reached after a refused write, so the control files of a stopped batch go as well.
  end_deletions();
  scr.set_title(kTitle);
  return 6;
}

}  // namespace qiro::menu
