// Writers of small activity and SEE files in the layouts the biokinetic and SEE programs write,
// and a scratch installation tree (bin, ini, dat, wrk/work) for whole runs.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/scratch.h"

namespace qiro::gundra::test {

struct ActSpec {
  std::string stem = "sr90ha01";
  std::vector<std::string> sources{"Liver", "Kidneys", "Other"};
  std::vector<std::string> nuclides{"Sr-90"};
  std::vector<double> times{0.0, 1.0, 10.0};
  int expAge = 7300;
  std::vector<int> ages{7300};
  char mode = 'g';
  double f1 = 0.3, amad = 1.0;
  char lung = 'f', group = 'E';
  std::vector<std::string> titles{"Test case"};
  int extraDirLines = 2;  // directory lines besides the DEF line
  bool withDelimiter = true;
  // value(member 1-based, time index 1-based, column 1-based; column nSOrg + 1 = Retained)
  std::function<double(int, int, int)> value = [](int, int, int) { return 1.0; };
  // Text of the time field of member m at time i (default: the time in 1PE10.3).
  std::function<double(int, int)> timeOf;
};

// Writes <dir>/<stem>.act; returns its path.
std::string write_act(const std::string& dir, const ActSpec& spec);
int act_record_length(int nSOrg);

struct SeeSpec {
  std::string nuclide = "Sr-90";
  std::string quantity = "absorbed dose";  // or "equivalent dose"
  std::string tableType = "low-hi let";    // or "total only"
  std::string fileName;                     // default from nuclide, quantity and table type
  std::array<char, 6> flags{{'n', 'y', 'y', 'n', 'n', 'n'}};
  std::vector<std::string> ages{"adult male"};
  std::vector<std::string> sources{"Liver", "Kidneys", "Other"};
  std::vector<std::string> targets{"Liver", "Kidneys"};
  int nTitle = 1;
  // mass(region index 1-based, age position 1-based, source?)
  std::function<double(int, int, bool)> mass = [](int, int, bool) { return 1.0; };
  // see(age position, target, row letter, source) in Gy (Sv) per transformation
  std::function<double(int, int, char, int)> see = [](int, int, char, int) { return 1.0e-12; };
  // Row letters per target; empty: from flags and table type.
  std::string rowLetters;
  // Name written in the rows of target t (default the target name), to damage a file.
  std::function<std::string(int age, int page, int t, char letter)> rowName;
};

std::string see_file_name(const SeeSpec& spec);
std::string row_letters(const SeeSpec& spec);
// Writes the SEE file into dir; returns its path.
std::string write_see(const std::string& dir, const SeeSpec& spec);

// A scratch installation tree under a fresh temporary folder; the work folder is
// <root>/wrk/work. The destructor removes it and restores the current folder.
class Tree {
 public:
  Tree();
  ~Tree();
  std::string root, work;
  void write(const std::string& path, const std::string& text) const;  // relative to work, CR LF lines
  std::string read(const std::string& path) const;                      // relative to work
  std::string text(const std::string& path) const;                      // read, with LF line ends
  std::vector<std::string> lines(const std::string& path) const;        // its lines, without ends
  bool exists(const std::string& path) const;
  void enter();  // makes the work folder current

 private:
  qiro::testing::ScratchDir scratch_;  // removed once the destructor has left the folder
  std::string saved_;
  bool entered_ = false;
};

// Standard lung apportionment file text.
std::string lungas_text(double intAge = 20100, double adultAge = 7000, double adultPeriod = 18250);

}  // namespace qiro::gundra::test
