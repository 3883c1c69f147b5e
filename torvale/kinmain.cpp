/*
 * Runs a whole case, from the command line to the published result files. KINMAIN hands one
 * TorvaleRun through start_up, then batch_case or console_case to fill the case data, then
 * age_loop and closing. The first pass of age_loop opens the case log and builds the time grids,
 * the chain and the model, which the later ages reuse, so the first age cannot be skipped or
 * moved. Results are created through run.out and stay pending until closing publishes them
 * together; an exception on the way discards them instead.
 */
#include "torvale/kinmain.h"

#include <algorithm>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "support/messages.h"
#include "support/banner.h"
#include "support/prompts.h"
#include "torvale/biomodel.h"
#include "torvale/decay_access.h"
#include "torvale/deposition.h"
#include "torvale/modelfile.h"
#include "torvale/request.h"
#include "torvale/sources.h"

namespace qiro::torvale {

namespace {

// Lines sent before age_loop has opened the case log are dropped.
void log_text(TorvaleRun& run, const std::string& line) {
  if (run.log.is_open()) run.log.write_line(line);
}

void clear_screen(TorvaleRun& run) { ClrScr(run.console); }

void cursor_to(TorvaleRun& run, int row, int col) { CurPos(run.console, row, col); }

// Lines from a given screen column (the control column comes first).
void show_from(TorvaleRun& run, int column, const std::vector<std::string>& lines) {
  for (const auto& l : lines) show(run.ctx, std::string(static_cast<size_t>(column), ' ') + l);
}

[[noreturn]] void stop_from_column(TorvaleRun& run, int column, const std::vector<std::string>& lines) {
  show_from(run, column, lines);
  stop();
}

void start_screen(TorvaleRun& run) {
  clear_screen(run);
  show(run.ctx, " TORVALE:  Activity calculations");
  // Cutting nine characters leaves the text from "Ver." on; the 11 blanks set it under the word
  // "Activity" of the line above.
  show(run.ctx, std::string(11, ' ') + std::string(kVersionLine).substr(9));
  show(run.ctx, " ");
}

// ------------------------------------------------------------ start-up and case input

void start_up(TorvaleRun& run, const std::vector<std::string>& args) {
  run.ctx.trace = false;
  run.ctx.batch = false;
  for (const auto& arg : args) {
    const std::string key = lower(arg.substr(0, std::min<size_t>(8, arg.size())));
    // An argument that begins with "trace" in upper or lower case only switches tracing on; one
    // with other text selects batch mode, whatever it says.
    if (key.compare(0, 5, "trace") == 0) {
      run.ctx.trace = true;
      continue;
    }
    run.ctx.batch = true;
    auto lines = read_all_lines("$BATCH.DIR");
    if (!fs::file_exists("$BATCH.DIR") || !lines)
      stop_from_column(run, 5,
                       {"$BATCH.DIR does not exist", "Check work subdirectory for the file.", "Calculations are terminated."});
    // The job name is the first eight characters of the first line, without trailing blanks:
    // "RUN12   " gives RUN12.out. An empty file gives ".out", which batch_case refuses.
    const std::string job = lines->empty() ? std::string() : lines->front().substr(0, std::min<size_t>(8, lines->front().size()));
    run.job_log_name = rtrim(job) + ".out";
  }
  // Two levels up is the first guess; console_case falls back to one level when the menu file is
  // not found there.
  run.cs.root = "..\\..\\";
  run.eps = MACHEPS();
  run.cs.cpt = false;
}

void batch_case(TorvaleRun& run) {
  if (!fs::file_exists("$CASEDAT.INP"))
    stop_from_column(run, 5,
                     {"Can not find the batch job input file named $CASEDAT.INP.", "Check work subdirectory for the file.",
                      "Calculations are terminated."});
  // A bare ".out" means that start_up found no job name.
  if (rtrim(run.job_log_name) == ".out" || !run.joblog.open(run.job_log_name, TextWriter::Mode::append_existing))
    stop_from_column(run, 5,
                     {"Can not find the batch log file " + run.job_log_name + ".", "Check work subdirectory for the file.",
                      "Calculations are terminated."});
  run.joblog.write_line(std::string(12, ' ') + "TORVALE: " + RunDate(run.now()));
  // Flushed so that the job log shows the start even if reading the case ends the run.
  run.joblog.flush();
  auto records = read_all_lines("$CASEDAT.INP");
  if (!records)
    stop_from_column(run, 5,
                     {"Can not find the batch job input file named $CASEDAT.INP.", "Check work subdirectory for the file.",
                      "Calculations are terminated."});
  read_casedat(run.ctx, run.model, *records, run.cs);
}

void console_case(TorvaleRun& run) {
  start_screen(run);
  std::string ini = run.cs.root + "ini\\qiromenu.ini";
  if (!fs::file_exists(ini)) {
    // The new root stays in force for the paths built from it later, such as the data directory
    // and the global ini file.
    run.cs.root = "..\\";
    ini = run.cs.root + "ini\\qiromenu.ini";
  }
  auto lines = read_all_lines(ini);
  if (!fs::file_exists(ini) || !lines)
    stop_from_column(run, 10,
                     {"Can not find the ini file \\INI\\QIROMENU.INI", "Check the INI subdirectory for the above file",
                      "and restore from the distribution disk.", "TORVALE execution is terminated."});
  // Makes the second and third lines exist even in a shorter file; missing ones read as blank.
  lines->resize(std::max<size_t>(lines->size(), 3));
  const std::string BioFolder = pad((*lines)[1], 32);
  const std::string WorkFolder = pad((*lines)[2], 12);
  // The folder text brings its own leading separator: root "..\..\" and folder "\abc" give
  // "..\..\dat\abc\".
  run.ctx.BioDir = run.cs.root + "dat" + rtrim(BioFolder) + "\\";
  run.ctx.F1Dir = run.ctx.BioDir;
  // Both lines shown whole, so that their colons stand one above the other.
  show(run.ctx, "     Output Directory: .." + WorkFolder);
  show(run.ctx, " Biokinetic Directory: ..\\dat" + BioFolder);
  show(run.ctx, " ");

  show_prompt(run.ctx, " Input parent nuclide (e.g., Sr-90) -> ");
  run.cs.parent = NUCCASE(pad(read_answer(run.ctx), 7));
  NUCIN(run.ctx, run.cs);
  case_dialog(run.ctx, run.model, run.cs);
  clear_screen(run);
}

// ------------------------------------------------------------ the loop over the ages

// The rename question of the first age and its character for later ages.
void check_existing(TorvaleRun& run, std::string& stem, int k) {
  // Batch runs keep their stem and ask nothing, so an existing file of that name is replaced when
  // the run succeeds.
  if (run.ctx.batch) return;
  const bool exists = fs::file_exists(rtrim(stem) + ".act");
  if (!exists) return;
  if (k > 1) {
    // A zero character means that the first age chose to overwrite or met no existing file; the
    // later stem then stays as it is. Otherwise the first age's character is reused without a new
    // question.
    if (run.rename_char) stem[7] = run.rename_char;
    return;
  }
  show(run.ctx, " File " + stem + " exists!");
  if (ask_choice(run.ctx, "[o]verwrite or (r)ename file", {"o", "r"}, "o") != "r") return;
  for (;;) {
    show_prompt(run.ctx, " New last character (e.g., z) -> ");
    const std::string answer = read_answer(run.ctx);
    if (!answer.empty() && file_name_char(answer[0])) {
      run.rename_char = answer[0];
      // Index 7 is the eighth character, so the stem must be at least eight long; "ABCDEFG1" with
      // z becomes "ABCDEFGz".
      stem[7] = run.rename_char;
      return;
    }
    show(run.ctx, "  Incorrect response, try again.");
  }
}

// The main program's six directory lines; returns the path of the decay-data index.
std::string main_directory_lines(TorvaleRun& run, bool show_lines) {
  RunContext& ctx = run.ctx;
  locate_model_file(ctx, "", run.cs.root + "bin\\torvale.exe", "path", "TORVALE exe file was:", show_lines);
  // A TORVALE.INI in the working directory takes precedence over the one below the root.
  if (fs::file_exists("TORVALE.INI"))
    locate_model_file(ctx, "TORVALE.INI", "", "path", "Local TORVALE INI file: ", show_lines);
  else
    locate_model_file(ctx, "", run.cs.root + "ini\\TORVALE.INI", "path", "Global TORVALE INI file:", show_lines);
  auto data_file = [&](const std::string& name, const std::string& what) {
    const bool local = fs::file_exists(name);
    return locate_model_file(ctx, name, "", "ini ", (local ? "Local " : "Global ") + what, show_lines);
  };
  data_file("writim.dat", "writing times file:");
  data_file("timin.dat", "computational step file:");
  data_file("stdnames.txt", "standard name file:");
  // The index comes last because its path is the result; age_loop keeps it from the first pass.
  return data_file("index.dat", "decay data index file:");
}

void case_summary(TorvaleRun& run) {
  const std::string lead(21, ' ');
  auto put = [&](const std::string& l) { run.joblog.write_line(lead + l); };
  // Removes the closing backslash. The empty case is split off because size() - 1 would wrap
  // around to a huge length.
  const std::string bio = run.ctx.BioDir.empty() ? "" : run.ctx.BioDir.substr(0, run.ctx.BioDir.size() - 1);
  const std::string f1 = run.ctx.F1Dir.empty() ? "" : run.ctx.F1Dir.substr(0, run.ctx.F1Dir.size() - 1);
  put("Biokinetic directory: " + bio);
  if (!rtrim(run.cs.SpecBio).empty()) put("Special Biokinetic file: " + pad(run.cs.SpecBio, 12));
  if (run.cs.route == 'h' && !rtrim(run.cs.SpecLng).empty()) put("Special Inhalation file: " + pad(run.cs.LungFile, 12));
  put("f1 data  directory: " + f1);
  if (!rtrim(run.cs.SpecF1).empty()) put("Special f_1 file: " + pad(run.cs.SpecF1, 12));
  // Length and kinetics are listed just for chains with daughters; a single member has no choice
  // of kinetics.
  if (run.chain.nspec > 1) {
    put("Chain length: " + ff::fmt("(I3)", run.chain.nspec));
    put(run.cs.KinOpt == 'i' || run.cs.KinOpt == 'I' ? "Biokinetics: Independent" : "Biokinetics: Shared");
  }
  put(run.cs.dose == 'a' ? "Dose Type: Absorbed dose" : "Dose Type: Equivalent dose");
}

void first_age_setup(TorvaleRun& run) {
  RunContext& ctx = run.ctx;
  CaseData& cs = run.cs;
  STDNAM(ctx, run.model);
  run.NumWrt = kMaxOutputTimes;
  run.times = WRITIM(ctx, run.NumWrt);
  run.steps = TIMIN(ctx);

  int Trunc = 0;
  // The parent has to be in place as member 1 before BLDCHN builds the chain.
  run.chain.name[1] = pad(cs.parent, 7);
  if (cs.stable) {
    run.chain.nspec = 1;
    Trunc = -1;
  }
  check_index_path(ctx, run.IndexPath);
  BLDCHN(ctx, run.chain, Trunc, run.IndexPath);
  // A chain without members cannot be computed, so the run stops before the model is built.
  if (run.chain.nspec < 1)
    fatal(ctx, {" **** FATAL ERROR in program TORVALE: nuclide " + rtrim(cs.parent) + " is not in the decay data index ****"});
  if (run.chain.nspec > 1) {
    if (ctx.batch)
      batch_chain_length(ctx, run.chain, Trunc, cs.ChnLen);
    else
      CHNOPT(ctx, run.chain, Trunc, cs.kinetics);
  }
  // Asked again after the length was chosen, because that choice can cut the chain down to the
  // parent.
  if (run.chain.nspec == 1) cs.kinetics = 0;
  if (ctx.batch) {
    // The summary reports the chain length, so it waits until the length is settled; the job log
    // is not needed afterwards.
    case_summary(run);
    run.joblog.close();
  }
  if (!ctx.batch) {
    // In a console run, BIOMODEL therefore receives blank names for both special files.
    cs.SpecBio.clear();
    cs.SpecF1.clear();
  }

  BiomodelArgs a;
  a.titles = cs.titles;
  a.F1File = pad(cs.SpecF1, 12);
  a.DefFile = pad(cs.SpecBio, 12);
  a.numtim = run.NumWrt;
  a.ntitle = cs.ntitle;
  a.ages = cs.ages;
  a.AMAD = cs.AMAD;
  a.LungCls = cs.LungCls;
  a.RouteFile = pad(cs.LungFile, 12);
  a.nexp = cs.nexp;
  a.age_index = 1;
  a.InMode = cs.route;
  a.KinOpt = cs.kinetics;
  a.DefAges = cs.DefAges;
  BIOMODEL(ctx, run.model, run.chain, a);
  // The ages are taken back from BIOMODEL's arguments, so the age loop and the request file work
  // with the list as BIOMODEL left it.
  cs.ages = a.ages;
}

KinsolvInput solver_input(TorvaleRun& run, int age) {
  KinsolvInput in;
  // Times and steps are passed as pointers into run, not as copies, so run must outlive the solver
  // call.
  in.times = &run.times;
  in.steps = &run.steps;
  in.eps = run.eps;
  in.ExpAge = age;
  in.KinOpt = run.cs.kinetics;
  in.cpt = run.cs.cpt;
  in.stable = run.cs.stable;
  // Member 1 has no parents. Member 3 fed by members 1 and 2 gets the entries {1, B[1][3]} and {2,
  // B[2][3]}. The cap keeps the index inside the array; KINSOLV itself ends the run for a longer
  // chain.
  for (int m = 2; m <= std::min(run.chain.nspec, kMaxMembers); ++m)
    for (int j : run.chain.ingrowth[m]) in.ingrowth[m].push_back({j, run.chain.B[j][m]});
  const Chain* chain = &run.chain;
  // Captures a pointer to the run's chain and returns just the first of the two values BATEMAN
  // delivers.
  in.bateman = [chain](int m, double t) {
    float A = 0.0f, AI = 0.0f;
    BATEMAN(*chain, A, AI, t, m);
    return static_cast<double>(A);
  };
  in.ini_global = run.cs.root + "ini\\torvale.ini";
  return in;
}

void age_computation(TorvaleRun& run, const std::string& stem, int k) {
  RunContext& ctx = run.ctx;
  CaseData& cs = run.cs;
  const int age = cs.ages[k];
  // KINSOLV resets the integrals but not the contents, so without this the amounts left from the
  // previous age could carry over. INITCOND then sets the new start.
  run.cont.clear();
  log_text(run, " Number of source regions =" + ff::fmt("(I4)", run.model.nSOrg));
  const int L = act_record_length(run.model.nSOrg);
  const std::string Ltext = ff::fmt("(I4)", L);
  const std::string dirfmt = directory_line_format(L);

  // The file objects stay in run.files beyond this function, because their results remain pending
  // until closing.
  run.files.push_back(std::make_unique<ActFiles>());
  ActFiles& files = *run.files.back();
  files.create(ctx, run.out, stem, L, cs.cpt, age);
  DIRCOPY(ctx, dirfmt, stem, cs.cpt, files);
  INITCOND(ctx, run.model, cs, age, run.cont);

  if (!ctx.batch) {
    // Just the first age clears the screen; later ages write over the same rows from row 8 on.
    if (k == 1) start_screen(run);
    cursor_to(run, 8, 0);
    show(run.ctx, " ");
    show(run.ctx, " MAJOR PROGRAM LOOP: computations for age #" + ff::fmt("(I2)", k) + " (" + ff::fmt("(I5)", age) + " d)");
  }
  int NumTim = 0;
  KINSOLV(ctx, run.model, run.chain, solver_input(run, age), run.cont, files, run.clock, NumTim);
  // The header is written after the solver, since NumTim, the number of reported times, is known
  // only then.
  ActHeader h;
  h.nSOrg = run.model.nSOrg;
  h.ncomp = run.model.ncomp;
  h.nNuc = run.chain.nspec;
  h.NumTim = NumTim;
  h.ExpAge = age;
  h.AMAD = cs.AMAD;
  h.LungCls = cs.LungCls;
  h.Exposure = cs.Exposure;
  ACTHDR(ctx, run.model, stem, Ltext, h, files);

  log_text(run, "Computations ended normally.");
  if (!ctx.batch) show_from(run, 5, {"Activities written to file: " + rtrim(stem) + ".ACT"});
  // Closing ends the writing but does not yet give the files their final names.
  files.close();
}

void age_loop(TorvaleRun& run) {
  RunContext& ctx = run.ctx;
  CaseData& cs = run.cs;
  // Temporaries of a run of this case that was killed go first.
  PendingOutputs::remove_leftovers(kCaseList);
  for (int k = 1; k <= cs.nexp; ++k) PendingOutputs::remove_leftovers(rtrim(case_stem_of(cs, k)) + ".*");
  try {
    // Created through run.out, so the case list is published or discarded together with the
    // activity files.
    run.caselist = &run.out.create(kCaseList);
  } catch (const WriteError& e) {
    fatal(ctx, {" **** FATAL ERROR in program TORVALE: cannot create the case list $StemNam.DIR:",
                "      " + e.reason + " ****"});
  }
  if (!run.scratch.open(kScratchFile, TextWriter::Mode::create))
    fatal(ctx, {" **** FATAL ERROR in program TORVALE: cannot create the scratch file " + std::string(kScratchFile) + " ****"});

  for (int k = 1; k <= cs.nexp; ++k) {
    std::string stem = case_stem_of(cs, k);
    // May change the stem, so it comes before the stem is put into the case list, the log name and
    // the activity files.
    check_existing(run, stem, k);
    // This age's files replace the earlier ones only when the whole run has succeeded.
    run.caselist->write_line(stem);
    if (k == 1) {
      // The first age's stem stands for the whole case: it names the one log shared by all ages
      // and is handed to VORREQ.
      run.case_stem = stem;
      const std::string logname = rtrim(stem) + ".log";
      if (!run.log.open(logname, TextWriter::Mode::create))
        fatal(ctx, {" **** FATAL ERROR in program TORVALE: cannot create the case log " + logname + " ****"});
      run.log.write_line(std::string(79, '-'));
    }
    log_text(run, "This is TORVALE log file " + stem + ".log");
    const std::string line1 = marked("This is TORVALE activity file " + stem + ".act", 74, '.');
    // The scratch file holds the directory block of the case, so the main program adds its lines
    // on the first pass and not again for later ages.
    if (k == 1) run.scratch.write_line(line1);
    run.banner = RunBanner(kVersionLine, run.now);
    log_text(run, run.banner);
    if (k == 1) run.scratch.write_line(marked(run.banner, 74, '.'));
    const std::string index = main_directory_lines(run, k == 1);
    // Stored before first_age_setup, which checks this path and builds the chain from it.
    if (k == 1) run.IndexPath = rtrim(index);
    log_text(run, "Activities written to file: " + stem + ".act");
    log_text(run, "Title lines (" + std::to_string(cs.ntitle) + ") follow, if any:");
    for (int t = 1; t <= cs.ntitle; ++t) log_text(run, "    " + pad(cs.titles[t], 75));
    if (ctx.trace) log_text(run, "TORVALE is in trace mode!");
    // Needs the open log and the index path, and must finish before age_computation uses the
    // model.
    if (k == 1) first_age_setup(run);
    age_computation(run, stem, k);
  }
}

void closing(TorvaleRun& run) {
  RunContext& ctx = run.ctx;
  CaseData& cs = run.cs;
  // The end mark follows the last stem, and the dose line follows the mark.
  run.caselist->write_line("End List");
  if (cs.dose == 'a') run.caselist->write_line("ABSORBED DOSE");
  if (cs.dose == 'e') run.caselist->write_line("EQUIVALENT DOSE");
  // A stable nuclide gets no request file.
  if (!cs.stable) {
    int youngest = cs.ages[1];
    // Ages may come in any order, so the smallest is searched for: 3650, 100 and 7300 days give
    // 100.
    for (int k = 2; k <= cs.nexp; ++k) youngest = std::min(youngest, cs.ages[k]);
    VORREQ(ctx, run.chain, run.model, RunBanner(kVersionLine, run.now), run.case_stem, cs.dose, youngest, cs.LungModel,
           cs.route, &run.out);
  }
  // The case's results take their names together, at the end of a run that succeeded.
  run.out.publish();
  run.files.clear();
  run.log.close();
  run.scratch.close();
  // Removed after closing, since some platforms refuse to delete an open file.
  fs::remove_file(kScratchFile);
  if (!ctx.batch) show(ctx, " Program TORVALE ended normally.");
}

}  // namespace

int KINMAIN(TorvaleRun& run, const std::vector<std::string>& args) {
  try {
    start_up(run, args);
    if (run.ctx.batch)
      batch_case(run);
    else
      console_case(run);
    age_loop(run);
    closing(run);
  } catch (...) {
    // Whatever ends the run early, no half-written activity file is left behind.
    run.out.discard();
    run.files.clear();
    run.scratch.close();
    fs::remove_file(kScratchFile);
    // Passed on after the clean-up, so the caller still learns why the run ended; only a normal
    // end returns 0.
    throw;
  }
  run.console.flush();
  return 0;
}

}  // namespace qiro::torvale
