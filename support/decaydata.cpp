/*
 * Reads fixed-column records by number from three linked files and turns their columns into
 * checked numbers. Record text comes through read_padded, which fills it to full width, and
 * numeric fields go through FieldReader, so bad input surfaces as a DecayError that names the
 * place. RdDecay ties the parts together: NucFind locates a nuclide in the sorted index, and its
 * index record gives the offset and counts into the radiation file. check_radiation_block must
 * accept these before fission_flag uses them. The BetRec and BetPts that RdDecay passes on are
 * what BetaFile::spectrum takes.
 */
#include "support/decaydata.h"

#include <cmath>

#include "platform/fortran_format.h"

namespace qiro::decay {

DecayError::DecayError(Kind k, std::string what, std::string file_, std::int64_t record_,
                       std::string nuclide_, std::string detail_)
    : std::runtime_error(std::move(what)),
      kind(k),
      file(std::move(file_)),
      record(record_),
      nuclide(std::move(nuclide_)),
      detail(std::move(detail_)) {}

namespace {

using Kind = DecayError::Kind;

// Opens one file of the set for reading by record number.
void open_set_file(RecordFile& file, std::string& path_out, const std::string& path) {
  file.close();
  path_out = path;
  if (!file.open(path, RecordFile::Mode::read))
    throw DecayError(Kind::open_failed, "cannot open decay data file " + path, path);
}

// Record n blank-padded to width; a record that does not exist throws missing_record.
std::string read_padded(RecordFile& file, const std::string& path, std::int64_t n, std::size_t width) {
  // Stays empty for n below 1, so a zero or negative number ends as missing_record without
  // touching the file.
  std::optional<std::string> rec;
  if (n >= 1) rec = file.read(n);
  if (!rec && n >= 1 && file.last_status() == RecordFile::ReadStatus::misaligned)
    throw DecayError(Kind::missing_record,
                     "record " + std::to_string(n) + " of " + path + " is damaged (records of unequal length)", path, n);
  if (!rec)
    throw DecayError(Kind::missing_record, "record " + std::to_string(n) + " missing in " + path, path, n);
  // Pads but never cuts. Callers take fixed columns with substr, which throws std::out_of_range
  // when the start lies beyond the end of a short record.
  return pad(*rec, std::max(width, rec->size()));
}

// Columns from..to (1-based) of a record.
std::string_view cols(const std::string& rec, int from, int to) {
  return std::string_view(rec).substr(from - 1, to - from + 1);
}

// Holds references only, so the record string and the path must outlive it. Columns are 1-based
// and inclusive: integer(26, 32) takes seven characters.
struct FieldReader {
  const std::string& rec;
  const std::string& path;
  std::int64_t n;

