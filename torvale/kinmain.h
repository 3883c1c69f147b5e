// TORVALE's main program: run mode from the command line, the case (batch case file or
// console dialog), one case stem per age at intake, the case list, the case log, and the
// loop over the ages (the first pass builds the time grids, the chain and the model; every
// pass writes the age's activity files), then the request file for VESTIN.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/pending_outputs.h"
#include "platform/textfile.h"
#include "torvale/actfile.h"
#include "torvale/caseinput.h"
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/kinsolv.h"
#include "torvale/model_state.h"
#include "torvale/timegrid.h"

namespace qiro::torvale {

inline constexpr const char* kVersionLine = " TORVALE Ver. 8.3 (Jly 15, 2006)";
inline constexpr const char* kCaseList = "$stemnam.dir";
inline constexpr const char* kScratchFile = "$torvdir.tmp";

// The state of one TORVALE run; every routine group receives the parts it works on.
struct TorvaleRun {
  explicit TorvaleRun(Console& console_, ClockSource clock_ = system_clock_source())
      : console(console_), now(std::move(clock_)) {
    ctx.console = &console;
    ctx.log = &log;
    ctx.dirblock = &scratch;
  }
  Console& console;
  ClockSource now;
  RunContext ctx;
  TextWriter log;       // case log <case stem>.log
  TextWriter scratch;   // directory block of the case
  PendingOutputs out;             // the run's results: .act, .cpt, $stemnam.dir, .req
  TextWriter* caselist = nullptr;  // $stemnam.dir, one of them
  TextWriter joblog;    // batch log <job>.out
  std::string job_log_name;

  CaseData cs;
  Chain chain;
  ModelState model;
  StepTable steps;
  OutputTimes times;
  int NumWrt = 0;
  Contents cont;
  Clock100State clock;
  MachEps eps;
  std::string IndexPath;
  std::string banner;

  std::string case_stem;
  char rename_char = 0;  // the first age's answer "r" and its character
  std::vector<std::unique_ptr<ActFiles>> files;  // every age's files (pending in out)
};

// Runs TORVALE with the command-line arguments (without the program name); returns the exit
// status of a normal end. Fatal conditions throw Stop after removing the unfinished files.
int KINMAIN(TorvaleRun& run, const std::vector<std::string>& args);

}  // namespace qiro::torvale
