// WOLMAR32: dose coefficients integrated over time intervals after a unit intake, from the
// dose-rate files of the case, into one integral file (.INT) per dose-rate file.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/drtread.h"
#include "tabulators/screen.h"

namespace qiro::wolmar {

inline constexpr const char* kTitle = "WOLMAR32 Ver 8.4 (July 22, 2006)";
inline constexpr int kMaxIntervals = 500;

struct Interval {
  double T1 = 0.0, T2 = 0.0;
};

struct State {
  explicit State(tab::Screen& s);
  tab::Screen& scr;
  std::function<std::string(std::string_view)> banner;  // run banner of an output file
  std::vector<Interval> intervals;
  std::string iniLine;  // line 4 of every integral file
};

// Reads the intervals of the interval file: the lines between the one beginning "START" and
// the one beginning "END". A line whose times cannot be read, or with T1 < 0 or T2 < T1, is
// reported on the screen and passed over; lines beyond 500 intervals likewise.
std::vector<Interval> RdIntervals(tab::Screen& scr, const std::vector<std::string>& lines);

// A dose-rate block with its LET parts: name (9 characters) and rates per part.
struct DoseBlock {
  std::string name;
  std::vector<std::vector<float>> parts;
};
// The blocks of a dose-rate file, the effective dose and the remainder with one part.
std::vector<DoseBlock> GroupBlocks(const drtfile::File& f);

// Integrals of every block and part over the intervals that start within the tabulated times
// (each cut at the last time); ierr receives the first negative PCHIP code. T = 1: the
// single value, once.
struct Integrals {
  std::vector<Interval> rows;                            // intervals used (T2 cut)
  std::vector<std::vector<std::vector<double>>> value;   // [row][block][part]
};
Integrals Integrate(const std::vector<double>& times, const std::vector<DoseBlock>& blocks,
                    const std::vector<Interval>& intervals, int& ierr);

// The lines of the integral file of one dose-rate file.
std::vector<std::string> IntegralLines(State& st, const std::string& drtName, const drtfile::File& f,
                                       const std::vector<DoseBlock>& blocks, const Integrals& in);

// One dose-rate file to one integral file; false when no file was written (said on the screen).
bool IntegDrt(State& st, const std::string& drtName);

// The program. Returns the exit status.
int IntMain(State& st);

}  // namespace qiro::wolmar
