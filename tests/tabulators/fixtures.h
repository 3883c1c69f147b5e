// Writers of small activity (.ACT), compartment (.CPT) and dose-rate (.DRT/.HRT) files in the
// layouts the biokinetic and dose-rate programs write.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qiro::tab::test {

struct ActFixture {
  std::vector<std::string> columns{"UB_Cont", "LLI_Cont"};  // value columns before the last
  std::vector<std::string> members{"Sr-90"};
  std::vector<double> times{0.0, 1.0, 10.0};
  int expAge = 7300;
  char mode = 'g';
  std::string intake = "Sr-90   28.79    y  3.0E-01";  // the intake record
  std::vector<std::string> titles{"Test case"};
  bool compartment = false;  // a .CPT: 10-column names, "Error %" last, 60 fields a line
  std::string lastName = "Retained";
  // value(member, time index, column), all 0-based; column == columns.size() is the last one.
  std::function<double(int, int, int)> value = [](int, int, int) { return 1.0; };
  int writtenNumTim = -1;       // NumTim of the counts record (default: times.size())
};

// Writes the file; returns its path.
std::string write_act(const std::string& path, const ActFixture& fixture);

struct DrtBlock {
  std::string heading;  // the whole heading line
  std::vector<double> values;
  double committed = 0.0;
};

struct DrtFixture {
  std::string nuclide = "Sr-90";
  std::string halfLife = "28.79    y";  // 8 + 1 + 2 columns after the nuclide's blank
  char mode = 'g';
  std::string intakeTail = "  3.0E-01";  // after the unit
  int expAge = 7300;
  std::vector<double> times{0.0, 1.0, 10.0};
  std::vector<std::string> sources{"Liver", "Other"};
  int nTgt = 2;
  std::string kind = "LOW LET";
  std::string quantity = "absorbed dose";
  std::vector<DrtBlock> blocks;
};

std::string write_drt(const std::string& path, const DrtFixture& fixture);

// A block heading as the dose-rate program writes it.
std::string drt_heading(const std::string& organ, char letter, const std::string& quantity);

}  // namespace qiro::tab::test
