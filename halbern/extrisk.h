// The external road: risk per unit external exposure from the dose-rate grids of three
// geometries (air submersion, ground plane, infinitely thick soil layer).
//
// Grid file: direct-access text records; record 3 names the 25 organs in nine-column fields
// after the first 8 columns (each name the last 8 characters of its field); the record of the
// nuclide with grid pointer p is record p + 3: (1X,A7,1P,27E9.0), the 25 organ values (Sv/s per
// unit concentration), the remainder and the effective dose.
#pragma once
#include <string>

namespace qiro::halbern {

struct State;

// Adds the site dose rates of the geometry (per year of exposure) to SiteRate[1][k][1][1].
void RdGrid(State& st, const std::string& nuclide, int GrdPtr, int geometry);
// The geometry's block of rows of the Cancer Risk Data File; after geometry 3 the .tab row.
void ExtRisk(State& st, const std::string& nuclide, int geometry);

}  // namespace qiro::halbern
