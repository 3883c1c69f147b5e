// Deposition in the respiratory tract: DEP66 interpolates the ICRP-66 deposition table of
// icrp66.dep for the case's AMAD, AMADPAR gives the ICRP-30 regional fractions, and
// initcond_deposition forms the initial lung contents of one age at intake.
//
// DEP66 interpolates ln(fraction) over ln(AMAD) with the monotone piecewise cubic Hermite
// method: deposition curves are close to power laws, which are straight lines in log-log
// space, so the interpolant is exact for them and never overshoots between table points.
// AMADPAR interpolates each regional fraction between anchors on a probit scale in
// log10(AMAD) (a lognormal-type curve), with the normal distribution and its inverse by the
// rational approximations 26.2.18 and 26.2.23 of Abramowitz and Stegun.
#pragma once
#include <vector>

#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// Exposure "o" (occupational) fills row 1, anything else rows 1..6; sets model.dep.M.
void DEP66(RunContext& ctx, ModelState& model, char Exposure, float AMAD);

// ICRP-30 regional fractions for the AMAD (micrometres): nasopharyngeal, tracheobronchial, pulmonary.
void AMADPAR(float AMAD, float& D1, float& D2, float& D3);

// Standard normal distribution function and its inverse (0 < p < 1), single precision as used by AMADPAR.
float Phi(float x);
float PhiInv(float p);

// Initial contents of the respiratory-tract compartments of the parent for an inhalation
// case: c[j] (j = 1..ncomp, c sized at least ncomp + 1) is set for the lung compartments.
// LungModel "a": ICRP-30 with D1..D3 and the class fractions; "b"/"c": the deposition table
// row of the age (Exposure "o": row 1), linear between the standard ages.
// A zero total deposit is reported as a warning (console and log).
void initcond_deposition(RunContext& ctx, const ModelState& model, char LungModel, char ClassLetter,
                         char Exposure, int age, std::vector<double>& c);

}  // namespace qiro::torvale
