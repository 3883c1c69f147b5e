// Reader of the nuclear decay data set: the sorted index (.NDX, 160-column records), the
// radiation file (.RAD, 25 columns) and the beta-spectrum file (.BET, 9 columns), all
// direct-access text files read by record number. One reader serves every program that
// reads the set; it writes no messages. Every failure throws DecayError with a kind and
// the nuclide or record concerned, and each program turns it into its own message.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recordfile.h"
#include "support/text.h"

namespace qiro::decay {

constexpr int kIndexRecordLength = 160;
constexpr int kRadRecordLength = 25;
constexpr int kBetRecordLength = 9;
constexpr int kMaxRadiations = 4000;  // records of one radiation group of a nuclide
constexpr int kMaxBetaPoints = 150;   // values of one beta spectrum
constexpr int kFissionRecord = 9999;  // daughter record number that stands for spontaneous fission

struct DecayError : std::runtime_error {
  enum class Kind {
    open_failed,          // a file of the set cannot be opened (file = its path)
    missing_record,       // a record beyond the end of a file, or one of unequal length (file, record)
    bad_field,            // a numeric field that cannot be read (file, record, detail = the columns)
    not_found,            // RdDecay: nuclide not in the index (nuclide)
    too_many_radiations,  // RdDecay: a group count above kMaxRadiations (nuclide)
    too_many_points,      // beta spectrum with more than kMaxBetaPoints values (nuclide)
    no_atomic_number,     // SponFiss: element symbol not in its table (nuclide)
    bad_index,            // record 1 states a range the file does not hold (file)
    bad_radiation,        // RdDecay: a nuclide's radiation records do not match its index record (nuclide)
  };
  Kind kind;
  std::string file;
  std::int64_t record = 0;
  std::string nuclide;
  std::string detail;
  DecayError(Kind k, std::string what, std::string file_ = {}, std::int64_t record_ = 0,
             std::string nuclide_ = {}, std::string detail_ = {});
};

// Index record 1.
struct NdxHead {
  int first = 0;  // columns 1-4
  int last = 0;   // columns 5-8
};

// A nuclide record of the index. Fields of a part that was not asked for stay 0/blank.
struct NdxRec {
  // Always read.
  std::string NucNam;    // columns 1-7
  std::string HalfLife;  // 8-15, text
  std::string TUnit;     // 16-17
  std::string DecMode;   // 18-25
  double Ealpha = 0, Ebeta = 0, Egamma = 0;  // 93-99, 100-107, 108-115 (MeV per decay)
  // RecordPart::chain and all (columns 48-92).
  std::array<int, 3> DauRec{};     // 48-51, 63-66, 78-81: 0 none, 9999 spontaneous fission
  std::array<double, 3> Branch{};  // 52-62, 67-77, 82-92
  // RecordPart::radiation and all (columns 26-47 and 116-139).
  int RadOff = 0, RadCnt = 0, BetRec = 0, BetPts = 0;
  int nPhotLT10 = 0, nPhotGE10 = 0, nBeta = 0, nElec = 0, nAlpha = 0, SpFiss = 0;
};

// Which columns a reader takes: TORVALE and the chain viewer read columns 1-115 (chain);
// VESTIN and PLORINE pass over columns 48-92 (radiation, which also gives the energies).
enum class RecordPart { chain, radiation, all };

// How NucFind compares a record's name with the key: columns 1-7 exactly, or with the
// record name's leading blanks removed first (the chain viewer's search).
enum class NameCompare { exact, strip_leading_blanks };

// The index file, open for reading.
class DecayIndex {
 public:
  DecayIndex() = default;
  // Opens the file (status old); throws DecayError open_failed.
  explicit DecayIndex(const std::string& path);
  void open(const std::string& path);
  bool is_open() const { return file_.is_open(); }
  void close() { file_.close(); }
  const std::string& path() const { return path_; }

  // Record 1; throws bad_index unless 2 <= first <= last + 1 and the file holds exactly last
  // records (a line deleted or duplicated shifts every record after it).
  NdxHead head();
  // Columns 1-7 of record n, blank-padded to 7.
  std::string name_at(std::int64_t n);
  NdxRec record(std::int64_t n, RecordPart part = RecordPart::all);
  // Binary search for the first 7 characters of name (blank-padded): the record number, or 0.
  // The key is used as given; callers set its letter case first.
  int NucFind(std::string_view name, NameCompare how = NameCompare::exact);

