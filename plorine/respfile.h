// Readers of the geometry's three response files: the photon response of the 25 organs
// (RedRsp), the electron skin response (RedSkn) and the bremsstrahlung table (RedBrm), with
// the preparation done once a run: log-log derivatives of the photon responses, derivatives
// of the skin response, spline coefficients of the bremsstrahlung columns. Each file is
// located through GetDir (the work folder, else PLORINE.INI) and logged.
#pragma once
#include <string>

#include "plorine/state.h"

namespace qiro::plorine {

void RedRsp(State& st, const std::string& RespFile);
void RedSkn(State& st, const std::string& SkinFile);
void RedBrm(State& st, const std::string& BremFile);

// Locates a data file of PLORINE through GetDir (kind "ini ") and writes its directory line
// to the log; returns the path to open.
std::string locate(State& st, const std::string& file, const std::string& label);

}  // namespace qiro::plorine
