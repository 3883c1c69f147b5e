/*
 * Resets one nuclide's emissions and doses; run-wide tables stay.
 */
#include "plorine/state.h"

namespace qiro::plorine {

void State::clear_nuclide() {
  PhE.clear();
  PhY.clear();
  ElE.clear();
  ElY.clear();
  OrgDose.fill(0.0);
  SkinDose = 0.0;
  nBrem = 0;
}

}  // namespace qiro::plorine
