// The state of one PLORINE run: the geometry, the response tables prepared once a run, the
// decay-data files, the current nuclide's emissions and spectra, and the organ results.
// Every PLORINE routine takes it.
//
// Arrays are indexed from 0 here; where a routine's description counts from 1 (organ i,
// energy j, spectrum point k) the element is [i - 1].
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/textfile.h"
#include "support/clock100.h"
#include "support/decaydata.h"
#include "support/messages.h"

namespace qiro::plorine {

inline constexpr int kRespE = 12;       // photon response energies
inline constexpr int kOrg = 25;         // organs of a response file and of a grid record
inline constexpr int kOrgSlots = 28;    // room in the organ arrays
inline constexpr int kMaxSkn = 40;      // skin response points
inline constexpr int kBrmE = 27;        // bremsstrahlung table rows (electron energies)
inline constexpr int kBrmK = 12;        // bremsstrahlung table value columns
inline constexpr int kBrmR = 13;        // energy fractions, with 1.0 at the end
inline constexpr int kGrid = 150;       // beta energy grid points
inline constexpr int kMaxNames = 2000;  // nuclides a run
inline constexpr int kGridValues = 27;  // values of a grid record: organs, remainder, E
inline constexpr int kMaxLines = decay::kMaxRadiations;  // photon or electron lines of a nuclide

inline constexpr const char* kProgram = "plorine ";
inline constexpr const char* kVersion = "Ver. 6.0 (Jly 21, 2005)";

// Fixed energy fractions of the bremsstrahlung table columns (photon / electron energy).
inline constexpr std::array<double, kBrmR> BrmR = {0.0, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5,
                                                   0.6, 0.7, 0.8, 0.9, 0.95, 1.0};

// Photon response table of the geometry (RedRsp).
struct RespTable {
  std::array<double, kRespE> RespE{};   // MeV
  std::array<double, kRespE> RespLE{};  // ln RespE
  std::array<std::string, kOrgSlots> OrgNam;  // 16 characters each
  std::array<std::array<double, kRespE>, kOrgSlots> Resp{};
  std::array<std::array<double, kRespE>, kOrgSlots> RespL{};  // ln Resp
  std::array<std::array<double, kRespE>, kOrgSlots> RespD{};  // d ln Resp / d ln E
};

// Electron skin response table (RedSkn).
struct SkinTable {
  int nSkn = 0;
  std::array<double, kMaxSkn> SknE{}, SknR{}, SknD{};
};

// Bremsstrahlung table (RedBrm): column 0 the electron energies (keV), columns 1-12 the
// values, 13-24, 25-36 and 37-48 the spline coefficients b, c, d of each value column.
struct BremTable {
  std::array<std::array<double, kBrmE>, 49> col{};  // col[c][row]
};

// Grid-file geometry answers and files (MedGeo).
struct Geometry {
  std::string RespFile, SkinFile, BremFile, GridFile;
  double GeoFac = 1.0;
  double SkinFac = 8.5643481E-18;
  char Medium = 'a';
  char Dist = ' ';
  std::string Thick = "  ";
};

struct State {
  State(Console& con_, ClockSource clock_) : con(&con_), clock(std::move(clock_)) { clock100.source = clock; }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  Console* con;
  ClockSource clock;
  Clock100State clock100;
  TextWriter log;  // Plorine.log
  Messages msg{con, &log};

  Geometry geo;
  RespTable rsp;
  SkinTable skn;
  BremTable brm;
  std::array<double, kGrid> EG{};

  // Decay data set.
  decay::DecayIndex index;
  decay::RadiationFile rad;
  decay::BetaFile bet;

  // Current nuclide.
  std::string NucNam = std::string(7, ' ');
  decay::NdxRec rec;
  std::vector<double> PhE, PhY;  // photon lines at or above 10 keV
  std::vector<double> ElE, ElY;  // discrete electrons
  std::array<double, kOrgSlots> OrgDose{};
  double SkinDose = 0.0;
  int iSkin = 0;  // 1-based organ slot of the skin, 0 when none
  int nBrem = 0;

  // Beta spectrum of the current nuclide (BetaSp).
  int BetPts = 0;
  std::array<double, kGrid> BetE{}, BetY{}, BetB{}, BetC{}, BetD{};

  // Bremsstrahlung spectrum (BremD) and the integrand's photon energy.
  std::array<double, kGrid> BrE{}, BrI{};
  double BrK = 0.0;

  // Remembered interval of SplEval (1-based), shared by every spline.
  int SplInterval = 1;
  // EIntp cache: the last electron energy (keV), the 13 values there and their spline.
  double EIntpZ = 0.0;
  std::array<double, kBrmR> EIntpG{}, EIntpB{}, EIntpC{}, EIntpD{};

  // Integrand evaluations of the bremsstrahlung quadratures (for the benchmark).
  long long BrmCalls = 0;

  // Clears the per-nuclide tables.
  void clear_nuclide();
};

}  // namespace qiro::plorine
