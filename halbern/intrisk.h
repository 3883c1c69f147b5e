// The internal road's risk run: for every cancer site the risk per Bq intake at every age at
// intake 0..120 and each sex (mortality, morbidity, life lost), the radium and thyroid rules,
// the both-sexes column, the coefficients of the five age groups and all the tables.
//
// Risk of an intake at age a: the site's dose rate after the intake (from the dose-rate file of
// that age, or interpolated in age between files), times the risk coefficient and the survival
// at each attained age, integrated over the time after intake up to attained age 120, divided
// by the survival at age a. Group coefficients weight the per-age risk by the expected intake
// (usage x survival) over the group's ages.
#pragma once
#include <array>

#include "halbern/state.h"

namespace qiro::halbern {

// Per-age results of one site: [s][a], s = 1 male, 2 female, 3 both sexes.
struct AgeRisk {
  Arr<ByAge<float>, 3> Mort{}, Morb{}, Lost{};
};

// Per-group results of one site and pathway: [g][s].
struct GroupRisk {
  Arr<Arr<float, 3>, kGroups> Mort{}, Morb{}, Lost{};
};

// Mortality, morbidity and (interactive runs) life lost of site k for male and female by age
// at intake, before the site rules.
AgeRisk SiteAgeRisk(State& st, int k);

// Group coefficients of the per-age values for pathway p (1 or 2).
GroupRisk SiteGroupRisk(State& st, int k, const AgeRisk& r, int p);

void IntRisk(State& st);

}  // namespace qiro::halbern
