/*
 * Runs a whole dose-rate case: settles batch or interactive mode, gathers and checks the inputs,
 * computes the activity files one by one and publishes the results together. RateMain drives these
 * stages in a fixed order, and they share their data through State, so SetUp has to come before
 * MainLoop, which relies on its counts, names and flags. Output files stay pending until MainLoop
 * has finished; an exception before that discards them.
 */
#include "gundra/ratemain.h"

#include "gundra/actin.h"
#include "gundra/actnames.h"
#include "gundra/ckact.h"
#include "gundra/ckages.h"
#include "gundra/cksee.h"
#include "gundra/cktarg.h"
#include "gundra/dbout.h"
#include "gundra/dosrat.h"
#include "gundra/drtout.h"
#include "gundra/effdos.h"
#include "gundra/lungas.h"
#include "gundra/lungdos.h"
#include "gundra/seein.h"
#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/recordfile.h"
#include "support/banner.h"
#include "support/prompts.h"

namespace qiro::gundra {
namespace {

// 1 to 3: run mode, banner and the job stamp of a batch run.
void StartUp(State& st, const std::vector<std::string>& args) {
  st.BatchRun = false;
  // Any argument makes this a batch run, whatever its text; the job name comes from the first line
  // of $batch.dir.
  if (!args.empty()) {
    TextReader batch;
    if (!fs::file_exists("$batch.dir") || !batch.open("$batch.dir")) {
      screen(st, "     $BATCH.DIR does not exist");
      screen(st, "     Check work subdirectory for the file.");
      fatal(st, "     Calculations are terminated.", Sink::screen);
    }
    auto first = batch.next();
    st.JobName = rtrim(pad(first ? *first : std::string(), 8));
    st.BatchRun = true;
  }
  const ClockReading now = st.clock();
  st.Banner = RunBanner(kTitle, now);
  if (st.BatchRun) {
    // The batch runner creates the job log; a missing one is created here.
    TextWriter out(rtrim(st.JobName) + ".out", TextWriter::Mode::append);
    out.write_line(std::string(12, ' ') + "GUNDRA:  " + RunDate(st.clock()));
  }
}

void SetUp(State& st) {
  ActNames(st);
  if (st.MenuFlag == 0) {
    screen(st, "");
    AskDoseLetter(st);
  }
  DrtFiles(st);
  CkAct(st);
  SeeNames(st);
  CkSEE(st);
  CkSour(st);
  LungSrc(st);
  CkTarg(st);
  CkAges(st);
  CkRemMass(st);
  ReadLungas(st);
}

void MainLoop(State& st) {
  for (int k = 1; k <= st.nAct; ++k) {
    // DR is cleared once for each activity file and not in the nuclide loop, so one file's rates
    // cannot carry over into the next.
    for (auto& c : st.DR)
      for (auto& i : c) i.fill(0.0f);
    if (!st.BatchRun) {
      screen(st, "");
      int col = 1;
      CurPos(*st.con, 11, col);
      both(st, ff::fmt("(' MAJOR PROGRAM LOOP: working on activity file # ',I2,' (',A,') ...')", k,
                       rtrim(st.ActFile[k])));
    }
    RecordFile act;
    if (!act.open(st.ActFile[k], RecordFile::Mode::read)) {
      fatal(st, " **** FATAL ERROR: input activity file " + st.ActFile[k] + " could not be opened. ****");
    }
    for (int n = 1; n <= st.nNuc; ++n) {
      if (!st.BatchRun) {
        int col = 1;
        CurPos(*st.con, 12, col);
      }
      // SeeIn overwrites SeeData for each nuclide, so DosRat has to run before the next n.
      SeeIn(st, k, n);
      ActIn(st, act, k, n);
      DosRat(st, k, n);
    }
    act.close();
    if (st.LungFlag) LungDos(st, k, st.TEnd);
    EffDos(st, k);
    DrtOut(st, k, st.MaxWtDose, st.MaxRemDose, st.MaxWtOrg, st.MaxRemOrg, st.TEnd, st.TGen);
    if (st.BatchRun) DbOut(st, k, st.TEnd);
  }
}

// Publishes the dose-rate files and the database rows, written as pending outputs.
void PublishDrtFiles(State& st) {
  try {
    st.out.publish();
  } catch (const WriteError& e) {
    fatal(st, " **** FATAL ERROR: output file " + e.file + " could not be written: " + e.reason + " ****");
  }
}

void Closing(State& st) {
  std::vector<ff::Item> names;
  // Five names fit on a record: seven files give one record of five and one of two.
  for (int k = 1; k <= st.nAct; ++k) names.emplace_back(pad(st.DrtFile[k], 12));
  std::string list = "\n The following dose rate files have been written:";
  for (auto& r : ff::write_records("(1X,5(A12,3X))", names)) list += "\n" + r;
  to_log(st, list);
  iscreen(st, list);
  to_log(st, "\n Program GUNDRA ended normally.");
  st.log.close();
  iscreen(st, " Program GUNDRA ended normally.");
}

}  // namespace

int RateMain(State& st, const std::vector<std::string>& args) {
  try {
    StartUp(st, args);
    SetUp(st);
    MainLoop(st);
    // Publishing sits inside the try, so a failed write also leads to discard. Closing stays
    // outside it, as the outputs are published by then.
    PublishDrtFiles(st);
  } catch (...) {
    // A run that ends early publishes nothing: the temporary dose-rate files and rows go.
    st.out.discard();
    try {
      st.log.close();
    } catch (const WriteError&) {
      // the stop on its way out says what went wrong
    }
    throw;
  }
  Closing(st);
  return 0;
}

}  // namespace qiro::gundra
