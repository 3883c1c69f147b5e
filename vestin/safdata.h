// Absorbed-fraction data of one age group: the photon SAFs (GammIn) with the derived SAFs of
// "other" and "bt-soft", and the electron and alpha AFs (BetaIn, AlphIn).
#pragma once
#include "platform/recordfile.h"
#include "platform/textfile.h"
#include "vestin/state.h"

namespace qiro::vestin {

// Reads the photon SAFs of the requested pairs from the open PSAFTX66 file of the age slot.
void GammIn(State& st, int age_slot, qiro::RecordFile& file);
// Reads the electron block, then the alpha block, of the open ElAlphAF file of the age slot.
void BetaIn(State& st, int age_slot, qiro::TextReader& file);
void AlphIn(State& st, int age_slot, qiro::TextReader& file);

}  // namespace qiro::vestin
