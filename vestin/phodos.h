// SEE of photons, electrons and betas: PhoDosL, PhoDosP (with Lint), NpDos, and BonDos, the
// absorbed fractions of the bone regions.
#pragma once
#include <string_view>

#include "support/decaydata.h"
#include "vestin/state.h"

namespace qiro::vestin {

float Lint(float x, float x1, float x2, float y1, float y2);

// SAF of a bone pair (source s, target t), kg^-1. alpha: an alpha or fission fragment (code 8);
// cls: energy class 1 or 2 of other radiations.
double BonDos(const State& st, int s, int t, bool alpha, int cls, float mass_number);

bool is_bone_pair(const State& st, int s, int t);
bool is_resp_pair(const State& st, int s, int t);
// An ICRP-66 respiratory-tract source region other than the lymph nodes (thirteen regions).
bool is_resp_source(const Fixed& f, int s);
// SAF(t, s) of a table with the "lng_tiss" replacements.
double lng_tiss_saf(const State& st, int s, int t, float table_value);

// Photon lines of one group prepared once for the log-log sums: each line's cubic piece and
// offset in log10 energy and its yield times energy; lines above 4 MeV use the SAF at 4 MeV.
struct PhotonLines {
  std::vector<int> piece;
  std::vector<double> off, ye;
  double ye_above4 = 0.0;
};
PhotonLines prepare_lines(const RadGroup& g);
// Sum over the lines of Y E SAF for the pair (s, t), SAF interpolated log-log: with the
// prepared lines, and line by line with a fresh interpolant (the reference for tests and the
// benchmark).
double photon_sum(const State& st, int s, int t, const PhotonLines& lines);
double photon_sum_direct(const State& st, int s, int t, const RadGroup& g);

// Photons of 10 keV and more, linear interpolation in energy.
void PhoDosL(State& st, const RadGroup& g);
// The same with monotone cubic interpolation in log-log.
void PhoDosP(State& st, const RadGroup& g);
// The same as PhoDosP, one line at a time with a fresh interpolant (reference for tests and
// the benchmark; not used by a run).
void PhoDosP_direct(State& st, const RadGroup& g);

// Photons below 10 keV ('o'), betas ('b') and electrons ('e').
void NpDos(State& st, qiro::decay::BetaFile& bet, const Nuclide& nuc, const RadGroup& g, double s_lo,
           double s_hi, char kind, int& counter);

}  // namespace qiro::vestin
