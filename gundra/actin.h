// Activity data of one chain member, read from the activity file by record number.
#pragma once
#include "gundra/state.h"
#include "platform/recordfile.h"

namespace qiro::gundra {

// Fills ActV (and, for n = 1, Time) from the open activity file k; stops on a mismatch.
void ActIn(State& st, RecordFile& act, int k, int n);

}  // namespace qiro::gundra
