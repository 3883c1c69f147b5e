// Activity data of one chain member, read from the activity file by record number.
#pragma once
#include "gundra/state.h"
#include "platform/recordfile.h"

namespace qiro::gundra {

// Fills ActV (and, for n = 1, Time) from the open activity file k; stops on a mismatch.
void ActIn(State& st, RecordFile& act, int k, int n);

// Stops unless the times of activity file k reach the end of the integration period of its age
// (lungas.dat). A file of one block (numbers of nuclear transformations) covers it by design, and
// so does one whose last block is all zero (the body holds nothing more).
void CkPeriod(State& st, RecordFile& act, int k);

}  // namespace qiro::gundra
