// SEE table input by record number, and the ten-column row layout of the dose-rate tables.
#pragma once
#include <string>

#include "gundra/state.h"

namespace qiro::gundra {

// Loads the SEEs of chain member n into SeeData, reading only the rows the dose rates need.
void SeeIn(State& st, int k, int n);

// Record number of the row of target t and row letter kk on page p of standard age group g.
long SeeRecord(const State& st, int n, long anchor, int g, int p, int t, int kk);

// One row of n = Last - First + 1 values, 10 columns each: 1PE10.3, or " 0.0" and six blanks
// for an exact zero. Kind "drt" has no letter or label.
std::string TabFmt(char Letter, const std::string& Label, const float* Values, const std::string& Kind, int First,
                   int Last);

}  // namespace qiro::gundra
