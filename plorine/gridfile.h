// The external dose-rate grid file: fixed records of 251 columns (record n is line n), three
// heading records, then one record per nuclide of the 25 organ values, the remainder and
// the effective dose.
#pragma once
#include <array>
#include <string>

#include "platform/clock.h"
#include "platform/textfile.h"
#include "plorine/state.h"

namespace qiro::plorine {

inline constexpr int kGridRecl = 251;
inline constexpr int MaxVal = 30;  // values a WRLINE record may hold

// Position (0..24) of an organ name in the table of the effective-dose roles, tested in the
// table's order on the length of each listed name from column 1; -1 for none.
int organ_role(const std::string& name);

// Checks the organ names of the response file: each line names one of the 25 organs, none
// twice. Sets iSkin. A bad name ends the run with OrgOut's message.
void check_organs(State& st);

// The three heading records of the run's geometry, dated by now.
std::array<std::string, 3> grid_heading(const State& st, const ClockReading& now);

// Writes the heading records to the open grid file.
void GrdHead(State& st, TextWriter& grid, const ClockReading& now);

// Forms the remainder and the effective dose of the current nuclide (the skin value gets
// SkinDose added in OrgDose) and writes its record. The 27 values come back in out.
void OrgOut(State& st, TextWriter& grid, std::array<double, kGridValues>* out = nullptr);

// One record: a blank, the 7-character name and n fields of 9 columns (1PE9.2, or " 0.0"
// and five blanks for zero). A value below 1E-99 in magnitude, whose exponent would need
// three digits, is written as zero.
std::string WRLINE(State& st, const std::string& name, const double* values, int n);

}  // namespace qiro::plorine
