/*
 * Integrates the dose rates of one exposure age into committed doses and adds them as one or two
 * rows to a coefficient table. Rates from State become time series, the results gather in C by LET
 * component and column, and the rows are laid out for the intake mode. The rates carry no age
 * index, so DbOut has to run for age k while State still holds that age's rates. LungFlag, SeeKind
 * and nLet must be settled before.
 */
#include "gundra/dbout.h"

#include <vector>

#include "gundra/drtout.h"
#include "gundra/integral.h"
#include "platform/fortran_format.h"
#include "platform/paths.h"

namespace qiro::gundra {
namespace {

// Ten characters, the same width as an organ's cell in the heading line.
std::string e10(float v) { return ff::fmt("(1P,E10.3)", v); }

}  // namespace

std::string UpCase(const std::string& source, std::size_t width) { return upper(pad(source, width)); }

void DbOut(State& st, int k, float TEnd) {
  // 1. Run date.
  const ClockReading now = st.clock();
  // Two-digit year: 2031 gives 31 and 1998 gives 98.
  const int yy = now.year >= 2000 ? now.year - 2000 : now.year - 1900;
  const std::string runDate = ff::fmt("(I2.2,'-',I2.2,'-',I2.2)", now.month, now.day, yy);

  // 2. Committed doses.
  const int N = st.NumTim[k];
  // With LungFlag on, ET_Reg and Lung_66 follow the targets as two more columns.
  const int nCol = st.LungFlag ? st.nTgt + 2 : st.nTgt;
  std::vector<std::vector<float>> C(3, std::vector<float>(nCol + 1, 0.0f));
  // Captured by reference, so one flag, false at the start of each age, serves all the
  // integrations below.
  bool skip = false;
  auto integrate = [&](std::vector<float> v, const std::string& what) {
    Series s = make_series(st, N, v.data());
    return Committed(st, s, TEnd, skip, what);
  };
  for (int t = 1; t <= st.nTgt; ++t)
    for (int c = 1; c <= st.nLet; ++c) {
      // With HIGH LET alone nLet is 1, but the rates lie in component 2: c = 1 reads DR[2], and
      // the result still goes to C[1].
      const int cc = st.SeeKind == "HIGH LET" ? 2 : c;
      std::vector<float> v(N);
      for (int i = 1; i <= N; ++i) v[i - 1] = st.DR[cc][i][t];
      C[c][t] = integrate(v, rtrim(st.TgtName[t]));
    }
  if (st.LungFlag)
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= st.nLet; ++c) {
        const int cc = st.SeeKind == "HIGH LET" ? 2 : c;
        std::vector<float> v(N);
        for (int i = 1; i <= N; ++i) v[i - 1] = st.LR[i][r][cc];
        C[c][st.nTgt + r] = integrate(v, r == 1 ? "ET_Reg" : "Lung_66");
      }
  // The State arrays count from 1, so begin() + 1 is the first time point.
  const float e50 = integrate(std::vector<float>(st.EffRate.begin() + 1, st.EffRate.begin() + 1 + N), "e_50");
  const float hRem = integrate(std::vector<float>(st.RemRate.begin() + 1, st.RemRate.begin() + 1 + N), "h_Rem");

  char letter1 = 'l', letter2 = 'h';
  // Row 1 keeps 'l' unless the run has only totals or only high LET. Row 2 is written only for
  // BOTH LET and takes 'h'.
  if (st.SeeKind == "EQUIVALENT DOSE") letter1 = 't';
  if (st.SeeKind == "HIGH LET") letter1 = 'h';

