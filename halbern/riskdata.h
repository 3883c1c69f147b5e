// The risk data files: USAGE.DAT (intake rates by age and sex), SURVIVAL.DAT (the life table
// and the male weight), GROUPS.DAT (five age groups), RISK.DAT (risk coefficients by site, age
// and sex) and RN222.DAT (two values no calculation uses), and the survival-weighted usage of
// every age group.
//
// Layouts: USAGE.DAT a title, the three pathway names, their units, a heading, then 121 rows
// (F7.0,6E10.0) of rates per day; SURVIVAL.DAT three heading lines, then 121 rows
// (17X,2E11.0,9X,2E8.0,E9.0) with the male weight in columns 65-73 of the first row;
// GROUPS.DAT free text up to a line beginning "START", then five pairs of ages; RISK.DAT blocks
// of a line beginning " Risk mo", the site name (18X,A9), lines up to one beginning "  Exposu",
// then 121 rows (I5,8X,4E13.5); RN222.DAT one record (2F10.2).
#pragma once
#include <string>
#include <vector>

namespace qiro::halbern {

struct State;

// Reads the age groups from the lines of GROUPS.DAT.
void RdGroup(State& st, const std::vector<std::string>& lines);
// The pathway names and units from lines 2 and 3 of USAGE.DAT.
void UsageHead(State& st, const std::vector<std::string>& lines);
// The usage rates for mode "h" or "g" (per year); 1.0 for any other mode.
void RdUsage(State& st, char mode);
// GrpUse from the usage and the life table: per group and sex the integral over the group's
// ages of usage x survival (survival alone for modes other than "g" and "h"), divided by the
// survival at the group's first age.
void GrpUseOf(State& st, char mode);
// The life table, RN222.DAT and RISK.DAT, and GrpUse.
void READRSK(State& st, char mode);

}  // namespace qiro::halbern
