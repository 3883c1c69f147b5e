/*
 * Integrates the activity tables of a case over time and gathers the results as lines of one .U50
 * file. IntAct with kind 1 opens the output in State, a following call with kind 2 appends the
 * compartment results, and CloseOutput writes the lines, so the calls must come in that order.
 * Integrals computes the numbers and TableLines lays them out. The name functions derive the file
 * names of a case from one another.
 */
#include "tabulators/sovath32/intact.h"

#include <algorithm>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/picture.h"
#include "tabulators/output.h"
#include "support/text.h"
#include "utilsupport/bannertext.h"
#include "utilsupport/filestamp.h"
#include "utilsupport/pchip.h"

namespace qiro::sovath {
namespace {

// Start of the last path component ("\" or "/" separators).
std::size_t last_component(std::string_view name) {
  // Dots before this position belong to directories and must not be taken for an extension, as in
  // "run.1\case".
  const auto s = name.find_last_of("\\/");
  return s == std::string_view::npos ? 0 : s + 1;
}

void show(State& st, const std::string& text) { st.scr.line(text); }

std::string read_fault_text(const actfile::ActError& e) {
  using Kind = actfile::ActError::Kind;
  // Tested first, since a file that cannot be opened gets this text whatever in_head() says.
  if (e.kind == Kind::cannot_open) return "it cannot be opened";
  if (e.in_head()) {
    switch (e.kind) {
      case Kind::no_delimiter: return "no line \"END DIRECTORY\" in its head";
      case Kind::bad_counts: return "its counts record cannot be read";
      case Kind::bad_intake_mode: return "its intake letter is not g, h or j";
      case Kind::bad_intake: return "its intake record cannot be read";
      default: return "it ends inside its head";
    }
  }
  if (e.kind == Kind::short_data) return "it ends before its last time block";
  // The I6 field is right-justified and so supplies the blanks after "line".
  return "a value in line" + ff::fmt("(I6)", static_cast<int>(e.line)) + " cannot be read";
}

}  // namespace

State::State(tab::Screen& s) : scr(s), banner([](std::string_view t) { return util::BannerText(t); }) {}

std::string ActFileName(std::string_view argument) {
  std::string name = rtrim(argument);
  const std::size_t base = last_component(name);
  const auto dot = name.find('.', base);
  if (dot == std::string::npos) return name + ".ACT";
  // Without this test "a.b.ACT" would have the 4 characters from its first dot replaced and become
  // "a.ACTCT".
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".ACT") == 0) return name;
  return WithExtension(name, ".ACT");
}

std::string WithExtension(std::string_view name, std::string_view ext) {
  std::string n(name);
  const auto dot = n.find('.', last_component(n));
  if (dot == std::string::npos) return n + std::string(ext);
  // At most 4 characters are replaced, fewer when the name ends sooner: "case.a" loses 2
  // characters and "case.txt" 4.
  return n.replace(dot, std::min<std::size_t>(4, n.size() - dot), ext);
}

std::string StemOf(std::string_view name) {
  std::string n(name);
  const auto dot = n.find('.', last_component(n));
  return dot == std::string::npos ? n : n.substr(0, dot);
}

// Fits a piecewise cubic through each member's series in each column and integrates it. A series
// that fails keeps 0.0 or an unusable value in U, so callers must look at ierr before using the
// result.
std::vector<std::vector<double>> Integrals(const actfile::Table& t, int ncols, int& ierr) {
  ierr = 0;
  const int nNuc = static_cast<int>(t.members.size());
  const int N = static_cast<int>(t.times.size());
  std::vector<std::vector<double>> U(nNuc, std::vector<double>(ncols, 0.0));
  // No time integration and no day-to-second factor apply here; a table without any block gives
  // zeros.
  if (N < 2) {
    // One block: the file holds numbers of transformations already.
    for (int i = 0; i < nNuc; ++i)
      for (int j = 0; j < ncols; ++j) U[i][j] = N == 1 ? t.value(0, i, j) : 0.0;
    return U;
  }
  // The upper limit is 18250 days, or the last time of the table when that is earlier, so nothing
  // is extrapolated past the data.
  const double end = std::min(kT50, t.times.back());
  std::vector<double> F(N), D(N);
  for (int i = 0; i < nNuc; ++i)
    for (int j = 0; j < ncols; ++j) {
      // The PCHIP routines take one contiguous array of values per curve, so the series is copied
      // out of the table.
      for (int k = 0; k < N; ++k) F[k] = t.value(k, i, j);
      int e = 0;
      util::PCHIM(N, t.times.data(), F.data(), D.data(), e);
      // Only negative codes are errors. The first is kept and the remaining series are still
      // worked through.
      if (e < 0) {
        if (ierr == 0) ierr = e;
        continue;
      }
      int skip = 0;
      // Times are in days and activity is per second, hence the factor: a constant 1 Bq over 10
      // days gives 864000 transformations.
      U[i][j] = util::PCHIA(N, t.times.data(), F.data(), D.data(), skip, 0.0, end, e) *
                kSecondsPerDay;
      if (e < 0 && ierr == 0) ierr = e;
    }
  return U;
}

