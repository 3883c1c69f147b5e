// The viewer's chain report (BLDCHN): the chain built by the shared builder, the half-life
// and branching table (HalfTab) and the table of activities, transformations and cumulative
// energies at 100 years, with the truncation member and the advice that follows.
#pragma once
#include <string>
#include <vector>

#include "support/decaychain.h"
#include "support/decaydata.h"

namespace qiro::sornik {

// Where the report goes: lines one under the other, pauses for a key, a cleared screen.
class ReportScreen {
 public:
  virtual ~ReportScreen() = default;
  virtual void Line(const std::string& text) = 0;
  // Shows the text as the next line and waits for a key.
  virtual void Pause(const std::string& text) = 0;
  virtual void Clear() = 0;
};

constexpr double kReportTime = 36525.0;  // 100 years of 365.25 days

struct ChainReport {
  bool shown = false;  // false: a message was shown instead of the report
  decay::DecayChain chain;
  std::vector<double> Calpha, Cbeta, Cgamma;  // cumulative energies per member, MeV ([1..n])
  int Trunc = 0;                               // truncation member
};

// Builds the chain of parent (7 characters, letter case set) from the open index and prints
// the report; faults (parent not in the index, half-life, order, limits, index damage) show
// a message and a pause instead.
ChainReport BLDCHN(decay::DecayIndex& index, const std::string& parent, ReportScreen& screen);

// The half-life and branching table (with the pause after it for 8 or more members).
void HalfTab(const decay::DecayChain& c, ReportScreen& screen);
// The activity table; fills the cumulative energies of the report.
void ActivityTable(ChainReport& report, ReportScreen& screen);
// The viewer's truncation member: the shared rule, never below 1.
int TRUNCIX(const ChainReport& report);

// The advice line after the report ("" for a chain of one member or no report).
std::string Advice(const ChainReport& report);

// A number in the picture "##.###^^^^".
std::string Picture(double value);

}  // namespace qiro::sornik
