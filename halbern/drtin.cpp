/*
 * Finds the dose-rate files of a risk case and turns their target-organ rates into yearly dose
 * rates for the cancer sites. GetDrt must run first: it gets the case stem from a list file or the
 * user, reads the number of ages from the first file and makes one stem for each age. RdDrt then
 * reads the files in order; the first sets the nuclide, intake mode, targets and times kept in
 * State, and CheckAgainstFirst holds the later ones to them.
 */
#include "halbern/drtin.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "halbern/riskdef.h"
#include "halbern/state.h"
#include "halbern/textsub.h"
#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/stop.h"
#include "support/drtread.h"
#include "support/prompts.h"

namespace qiro::halbern {
namespace {

namespace drt = drtfile;
using Kind = drt::DrtError::Kind;

std::string drt_name(const std::string& stem) { return rtrim(stem) + ".drt"; }

[[noreturn]] void equivalent_refused(State& st) { fatal(st, " Error: Can not use equivalent dose."); }

// A dose-rate file that does not exist: an equivalent-dose file of that stem is named as such.
[[noreturn]] void missing_file(State& st, const std::string& stem, const char* routine) {
  if (fs::file_exists(rtrim(stem) + ".hrt")) equivalent_refused(st);
  fatal(st, std::string(" **** FATAL ERROR in subr. ") + routine + ": dose rate file " + drt_name(stem) +
                " does not exist. ****");
}

// RdDrt deals with a file that cannot be opened before it comes here, so the default case is left
// for the other reading faults and reports the line number.
[[noreturn]] void file_fault(State& st, const std::string& name, const drt::DrtError& e) {
  switch (e.kind) {
    case Kind::no_dir_end:
    case Kind::no_header_end:
    case Kind::ended_early:
      fatal(st, " EOF encoutered.\n      in dose rate file " + name);
    case Kind::bad_intake_mode:
      fatal(st, std::string(" Error: intake mode ") + e.read.head.counts.InMode + " is undefined.");
    default:
      fatal(st, " **** FATAL ERROR in subr. RdDrt: line" + ff::fmt("(I5)", static_cast<int>(e.line)) +
                    " of dose rate file " + name + "\n      cannot be read. ****");
  }
}

const char* mode_name(char m) { return m == 'g' ? "Ingestion" : (m == 'h' ? "Inhalation" : "Injection"); }

void rsk(State& st, const std::string& line) {
  if (st.RskFile) st.RskFile->write_line(line);
}

// Later files must belong to the case of the first.
void CheckAgainstFirst(State& st, int i, const drt::File& f, const std::string& name) {
  auto refuse = [&](const std::string& what) {
    fatal(st, " **** FATAL ERROR in subr. RdDrt: dose rate file " + name + " does not match\n      the first file of "
                  "the case, " + drt_name(st.Stem[1]) + ": " + what + " ****");
  };
  // State holds the first file's values in the form RdDrt stored them, so the new file's text has
  // to go through the same pad and Blank2U calls before it is compared.
  if (f.head.counts.InMode != st.InMode) refuse("intake mode");
  if (pad(f.head.intake.nuclide, 8) != st.Nuclide) refuse("nuclide");
  const std::string kind = pad(f.body.kind, 8);
  if (kind != pad(st.FirstKind, 8)) refuse("dose kind");
  if (f.body.nTgt != st.nTgt) refuse("number of target organs");
  for (int t = 1; t <= st.nTgt; ++t)
    if (Blank2U(pad(f.target(t - 1, 0).name, 8)) != st.TgtName[t]) refuse("target organ " + rtrim(st.TgtName[t]));
  // Files may differ in their number of times: with 100 in the first and 80 here, the first 80 are
  // compared, and these must be exactly equal.
  const int shared = std::min(st.TimeCount[1], f.body.nTimes);
  for (int t = 1; t <= shared; ++t)
    if (f.body.times[static_cast<std::size_t>(t - 1)] != st.TimeDays[1][t])
      refuse(ff::fmt("('time point',I4)", t));
  // RdDrt stores AgeDays[i] after this check, so the loop meets only earlier files and never
  // compares a file with itself.
  for (int j = 1; j < i; ++j)
    if (st.AgeDays[j] == f.head.counts.ExpAge)
      refuse("both are for the age at intake of " + LJust(ff::fmt("(F8.0)", st.AgeDays[j]), 8) + " days");
}

}  // namespace

std::string IntakeLine(const State& st, const std::string& pathway) {
  const std::string nuc = pad(st.Nuclide, 7);
  if (st.InMode == 'g') return ff::fmt("(A7,' ingestion intake: ',A,', f1 =',1P,E8.1)", nuc, rtrim(pathway), st.F1);
  if (st.InMode == 'h')
    return ff::fmt("(A7,' inhalation intake, f1 =',1P,E8.1,' amad =',0P,F5.2,' Class/Exposure = ',A3)", nuc, st.F1,
                   st.AMAD, pad(st.ClassExp, 3));
  return ff::fmt("(A7,' injection.')", nuc);
}

void GetDrt(State& st) {
  if (st.ExtRun) return;
  std::string stem;
  if (fs::file_exists("$stemnam.dir")) {
    TextReader list("$stemnam.dir");
    auto first = list.next();
    stem = rtrim(pad(first ? *first : std::string(), 8));
    list.close();
    if (!fs::file_exists(drt_name(stem))) missing_file(st, stem, "GetDrt");
    const std::string log = rtrim(stem) + ".log";
    if (!st.RunLog.open(log, TextWriter::Mode::append_existing)) {
      screen(st, "");
      screen(st, " **** FATAL ERROR in program HALBERN : File " + pad(log, 12) + " does not exist --");
      screen(st, "      it is required for a QIRO menu run of this program ****");
      screen(st, "");
      stop_with_code("1");
    }
    st.MenuRun = !st.BatchRun;
  } else if (st.BatchRun) {
    screen(st, " Error: Can not find $StemNam.DIR");
    stop_with_code("1");
  } else {
    std::string file;
    AskOpen(
        *st.con, [](const std::string& name) { return fs::file_exists(name); }, " Enter name of DRT file:", file,
        stem, "DRT");
  }
  const std::string name = drt_name(stem);
  // Only the ages record is needed here: a later fault of the head is left to RdDrt.
  drt::File f;
  std::optional<Kind> fault;
  try {
    f = drt::read_head(name);
  } catch (drt::DrtError& e) {
    if (e.kind == Kind::cannot_open) missing_file(st, stem, "GetDrt");
    // The exception carries what was read before the fault. Moving it out lets the ages record be
    // used when the fault came later in the head.
    f = std::move(e.read);
    fault = e.kind;
  }
  if (fault == Kind::no_dir_end || fault == Kind::bad_counts || f.head.agesLine.empty())
    fatal(st, " **** FATAL ERROR in subr. GetDrt: end of dose rate file " + name +
                  "\n      before its ages record. ****");
  int n = 0;
  try {
    n = static_cast<int>(ff::read_int_field(col(f.head.agesLine, 1, 5)));
  } catch (const std::exception&) {
    // -1 marks a field that could not be read as a number, so the range test below refuses it just
    // as it does 0.
    n = -1;
  }
  if (n < 1 || n > kMaxAge)
    fatal(st, " **** FATAL ERROR in subr. GetDrt: dose rate file " + name + " names" + ff::fmt("(I5)", n) +
                  " ages at intake;\n      a case holds 1 to 10. ****");
  st.NumAge = n;
  st.Stem[1] = stem;
  for (int i = 2; i <= n; ++i) {
    std::string s = pad(stem, 8);
    // The sixth character becomes the age letter, B for the second file and J for the tenth, so
    // casexA is followed by casexB. Padding to 8 makes sure that position exists in a short stem.
    s[5] = static_cast<char>(64 + i);
    st.Stem[i] = rtrim(s);
  }
  st.DirScratch.clear();
}

void RdDrt(State& st) {
  for (int i = 1; i <= st.NumAge; ++i) {
    const std::string name = drt_name(st.Stem[i]);
    if (!st.BatchRun) to_log(st, "Processing file: " + pad(name, 12));
    if (!fs::file_exists(name)) missing_file(st, st.Stem[i], "RdDrt");
    drt::File f;
    try {
      f = drt::read(name);
    } catch (const drt::DrtError& e) {
      if (e.kind == Kind::cannot_open) missing_file(st, st.Stem[i], "RdDrt");
      file_fault(st, name, e);
    }
    const drt::Head& h = f.head;
    const drt::Body& b = f.body;
    // Both limits are tested before anything is copied, because the loops below index State's
    // tables up to these counts.
    if (b.nTimes > kMaxTim)
      fatal(st, " **** FATAL ERROR in subr. RdDrt: dose rate file " + name + " has" + ff::fmt("(I5)", b.nTimes) +
                    " time points;\n      at most 151 can be used. ****");
    if (b.nTgt > kMaxTgt)
      fatal(st, " **** FATAL ERROR in subr. RdDrt: dose rate file " + name + " has" + ff::fmt("(I5)", b.nTgt) +
                    " target organs;\n      at most 37 can be used. ****");

    if (i == 1) {
      st.InMode = h.counts.InMode;
      st.Nuclide = pad(h.intake.nuclide, 8);
      st.HalfText = pad(h.intake.halfText, 12);
      // F1 is zeroed for an injection and AMAD for anything but inhalation, whatever the file's
      // fields hold.
      st.F1 = h.counts.InMode == 'j' ? 0.0f : h.intake.f1;
      st.AMAD = h.counts.InMode == 'h' ? h.intake.amad : 0.0f;
      st.ClassExp = h.counts.InMode == 'h' ? pad(h.intake.classExp, 3) : "   ";
      st.FirstKind = pad(b.kind, 8);
      st.nTgt = b.nTgt;
      for (int t = 1; t <= st.nTgt; ++t) st.TgtName[t] = Blank2U(pad(f.target(t - 1, 0).name, 8));
      st.TimeCount[1] = b.nTimes;
      for (int t = 1; t <= b.nTimes; ++t) st.TimeDays[1][t] = b.times[static_cast<std::size_t>(t - 1)];
    } else {
      CheckAgainstFirst(st, i, f, name);
    }
    st.AgeDays[i] = h.counts.ExpAge;
    // Titles, intake line and the age line of every file.
    if (i == 1)
      for (const auto& t : h.titles) rsk(st, pad(t, 79));
    if (i == 1) rsk(st, IntakeLine(st, st.UseName[2]));
    rsk(st, ff::fmt("(A10,' intake at age',F6.1,' yr.')", pad(mode_name(st.InMode), 10), h.counts.ExpAge / 365.0f));

    // The printed age divides by 365 and the kept one by 365.24, so 7300 days is shown as 20.0 yr
    // but stored as about 19.99.
    st.AgeYr[i] = b.expAgeDays / 365.24;
    st.TimeCount[i] = b.nTimes;
    // NTimes ends up as the last file's count; TimeCount keeps one for each file.
    st.NTimes = b.nTimes;
    for (int t = 1; t <= b.nTimes; ++t) st.TimeDays[i][t] = b.times[static_cast<std::size_t>(t - 1)];

    // Kind check.
    st.LetKind = pad(b.kind, 8);
    if (drt::is_equivalent(b)) {
      if (st.BatchRun) equivalent_refused(st);
      // The question is put for the first file only, since CheckAgainstFirst has already refused a
      // later file of another kind.
      if (i == 1) {
        screen(st, " *** cannot use equivalent dose in risk calc");
        screen(st, " do you want to continue anyway? (y/n)");
        const auto answer = st.con->read_line();
        if (!answer)
          fatal(st, "\n **** FATAL ERROR in subr. RdDrt: the console input ended\n      before an answer was given ****");
        // Only a yes goes on: an empty answer, like "n", stops.
        if (answer->empty() || (answer->front() != 'y' && answer->front() != 'Y')) stop_with_code("1");
      }
      // Once accepted, equivalent dose is handled as a single low-LET component, so the site loop
      // reads component 0 alone.
      st.LetCount = 1;
      st.LetKind = "LOW LET ";
    } else {
      st.LetCount = b.nLet;
    }

    if (i == 1 && !st.BatchRun) {
      if (st.SumFile) st.SumFile->write_line(IntakeLine(st, st.UseName[2]));
      if (st.InMode == 'g') st.IngScratch.push_back(IntakeLine(st, st.UseName[3]));
    }

    if (i == 1) {
      // CkCan comes after the first file's target names are stored and before the site loop uses
      // the tissue lists. Later files must have the same targets, so one call is enough.
      CkCan(st);
      if (!st.BatchRun) ListSites(st);
    }

    // Site dose rates per year.
    for (int ic = 1; ic <= st.LetCount; ++ic)
      for (int k = 1; k <= st.nCan; ++k) {
        if (st.NTis[k] == 0) continue;
        // Rates are added up over a site's tissues, so SiteRate must be zero before RdDrt starts.
        // A weight of 0.5 and a rate of 0.002 a day add 0.5 * 365.24 * 0.002 = 0.365 a year.
        // TisIdx and ic count from 1, target() from 0.
        for (int m = 1; m <= st.NTis[k]; ++m) {
          const auto& v = f.target(st.TisIdx[k][m] - 1, ic - 1).values;
          for (int j = 1; j <= b.nTimes; ++j)
            st.SiteRate[j][k][i][ic] += st.TisW[k][m] * 365.24f * v[static_cast<std::size_t>(j - 1)];
        }
      }
  }
}

}  // namespace qiro::halbern