// With ncols 0 no element of U is read, so IntAct may pass an empty U when it wants only the count
// lines.
std::vector<std::string> TableLines(const actfile::Table& t, const std::vector<std::vector<double>>& U, int ncols) {
  const auto& c = t.head.counts;
  std::vector<std::string> out;
  out.push_back("Number of times = " + number_text(c.NumTim));
  out.push_back("Number of nuclides = " + number_text(c.nNuc));
  out.push_back("Number of source regions = " + number_text(c.nSOrg + 1));
  out.push_back("          U50 (nt/Bq intake)");
  const int nNuc = static_cast<int>(t.members.size());
  for (int first = 0; first < nNuc; first += kMembersPerBlock) {
    // Nine members give one block with members 0 to 6 and a second with 7 and 8, each repeating
    // all regions.
    const int last = std::min(nNuc, first + kMembersPerBlock);
    std::string head = " Region   ";
    for (int i = first; i < last; ++i) head += pad(t.members[i], 10);
    out.push_back(head);
    for (int j = 0; j < ncols; ++j) {
      std::string row = pad(t.head.valueNames[j], 8);
      for (int i = first; i < last; ++i) row += ff::fmt("(1PE10.3)", U[i][j]);
      out.push_back(row + " ");
    }
    out.push_back("");
  }
  return out;
}

// Reads one table, reports on the screen and adds its lines to the open output. Kind 1 starts the
// output afresh; kind 2 relies on the name and open flag left by kind 1. A kind 2 failure leaves
// the activity lines in place.
bool IntAct(State& st, const std::string& name, int kind) {
  st.scr.move(11, 1);
  show(st, "Reading data from file " + name + " ...");
  const auto kindOf = kind == 1 ? actfile::FileKind::activity : actfile::FileKind::compartment;
  actfile::Table t;
  try {
    t = actfile::read_table(name, kindOf, kMaxDirLines);
  } catch (const actfile::ActError& e) {
    show(st, "File " + name + " cannot be read: " + read_fault_text(e) + ".");
    show(st, kind == 1 ? "No output is written for it." : "Its integrals are not written.");
    return false;
  }
  const auto& c = t.head.counts;
  if (kind == 1) {
    // Set only after the file was read, so an unreadable activity file opens no output.
    st.outName = StemOf(name) + ".U50";
    st.open = true;
    st.lines.clear();
  }
  const std::string outName = st.outName;
  show(st, "Number of times = " + number_text(c.NumTim));
  show(st, "Number of nuclides = " + number_text(c.nNuc));
  show(st, "Number of source regions = " + number_text(c.nSOrg + 1));
  show(st, "Output written to file = " + outName);

  // The compartment file's last column is the error per cent of the solution, no content.
  const int ncols = kind == 1 ? t.ncols : t.ncols - 1;
  std::vector<std::string> lines{
      st.banner(kTitle),
      "SOVATH32 exe file was:    SOVATH32.EXE   " + util::FileStamp("..\\..\\bin\\sovath32.exe"),
      "Activity file was:        " + upper(name) + "   " + util::FileStamp(name)};
  if (kind == 2 && c.NumTim < 2) {
    // The transformations-only form: the compartment file holds contents at two times only.
    show(st, "File " + name + " holds no time series of contents (one time block):");
    show(st, "no compartment integrals are computed.");
    auto head = TableLines(t, {}, 0);
    // TableLines begins with the three count lines; the U50 caption after them is left out because
    // no values follow.
    lines.insert(lines.end(), head.begin(), head.begin() + 3);
    lines.push_back("No compartment integrals: the file holds no time series (number of times 1).");
    lines.push_back("");
  } else {
    show(st, "Computing activity integrals ...");
    // The progress display rewrites the same two rows for each nuclide and region; the integration
    // itself runs afterwards in a single call.
    int r = st.scr.row() + 1;
    for (std::size_t i = 0; i < t.members.size(); ++i) {
      st.scr.move(r, 20);
      st.scr.write("Nuclide:     " + t.members[i]);
      for (int j = 0; j < ncols; ++j) {
        st.scr.move(r + 2, 20);
        st.scr.write("Source Region: " + pad(t.head.valueNames[j], 10));
      }
    }
    st.scr.move(r + 3, 1);
    int ierr = 0;
    const auto U = Integrals(t, ncols, ierr);
    // One failed series rejects the whole file.
    if (ierr < 0) {
      show(st, "Pchid called; error =" + ff::fmt("(I4)", ierr));
      show(st, "The times of file " + name + " cannot be integrated;");
      show(st, kind == 1 ? "no output is written for it." : "its integrals are not written.");
      // Withdraws the output opened above, so CloseOutput writes nothing for this case.
      if (kind == 1) st.open = false;
      return false;
    }
    const auto body = TableLines(t, U, ncols);
    lines.insert(lines.end(), body.begin(), body.end());
  }
  if (st.open) st.lines.insert(st.lines.end(), lines.begin(), lines.end());
  return true;
}

// Having nothing open counts as success. The flag is cleared before writing, so a failed write is
// not tried again by a later call.
bool CloseOutput(State& st) {
  if (!st.open) return true;
  st.open = false;
  std::string error;
  if (tab::write_output(st.outName, st.lines, error)) return true;
  st.scr.line("The output file " + st.outName + " could not be written: " + error);
  return false;
}

}  // namespace qiro::sovath
