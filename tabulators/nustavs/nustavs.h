// NUSTAV32: 24-hour and cumulative urinary and fecal excretion and the retained activity at
// fixed times after intake, for every chain member of every activity file of the case.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/actread.h"
#include "support/limits.h"
#include "tabulators/screen.h"

namespace qiro::nustavs {

inline constexpr const char* kTitle = "Nustav32 Ver. 8.4  (Aug 16, 2006)";
inline constexpr int kMaxAges = 20;
// Multipliers of the day rows within each decade.
inline constexpr double kMultipliers[15] = {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 8, 9};

// The bladder voiding rates by age (days, per day).
struct AgeTable {
  std::vector<int> ages;
  std::vector<double> rates;
};

struct State {
  explicit State(tab::Screen& s);
  tab::Screen& scr;
  std::function<std::string(std::string_view)> banner;  // run banner of an output file
  AgeTable table;
};

// Looks name up in the INI file ini (records of a quoted key, a quoted value and an integer):
// the value without its quotes; nullopt when no record has that key or the file cannot be read.
std::optional<std::string> IniFolder(const std::string& ini, const std::string& name);

// Reads the ages and the voiding rates of the bladder model file; false (said on the screen)
// when the file cannot be read, the table then empty.
bool RdAgeTab(State& st, const std::string& path);

// The voiding rate at attained age A (days): the first rate at and below the first age, the
// last above the last age, linear between; 0 without a table.
double VoidingRate(const AgeTable& t, double A);

// The columns of an activity file that make each series.
struct Columns {
  int ub = -1, lli = -1, retained = -1, thyroid = -1, liver = -1;
  std::vector<int> skeleton, lung, et;
};
Columns AssignColumns(const std::vector<std::string>& names);

// The output lines of one activity file after the four head lines; nullopt when the times
// cannot be interpolated (ierr receives the code).
std::optional<std::vector<std::string>> MemberBlocks(const actfile::Table& t, const Columns& c, const AgeTable& ages,
                                                     int& ierr);

// The intake text of head line 4.
std::string IntakeText(const actfile::Head& h);

// One activity file; false when the program must end (a message has been shown).
bool DoActivityFile(State& st, const std::string& stem);

// The program. Returns the exit status.
int NuMain(State& st);

}  // namespace qiro::nustavs