 private:
  std::string raw(std::int64_t n);
  RecordFile file_;
  std::string path_;
};

// A radiation record.
struct RadRec {
  int ICODE = 0;          // column 1
  double Frequency = 0;   // 2-13, yield per 100 decays
  double Energy = 0;      // 14-25, MeV (fission record: neutrons per fission)
};

class RadiationFile {
 public:
  RadiationFile() = default;
  explicit RadiationFile(const std::string& path);
  void open(const std::string& path);  // throws DecayError open_failed
  bool is_open() const { return file_.is_open(); }
  void close() { file_.close(); }
  const std::string& path() const { return path_; }
  RadRec record(std::int64_t n);
  std::int64_t record_count() const { return file_.record_count(); }
  // Records first+1 .. first+count (a nuclide's group: first = RadOff + the earlier counts).
  std::vector<RadRec> records(std::int64_t first, int count);

 private:
  RecordFile file_;
  std::string path_;
};

// One nuclide's block of the beta-spectrum file.
struct BetaSpectrum {
  std::string name;        // record BetRec, columns 1-7
  double Emax = 0;         // record BetRec + 1, MeV
  std::vector<double> Y;   // records BetRec + 2 ..., BetPts values (Y[0] is the value at 0 MeV)
};

class BetaFile {
 public:
  BetaFile() = default;
  explicit BetaFile(const std::string& path);
  void open(const std::string& path);  // throws DecayError open_failed
  bool is_open() const { return file_.is_open(); }
  void close() { file_.close(); }
  const std::string& path() const { return path_; }
  // The block that starts at record BetRec with BetPts values; BetPts above 150 throws
  // too_many_points.
  BetaSpectrum spectrum(std::int64_t BetRec, int BetPts);

 private:
  RecordFile file_;
  std::string path_;
};

// Mass number from characters 6, 5, 4, 3 of the name (Sr-90 90, Am-242m 242, H-3 3).
float MassNo(std::string_view name);

// Spontaneous-fission yields per decay and mean energies (MeV) from the fission yield per
// decay Y, the neutrons per fission nu and the nuclide's name; single precision.
struct FissionParams {
  float Z = 0, A = 0;
  float frag_yield = 0, frag_energy = 0;        // fission fragments
  float neut_yield = 0, neut_energy = 0;        // neutrons
  float prompt_yield = 0, prompt_energy = 0;    // prompt photons
  float delayed_yield = 0, delayed_energy = 0;  // delayed photons
  float beta_yield = 0, beta_energy = 0;        // fission-product betas
  float b = 0;                                  // A x 92 / 236 + 5.98 - Z
  float P = 0;                                  // scale of the delayed-photon spectrum
};
// Throws DecayError no_atomic_number when the symbol is not one of Th .. Lr.
FissionParams SponFiss(std::string_view name, float Y, float nu);

// What RdDecay keeps per requested nuclide.
struct NuclideDecay {
  std::string name;      // 7 characters, as requested
  std::string halflife;  // 11 characters: HalfLife, a blank, TUnit
  std::string DecMode;   // 8 characters
  float mass = 0;        // MassNo of the name
  int nPhotLT10 = 0, nPhotGE10 = 0, nBeta = 0, nElec = 0, nAlpha = 0;
  int RadCnt = 0, SpFiss = 0, RadOff = 0, BetRec = 0, BetPts = 0;
  double Ealpha = 0, Ebeta = 0, Egamma = 0;  // index energies per decay
  // Kind flags 0/1: photons < 10 keV, photons >= 10 keV, beta (spectrum present),
  // discrete electrons, alpha, spontaneous fission.
  std::array<int, 6> flags{};
};

struct DecayData {
  std::vector<NuclideDecay> nuclides;  // request order
  // Run-wide kind flags: photons < 10 keV, photons >= 10 keV, beta, electrons, alpha.
  std::array<int, 5> run_flags{};
};

// Reads the index records of the requested nuclides (names of 7 characters, letter case as
// in the index) and decides their kind flags; reads a fission record when SpFiss is 1.
// Checks each nuclide's radiation records against its index record: the five group counts
// (and the fission record) add up to RadCnt, the records lie inside the radiation file, and
// the records of the photon, electron and alpha groups carry their type codes (1-3, 6-7, 8),
// so that a radiation file with a line deleted or duplicated is refused.
// Throws DecayError not_found, too_many_radiations, bad_radiation, no_atomic_number and the
// file errors.
DecayData RdDecay(DecayIndex& index, RadiationFile& rad, const std::vector<std::string>& names);

// Text helper: s cut or blank-padded to n characters.
using qiro::pad;

}  // namespace qiro::decay
