/*
 * Runs the whole calculation from the console questions to the closed output files. ExtMain opens
 * the log and the decay data, asks for nuclides and geometry, loads the response, bremsstrahlung
 * and skin tables, opens the grid file and then calls DoNuclide for each name found in the index.
 * State carries everything between the steps, so their order matters: the geometry names the
 * tables to read, and the grid heading needs the organ names of the response file. Errors in the
 * data end the run through fatal, while a nuclide missing from the index only gives a warning.
 */
#include "plorine/extmain.h"

#include <cmath>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/stop.h"
#include "plorine/beta.h"
#include "plorine/brems.h"
#include "plorine/gridfile.h"
#include "plorine/messages.h"
#include "plorine/photon.h"
#include "plorine/respfile.h"
#include "support/banner.h"
#include "support/ini.h"
#include "support/prompts.h"
#include "support/text.h"

namespace qiro::plorine {

namespace {

const std::string kRule75(75, '-');

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// A decay-data error ends the run with the reader's account of it.
[[noreturn]] void decay_failed(State& st, const decay::DecayError& e) {
  fatal(st, {" **** FATAL ERROR in program PLORINE while reading the decay data:", "      " + std::string(e.what()) +
                                                                                       " ****"});
}

// Logs a data file found by its path ("path" kind) and returns the path.
void log_path(State& st, const std::string& path, const std::string& label) {
  std::string name, p = path, program = kProgram;
  int ival = 0;
  // A bare name (the index found in the work folder gives "index.rad") is a file of this folder.
  const bool bare = path.find_first_of("\\/") == std::string::npos;
  if (bare) name = path;
  GetDir(name, p, log_channel(st), 1, LineChannel{}, *st.con, label, bare ? "    " : "path", program, ival);
}

// The path with its last three characters replaced.
std::string with_extension(const std::string& path, const std::string& ext) {
  // Trailing blanks are dropped first, so that the cut falls on the extension: "index.dat" with
  // "rad" gives "index.rad". The path must end in a three-letter extension; a path shorter than
  // three characters is replaced by ext alone.
  const std::string t = rtrim(path);
  return t.size() >= 3 ? t.substr(0, t.size() - 3) + ext : ext;
}

void banner(State& st) {
  ClrScr(*st.con);
  st.con->write_line(" PLORINE: External Dose Calculation");
  st.con->write_line(std::string(10, ' ') + kVersion);
  st.con->write_line(std::string(10, ' ') + "Dose-rate coefficients for external exposure to photons,");
  st.con->write_line(std::string(10, ' ') + "electrons and bremsstrahlung from radionuclides in air,");
  st.con->write_line(std::string(10, ' ') + "water or soil (QIRO suite).");
  st.con->write_line("");
}

// Only the index file is looked up. The radiation and beta files are taken to lie in the same
// folder under the same stem, so moving one of the three means moving all of them. The paths are
// logged before the files are opened, so the log already names them if an open fails.
void open_decay_data(State& st) {
  std::string name = "index.dat", path, program = kProgram;
  int ival = 0;
  GetDir(name, path, log_channel(st), 1, LineChannel{}, *st.con, "Radiation index data file was:", "ini ", program,
         ival);
  path = rtrim(path);
  const std::string rad = with_extension(path, "rad");
  log_path(st, rad, "Radiation data file was:");
  const std::string bet = with_extension(path, "bet");
  log_path(st, bet, "Beta spectrum data file was:");
  try {
    st.index.open(path);
    st.rad.open(rad);
    st.bet.open(bet);
  } catch (const decay::DecayError& e) {
    decay_failed(st, e);
  }
}

// Opens the grid file (step 12) and writes its heading where it is new or rewritten.
void open_grid(State& st, TextWriter& grid) {
  std::string path;
  int ival = 0;
  FileIni(st.geo.GridFile, log_channel(st), *st.con, kProgram, ival, path);
  const ClockReading now = st.clock();
  // Built before the file is touched, because appending compares its third record with the one
  // already there.
  const auto heading = grid_heading(st, now);
  auto create = [&](const std::string& p) {
    if (!grid.open(p, TextWriter::Mode::create))
      fatal(st, {" **** FATAL ERROR in program PLORINE: cannot create the grid file", "      " + p + " ****"});
    GrdHead(st, grid, now);
  };
  if (!fs::file_exists(path)) {
    create(path);
    return;
  }
  if (AskChoice(*st.con, "Append output (y)es or (n)o ->", 'n', 'y', '#', 'y') == 'y') {
    // New records must follow a heading of the same columns.
    const auto lines = read_all_lines(path);
    if (!lines) fatal(st, {" **** FATAL ERROR in program PLORINE: cannot read the grid file", "      " + path + " ****"});
    const bool empty = lines->empty();
    // Only record 3, the column names, is compared, since record 2 carries the date of the run
    // that wrote it. Trailing blanks do not count. An empty file passes and gets its heading
    // below, as a new one would.
    if (!empty && (lines->size() < 3 || rtrim((*lines)[2]) != rtrim(heading[2])))
      fatal(st, {" **** FATAL ERROR in program PLORINE: the grid file " + path,
                 "      does not hold this run's organ columns in its record 3;",
                 "      no record was added to it ****"});
    if (!grid.open(path, TextWriter::Mode::append))
      fatal(st, {" **** FATAL ERROR in program PLORINE: cannot append to the grid file", "      " + path + " ****"});
    if (empty) GrdHead(st, grid, now);
    return;
  }
  if (AskChoice(*st.con, "Over write the existing file ->", 'n', 'y', '#', 'y') == 'y') {
    create(path);
    return;
  }
  // A blank name or a refused overwrite asks again; the loop is left only by creating a file or by
  // ending the run.
  for (;;) {
    const std::string name = rtrim(ask_line(st, "Input new file name -> ", 12, "ExtMain"));
    if (name.empty()) continue;
    if (fs::file_exists(name) && AskChoice(*st.con, "Over write the existing file ->", 'n', 'y', '#', 'y') != 'y')
      continue;
    create(name);
    return;
  }
}

// Radiation records first + 1 .. first + count with their codes checked.
std::vector<decay::RadRec> radiations(State& st, std::int64_t first, int count) {
  // The count is checked before the read, so a nuclide over the limit stops the run instead of
  // being cut short.
  if (count > kMaxLines)
    fatal(st, {" **** FATAL ERROR in program PLORINE: nuclide " + rtrim(st.NucNam) + " lists " +
                   std::to_string(count) + " lines of one kind;",
               "      at most " + std::to_string(kMaxLines) + " can be read ****"});
  return st.rad.records(first, count);
}

// The trailing blank makes each name seven characters long, the form NUCCASE gives NucNam; the
// comparison in DoNuclide is exact and would fail without it.
constexpr const char* kFissioners[] = {"Pu-244 ", "Cm-248 ", "Cm-250 ", "Cf-252 ", "Cf-254 "};

}  // namespace

// The name is first padded to seven characters so that each index used here exists. Letters are
// shifted by 32, the ASCII distance between the cases, and other characters stay as they are.
// "BA-137M" becomes "Ba-137m"; in "i-131" the second character is a hyphen and is left alone.
// Position 3 is never changed.
std::string NUCCASE(const std::string& name) {
  std::string n = pad(name, 7);
  if (is_lower(n[0])) n[0] = static_cast<char>(n[0] - 32);
  if (is_upper(n[1])) n[1] = static_cast<char>(n[1] + 32);
  for (int k = 3; k < 7; ++k)
    if (is_upper(n[k])) n[k] = static_cast<char>(n[k] + 32);
  return n;
}

int NucFind(State& st, const std::string& name) { return st.index.NucFind(pad(name, 7)); }

void MedGeo(State& st) {
  Geometry& g = st.geo;
  // Starts from a fresh Geometry so that nothing of an earlier choice remains.
  g = Geometry{};
  g.Medium = AskChoice(*st.con, "Source media: (a)ir, (w)ater, or (s)oil ->", 'a', 'w', 's', 'a');
  g.Dist = ' ';
  g.Thick = "  ";
  if (g.Medium == 'a') {
    g.RespFile = "subresp.dat", g.SkinFile = "subskin.dat", g.BremFile = "bremair.dat", g.GridFile = "dfful.sub";
    g.GeoFac = 1.0;
  } else if (g.Medium == 'w') {
    g.RespFile = "immresp.dat", g.SkinFile = "immskin.dat", g.BremFile = "bremwat.dat", g.GridFile = "dfful.imm";
    g.GeoFac = 1.0;
  } else {
    g.Dist = AskChoice(*st.con, " Distribution: (s)urface or (v)olume ->", 's', 'v', '#', 's');
    g.BremFile = "bremsoil.dat";
    if (g.Dist == 's') {
      g.RespFile = "grdsurf.dat", g.SkinFile = "grdskin.dat", g.GridFile = "dffulsur.grd";
      // The single-precision constant is widened to double, giving about 9.9999997E-5. Writing
      // 1.0E-4 as a double would shift the surface results by some 2.5 parts in 10^8.
      g.GeoFac = static_cast<double>(1.0E-4f);
    } else {
      g.SkinFile = "skinvol.grd";
      g.GeoFac = 1.0E-6;
      for (;;) {
        g.Thick = pad(ask_line(st, " (1) cm, (5) cm, (15) cm, or (I)nfinite thickness? ->", 2, "MedGeo"), 2);
        // "15" must be tested before the first character, or it would be taken for the 1 cm layer.
        if (g.Thick == "15") {
          g.RespFile = "grdvol15.dat", g.GridFile = "dfful15.grd";
        } else if (g.Thick[0] == '1') {
          g.RespFile = "grdvol1.dat", g.GridFile = "dfful1.grd";
        } else if (g.Thick[0] == '5') {
          g.RespFile = "grdvol5.dat", g.GridFile = "dfful5.grd";
        } else if (g.Thick[0] == 'I' || g.Thick[0] == 'i') {
          g.RespFile = "grdinfin.dat", g.GridFile = "dffulinf.grd";
        } else {
          // An answer that fits none of the choices asks the question again.
          continue;
        }
        break;
      }
    }
  }
  g.SkinFac = 8.5643481E-18;
}

std::vector<std::string> NucList(State& st) {
  std::vector<std::string> names;
  if (AskChoice(*st.con, "Use pre-defined (f)ile or (i)nput nuclides ->", 'f', 'i', '#', 'f') == 'f') {
    std::string file;
    for (;;) {
      const std::string typed = rtrim(ask_line(st, " Input file name (ext INP) assumed)-> ", 12, "ExtMain"));
      if (typed.empty()) fatal(st, {"User aborting VESKAR"});
      // The name is held to 12 characters, so up to eight typed characters leave room for the
      // whole extension: "NUCLIDES" gives "NUCLIDES.INP".
      file = (typed + ".INP").substr(0, std::min<std::size_t>(12, typed.size() + 4));
      if (fs::file_exists(file)) break;
      st.con->write_line("");
      st.con->write_line("Input does not exist " + file);
      st.con->write_line("Try again or <Enter> to abort.");
    }
    std::string name = file, path, program = kProgram;
    int ival = 0;
    GetDir(name, path, log_channel(st), 1, LineChannel{}, *st.con, "Radionuclide request file was:", "    ",
           program, ival);
    const auto lines = read_all_lines(rtrim(path));
    if (!lines) fatal(st, {" **** FATAL ERROR in program PLORINE: cannot read the list file " + file + " ****"});
    // Each line of the file becomes one entry, blank lines included; unlike at the console,
    // neither a blank nor "End" stops the list.
    for (const auto& l : *lines) names.push_back(pad(l, 7));
    return names;
  }
  st.con->write_line("");
  st.con->write_line("Input nuclides of interest, e.g., Ba-137m");
  st.con->write_line("");
  st.con->write_line("\"End\" or blank response exits input routine.");
  for (;;) {
    const std::string typed = pad(ask_line(st, "Nuclide -> ", 7, "ExtMain"), 7);
    // Only the first three characters are compared, in either case, so "END" and "end" both finish
    // the list.
    if (rtrim(typed).empty() || lower(typed.substr(0, 3)) == "end") break;
    names.push_back(typed);
  }
  return names;
}

// Adds up the parts of one nuclide in a fixed order: photons, fission photons, electrons, then
// betas with their bremsstrahlung. The first photon step assigns OrgDose and the electron step
// assigns SkinDose, while the beta step adds to both, so it has to come after them. Parts the
// index record does not list are skipped.
void DoNuclide(State& st, TextWriter& grid) {
  const decay::NdxRec& r = st.rec;
  const Geometry& g = st.geo;
  st.clear_nuclide();

  // Photons at or above 10 keV.
  if (r.nPhotGE10 > 0) {
    // A nuclide's records follow RadOff in the order photons below 10 keV, photons from 10 keV,
    // betas, electrons. With RadOff 1000 and counts of 5, 20 and 3, these photons are records 1006
    // to 1025 and the electrons start at 1029.
    for (const auto& p : radiations(st, static_cast<std::int64_t>(r.RadOff) + r.nPhotLT10, r.nPhotGE10)) {
      if (p.ICODE > 3) fatal(st, {"Problem reading photon data"});
      st.PhY.push_back(p.Frequency / 100.0);
      st.PhE.push_back(p.Energy);
    }
    std::array<double, kOrgSlots> v{};
    GammaD(st, v);
    // Assigns rather than adds, so this must stay ahead of the fission and bremsstrahlung parts.
    for (int i = 0; i < kOrg; ++i) st.OrgDose[i] = g.GeoFac * v[i];
  }

  // Fission photons of the five spontaneously fissioning nuclides.
  for (const char* f : kFissioners) {
    if (st.NucNam != f) continue;
    if (r.SpFiss != 1) {
      if (st.log.is_open())
        st.log.write_line(" " + rtrim(st.NucNam) + ": no spontaneous fission in its index record (SpFiss" +
                          ff::fmt("(I3)", r.SpFiss) + "); no fission photons");
      // The names in the list are distinct, so no later one can match.
      break;
    }
    // The fission entry is read from the last record of the nuclide's block, RadOff + RadCnt.
    const decay::RadRec fr = st.rad.record(static_cast<std::int64_t>(r.RadOff) + r.RadCnt);
    if (fr.ICODE > 9) fatal(st, {"Problem reading photon data"});
    const double Y = fr.Frequency * 0.01;
    decay::FissionParams fp;
    try {
      fp = decay::SponFiss(st.NucNam, static_cast<float>(Y), static_cast<float>(fr.Energy));
    } catch (const decay::DecayError& e) {
      decay_failed(st, e);
    }
    // GammaSF is given OrgDose itself together with GeoFac, so nothing is scaled here afterwards,
    // unlike the results of GammaD and Bremsstrahlung.
    GammaSF(st, st.OrgDose, Y, g.GeoFac, fp);
  }

  // Discrete electrons.
  if (r.nElec > 0) {
    // Kept in a variable because the error message below reports it too.
    const std::int64_t off = static_cast<std::int64_t>(r.RadOff) + r.nPhotLT10 + r.nPhotGE10 + r.nBeta;
    for (const auto& e : radiations(st, off, r.nElec)) {
      if (e.ICODE != 6 && e.ICODE != 7)
        fatal(st, {"Problem reading electron data", ff::fmt("('ICODE 6/7 expected, code read was ',I3)", e.ICODE),
                   ff::fmt("('Ioffs = ',I8)", off), ff::fmt("('# electrons =',I6)", r.nElec)});
      st.ElY.push_back(e.Frequency / 100.0);
      st.ElE.push_back(e.Energy);
    }
    st.SkinDose = g.SkinFac * Elect(st);
  }

  // Beta spectrum and its bremsstrahlung.
  if (r.BetRec > 0) {
    double skin = 0.0;
    int status = 0;
    // Besides the skin value this step must leave BetE and BetPts set, since the test below and
    // Bremsstrahlung read them. A negative status ends the run.
    BetaSp(st, skin, status);
    if (status < 0)
      fatal(st, {" Error in beta for nuke =" + st.NucNam, ff::fmt("(' ierr = ',I6)", status)});
    st.SkinDose += g.SkinFac * skin;
    // Tests the top energy of the spectrum; one ending at exactly 0.1 MeV gets no bremsstrahlung,
    // and its organ values stay as they are.
    if (st.BetE[st.BetPts - 1] > 0.1) {
      std::array<double, kOrgSlots> v{};
      Bremsstrahlung(st, v);
      for (int i = 0; i < kOrg; ++i) st.OrgDose[i] += g.GeoFac * v[i];
    }
  }

  // Summary lines, then the record.
  const std::vector<ff::Item> items{ff::Item(st.NucNam), ff::Item(pad(r.HalfLife, 8) + pad(r.TUnit, 2)),
                                    ff::Item(r.RadOff),  ff::Item(pad(r.DecMode, 8)),
                                    ff::Item(r.nPhotGE10), ff::Item(r.nElec),
                                    ff::Item(r.nBeta),   ff::Item(st.nBrem)};
  st.con->write_line(ff::write_records("(A7,1X,A10,I8,1X,A8,4I5)", items)[0]);
  auto logged = items;
  // iSkin counts from 1, and 0 means no skin column. This runs before OrgOut adds SkinDose to the
  // skin organ, so the log shows the two parts separately; calling OrgOut first would count
  // SkinDose in both columns.
  logged.emplace_back(st.iSkin > 0 ? st.OrgDose[st.iSkin - 1] : 0.0);
  logged.emplace_back(st.SkinDose);
  if (st.log.is_open()) st.log.write_line(ff::write_records("(A7,1X,A10,I8,1X,A8,4I5,1P,2E9.2)", logged)[0]);
  OrgOut(st, grid);
}

int ExtMain(State& st) {
  banner(st);
  if (!st.log.open("Plorine.log", TextWriter::Mode::create))
    fatal(st, {" **** FATAL ERROR in program PLORINE: cannot create the log Plorine.log ****"});
  st.log.write_line(ff::fmt("(12X,'PLORINE: ',A22)", RunDate(st.clock())));
  log_path(st, "..\\..\\bin\\plorine.exe", "PLORINE code compilation was:");
  open_decay_data(st);

  std::vector<std::string> names = NucList(st);
  MedGeo(st);

  // RedRsp has to come before open_grid, whose heading and column check use the organ names.
  RedRsp(st, st.geo.RespFile);
  RedBrm(st, st.geo.BremFile);
  EGrid(st);
  RedSkn(st, st.geo.SkinFile);

  TextWriter grid;
  open_grid(st, grid);

  Clock100(st.clock100);
  st.log.write_line(kRule75);
  st.log.write_line(" Nuclide    T1/2    Ndecay  Dec Mode Photon Elect Beta Brem");
  st.con->write_line(" Nuclide    T1/2    Ndecay  Dec Mode Photon ElectBeta Brem");
  if (static_cast<int>(names.size()) > kMaxNames) {
    say(st, " WARNING-The list holds " + std::to_string(names.size()) + " nuclides; only the first " +
                std::to_string(kMaxNames) + " are done.");
    // The first name left out is read before resize removes it.
    say(st, "         The first one left out is " + rtrim(names[kMaxNames]) + ".");
    names.resize(kMaxNames);
  }

  for (const std::string& listed : names) {
    st.NucNam = NUCCASE(listed);
    try {
      const int irec = NucFind(st, st.NucNam);
      if (irec == 0) {
        say(st, " WARNING-Cannot find decay data for " + st.NucNam);
        st.con->write_line("Press any key to continue");
        // Holds the screen so that the warning can be read, then goes on with the next nuclide.
        ask_line(st, "", 0, "ExtMain");
        continue;
      }
      st.rec = st.index.record(irec, decay::RecordPart::radiation);
      DoNuclide(st, grid);
    } catch (const decay::DecayError& e) {
      decay_failed(st, e);
    }
  }

  // Second call on the same st.clock100. The first comes after the questions and table reading, so
  // those are left out of the elapsed time.
  const int hundredths = Clock100(st.clock100);
  st.con->write_line(ff::fmt("(' Elapsed time (100 s) =',I8)", hundredths));
  grid.close();
  st.log.close();
  st.index.close();
  st.rad.close();
  st.bet.close();
  return 0;
}

}  // namespace qiro::plorine
