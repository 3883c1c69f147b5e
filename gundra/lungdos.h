// Respiratory-tract regional doses: the extrathoracic region "ET_Reg" and the lung "Lung_66",
// each a sum of regional dose rates weighted by the lung apportionment values.
#pragma once
#include "gundra/state.h"

namespace qiro::gundra {

// True when the first three letters of a lower-cased name are those of a respiratory-tract
// region ("et1", "et2", "bbi", "bbe", "ai ", "ln-").
bool IsLungPrefix(const std::string& lowName);

// Sets LungFlag when a source organ is a respiratory-tract region.
void LungSrc(State& st);

// Forms LR, LRH, EtMass and LRDose for activity file k; sets TEnd (files of more than one time).
void LungDos(State& st, int k, float& TEnd);

// Region of a respiratory-tract target (1 ET_Reg, 2 Lung_66; 0 none) and its weight.
struct LungRegion {
  int r = 0;
  float w = 0.0f;
  bool et = false;
};
LungRegion RegionOf(const State& st, const std::string& lowName);

}  // namespace qiro::gundra