  int integer(int from, int to) const {
    try {
      long long v = ff::read_int_field(cols(rec, from, to));
      // Caught by the handler just below, so a number out of range is reported as bad_field like
      // unreadable text. The bounds are symmetric: -2147483647 passes, -2147483648 does not.
      if (v > 2147483647LL || v < -2147483647LL) throw ff::FormatError("out of range");
      return static_cast<int>(v);
    } catch (const ff::FormatError&) {
      throw bad(from, to);
    }
  }
  double real(int from, int to) const {
    try {
      double v = ff::read_real_field(cols(rec, from, to), 0);
      if (!std::isfinite(v)) throw ff::FormatError("not finite");
      return v;
    } catch (const ff::FormatError&) {
      throw bad(from, to);
    }
  }
  DecayError bad(int from, int to) const {
    std::string c = "columns " + std::to_string(from) + "-" + std::to_string(to);
    return DecayError(Kind::bad_field, "unreadable " + c + " of record " + std::to_string(n) + " in " + path,
                      path, n, std::string(cols(rec, 1, 7)), c);
  }
};

}  // namespace

// ---------------------------------------------------------------- index file

DecayIndex::DecayIndex(const std::string& path) { open(path); }

void DecayIndex::open(const std::string& path) { open_set_file(file_, path_, path); }

std::string DecayIndex::raw(std::int64_t n) { return read_padded(file_, path_, n, kIndexRecordLength); }

// Reads and checks record 1 afresh on each call. An index without nuclides is valid: with first 2,
// last 1 and one record held, NucFind searches an empty range and returns 0.
NdxHead DecayIndex::head() {
  std::string rec = raw(1);
  FieldReader f{rec, path_, 1};
  NdxHead h{f.integer(1, 4), f.integer(5, 8)};
  const std::int64_t held = file_.record_count();
  if (h.first < 2 || h.first > h.last + 1 || h.last != held)
    throw DecayError(Kind::bad_index,
                     "record 1 of " + path_ + " gives nuclide records " + std::to_string(h.first) + " to " +
                         std::to_string(h.last) + ", but the file holds " + std::to_string(held) + " records",
                     path_, 1);
  return h;
}

std::string DecayIndex::name_at(std::int64_t n) { return raw(n).substr(0, 7); }

// Columns of a part that was not asked for are not parsed at all, so an unreadable field there
// does not throw.
NdxRec DecayIndex::record(std::int64_t n, RecordPart part) {
  std::string rec = raw(n);
  FieldReader f{rec, path_, n};
  NdxRec r;
  r.NucNam = rec.substr(0, 7);
  r.HalfLife = rec.substr(7, 8);
  r.TUnit = rec.substr(15, 2);
  r.DecMode = rec.substr(17, 8);
  if (part != RecordPart::radiation) {
    for (int k = 0; k < 3; ++k) {
      // Each daughter takes 15 columns, 4 for the record number and 11 for the branch: k = 1 gives
      // at = 63, so columns 63-66 and 67-77.
      int at = 48 + 15 * k;
      r.DauRec[k] = f.integer(at, at + 3);
      r.Branch[k] = f.real(at + 4, at + 14);
    }
  }
  r.Ealpha = f.real(93, 99);
  r.Ebeta = f.real(100, 107);
  r.Egamma = f.real(108, 115);
  if (part != RecordPart::chain) {
    r.RadOff = f.integer(26, 32);
    r.RadCnt = f.integer(33, 37);
    r.BetRec = f.integer(38, 43);
    r.BetPts = f.integer(44, 47);
    r.nPhotLT10 = f.integer(116, 119);
    r.nPhotGE10 = f.integer(120, 123);
    r.nBeta = f.integer(124, 127);
    r.nElec = f.integer(128, 132);
    r.nAlpha = f.integer(133, 136);
    r.SpFiss = f.integer(137, 139);
  }
  return r;
}

// Halves the range given by record 1, reading one record per probe. The names must therefore
// ascend in the order of std::string::compare, under the comparison that how selects. 0 can mean
// not found because head() admits no nuclide record below 2.
int DecayIndex::NucFind(std::string_view name, NameCompare how) {
  const std::string key = pad(name, 7);
  NdxHead h = head();
  int lo = h.first, hi = h.last;
  while (lo <= hi) {
    int mid = static_cast<int>((static_cast<long long>(lo) + hi) / 2);
    std::string nam = name_at(mid);
    if (how == NameCompare::strip_leading_blanks) {
      std::size_t k = nam.find_first_not_of(' ');
      // Refilled to 7 characters, since a shortened name could never equal the padded key.
      nam = pad(k == std::string::npos ? std::string() : nam.substr(k), 7);
    }
    int c = nam.compare(key);
    if (c < 0)
      lo = mid + 1;
    else if (c > 0)
      hi = mid - 1;
    else
      return mid;
  }
  return 0;
}

// ---------------------------------------------------------------- radiation file

RadiationFile::RadiationFile(const std::string& path) { open(path); }

void RadiationFile::open(const std::string& path) { open_set_file(file_, path_, path); }

RadRec RadiationFile::record(std::int64_t n) {
  std::string rec = read_padded(file_, path_, n, kRadRecordLength);
  FieldReader f{rec, path_, n};
  return RadRec{f.integer(1, 1), f.real(2, 13), f.real(14, 25)};
}

// first is the record before the group: first = 100 and count = 3 read records 101 to 103. A count
// of zero or less gives an empty vector.
std::vector<RadRec> RadiationFile::records(std::int64_t first, int count) {
  std::vector<RadRec> out;
  out.reserve(count > 0 ? count : 0);
  for (int i = 1; i <= count; ++i) out.push_back(record(first + i));
  return out;
}

// ---------------------------------------------------------------- beta-spectrum file

BetaFile::BetaFile(const std::string& path) { open(path); }

void BetaFile::open(const std::string& path) { open_set_file(file_, path_, path); }

// BetRec 10 with 3 points reads the name from record 10, Emax from 11 and Y from 12 to 14. Zero
// points are accepted and leave Y empty.
BetaSpectrum BetaFile::spectrum(std::int64_t BetRec, int BetPts) {
  BetaSpectrum s;
  s.name = read_padded(file_, path_, BetRec, kBetRecordLength).substr(0, 7);
  // Tested after the name is read, so that the error can carry it, and before reserve, where a
  // negative count would become a huge size.
  if (BetPts > kMaxBetaPoints || BetPts < 0)
    throw DecayError(Kind::too_many_points,
                     "beta spectrum of " + s.name + " has " + std::to_string(BetPts) + " points", path_, BetRec,
                     s.name);
  auto value = [&](std::int64_t n) {
    std::string rec = read_padded(file_, path_, n, kBetRecordLength);
    return FieldReader{rec, path_, n}.real(1, 9);
  };
  s.Emax = value(BetRec + 1);
  s.Y.reserve(BetPts);
  for (int i = 1; i <= BetPts; ++i) s.Y.push_back(value(BetRec + 1 + i));
  return s;
}

// ---------------------------------------------------------------- nuclide helpers

float MassNo(std::string_view name) {
  const std::string n = pad(name, 7);
  std::string field = "   ";
  int put = 2;
  // Fills field from the right and passes over anything that is not a digit. Am-242m gives 2, 4, 2
  // and so 242; H-3 sets only field[2]. The test on put keeps a fourth digit from running off the
  // front.
  for (int c = 6; c >= 3 && put >= 0; --c) {
    char ch = n[c - 1];
    if (ch >= '0' && ch <= '9') field[put--] = ch;
  }
  return static_cast<float>(ff::read_real_field(field, 0));
}

FissionParams SponFiss(std::string_view name, float Y, float nu) {
  static constexpr std::array<const char*, 14> kSymbols = {"Th", "Pa", "U-", "Np", "Pu", "Am", "Cm",
                                                           "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr"};
  const std::string n = pad(name, 7);
  int pos = 0;
  // pos counts from 1, so Th gives Z = 89 + 1 = 90 and Pu 89 + 5 = 94; the order of kSymbols is
  // part of the calculation.
  for (int k = 0; k < 14 && pos == 0; ++k)
    if (n.compare(0, 2, kSymbols[k]) == 0) pos = k + 1;
  if (pos == 0)
    throw DecayError(Kind::no_atomic_number, "atomic number not found for nuclide " + n, {}, 0, n);
  FissionParams p;
  p.Z = static_cast<float>(89 + pos);
  p.A = MassNo(n);
  const float Z = p.Z, A = p.A;
  // For Cf-252, 252 x 92 / 236 is 98.24, and adding 5.98 less 98 leaves b at about 6.22. The beta
  // and delayed-photon terms below scale with b, so it has to be set first.
  p.b = A * 92.0f / 236.0f + 5.98f - Z;
  p.frag_yield = 2.0f * Y;
  p.frag_energy = 0.0698f * Z * Z / std::cbrt(A) - 10.988f;
  p.neut_yield = nu * Y;
  p.neut_energy = 0.75f + 0.65f * std::sqrt(1.0f + nu);
  p.prompt_yield = 8.636f * Y;
  p.prompt_energy = 0.8847f;
  p.delayed_yield = 0.2102f * p.b * p.b * Y;
  p.delayed_energy = 0.9578f;
  p.beta_yield = p.b * Y;
  p.beta_energy = 0.2058f * p.b;
  p.P = 0.02796f * p.b * p.b;
  return p;
}

// ---------------------------------------------------------------- RdDecay

namespace {

// The spontaneous-fission flag of a nuclide whose SpFiss is 1: does fission add more than
// 5 % to its alpha, photon or electron energy per decay?
int fission_flag(RadiationFile& rad, const NuclideDecay& d) {
  // The fission record closes the nuclide's block: offset 100 with 11 records puts it at 111. This
  // relies on check_radiation_block having matched RadCnt to the counts.
  RadRec fr = rad.record(static_cast<std::int64_t>(d.RadOff) + d.RadCnt);
  const float Y = static_cast<float>(fr.Frequency) * 0.01f;
  const float nu = static_cast<float>(fr.Energy);
  FissionParams p = SponFiss(d.name, Y, nu);
  const float frag = p.frag_yield * p.frag_energy;
  const float neut = p.neut_yield * p.neut_energy;
  const float phot = p.prompt_yield * p.prompt_energy + p.delayed_yield * p.delayed_energy;
  const float beta = p.beta_yield * p.beta_energy;
  const float Ea = static_cast<float>(d.Ealpha), Eb = static_cast<float>(d.Ebeta),
              Eg = static_cast<float>(d.Egamma);
  // With Ea = 6, fragments and neutrons together must bring more than 0.3 MeV. Where the index
  // energy is 0, any positive share is enough.
  if (frag + neut + Ea > 1.05f * Ea || phot + Eg > 1.05f * Eg || beta + Eb > 1.05f * Eb) return 1;
  return 0;
}

// The radiation records of one nuclide against its index record (see RdDecay).
void check_radiation_block(RadiationFile& rad, const NdxRec& r, const std::string& name) {
  auto refuse = [&](const std::string& why) {
    throw DecayError(Kind::bad_radiation, "radiation records of " + name + " do not match the index: " + why,
                     rad.path(), 0, name);
  };
  const std::array<int, 5> counts = {r.nPhotLT10, r.nPhotGE10, r.nBeta, r.nElec, r.nAlpha};
  // Starts at 1 when there is a fission record; long long keeps large counts from overflowing the
  // sum. Counts 2, 3, 0, 4 and 1 with SpFiss 1 give 11, which RadCnt must equal.
  long long used = r.SpFiss == 1 ? 1 : 0;
  for (int c : counts) {
    if (c < 0) refuse("a negative record count");
    used += c;
  }
  // RadCnt counts the five groups and the fission record; other SpFiss values have no record.
  if (r.RadOff < 0 || r.RadCnt < 0 || ((r.SpFiss == 0 || r.SpFiss == 1) && used != r.RadCnt))
    refuse("the group counts add up to " + std::to_string(used) + " records, the index gives " +
           std::to_string(r.RadCnt));
  const std::int64_t end = static_cast<std::int64_t>(r.RadOff) + used;
  if (used > 0 && end > rad.record_count())
    refuse("records " + std::to_string(r.RadOff + 1) + " to " + std::to_string(end) + " lie beyond the end of " +
           rad.path());
  // Type codes that mark a group: photons 1 to 3, discrete electrons 6 or 7, alphas 8 (betas
  // carry no code of their own that the programs rely on).
  static constexpr std::array<std::array<int, 2>, 5> kCodes = {{{1, 3}, {1, 3}, {0, 9}, {6, 7}, {8, 8}}};
  // Shares its group order with counts and kCodes, which is also the order of the records in the
  // file; change all of them together.
  static constexpr std::array<const char*, 5> kGroups = {"photon", "photon", "beta", "electron", "alpha"};
  std::int64_t n = r.RadOff;
  for (int g = 0; g < 5; ++g)
    for (int i = 0; i < counts[g]; ++i) {
      // n starts at the record before the block, so it is raised before each read. A shifted file
      // shows where a group boundary no longer fits its codes. Betas accept any digit, but their
      // records must still be readable.
      const int code = rad.record(++n).ICODE;
      if (code < kCodes[g][0] || code > kCodes[g][1])
        refuse("record " + std::to_string(n) + " has type code " + std::to_string(code) + " where " +
               (g == 4 ? "an " : "a ") + kGroups[g] + " record belongs");
    }
}

}  // namespace

// Gives one entry per requested name, so nuclides[i] belongs to names[i] and a name given twice
// appears twice. The first failure throws and no partial result is returned.
DecayData RdDecay(DecayIndex& index, RadiationFile& rad, const std::vector<std::string>& names) {
  DecayData out;
  for (const std::string& requested : names) {
    const std::string name = pad(requested, 7);
    const int irec = index.NucFind(name);
    if (irec == 0) throw DecayError(Kind::not_found, "decay data not present for " + name, index.path(), 0, name);
    const NdxRec r = index.record(irec, RecordPart::radiation);
    for (int count : {r.nPhotLT10, r.nPhotGE10, r.nBeta, r.nElec, r.nAlpha})
      if (count > kMaxRadiations)
        throw DecayError(Kind::too_many_radiations, "too many radiations for nuclide " + name, index.path(), irec,
                         name);
    check_radiation_block(rad, r, name);
    NuclideDecay d;
    d.name = name;
    d.halflife = r.HalfLife + " " + r.TUnit;
    d.DecMode = r.DecMode;
    d.nPhotLT10 = r.nPhotLT10;
    d.nPhotGE10 = r.nPhotGE10;
    d.nBeta = r.nBeta;
    d.nElec = r.nElec;
    d.nAlpha = r.nAlpha;
    d.RadCnt = r.RadCnt;
    d.SpFiss = r.SpFiss;
    d.RadOff = r.RadOff;
    d.BetRec = r.BetRec;
    d.BetPts = r.BetPts;
    d.Ealpha = r.Ealpha;
    d.Ebeta = r.Ebeta;
    d.Egamma = r.Egamma;
    d.mass = MassNo(name);
    // The beta flag hangs on BetRec, not on nBeta, so a nuclide with beta records but no spectrum
    // has it 0. The last entry is settled below.
    d.flags = {r.nPhotLT10 != 0, r.nPhotGE10 != 0, r.BetRec != 0, r.nElec != 0, r.nAlpha != 0, 0};
    for (int k = 0; k < 5; ++k)
      if (d.flags[k]) out.run_flags[k] = 1;
    // Stands after the loop because run_flags has no place for fission. Only SpFiss 1 has a record
    // to weigh; another nonzero value sets the flag outright.
    if (d.SpFiss != 0) d.flags[5] = (d.SpFiss == 1) ? fission_flag(rad, d) : 1;
    out.nuclides.push_back(std::move(d));
  }
  return out;
}

}  // namespace qiro::decay
