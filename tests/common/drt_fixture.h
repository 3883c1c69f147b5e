// Writer of small dose-rate files (.drt) in the layout the dose-rate program writes, for the
// reader and risk tests.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qiro::testing {

struct DrtSpec {
  std::string nuclide = "Sr-90";
  std::string halfLife = "28.79";
  std::string unit = "y";
  char mode = 'g';
  double f1 = 0.3, amad = 1.0;
  std::string classExp = "f E";
  int expAge = 7300;           // days
  std::vector<int> ages{7300};  // ages record
  std::vector<std::string> titles{"Test case"};
  int nSrc = 3;                 // source names "Src1", "Src2", ...
  std::vector<double> times{0.0, 1.0, 10.0, 100.0};
  std::vector<std::string> targets{"liver", "kidneys", "r marrow"};
  std::string kind = "LOW LET";  // "BOTH LET", "HIGH LET", "EQUIVALENT DOSE"
  bool lungRegions = false;
  // rate(target 1-based, component 1-based, time 1-based) per day per Bq
  std::function<double(int, int, int)> rate = [](int, int, int) { return 1.0e-10; };
};

// The file's lines (without line ends).
std::vector<std::string> drt_lines(const DrtSpec& spec);
// Writes <dir>/<name> with CR LF line ends; returns its path.
std::string write_drt(const std::string& dir, const std::string& name, const DrtSpec& spec);

// A value as the table writes it: 1PE10.3, or " 0.0" and six blanks for zero.
std::string table_value(double v);

}  // namespace qiro::testing
