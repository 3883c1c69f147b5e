/*
 * Loads the three response files of the geometry into the run's state and prepares them for
 * interpolation. Each reader finds its file through locate, parses it, checks the values and then
 * derives slopes or spline coefficients, which need the complete, ordered table. Missing files,
 * short files and unreadable values end the run through fatal, so a reader that returns has filled
 * its table.
 */
#include "plorine/respfile.h"

#include <cmath>
#include <optional>

#include "platform/fortran_format.h"
#include "plorine/gridfile.h"
#include "plorine/kernels.h"
#include "plorine/messages.h"
#include "support/ini.h"
#include "support/pchip.h"
#include "support/text.h"

namespace qiro::plorine {

namespace {

// The file of a reader, open, with its shown name for messages.
struct DataFile {
  std::string routine, name;
  TextReader in;
};

void open_data(State& st, DataFile& f, const std::string& path) {
  if (!f.in.open(path))
    fatal(st, {fatal_in(f.routine, "cannot open file " + f.name + " ****")});
}

[[noreturn]] void unreadable(State& st, const DataFile& f, const std::string& what) {
  fatal(st, {fatal_in(f.routine, "input error in file " + f.name + ","),
             "      " + what + " ****"});
}

std::string next_line(State& st, DataFile& f) {
  auto line = f.in.next();
  if (!line) unreadable(st, f, "the file ends at line " + std::to_string(f.in.line_number() + 1));
  return *line;
}

// List-directed read of the targets starting at the next record of the file.
void read_free(State& st, DataFile& f, const std::vector<ff::Target>& targets, const std::string& what) {
  int got = 0;
  try {
    // Records are handed over one at a time, so the values may run over several lines; a count
    // below the number of targets means that the file ended first.
    got = ff::read_list([&]() { return f.in.next(); }, targets);
  } catch (const ff::FormatError&) {
    unreadable(st, f, "a value of " + what + " cannot be read (line " + std::to_string(f.in.line_number()) + ")");
  }
  if (got < static_cast<int>(targets.size())) unreadable(st, f, "the file ends before " + what);
}

// Ten columns leave a leading blank before a positive number, as in " 5.000E-01", which separates
// it from the message text in front.
std::string e_text(double v) { return ff::fmt("(1PE10.3)", v); }

}  // namespace

// Trailing blanks are cut from the path GetDir delivers, so that it can be opened as a file name.
std::string locate(State& st, const std::string& file, const std::string& label) {
  std::string name = file, path, program = kProgram;
  int ival = 0;
  GetDir(name, path, log_channel(st), 1, LineChannel{}, *st.con, label, "ini ", program, ival);
  return rtrim(path);
}

void RedRsp(State& st, const std::string& RespFile) {
  DataFile f{"RedRsp", rtrim(RespFile), {}};
  open_data(st, f, locate(st, RespFile, "Photon response data file was:"));
  RespTable& t = st.rsp;

  // Both layouts put value j in columns 10j + 8 to 10j + 17, so an energy stands above its
  // responses; the organ name fills columns 2-17.
  static const ff::Format energies("(17X,12E10.0)");
  static const ff::Format organ("(1X,A16,12E10.0)");
  // The other four head lines are read too, which leaves the reader at the first organ line.
  for (int line = 1; line <= 5; ++line) {
    const std::string text = next_line(st, f);
    if (line != 4) continue;
    try {
      std::vector<ff::Target> targets;
      for (double& e : t.RespE) targets.emplace_back(&e);
      ff::read_record(energies, text, targets);
    } catch (const ff::FormatError&) {
      unreadable(st, f, "the energies of line 4 cannot be read");
    }
  }
  for (int j = 0; j < kRespE; ++j) {
    // Written as a negated comparison so that a NaN is refused as well as zero and negative
    // energies, before the logarithm is taken.
    if (!(t.RespE[j] > 0.0))
      fatal(st, {fatal_in("RedRsp", "response energy ") + std::to_string(j + 1) + " of file " +
                     f.name + " is not positive: " + e_text(t.RespE[j]) + " ****"});
    t.RespLE[j] = std::log(t.RespE[j]);
  }

  for (int i = 0; i < kOrg; ++i) {
    const std::string text = next_line(st, f);
    t.OrgNam[i] = std::string(16, ' ');
    try {
      std::vector<ff::Target> targets{&t.OrgNam[i]};
      for (double& r : t.Resp[i]) targets.emplace_back(&r);
      ff::read_record(organ, text, targets);
    } catch (const ff::FormatError&) {
      unreadable(st, f, "organ line " + std::to_string(i + 1) + " cannot be read");
    }
    t.OrgNam[i] = pad(t.OrgNam[i], 16);
    // The response is interpolated in log-log space at every energy: each value must be positive.
    for (int j = 0; j < kRespE; ++j) {
      // The second test is needed for infinity, which passes the comparison with zero.
      if (!(t.Resp[i][j] > 0.0) || !std::isfinite(t.Resp[i][j]))
        fatal(st, {fatal_in("RedRsp", "the response of organ ") + rtrim(t.OrgNam[i]) + " in file " +
                       f.name,
                   "      is not a positive number at" + e_text(t.RespE[j]) + " MeV:" + e_text(t.Resp[i][j]) +
                       " ****"});
      t.RespL[i][j] = std::log(t.Resp[i][j]);
    }
    int ierr = 0;
    // The slopes are taken in log-log space, as loglog_response needs them. A negative status
    // means unusable input, such as energies that do not increase; a positive one only counts
    // changes of direction in the curve and is accepted.
    PCHIM(kRespE, t.RespLE.data(), t.RespL[i].data(), t.RespD[i].data(), 1, ierr);
    if (ierr < 0) fatal(st, {ff::fmt("('RedRsp: Ierr =',I4)", ierr)});
  }
  f.in.close();
  // Runs after the loop, when the names and responses of all organs are in place.
  check_organs(st);
}

void RedSkn(State& st, const std::string& SkinFile) {
  DataFile f{"RedSkn", rtrim(SkinFile), {}};
  open_data(st, f, locate(st, SkinFile, "Electron skin response file was:"));
  SkinTable& t = st.skn;
  next_line(st, f);  // title
  int n = 0;
  read_free(st, f, {&n}, "the number of points");
  // The count is tested before any point is read, because the arrays have room for only kMaxSkn
  // points.
  if (n > kMaxSkn)
    fatal(st, {fatal_in("RedSkn", "file ") + f.name + " holds " + std::to_string(n) + " points;",
               "      at most " + std::to_string(kMaxSkn) + " are allowed ****"});
  // A negative count becomes zero; PCHIM needs at least two points, so a shorter table ends the
  // run at its status test below.
  t.nSkn = n < 0 ? 0 : n;
  for (int k = 0; k < t.nSkn; ++k) {
    read_free(st, f, {&t.SknE[k], &t.SknR[k]}, "point " + std::to_string(k + 1));
    // A value that is not positive is reported on the console and in the log, and reading goes on.
    if (!(t.SknE[k] > 0.0)) say(st, ff::fmt("(' Bad Energy value =',E11.3)", t.SknE[k]));
    if (!(t.SknR[k] > 0.0)) say(st, ff::fmt("(' Bad Resp value =',E11.3)", t.SknR[k]));
  }
  f.in.close();
  int ierr = 0;
  PCHIM(t.nSkn, t.SknE.data(), t.SknR.data(), t.SknD.data(), 1, ierr);
  // Stricter than RedRsp: a positive status also ends the run, so the skin response must not
  // change direction. Responses 1, 3, 2 give status 1 and stop here.
  if (ierr != 0) fatal(st, {ff::fmt("('RedSkn: Ierr ne 0, ierr =',I4)", ierr)});
}

void RedBrm(State& st, const std::string& BremFile) {
  DataFile f{"RedBrm", rtrim(BremFile), {}};
  open_data(st, f, locate(st, BremFile, "Bremsstrahlung data file was:"));
  BremTable& t = st.brm;
  for (int k = 0; k < 4; ++k) next_line(st, f);  // titles
  for (int row = 0; row < kBrmE; ++row) {
    std::vector<ff::Target> targets;
    // A row of the file is spread over the columns of the table, so each column lies in one piece
    // and can be passed to SplCoef as an array.
    for (int c = 0; c <= kBrmK; ++c) targets.emplace_back(&t.col[c][row]);
    read_free(st, f, targets, "row " + std::to_string(row + 1));
  }
  f.in.close();
  // The spline divides by the differences of the row energies.
  for (int row = 1; row < kBrmE; ++row)
    if (!(t.col[0][row] > t.col[0][row - 1]))
      fatal(st, {fatal_in("RedBrm", "the electron energies of file ") + f.name,
                 "      must increase from row to row; row " + std::to_string(row + 1) + " does not ****"});
  // Value column j gets its coefficients in columns 12 + j, 24 + j and 36 + j; for j = 12 these
  // are 24, 36 and 48, the last of the 49.
  for (int j = 1; j <= kBrmK; ++j)
    SplCoef(kBrmE, t.col[0].data(), t.col[j].data(), t.col[12 + j].data(), t.col[24 + j].data(),
            t.col[36 + j].data());
}

}  // namespace qiro::plorine
