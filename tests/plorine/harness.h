// Test harness of PLORINE: a State on a string console with a fixed clock, in a scratch
// folder; response tables of known form; a small decay data set written as files.
#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plorine/state.h"
#include "tests/common/scratch.h"

namespace qiro::plorine::test {

namespace sfs = std::filesystem;
using qiro::plorine::State;

// The 12 photon energies (MeV) of the response tables the tests make.
inline const std::array<double, 12> kE = {0.01, 0.015, 0.02, 0.03, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0};

// The 25 organ names in the order of the demo response files.
extern const std::array<const char*, 25> kOrganNames;

struct Harness {
  explicit Harness(const std::string& input = "");
  qiro::testing::ScratchDir dir{"plorine_test_", true};
  std::istringstream in;
  std::ostringstream out;
  qiro::Console con{in, out};
  std::unique_ptr<State> st;
  std::string output() const { return out.str(); }
};

// Photon responses a_i E^p_i at the 12 energies E, with the log-log tables and derivatives
// prepared as RedRsp prepares them; organ names from kOrganNames; iSkin set.
void set_power_response(State& st, const std::array<double, 12>& E, const std::vector<double>& a,
                        const std::vector<double>& p);
// A linear skin response R = alpha E (derivatives alpha) on the points E.
void set_linear_skin(State& st, const std::vector<double>& E, double alpha);
// A bremsstrahlung table whose every row holds c (1 - r) (the 27 rows at the energies, keV).
void set_brem_table(State& st, double c);

// One nuclide of a hand-made decay data set.
struct FixtureNuclide {
  explicit FixtureNuclide(std::string name_) : name(std::move(name_)) {}
  std::string name;
  std::string halflife = "1.0", unit = "d ", mode = "B-";
  int nPhotLT10 = 0, SpFiss = 0;
  std::vector<std::array<double, 3>> photons{};    // code, yield %, MeV (at or above 10 keV)
  std::vector<std::array<double, 3>> betas{};      // code, yield %, MeV
  std::vector<std::array<double, 3>> electrons{};  // code, yield %, MeV
  std::vector<std::array<double, 3>> tail{};       // alpha or fission records
  double Emax = 0.0;                             // beta spectrum endpoint (0: none)
  std::vector<double> spectrum{};                  // its values on the energy grid
  std::string spectrum_name{};                     // name record of the block ("" = name)
};
// Writes x.ndx, x.rad, x.bet into folder (names sorted by the caller); returns the index path.
std::string write_decay_set(const sfs::path& folder, const std::vector<FixtureNuclide>& nuclides);

// The demo data folder of the source tree.
sfs::path demo_data();

}  // namespace qiro::plorine::test

namespace qiro::plorine::test {

// A scratch installation tree with the demo decay and response data, PLORINE.INI and a
// program file, and a work folder wrk/work that is the current folder.
struct TreeHarness : Harness {
  explicit TreeHarness(const std::string& input = "");
  sfs::path root, work, ext;
  // Runs the program on the input given at construction; returns the exit status.
  int run();
};

}  // namespace qiro::plorine::test
