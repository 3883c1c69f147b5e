// The state of one HALBERN run: run control and files, the case and its dose rates, the risk
// data, the cancer definitions and the results of the site in work. Every HALBERN routine
// takes it.
//
// Arrays are indexed as the routines count: ages of the life table 0..120, sex 1 male and
// 2 female (3 both sexes), dose-rate file f 1..10, time t 1..151, site k 1..20, tissue m 1..5,
// group g 1..5; entry 0 of a 1-based array is not used.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/pending_outputs.h"
#include "platform/textfile.h"
#include "support/limits.h"
#include "support/messages.h"
#include "support/text.h"

namespace qiro::halbern {

// Limits of the data model.
inline constexpr int kMaxAge = 10;   // dose-rate files (ages at intake) of a case
inline constexpr int kMaxTim = kMaxTimeBlocks;  // time points of a dose-rate file
inline constexpr int kMaxTgt = kMaxTargets;     // target organs
inline constexpr int MaxCan = 20;    // cancer sites
inline constexpr int kMaxTis = 5;    // tissues of a site
inline constexpr int kMaxThy = 5;    // thyroid factors
inline constexpr int kMaxYear = 120; // last age of the life-table data
inline constexpr int kGroups = 5;    // age groups

inline constexpr const char* kTitle = " HALBERN Ver. 8.4 (Jly 15, 2006)";

template <class T, int N>
using Arr = std::array<T, N + 1>;
// Values by age 0..120.
template <class T>
using ByAge = std::array<T, kMaxYear + 1>;

struct State {
  State(Console& con_, ClockSource clock_) : con(&con_), clock(std::move(clock_)) {}

  Console* con;
  ClockSource clock;
  Messages msg{con, &RunLog};

  // Run control and files.
  bool BatchRun = false;
  bool ExtRun = false;
  bool MenuRun = false;  // case stem from $StemNam.DIR (interactive runs)
  std::string JobName;   // trimmed
  std::string Banner;
  TextWriter RunLog;
  std::vector<std::string> DirScratch;  // provenance lines of the run
  // Results of the run, published together when it succeeds (internal road).
  PendingOutputs Out;
  TextWriter* RskFile = nullptr;  // interactive runs
  TextWriter* SumFile = nullptr;
  std::string RskName, SumName;
  std::string TagFile, TagProg = "HALBERN ";
  // Where the data files were found (GetDir: the work folder first, else through the INI file).
  std::string RiskPath, GroupPath, DefPath, UsagePath, SurvPath, RnPath;

  // Case and dose rates.
  int NumAge = 0;
  Arr<std::string, kMaxAge> Stem;
  char InMode = ' ';
  std::string Nuclide;   // 8 columns
  std::string HalfText;  // 12 columns
  float F1 = 0.0f, AMAD = 0.0f;
  std::string ClassExp = "   ";
  Arr<double, kMaxAge> AgeYr{};
  Arr<float, kMaxAge> AgeDays{};  // exposure age of the counts record, days
  Arr<int, kMaxAge> TimeCount{};
  Arr<Arr<float, kMaxTim>, kMaxAge> TimeDays{};  // each file's own times
  int NTimes = 0;
  std::string LetKind;  // 8 columns
  std::string FirstKind;  // kind line of the first file, 8 columns
  int LetCount = 1;
  int nTgt = 0;
  Arr<std::string, kMaxTgt> TgtName;
  // SiteRate[t][k][f][L] (L 1 low LET or the only part, 2 high LET): per year per Bq.
  Arr<Arr<Arr<Arr<float, 2>, kMaxAge>, MaxCan>, kMaxTim> SiteRate{};
  std::vector<std::string> IngScratch;

  // Risk data.
  std::array<std::string, 4> UseName, UseUnit;  // 1..3
  Arr<ByAge<float>, 2> Usage1{}, Usage2{}, Surv{};  // [s][a]
  float MaleWeight = 0.0f;
  std::array<float, 3> RnData{};
  // MortCoef[k][s][a], LostCoef[k][s][a].
  Arr<Arr<ByAge<float>, 2>, MaxCan> MortCoef{}, LostCoef{};
  Arr<int, kGroups> GrpLo{}, GrpHi{};
  Arr<Arr<float, 4>, kGroups> GrpUse{};  // [g][column 1..4]

  // Cancer definitions.
  int nCan = 0;
  Arr<std::string, MaxCan> CanName;  // 9 columns
  Arr<float, MaxCan> LetFactor{}, Lethality{};
  Arr<int, MaxCan> NTis{};
  Arr<int, MaxCan> NTisRead{};  // tissues of the equation (NTis becomes 0 for a discarded site)
  Arr<Arr<float, kMaxTis>, MaxCan> TisW{};
  Arr<Arr<std::string, kMaxTis>, MaxCan> TisName;  // 8 columns
  Arr<Arr<int, kMaxTis>, MaxCan> TisIdx{};
  int nThy = 0;
  Arr<std::string, kMaxThy> ThyNuc;  // 8 columns
  Arr<float, kMaxThy> ThyFac{};
  std::array<int, 4> RnSwitch{};  // 1..3
  std::vector<std::string> DefLines;  // HALBERN.DAT, as read by RdDef

  // Tables of a batch run, appended: pending outputs on the internal road; on the external
  // road ExtCrd and ExtTab, written as they go.
  TextWriter* CrdFile = nullptr;
  TextWriter* TabFile = nullptr;
  TextWriter* TapFile = nullptr;
  TextWriter* RskRsk = nullptr;
  TextWriter ExtCrd, ExtTab;
  std::vector<std::string> RbsScratch;
  std::string DateText;
  // External road.
  bool GridListed = false, LifeListed = false;
  std::array<float, 7> ModeSum{};  // 1..6
};

// Output of records; a text of several records separates them by "\n". Console records carry
// the control column (a leading blank that is not shown).
void screen(State& st, const std::string& text);  // console, every run mode
void iscreen(State& st, const std::string& text); // console in interactive runs only
// The run log: the case log or the batch log; a stand-alone run, which has none, logs to the
// console.
void to_log(State& st, const std::string& text);
void both(State& st, const std::string& text);  // console, then the run log (once on a stand-alone run)
// A fatal message to the console and the run log, then the stop with stop code 1.
[[noreturn]] void fatal(State& st, const std::string& text);

// Columns first..first+width-1 (1-based first) of a line.
inline std::string col(const std::string& line, std::size_t first, std::size_t width) {
  return cols(line, first - 1, width);
}

}  // namespace qiro::halbern
