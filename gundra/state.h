// The state of one GUNDRA run: run control, the activity-file and SEE-file facts that the set-up
// checks gather, and the results of the activity file in work. Every GUNDRA routine takes it.
//
// Arrays are indexed from 1 as the routines count (activity file k, nuclide n, time i, source s,
// target t, age slot g, component c); entry 0 is not used.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/pending_outputs.h"
#include "platform/textfile.h"
#include "support/limits.h"
#include "support/messages.h"
#include "support/text.h"

namespace qiro::gundra {

// GUNDRA's own sizes; the sizes it shares with the other programs are in support/limits.h.
inline constexpr int kMaxAct = 14;      // activity files a run
inline constexpr int kMaxRem = 10;      // remainder list entries
inline constexpr int kNoFileStatus = 2;  // I/O status reported for an open of a file that does not exist

inline constexpr const char* kTitle = "  GUNDRA Ver. 8.4 (Jly 15, 2006)";

template <class T, int N>
using Arr = std::array<T, N + 1>;

struct State {
  State(Console& con_, ClockSource clock_) : con(&con_), clock(std::move(clock_)) {}

  Console* con;
  ClockSource clock;
  TextWriter log;
  PendingOutputs out;  // dose-rate files and database rows, published when the run succeeds

  // Run control.
  bool BatchRun = false;
  std::string JobName;
  int MenuFlag = 0;
  std::string CaseStem;
  std::string Banner;
  std::string DoseQ;    // lower case
  std::string SeeKind;  // "EQUIVALENT DOSE", "LOW LET", "HIGH LET", "BOTH LET"
  int nLet = 1;
  bool LungFlag = false;
  bool DoseAsked = false;  // stand-alone run: the dose letter was asked before the names were made

  // Files and names.
  int nAct = 0;
  Arr<std::string, kMaxAct> ActFile, DrtFile, DrtTemp;
  Arr<int, kMaxAct> ActLen{}, DrtLen{};
  std::string ListName, LogName;
  std::string Prefix;  // "..\..\" or "..\": the installation folder seen from here

  // Facts of the activity files.
  int nSOrg = 0, nNuc = 0;
  Arr<int, kMaxAct> NumTim{}, HdrCount{};
  Arr<float, kMaxAct> ExpAge{}, F1{};
  char InMode = ' ';
  int ActRecl = 74;
  Arr<std::string, kMaxChainMembers> NucName;
  Arr<std::string, kMaxSources> SrcName;
  float AMAD = 0.0f;
  char LungLetter = ' ', GroupLetter = ' ';
  std::string BioDefName = std::string(12, ' '), BioDefDate = std::string(8, ' ');
  Arr<float, kMaxTimeBlocks> Time{};
  Arr<Arr<float, kMaxSources>, kMaxTimeBlocks> ActV{};

  // Facts of the SEE files.
  char DoseLetter = ' ', TableLetter = ' ';
  Arr<std::string, kMaxChainMembers> SeeFile;
  Arr<int, kMaxChainMembers> SeeLen{};
  std::string TabType;
  int nSeeAge = 0, nSeeSrc = 0, SrcPerPage = 0, PagesPerAge = 0, nTgt = 0;
  Arr<std::string, 6> SeeAgeNam;
  Arr<std::string, kMaxSources> SeeSrc;
  Arr<Arr<float, 6>, kMaxSources> SrcMass{};
  Arr<std::string, kMaxTargets> TgtName;
  Arr<Arr<float, 6>, kMaxTargets> TgtMass{};
  Arr<int, kMaxChainMembers> HdrLines{};
  Arr<char, kMaxChainMembers> PhotonFlag{}, ElecFlag{}, AlphaFlag{}, SFFlag{}, LowFlag{}, HighFlag{};
  Arr<int, kMaxChainMembers> nRowLet{};
  Arr<Arr<char, 3>, kMaxChainMembers> RowLet{};
  Arr<int, kMaxSources> SrcMap{};
  int IAgeMin = 6;
  // SeeData[g][c][j][t]
  Arr<Arr<Arr<Arr<float, kMaxTargets>, kMaxSources>, 2>, 6> SeeData{};

  // Lung apportionment file.
  float IntAge = 0.0f, AdultAge = 0.0f, AdultPeriod = 0.0f;
  Arr<float, 7> LungApp{};

  // Results of the activity file in work. DR[c][i][t], LR[i][r][c].
  Arr<Arr<Arr<float, kMaxTargets>, kMaxTimeBlocks>, 2> DR{};
  Arr<Arr<Arr<float, 2>, 2>, kMaxTimeBlocks> LR{};
  Arr<Arr<float, 2>, kMaxTimeBlocks> LRH{};
  Arr<float, 6> EtMass{};
  Arr<float, 2> LRDose{};
  Arr<float, kMaxTimeBlocks> EffRate{}, RemRate{};
  float MaxWtDose = 0.0f, MaxRemDose = 0.0f;
  std::string MaxWtOrg, MaxRemOrg;
  float TEnd = 0.0f, TGen = 0.0f;
};

// Output of records through the program's message sink (support/messages.h); a text holding
// several records separates them by "\n". Console records carry the control column (a leading
// blank that is not shown).
Messages messages(State& st);
void screen(State& st, const std::string& text);        // console, every run mode
void to_log(State& st, const std::string& text);        // the log, when it is open
void both(State& st, const std::string& text);          // console, then log
void log_then_screen(State& st, const std::string& text);
void progress(State& st, const std::string& text);      // console in interactive runs; log always
void iscreen(State& st, const std::string& text);       // console in interactive runs only
// Writes the message (console and log, or sink), then ends the run with the stop code "1".
[[noreturn]] void fatal(State& st, const std::string& text, Sink sink = Sink::both);

// The values written under a format, each record preceded by "\n" (to follow a message); "" for none.
std::string value_records(const std::string& format, const std::vector<float>& values);

}  // namespace qiro::gundra
