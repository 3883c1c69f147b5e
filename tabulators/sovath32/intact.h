// SOVATH32: numbers of nuclear transformations over 50 years, the time integrals of the
// activity per unit intake in every source region (and compartment) of a case.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/actread.h"
#include "support/limits.h"
#include "tabulators/screen.h"

namespace qiro::sovath {

inline constexpr const char* kTitle = "SOVATH32 Ver. 8.4 (July 15, 2006)";
inline constexpr double kSecondsPerDay = 24.0 * 3600.0;
inline constexpr double kT50 = 50.0 * 365.0;  // days
inline constexpr int kMembersPerBlock = 7;

struct State {
  explicit State(tab::Screen& s);
  tab::Screen& scr;
  // The run banner of an output file (the utility library's, replaced by tests for a fixed time).
  std::function<std::string(std::string_view)> banner;
  bool open = false;               // an output file is being made
  std::string outName;             // <stem>.U50
  std::vector<std::string> lines;  // its lines so far
};

// The activity file named by the command-line argument: ".ACT" added to a last path component
// without "."; otherwise, unless it ends in ".ACT", the 4 characters from that component's
// first "." become ".ACT".
std::string ActFileName(std::string_view argument);
// The name with the 4 characters from the first "." of its last component replaced by ext.
std::string WithExtension(std::string_view name, std::string_view ext);
// The name up to the first "." of its last component.
std::string StemOf(std::string_view name);

// Integrals of every member and integrated column of a table, in nt (or g s) per unit
// intake: U[i][j]. ierr receives the first negative PCHIP code met (0 when none).
std::vector<std::vector<double>> Integrals(const actfile::Table& t, int ncols, int& ierr);

// The output lines of one table: head lines 4 to 7 and the blocks of 7 members.
std::vector<std::string> TableLines(const actfile::Table& t, const std::vector<std::vector<double>>& U, int ncols);

// One input file: kind 1 an activity file (creates <stem>.U50), kind 2 its compartment file
// (writes on into the open output). False when the file gave no result (said on the screen).
bool IntAct(State& st, const std::string& name, int kind);
// Publishes the open output file; false when it could not be written.
bool CloseOutput(State& st);

// The program: argument empty without one. Returns the exit status.
int SovMain(State& st, const std::string& argument, bool has_argument);

}  // namespace qiro::sovath
