// Which activity files a run processes, the names of its dose-rate files, and its log.
#pragma once
#include "gundra/state.h"

namespace qiro::gundra {

// Title screen, menu-run check, the activity file list and the log.
void ActNames(State& st);
// Stand-alone run: asks for the list file of activity stems.
void AskList(State& st, TextReader& list);
// Opens the log of a stand-alone run and writes its header.
void LogOpen(State& st);
// Makes the dose-rate file names and settles what happens to files that already exist.
void DrtFiles(State& st);
// Stand-alone run: the dose letter of the SEE files, asked before the output names are made.
void AskDoseLetter(State& st);

}  // namespace qiro::gundra
