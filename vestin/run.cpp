/*
 * Drives a run from start-up to the published SEE files. Start-up fills one shared State: run mode
 * and log first, then decay-data paths, standard lists, request, decay data and masses, in that
 * order because later steps index into what earlier ones loaded. The main loop then loads the
 * absorbed-fraction tables of one age and, nuclide by nuclide, collects the radiation groups in
 * st.see, scales the result and hands it to SeeTab. SEE files are committed after the last age; an
 * exception that reaches the entry function discards them instead.
 */
#include "vestin/run.h"

#include <cstdio>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/stop.h"
#include "support/messages.h"
#include "support/banner.h"
#include "support/decaydata.h"
#include "vestin/alpdos.h"
#include "vestin/lngaf.h"
#include "vestin/masses.h"
#include "vestin/phodos.h"
#include "vestin/request.h"
#include "vestin/runio.h"
#include "vestin/safdata.h"
#include "vestin/seefile.h"
#include "vestin/state.h"
#include "vestin/stdlists.h"
#include "vestin/text.h"

namespace qiro::vestin {
namespace {

namespace dk = qiro::decay;
const std::string six = "      ", nine = "         ";

// Progress line: console and log, except in a batch run.
void progress(State& st, const std::string& line) {
  if (st.batch) return;
  st.msg.both(line);
}

// Turns a decay-data error into its message and ends the run. The cases have no break, so each
// must end in a call that does not return. A missing nuclide is reported on screen and in the log,
// with a pause in an interactive run so the user can read it before the stop; the other kinds go
// through msg.fatal.
[[noreturn]] void decay_fatal(State& st, const dk::DecayError& e) {
  using K = dk::DecayError::Kind;
  switch (e.kind) {
    case K::not_found: {
      std::string line = " Decay data not present for " + dk::pad(e.nuclide, 7);
      st.msg.screen(line);
      st.msg.to_log(line);
      if (!st.batch) pause_enter(st, " Press any key to continue.");
      qiro::stop();
    }
    case K::too_many_radiations:
      st.msg.fatal({"", " **** FATAL ERROR in nuclide decay data file : too many radiations;",
                    six + "max of each radiation type = " + ifield(kMaxRad, 4) + ".  Error occurred for nuclide " +
                        dk::pad(e.nuclide, 7) + ".",
                    six + "****", ""});
    case K::no_atomic_number:
      st.msg.fatal({"", " **** FATAL ERROR in subroutine SponFiss:",
                    six + "atomic number not found for nuclide " + e.nuclide + " ****", ""});
    default:
      st.msg.fatal({"", " **** FATAL ERROR in nuclide decay data file " + e.file + ":",
                    six + std::string(e.what()) + " ****", ""});
  }
}

// Start: run mode, batch log line, banner, energy grid, menu and KAPRUN checks.
void start(State& st, const std::vector<std::string>& args, const qiro::ClockSource& clock) {
  // The mode must be known first, because screens, pauses and progress lines depend on it.
  st.batch = !args.empty();
  if (!st.batch) {
    clr_scr(st);
    st.msg.screen(pad(" VESTIN:", 11) + "calculate Specific Effective Energies");
    // Drops the first nine characters of the version text, which must be at least nine long;
    // substr throws on a shorter one.
    st.msg.screen(pad(" ", 11) + st.version.substr(9));
    st.msg.screen(pad(" Authors:", 11) + "the QIRO development group");
    st.msg.screen(pad(" ", 11) + "internal dosimetry section");
    st.msg.screen(pad(" ", 11) + "radiation protection laboratory");
    st.msg.screen("");
  } else {
    // No log is attached to st.msg yet, so the message goes to the screen alone.
    if (!qiro::fs::file_exists("$batch.dir"))
      st.msg.fatal({"     $BATCH.DIR does not exist", "     Check work subdirectory for the file.",
                           "     Calculations are terminated."}, qiro::Sink::screen);
    qiro::TextReader in(qiro::fs::resolve("$batch.dir"));
    std::string job = pad(in.next().value_or(""), 8);
    // A first line of "case1" gives the job log case1.out; append mode keeps the lines of earlier
    // runs in it.
    st.job_log = rtrim(job) + ".out";
    qiro::TextWriter out(qiro::fs::create_path(st.job_log), qiro::TextWriter::Mode::append);
    out.write_line(std::string(12, ' ') + "VESTIN:  " + qiro::RunDate(clock()));
  }
  // The banner has to exist before menu_run and batch_log, which pass it on or write it into the
  // log.
  st.banner = qiro::RunBanner(st.version, clock);
  EGrid(st);
  menu_run(st);
  // Comes after menu_run, since it opens the fallback log if none is open by then, and before the
  // test of st.kaprun, which it sets.
  batch_log(st);
  if (st.kaprun && !st.batch) st.msg.screen(" VESTIN is now being run from KAPRUN");
}

// Decay-data paths and files.
void open_decay_files(State& st) {
  if (st.menu) {
    ReqHead(st, st.stem);
    std::string p = rtrim(st.index_path);
    // The two companion files share the index path except for its last three characters: decay.ndx
    // gives decay.rad and decay.bet. A path under three characters leaves an empty base, and the
    // names are then plain rad and bet.
    std::string base = p.size() >= 3 ? p.substr(0, p.size() - 3) : std::string();
    st.rad_path = base + "rad";
    st.bet_path = base + "bet";
  } else {
    st.index_path = ini_value(st, "index.dat");
    st.bet_path = ini_value(st, "beta.dat");
    st.rad_path = ini_value(st, "radition.dat");
  }
}

// The decay data of the requested nuclides; the member "Sf" has none and gets zero SEEs.
void read_decay(State& st, dk::DecayIndex& index, dk::RadiationFile& rad) {
  std::vector<std::string> names;
  for (const auto& n : st.req.nuclides)
    if (rtrim(n) != "Sf") names.push_back(n);
  dk::DecayData dd;
  try {
    dd = dk::RdDecay(index, rad, names);
  } catch (const dk::DecayError& e) {
    decay_fatal(st, e);
  }
  // Rebuilt from scratch, because the any_ flags below are gathered over the nuclides and decide
  // which tables are read for the ages.
  st.nuc.clear();
  st.any_kind = {};
  st.any_fission = false;
  // The names passed to RdDecay leave out "Sf", so its result can be shorter than the request list
  // and needs its own position. With the request A, Sf, B, results 0 and 1 go to A and B.
  std::size_t next = 0;
  for (const auto& n : st.req.nuclides) {
    Nuclide nuc;
    if (rtrim(n) == "Sf") {
      // The entry keeps its place in st.nuc, so that positions there match those of the request.
      nuc.name = pad(n, 7);
      nuc.halflife = pad("", 11);
      nuc.DecMode = pad("SF", 8);
      st.nuc.push_back(nuc);
      continue;
    }
    nuc = dd.nuclides[next++];
    nuc.name = pad(n, 7);
    nuc.halflife = pad(nuc.halflife, 11);
    nuc.DecMode = pad(nuc.DecMode, 8);
    // Beta records make a beta emitter, with or without a spectrum.
    if (nuc.nBeta > 0) nuc.flags[2] = 1;
    if (nuc.nPhotGE10 > 1000)
      st.msg.fatal({"", " **** FATAL ERROR in nuclide decay data file : too many photons;",
                    six + "max of photons of 10 keV or more = 1000.  Error occurred for nuclide " + nuc.name + ".",
                    six + "****", ""});
    for (int k = 0; k < 5; ++k)
      if (nuc.flags[k]) st.any_kind[k] = 1;
    if (nuc.SpFiss > 0) st.any_fission = true;
    st.nuc.push_back(nuc);
  }
}

// A radiation group of the nuclide: records p+1 .. p+c.
RadGroup read_group(State& st, dk::RadiationFile& rad, int p, int c) {
  RadGroup g;
  std::vector<dk::RadRec> recs;
  try {
    recs = rad.records(p, c);
  } catch (const dk::DecayError& e) {
    decay_fatal(st, e);
  }
  for (const auto& r : recs) {
    g.code.push_back(r.ICODE);
    // Frequencies are taken as percentages, so 85 becomes a yield of 0.85. The fission record goes
    // through the same scaling.
    g.y.push_back(static_cast<float>(r.Frequency * 0.01));
    g.e.push_back(static_cast<float>(r.Energy));
  }
  return g;
}

// Energy per transformation of a group: the sum of yield times energy over its lines.
double yield_energy(const RadGroup& g) {
  // Summed in double although y and e are floats, to limit rounding over long line lists. Yields
  // of 0.5 and 0.2 at energies 1.0 and 0.5 give 0.5 + 0.1 = 0.6.
  double s = 0.0;
  for (int i = 0; i < g.size(); ++i) s += static_cast<double>(g.y[i]) * g.e[i];
  return s;
}

// The SEEs of one nuclide at the current age.
void nuclide_sees(State& st, const Nuclide& nuc, dk::RadiationFile& rad, dk::BetaFile& bet) {
  // Cleared before the no-data return, so that a nuclide without data is tabulated with cleared
  // values and not with those of the previous nuclide.
  st.see.clear();
  if (no_data(nuc)) return;
  // p is the number of the last record already passed. The groups lie one after another in the
  // order of the blocks below, so a block must move p on by its own count. With RadOff 100, 3
  // photons below 10 keV and 5 above, the reads cover records 101-103 and 104-108.
  int p = nuc.RadOff;
  int counter = 0;
  auto label = [&](const char* text, int c) { progress(st, nine + text + ifield(c, 4) + ")"); };
  if (int c = nuc.nPhotLT10; c > 0) {
    label("for photons < 10 keV   (n=", c);
    RadGroup g = read_group(st, rad, p, c);
    // These energies lie far below the 0.2 split used for betas and electrons, so the whole sum
    // goes in as the low part and the high part is zero.
    NpDos(st, bet, nuc, g, yield_energy(g), 0.0, 'o', counter);
    p += c;
  }
  if (int c = nuc.nPhotGE10; c > 0) {
    label("for photons >= 10 keV  (n=", c);
    RadGroup g = read_group(st, rad, p, c);
    // st.interp is set once per run from the INI key gamdos: 1 for PCHIP log-log, 2 for linear.
    if (st.interp == 1)
      PhoDosP(st, g);
    else
      PhoDosL(st, g);
    p += c;
  }
  // Betas come before electrons in the record order, so this list must not be turned round.
  for (char kind : {'b', 'e'}) {
    int c = kind == 'b' ? nuc.nBeta : nuc.nElec;
    if (c <= 0) continue;
    label(kind == 'b' ? "for beta +/- particles (n=" : "for monoen. electrons  (n=", c);
    RadGroup g = read_group(st, rad, p, c);
    double lo = 0.0, hi = 0.0;
    // Splits the energy per transformation at 0.2: with a yield of 0.5, a line at 0.1 adds 0.05 to
    // lo and a line at 1.0 adds 0.5 to hi. A line at exactly 0.2 counts as high.
    for (int i = 0; i < c; ++i) (g.e[i] < 0.2f ? lo : hi) += static_cast<double>(g.y[i]) * g.e[i];
    NpDos(st, bet, nuc, g, lo, hi, kind, counter);
    p += c;
  }
  if (int c = nuc.nAlpha; c > 0) {
    label("for alpha particles    (n=", c);
    RadGroup g = read_group(st, rad, p, c);
    AlpDos(st, nuc, g, yield_energy(g));
    p += c;
  }
  if (nuc.SpFiss > 0) {
    // Fission has a single record whose energy field holds nu, the v of the progress line, and not
    // an energy.
    RadGroup g = read_group(st, rad, p, 1);
    float y = g.y[0];
    float nu = g.e[0];
    progress(st, nine + "for spontaneous fission (v=" + qiro::ff::fmt("(F5.2)", nu) + ")");
    dk::FissionParams fp;
    try {
      fp = dk::SponFiss(nuc.name, y, nu);
    } catch (const dk::DecayError& e) {
      decay_fatal(st, e);
    }
    SfDos(st, nuc, y, fp);
  }
  // Conversion to Gy (or Sv) per nuclear transformation.
  const float j = 1.602E-13f;
  // The scaling is done in place, so a source or target listed twice would be scaled twice; the
  // request lists must hold no duplicates.
  for (int s : st.req.sources)
    for (int t : st.req.targets) {
      for (int k = 0; k < 5; ++k) st.see.see(k, s, t) *= j;
      st.see.see(kA, s, t) *= st.req.w1;
      // Fission parts 1 and 2 take the request's weights w1 and w2 on top of the unit factor;
      // parts 3 and 4 take the unit factor alone.
      st.see.seesf(1, s, t) = st.see.seesf(1, s, t) * j * st.req.w1;
      st.see.seesf(2, s, t) = st.see.seesf(2, s, t) * j * st.req.w2;
      st.see.seesf(3, s, t) *= j;
      st.see.seesf(4, s, t) *= j;
      // Must come last, as it adds the four parts after they have been scaled and weighted.
      st.see.seesf(5, s, t) = st.see.seesf(5, s, t) + st.see.seesf(1, s, t) + st.see.seesf(2, s, t) +
                              st.see.seesf(3, s, t) + st.see.seesf(4, s, t);
    }
}

// Lets errors it does not handle escape as exceptions; Main turns them into a discarded run, so no
// step here has to clean up SEE files.
void run(State& st, const std::vector<std::string>& args, const qiro::ClockSource& clock) {
  start(st, args, clock);
  open_decay_files(st);
  dk::DecayIndex index;
  dk::RadiationFile rad;
  dk::BetaFile bet;
  try {
    // The files stay open for the whole run, because nuclide_sees goes back to the radiation
    // records for the same nuclide at each age.
    index.open(qiro::fs::resolve(rtrim(st.index_path)));
    bet.open(qiro::fs::resolve(rtrim(st.bet_path)));
    rad.open(qiro::fs::resolve(rtrim(st.rad_path)));
  } catch (const dk::DecayError& e) {
    st.msg.fatal({"", " **** FATAL ERROR: nuclide decay data file " + e.file + " could not be opened ****", ""});
  }
  ReqOpen(st, st.stem);
  // The request's names become positions in the standard lists, so RdStd has to run before RdCalc.
  RdStd(st);
  LookUpFixed(st);
  RdCalc(st);
  read_decay(st, index, rad);
  SeeNam(st);
  // Masses of all requested ages are read ahead of the age loop, whose table readers divide by
  // them.
  for (int k = 0; k < static_cast<int>(st.req.ages.size()); ++k) MassIn(st, k);
  const int pages = SeeHead(st);
  // Runs driven by the menu, KAPRUN or a batch job skip the pause, which would leave them waiting
  // for a key.
  if (!st.menu && !st.kaprun && !st.batch) {
    st.msg.screen("");
    pause_enter(st, " Press <Enter> to clear screen & continue VESTIN");
    clr_scr(st);
  }
  std::string gamdos = lower(ini_value(st, "gamdos"));
  // PCHIP is compared over 12 columns, while for linear the first six characters decide. An empty
  // value matches neither and ends the run.
  if (pad(gamdos, 12) == "pchip loglog") {
    st.interp = 1;
    st.msg.to_log("");
    st.msg.to_log("Photon SAF interpolation is PCHIP log-log");
    st.msg.to_log("");
  } else if (gamdos.substr(0, 6) == "linear") {
    st.interp = 2;
    st.msg.to_log("");
    st.msg.to_log("Photon SAF interpolation is linear");
    st.msg.to_log("");
  } else {
    st.msg.fatal({"", " **** FATAL ERROR in main program: expected GamDos initialization to be \"linear\"",
                  six + "or \"pchip loglog\"; instead it was \"" + pad(gamdos, 12) + "; see VESTIN.INI for",
                  six + "proper assignment ****", ""});
  }
  // Fission needs the alpha tables as well as the photon SAFs.
  const bool need_photons = st.any_kind[1] || st.any_fission;
  const bool need_el_alpha = st.any_kind[0] || st.any_kind[2] || st.any_kind[3] || st.any_kind[4] || st.any_fission;
  if (st.req.lung_source) LngAFIn(st, st.any_kind[4] || st.any_fission);

  for (int k = 0; k < static_cast<int>(st.req.ages.size()); ++k) {
    st.slot = k;
    // k is the position among the requested ages, while ages[k] is the position in the standard
    // list; the latter picks the age name and the file suffix.
    st.age_index = st.req.ages[k];
    const std::string age = rtrim(st.std.age[st.age_index]);
    if (!st.batch) cur_pos(st, 8, 1);
    progress(st, " MAJOR PROGRAM LOOP: working on age #" + ifield(k + 1, 2) + " (" + age + ") ...");
    // Starts the age from zero, so a table whose reader is skipped below holds zeros.
    std::fill(st.saf.g.begin(), st.saf.g.end(), 0.0f);
    std::fill(st.saf.b.begin(), st.saf.b.end(), 0.0f);
    std::fill(st.saf.a.begin(), st.saf.a.end(), 0.0f);
    if (need_photons) {
      if (!st.batch) {
        st.msg.both("");
        st.msg.both(six + "Reading photon SAFs for age = " + age + " ...");
      }
      int reclen = 0;
      // The record length is the INI integer of the key. For a copy in the work folder data_path
      // gives 0, and open then receives 0.
      std::string path = data_path(st, std::string("PSAFTX66.") + kAgeSuffix[st.age_index], &reclen);
      qiro::RecordFile f;
      if (!f.open(qiro::fs::resolve(path), qiro::RecordFile::Mode::read, reclen))
        st.msg.fatal({"", " **** FATAL ERROR: photon SAF file " + path + " could not be opened ****", ""});
      GammIn(st, k, f);
    }
    if (need_el_alpha) {
      progress(st, six + "Reading electron & alpha AFs for age = " + age + " ...");
      std::string path = data_path(st, std::string("ElAlphAF.") + kAgeSuffix[st.age_index]);
      qiro::TextReader f;
      if (!f.open(qiro::fs::resolve(path)))
        st.msg.fatal({"", " **** FATAL ERROR: electron and alpha AF file " + path + " could not be opened ****", ""});
      // Both blocks are in one file, electrons first, and BetaIn leaves the reader just behind its
      // end line. Swapping the calls would give each the wrong header.
      BetaIn(st, k, f);
      AlphIn(st, k, f);
    }
    for (int n = 0; n < static_cast<int>(st.nuc.size()); ++n) {
      const Nuclide& nuc = st.nuc[n];
      if (!st.batch) erase_lines(st, 12, 6);
      if (!st.batch) st.msg.screen(six + "Calculating SEEs for nuclide = " + pad(nuc.name, 7) + " ...");
      st.msg.to_log(six + "Calculating SEEs for nuclide = " + pad(nuc.name, 7) + " ...");
      nuclide_sees(st, nuc, rad, bet);
      SeeTab(st, k, n, pages);
    }
  }
  // Placed after the last age, so that a run stopped earlier publishes no SEE file that lacks some
  // of its ages.
  commit_see_files(st);

  std::vector<std::string> lines{"", " The following SEE files have been written:"};
  // Five names to a row: seven files give rows of five and two, and min ends the last row with the
  // list.
  for (std::size_t i = 0; i < st.see_names.size(); i += 5) {
    std::string l = " ";
    for (std::size_t j = i; j < std::min(i + 5, st.see_names.size()); ++j) l += pad(st.see_names[j], 12) + "   ";
    lines.push_back(l);
  }
  for (const auto& l : lines) {
    st.msg.to_log(l);
    if (!st.batch) st.msg.screen(l);
  }
  st.msg.to_log("");
  st.msg.to_log(" Program VESTIN ended normally.");
  if (!st.batch) st.msg.screen(" Program VESTIN ended normally.");
}

}  // namespace

// Owns the State and decides how the run ends. Handlers are tried from top to bottom, so the two
// specific ones stand before std::exception. Each discards the SEE files before it touches the log
// or console, where a further write could fail.
int Main(const std::vector<std::string>& args, qiro::Console& con, const qiro::ClockSource& clock) {
  State st;
  st.msg.con = &con;
  try {
    run(st, args, clock);
  } catch (const qiro::Stop&) {
    // No half-written SEE file stays; run_main ends the run with the stop's status and code.
    discard_see_files(st);
    close_log(st);
    con.flush();
    throw;
  } catch (const qiro::WriteError& e) {
    // An output that could not be written: nothing of this run is published.
    discard_see_files(st);
    const std::vector<std::string> lines = {" **** FATAL ERROR while writing file " + e.file + ":",
                                            six + e.reason + " ****"};
    for (const auto& l : lines) con.write_line(l);
    // Comes after the console lines, because writing the log may fail just as the first output
    // did.
    try {
      for (const auto& l : lines) st.msg.to_log(l);
      close_log(st);
    } catch (const qiro::WriteError&) {
      // the log is on the same full disk: the console has the message
    }
    return 1;
  } catch (const std::exception& e) {
    // A fault no routine turned into its own message still leaves no half-written SEE file.
    discard_see_files(st);
    st.msg.to_log(std::string(" **** Run ended by an unexpected error: ") + e.what() + " ****");
    close_log(st);
    con.write_line(std::string(" **** Run ended by an unexpected error: ") + e.what() + " ****");
    return 1;
  }
  close_log(st);
  return 0;
}

}  // namespace qiro::vestin
