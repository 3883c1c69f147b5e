/*
 * Turns one dose-rate file into one integral file. IntegDrt reads the file, GroupBlocks gathers
 * its blocks into named columns, Integrate produces a value for each interval, column and
 * radiation part, and IntegralLines lays these out as text to be written. Integrate keeps the
 * column order of GroupBlocks, and IntegralLines applies its own display order to both, so the two
 * must be passed on as a matching pair. A failed read, integration or write is reported on the
 * screen and returned as false.
 */
#include <algorithm>

#include "platform/fortran_format.h"
#include "support/text.h"
#include "tabulators/drt_fault.h"
#include "tabulators/output.h"
#include "utilsupport/filestamp.h"
#include "platform/picture.h"
#include "utilsupport/pchip.h"
#include "tabulators/wolmar32/wolmar.h"

namespace qiro::wolmar {

std::vector<DoseBlock> GroupBlocks(const drtfile::File& f) {
  std::vector<DoseBlock> out;
  const auto& b = f.body.blocks;
  std::size_t i = 0;
  while (i < b.size()) {
    DoseBlock d;
    d.name = cols(b[i].heading, 0, 8) + " ";
    const bool eff = d.name.compare(0, 3, "Eff") == 0;
    // The heading is cut at 8 characters, which leaves "Effectiv"; the ninth place, blank for
    // other names, takes the missing letter.
    if (eff) d.name[8] = 'e';
    // Organs take nLet consecutive blocks, while the effective dose and the remainder have one
    // block whatever nLet is. With nLet = 2, the blocks liver, liver, Effectiv, Remaindr become
    // three entries of 2, 1 and 1 parts. Grouping goes by count and not by name, so the file must
    // keep an organ's blocks together.
    const std::size_t parts = eff || d.name.compare(0, 3, "Rem") == 0 ? 1 : static_cast<std::size_t>(f.body.nLet);
    for (std::size_t p = 0; p < parts && i < b.size(); ++p, ++i) d.parts.push_back(b[i].values);
    out.push_back(std::move(d));
  }
  return out;
}

Integrals Integrate(const std::vector<double>& times, const std::vector<DoseBlock>& blocks,
                    const std::vector<Interval>& intervals, int& ierr) {
  ierr = 0;
  Integrals in;
  const int T = static_cast<int>(times.size());
  if (T == 0) return in;
  // A single time allows no interpolation: the configured intervals are ignored and the tabulated
  // value is passed through as it stands, in one row whose T1 and T2 are both that time.
  if (T == 1) {
    in.rows.push_back({times[0], times[0]});
    std::vector<std::vector<double>> row;
    for (const auto& b : blocks) {
      std::vector<double> parts;
      for (const auto& p : b.parts) parts.push_back(p.empty() ? 0.0 : p[0]);
      row.push_back(parts);
    }
    in.value.push_back(row);
    return in;
  }
  const double last = times.back();
  for (const auto& iv : intervals) {
    // The first interval starting after the last time ends the list, so the intervals are expected
    // in rising order of T1. With a last time of 100, the intervals 0-10, 10-365 and 200-300 give
    // the rows 0-10 and 10-100.
    if (iv.T1 > last) break;
    in.rows.push_back({iv.T1, std::min(iv.T2, last)});
  }
  in.value.assign(in.rows.size(), {});
  for (auto& r : in.value) r.resize(blocks.size());
  std::vector<double> F(T), D(T);
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (const auto& part : blocks[b].parts) {
      // A part with fewer values than times is filled up with zero rates, so PCHIM gets T values.
      for (int k = 0; k < T; ++k) F[k] = k < static_cast<int>(part.size()) ? part[k] : 0.0;
      int e = 0;
      // PCHIM sets the slopes of a monotone piecewise cubic through the rates, and PCHIA
      // integrates that curve between two limits. A positive code from PCHIM counts changes of
      // direction in the data and is no error, hence the tests for negative codes alone.
      util::PCHIM(T, times.data(), F.data(), D.data(), e);
      if (e < 0 && ierr == 0) ierr = e;
      // Starts at 0 for each part, since in PCHIP this flag tells PCHIA whether checks of the data
      // may be left out.
      int skip = 0;
      for (std::size_t r = 0; r < in.rows.size(); ++r) {
        // Once e is negative, the remaining rows of this part get 0.0. A value is still pushed
        // each time, so the result keeps its full shape, while ierr holds the first failure.
        const double v = e < 0 ? 0.0
                               : util::PCHIA(T, times.data(), F.data(), D.data(), skip,
                                                          in.rows[r].T1, in.rows[r].T2, e);
        if (e < 0 && ierr == 0) ierr = e;
        in.value[r][b].push_back(v);
      }
    }
  return in;
}

std::vector<std::string> IntegralLines(State& st, const std::string& drtName, const drtfile::File& f,
                                       const std::vector<DoseBlock>& fileBlocks, const Integrals& in) {
  const bool equivalent = drtfile::is_equivalent(f.body);
  const std::string& il = f.head.intakeLine;
  const char mode = f.head.counts.InMode;
  const std::string f1 = trim(cols(il, 19, 9));
  const int T = static_cast<int>(f.body.times.size());
  // The effective dose and the remainder change places: the remainder column comes first.
  std::vector<std::size_t> order(fileBlocks.size());
  // Display order as indexes into the blocks: five blocks give 0, 1, 2, 4, 3. The blocks and the
  // integrals themselves stay in file order.
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  if (order.size() >= 2) std::swap(order[order.size() - 1], order[order.size() - 2]);
  // An absorbed-dose table leaves out the last two columns, the remainder and the effective dose,
  // which are equivalent doses. Five blocks then show three columns, and fewer than two show none.
  const std::size_t shown = equivalent ? order.size() : order.size() >= 2 ? order.size() - 2 : 0;

  std::vector<std::string> out;
  out.push_back(st.banner(kTitle));
  out.push_back("WOLMAR32 exe file was:  WOLMAR32.EXE     " + ltrim(util::FileStamp("..\\..\\bin\\wolmar32.exe")));
  out.push_back("Dose rate file was:     " + upper(drtName) + "     " + ltrim(util::FileStamp(drtName)));
  out.push_back(st.iniLine);
  out.push_back("Nuclide: " + trim(cols(il, 0, 7)) + " T1/2 = " + trim(cols(il, 7, 12)));
  if (mode == 'g') {
    out.push_back("Intake mode: Ingestion");
    out.push_back("  f1 = " + f1);
  } else if (mode == 'h') {
    out.push_back("Intake mode: Inhalation");
    out.push_back("  Type = " + trim(cols(il, 35, 4)) + " f1 = " + f1);
    out.push_back("  AMAD = " + trim(cols(il, 27, 9)) + " um");
  } else {
    out.push_back("Intake mode: Injection");
  }
  out.push_back("Age at intake = " + trim(ff::fmt("(F7.1)", f.body.expAgeDays)) + " d");
  out.push_back("Number of times = " + number_text(T));
  if (!equivalent) {
    const std::string kind = upper(cols(f.body.kind, 0, 8));
    if (kind == "BOTH LET") out.push_back("Both low and high LET radiations; low listed first");
    else if (kind.compare(0, 7, "LOW LET") == 0) out.push_back("Low LET radiations, only");
    else if (kind == "HIGH LET") out.push_back("High LET radiations, only");
  }
  out.push_back("Number of target regions =" + number_text(static_cast<int>(shown)));
  if (T == 1)
    out.push_back("Dose rate time has a single entry for this very short-lived nuclide");
  else
    out.push_back("Max time in dose rate table =" + format_picture("##.###^^^^", f.body.times.back()) + " d");
  // The heading and its unit follow the file name's extension, in either case of letters, whereas
  // the choice of columns above follows the file's contents.
  const bool hrt = upper(drtName).size() >= 4 && upper(drtName).substr(upper(drtName).size() - 4) == ".HRT";
  out.push_back(hrt ? "Equivalent Dose (Sv/Bq-intake at time 0)" : "Absorbed Dose (Gy/Bq-intake at time 0)");
  // One character longer than the time field of the rows below (15 against 14, or 24 against 23),
  // so each name begins one place into its number.
  std::string head = T == 1 ? "    T1     --> " : "    T1     -    T2 (d)  ";
  for (std::size_t k = 0; k < shown; ++k) head += pad(fileBlocks[order[k]].name, 10);
  out.push_back(head);
  for (std::size_t r = 0; r < in.rows.size(); ++r) {
    std::string row = T == 1 ? format_picture("##.###^^^^", in.rows[r].T1) + " -->"
                             : format_picture("##.###^^^^", in.rows[r].T1) + " - " + format_picture("##.###^^^^", in.rows[r].T2);
    for (std::size_t k = 0; k < shown; ++k) row += format_picture("##.###^^^^", in.value[r][order[k]][0]);
    out.push_back(row);
    if (f.body.nLet == 2) {
      // Blanks as wide as the time field, 10 + 4 or 10 + 3 + 10, so that the second part of each
      // organ stands under its first.
      std::string second(T == 1 ? 14 : 23, ' ');
      for (std::size_t k = 0; k < shown; ++k)
        if (in.value[r][order[k]].size() > 1) second += format_picture("##.###^^^^", in.value[r][order[k]][1]);
      out.push_back(second);
    }
  }
  return out;
}

bool IntegDrt(State& st, const std::string& drtName) {
  st.scr.move(11, 1);
  st.scr.line("     Reading dose rate file: " + drtName);
  drtfile::File f;
  try {
    f = drtfile::read(drtName);
  } catch (const drtfile::DrtError& e) {
    st.scr.line("     File " + drtName + " cannot be read: " + tab::drt_fault_text(e) + "; no integral file is written.");
    return false;
  }
  const auto blocks = GroupBlocks(f);
  std::vector<double> times(f.body.times.begin(), f.body.times.end());
  int ierr = 0;
  const Integrals in = Integrate(times, blocks, st.intervals, ierr);
  // One failed part is enough to withhold the whole file, so the zeros Integrate filled in are not
  // written out as results.
  if (ierr < 0) {
    st.scr.line("Pchid called; error =" + ff::fmt("(I4)", ierr));
    st.scr.line("     The times of file " + drtName + " cannot be integrated; no integral file is written.");
    return false;
  }
  // The name is kept up to and including its first dot: SR90.DRT gives SR90.INT.
  const std::string outName = drtName.substr(0, drtName.find('.') + 1) + "INT";
  st.scr.line("     Writing integral file:  " + outName);
  std::string error;
  if (!tab::write_output(outName, IntegralLines(st, drtName, f, blocks, in), error)) {
    st.scr.line("     The integral file " + outName + " could not be written: " + error);
    return false;
  }
  return true;
}

}  // namespace qiro::wolmar
