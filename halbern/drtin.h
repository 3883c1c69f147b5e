// The absorbed dose rates of a case: GetDrt takes the case stem, opens the case log and counts
// the dose-rate files; RdDrt reads every file, keeps the intake data, refuses equivalent dose,
// writes the intake lines and folds the target-organ rates into the dose rate of each cancer
// site (per year).
#pragma once
#include <string>

namespace qiro::halbern {

struct State;

void GetDrt(State& st);
void RdDrt(State& st);

// The intake line of the case: (A7,' ingestion intake: ',(A),', f1 =',1P,E8.1) with the
// pathway name, (A7,' inhalation intake, f1 =',...) or (A7,' injection.').
std::string IntakeLine(const State& st, const std::string& pathway);

}  // namespace qiro::halbern
