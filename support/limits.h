// Sizes and standard values that the programs share through their files: what TORVALE writes,
// VESTIN and GUNDRA read within the same limits. A program includes this header and uses the
// names, never the numbers:
//   #include "support/limits.h"
//   std::array<float, qiro::kMaxSources + 1> row{};          // 1-based source index
//   for (int g = 1; g <= qiro::kStdAges; ++g) qiro::kStdAgeDays[g] ...
// A limit that belongs to one program alone stays in that program's own header.
#pragma once
#include <array>

namespace qiro {

inline constexpr int kMaxChainMembers = 30;  // members of a decay chain computed and written
inline constexpr int kMaxSources = 60;       // source regions of the standard names file
inline constexpr int kMaxTargets = 37;       // target regions of the standard names file
inline constexpr int kMaxTimeBlocks = 151;   // blocks of an activity file: time 0 and 150 output times
inline constexpr int kMaxDirLines = 80;      // lines of a directory block up to its END line

// The six standard ages, days: newborn, 1, 5, 10, 15 years and adult. Index 1..6; entry 0 unused.
inline constexpr int kStdAges = 6;
inline constexpr std::array<int, kStdAges + 1> kStdAgeDays = {0, 0, 365, 1825, 3650, 5475, 7300};

}  // namespace qiro
