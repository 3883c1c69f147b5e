// The two time grids of a run: the step table (timin.dat: six step lengths and five step
// bounds) and the output time list (writim.dat: the times after intake at which blocks are
// written). Both are read once, at the first age at intake.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "torvale/context.h"

namespace qiro::torvale {

constexpr int kMaxOutputTimes = 150;

struct StepTable {
  std::array<double, 7> D{};  // D[1..6] step lengths in days
  std::array<int, 6> N{};     // N[1] number of steps, N[2..5] step-number bounds
};

// Output times T_out[1..count] in days (single precision); T_out[0] unused.
struct OutputTimes {
  std::vector<float> T_out = std::vector<float>(1, 0.0f);
  int count() const { return static_cast<int>(T_out.size()) - 1; }
};

// Length of step i (1-based): D1 for every step when D1 is not 0, else by the bounds.
double step_length(const StepTable& st, int i);

// Locate the files through the INI file (labels of the case log) and read them.
StepTable TIMIN(RunContext& ctx);
// NumWrt: the most times accepted on entry, the number read on return.
OutputTimes WRITIM(RunContext& ctx, int& NumWrt);

// The readers behind TIMIN and WRITIM, on a located file.
StepTable read_step_table(RunContext& ctx, const std::string& path);
OutputTimes read_output_times(RunContext& ctx, const std::string& path, int& NumWrt);

}  // namespace qiro::torvale
