// MELKOS, the batch runner of menu row 12: the choice of a batch input file, its plan, the
// control files the programs read, the cases run one after the other and the clean-up.
#pragma once
#include <string>
#include <vector>

#include "menu/batchplan.h"
#include "menu/menu.h"

namespace qiro::menu {

inline constexpr const char* kBatchDir = "$BATCH.DIR";
inline constexpr const char* kCaseDat = "$casedat.inp";
inline constexpr const char* kExternMarker = "$externl.dir";
inline constexpr const char* kRiskMarker = "$risk.dir";
inline constexpr const char* kCountMarker = "$case#.knt";

// The batch input files of the work folder ("*.inp" but "$casedat.inp"), in listing order.
std::vector<std::string> BatchInputFiles();

// The whole action of row 12; returns the code whose row is highlighted next (6 after a batch
// or without a batch input file, 18 when none was chosen or the file was refused). Throws
// EndMenu when a listed program is missing.
int RunBatch(Menu& m);

// What a run of a plan came to.
struct BatchRun {
  int failures = 0;      // program runs that ended with a non-zero status or could not start
  bool written = true;   // false when a control file could not be written (the batch stopped)
  std::string unwritten; // the file that could not be written
};

// Runs an accepted plan in the current folder: the control files and markers, the batch log,
// every case with its programs and deletions (or the external program once), the screen lines
// of each step. The end screen and the final deletions are left to the caller.
BatchRun RunPlan(Menu& m, const BatchPlan& plan);

// Deletes the files that match a deletion pattern, except the batch's own files (the input
// file, its log, the control files and markers).
void DeleteCaseFiles(const BatchPlan& plan, const std::string& pattern);

}  // namespace qiro::menu
