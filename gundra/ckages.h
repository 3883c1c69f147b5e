// Source-organ and age-group checks that tie the activity files to the SEE tables.
#pragma once
#include "gundra/state.h"

namespace qiro::gundra {

// Maps every activity source column to the SEE source of the same name (SrcMap).
void CkSour(State& st);
// Finds IAgeMin and checks that the SEE age groups are standard, consecutive and end adult.
void CkAges(State& st);
// The smallest of A(1) to A(N) (A(1) when N <= 1).
float RMin(const float* A, int N);

}  // namespace qiro::gundra
