// Age weighting on integer age lists (days): AGEWT brackets one age and gives the weight of
// the lower age; AGEINTRP maps a table given at some ages onto other ages, piecewise linear.
// The solver blends transfer rates with AGEWT; the model readers put their tables onto the
// merged age grid with AGEINTRP. Lists are 1-based (entry 0 unused), as in the model state.
#pragma once

namespace qiro::torvale {

// Ages a[1..n] ascending, age y. Returns lower index i1, upper index i2 and weight w so that
// the value at y is w v(i1) + (1 - w) v(i2). Outside the list both indexes are the end, w = 1.
void AGEWT(const int* a, float y, float& w, int n, int& i1, int& i2);

// For each target age g[1..ng]: v at or beyond the ends, else linear between the bracketing
// table ages x[j] < a <= x[j+1] (age differences in integers, single precision).
void AGEINTRP(const float* v, float* out, const int* x, const int* g, int nx, int ng);

}  // namespace qiro::torvale