  // 3. The file of the route.
  const char mode = st.InMode;
  std::string ext = mode == 'h' ? ".hdb" : mode == 'g' ? ".gdb" : ".jdb";
  const std::string name = rtrim(st.JobName) + ext;
  for (int j = 1; j <= nCol; ++j)
    for (int c = 1; c <= st.nLet; ++c) {
      const std::string organ = j <= st.nTgt ? st.TgtName[j] : j == st.nTgt + 1 ? "ET_Reg" : "Lung_66";
      CkFinite(st, k, organ, &C[c][j], 1);
    }
  CkFinite(st, k, "h_Rem", &hRem, 1);
  CkFinite(st, k, "e_50", &e50, 1);
  // The rows of every age join the table with the run's other outputs, when the run has
  // succeeded: a run that stops at a later age adds no row.
  const bool exists = fs::file_exists(name) || st.out.has(name);
  // A pointer carries the writer out of the try block. exists is settled before the append and
  // also asks st.out, because the table of an earlier age may not be on disk yet and would
  // otherwise get its headings twice.
  TextWriter* opened = nullptr;
  try {
    opened = &st.out.append(name);
  } catch (const WriteError& e) {
    fatal(st, " **** FATAL ERROR in subr. DbOut: database file " + name + " could not be opened: " + e.reason + " ****");
  }
  TextWriter& w = *opened;
  if (!exists) {
    if (mode != 'h' && mode != 'g' && mode != 'j') {
      fatal(st, std::string(" Intake mode ") + mode + " is not defined.");
    }
    const std::string Q = st.SeeKind == "EQUIVALENT DOSE" ? "Equivalent Dose per Unit Intake (Sv/Bq)"
                                                          : "Absorbed Dose per Unit Intake (Gy/Bq)";
    std::string cells;
    for (int t = 1; t <= st.nTgt; ++t) cells += " " + pad(st.TgtName[t], 8) + " ";
    auto cell = [](const char* name) { return " " + pad(name, 8) + " "; };
    if (st.LungFlag) cells += cell("ET_Reg") + cell("Lung_66");
    cells += cell("h_Rem") + cell("e_50");
    if (mode == 'h') {
      w.write_line(pad("Inhalation Dose Coefficients: Committed " + Q, 416) + "|");
      w.write_line("Nuclide  Age   AMAD  Class/f1       " + cells + "Biokinetic Data File    Date  |");
    } else if (mode == 'g') {
      w.write_line(pad("Ingestion Dose Coefficients: Committed " + Q, 404) + "|");
      w.write_line("Nuclide  Age    f1      " + cells + " Biokinetic Data File    Date |");
    } else {
      w.write_line("Injection Dose Coefficients: Committed " + Q);
      w.write_line("Nuclide  Age    f1   " + cells + "Biokinetic Data File    Date |");
    }
  }

  // 4. Row 1, then row 2 with two components.
  std::string doses1, doses2;
  for (int j = 1; j <= nCol; ++j) doses1 += e10(C[1][j]);
  const std::string tail = e10(hRem) + e10(e50) + " " + pad(st.BioDefName, 12) + " " + pad(st.BioDefDate, 8) +
                           " " + runDate;
  const std::string nuc = pad(st.NucName[1], 7);
  const int age = static_cast<int>(st.ExpAge[k]);
  std::string row1;
  int letterCol = 0;
  if (mode == 'h') {
    row1 = ff::fmt("(A7,I5,1P,E8.1,2(1X,A1),E8.1,I2,1X,A1)", nuc, age, st.AMAD, st.LungLetter, st.GroupLetter,
                   st.F1[k], st.nLet, UpCase(std::string(1, letter1), 1));
    // Characters ahead of the LET letter: 7 + 5 + 8 + 4 + 8 + 2 + 1 = 35. It must change with the
    // format above, or the doses of row 2 shift against row 1.
    letterCol = 35;
  } else if (mode == 'g') {
    row1 = ff::fmt("(A7,I5,1P,E8.1,I2,1X,A1)", nuc, age, st.F1[k], st.nLet, UpCase(std::string(1, letter1), 1));
    // Without AMAD and the two class letters: 7 + 5 + 8 + 2 + 1 = 23.
    letterCol = 23;
  } else if (mode == 'j') {
    row1 = ff::fmt("(A7,I5,1P,E8.1,1X,A1)", nuc, age, st.F1[k], UpCase(std::string(1, letter1), 1));
    letterCol = 21;
  } else {
    return;
  }
  w.write_line(row1 + doses1 + tail);
  // Only BOTH LET gives a second row. Its 50 blanks and "$" fill the 51 characters that tail takes
  // in row 1, since h_Rem and e_50 are not split by LET.
  if (st.nLet == 2) {
    for (int j = 1; j <= nCol; ++j) doses2 += e10(C[2][j]);
    w.write_line(std::string(letterCol, ' ') + UpCase(std::string(1, letter2), 1) + doses2 +
                 std::string(50, ' ') + "$");
  }
}

}  // namespace qiro::gundra
