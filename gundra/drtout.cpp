/*
 * Writes the results of one activity file as text: the time grid and organ lists, then one block
 * per organ and component, and last the effective dose rate and the remainder. Each block prints
 * its rates, integrates them with Committed and prints the resulting dose. The rates are read from
 * DR, LR, EffRate and RemRate of the state, so these must be filled before the call. Rates and
 * doses pass CkFinite before they are written, and a bad number stops the run.
 */
#include "gundra/drtout.h"

#include <cmath>
#include <vector>

#include "gundra/dosrat.h"
#include "gundra/effdos.h"
#include "gundra/integral.h"
#include "gundra/seein.h"
#include "platform/fortran_format.h"

namespace qiro::gundra {
namespace {

// Wording and data column for each printed component, indexed from 1 to nLet; entry 0 is a filler.
// The column entry picks the LET component of DR and LR, which need not equal the print position.
struct Texts {
  std::string rateUnit, doseUnit;
  char letter[3] = {' ', ' ', ' '};
  std::string text[3];
  int column[3] = {0, 1, 2};
};

Texts TextsOf(const State& st) {
  Texts x;
  const bool equiv = rtrim(st.DoseQ) == "equivalent dose";
  x.rateUnit = equiv ? "(Sv/d/Bq)" : "(Gy/d/Bq)";
  x.doseUnit = equiv ? "(Sv/Bq)" : "(Gy/Bq)";
  if (st.SeeKind == "EQUIVALENT DOSE") {
    x.letter[1] = 't';
    x.text[1] = " from Total radiations   ";
  } else if (st.SeeKind == "HIGH LET") {
    x.letter[1] = 'h';
    x.text[1] = " from High-LET radiations";
    // A high-LET run prints one component, but its data sit in component 2 of DR and LR, so print
    // position 1 is redirected there.
    x.column[1] = 2;
  } else {
    x.letter[1] = 'l';
    x.text[1] = " from Low-LET radiations ";
  }
  // Position 2 is reached only when nLet is 2, so it can be filled for every kind of SEE.
  x.letter[2] = 'h';
  x.text[2] = " from High-LET radiations";
  return x;
}

// Eight values go on a line and the last line takes the rest: 19 values give lines of 8, 8 and 3.
// An empty vector writes nothing.
void table(TextWriter& w, const std::vector<float>& v) {
  for (std::size_t i = 0; i < v.size(); i += 8) {
    const int n = static_cast<int>(std::min<std::size_t>(8, v.size() - i));
    w.write_line(TabFmt(' ', "        ", &v[i], "drt", 1, n));
  }
}

}  // namespace

// Stops at the first NaN or infinity. It takes a pointer and a count, so the same check serves a
// whole rate table and a single committed dose.
void CkFinite(State& st, int k, const std::string& what, const float* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (std::isfinite(v[i])) continue;
    fatal(st, ff::fmt("(/,' **** FATAL ERROR: a dose of ',A,' for ',A,' at age',F8.1,' d',/,6X,'is not a finite "
                     "number (file ',A,');',/,6X,'check the activity and SEE files of the case. ****')",
                     rtrim(what), rtrim(st.NucName[1]), st.ExpAge[k], rtrim(st.DrtFile[k])));
  }
}

void DrtOut(State& st, int k, float MaxWtDose, float MaxRemDose, const std::string& MaxWtOrg,
            const std::string& MaxRemOrg, float TEnd, float TGen) {
  progress(st, ff::fmt("(5X,'Writing dose rates to dose rate file #',I2,' (',A,') ...')", k, rtrim(st.DrtFile[k])));

  TextWriter w;
  // The body is appended to a temporary file that must already hold the header records, as the
  // first line written below closes the header.
  if (!w.open(st.DrtTemp[k], TextWriter::Mode::append_existing)) {
    fatal(st, " **** FATAL ERROR: dose rate output file " + rtrim(st.DrtFile[k]) + " could not be opened. ****");
  }
  const int T = st.NumTim[k];
  const Texts x = TextsOf(st);
  const std::string doseQ = rtrim(st.DoseQ);

  // B1 to B10.
  w.write_line("END HEADER RECORDS " + std::string(55, '-'));
  w.write_line(ff::fmt("(F7.1,' d, or',F6.2,' y = exposure age (from activity file)')", st.ExpAge[k],
                       st.ExpAge[k] / 365.0f));
  w.write_line(ff::fmt("(I3,' = # of times (from activity file)')", T));
  w.write_line("Time array, in days (from activity file):");
  {
    std::vector<ff::Item> items;
    for (int i = 1; i <= T; ++i) items.emplace_back(st.Time[i]);
    for (auto& r : ff::write_records("(1P,8E10.3)", items)) w.write_line(r);
  }
  w.write_line(ff::fmt("(I2,' = # of source organs (from activity file; for info only). Source organs were:')",
                       st.nSOrg));
  {
    std::vector<ff::Item> items;
    for (int s = 1; s <= st.nSOrg; ++s) items.emplace_back(pad(st.SrcName[s], 8));
    // With no source organs the record is left out altogether.
    if (!items.empty())
      for (auto& r : ff::write_records("(8(A8,2X))", items)) w.write_line(r);
  }
  w.write_line(ff::fmt("(I2,' = # of target organs (from SEE files)')", st.nTgt));
  w.write_line(pad(st.SeeKind, 15));
  if (T > 1)
    w.write_line(doseQ + " rates " + x.rateUnit + " at each time for each target organ follow:");
  else
    w.write_line(doseQ + x.doseUnit + " at each time for each target organ follow:");

  // The wording follows the number of times: several times give a rate per day, a single time
  // gives a dose, matching how DosRat scaled the values.
  auto heading = [&](const std::string& organ, int c) {
    if (T > 1)
      return pad(organ, 8) + ", " + x.letter[c] + " = " + doseQ + " rate " + x.rateUnit + x.text[c];
    return pad(organ, 8) + ", " + x.letter[c] + " = " + doseQ + " " + x.doseUnit + x.text[c];
  };
  // One flag is shared by the integrations of this call and handed by reference to the integrator,
  // so its state carries over from block to block.
  bool skip = false;
  // Writes one organ and component: heading, rate table, committed dose and, for the gonads, the
  // genetic dose. The rates are checked before the heading goes out.
  auto block = [&](const std::string& organ, int c, const std::vector<float>& v, bool genetic) {
    CkFinite(st, k, organ, v.data(), static_cast<int>(v.size()));
    w.write_line(heading(organ, c));
    table(w, v);
    std::vector<float> vv(v);
    Series s = make_series(st, T, vv.data());
    const float dose = Committed(st, s, TEnd, skip, rtrim(organ));
    CkFinite(st, k, organ, &dose, 1);
    if (!genetic) {
      w.write_line(ff::fmt("('Committed Dose ',A,' =',1P,E10.3)", x.doseUnit, dose));
      return;
    }
    float gen = dose;
    // PartialIntegral relies on the derivatives that Committed has just stored in s, so the order
    // matters. With one time, or when the last time is not beyond TGen, the genetic dose equals
    // the committed dose.
    if (T > 1 && s.x[T - 1] > TGen) gen = PartialIntegral(st, s, TGen, skip, rtrim(organ) + " (genetic)");
    CkFinite(st, k, organ, &gen, 1);
    w.write_line(ff::fmt("('Committed Dose ',A,' =',1P,E10.3,' Genetic Dose =',E10.3)", x.doseUnit, dose, gen));
  };

  // B11: target organs.
  for (int t = 1; t <= st.nTgt; ++t) {
    const std::string name = LowCase(st.TgtName[t]);
    const bool genetic = name == "ovaries " || name == "testes  ";
    for (int c = 1; c <= st.nLet; ++c) {
      std::vector<float> v(T);
      // DR counts times from 1 while v counts from 0, hence the shift.
      for (int i = 1; i <= T; ++i) v[i - 1] = st.DR[x.column[c]][i][t];
      block(name, c, v, genetic);
    }
  }
  // B12: respiratory-tract regions.
  if (st.LungFlag) {
    const char* regions[3] = {"", "ET_Reg  ", "Lung_66 "};
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= st.nLet; ++c) {
        std::vector<float> v(T);
        for (int i = 1; i <= T; ++i) v[i - 1] = st.LR[i][r][x.column[c]];
        block(regions[r], c, v, false);
      }
  }
  // B13, B14: effective dose and remainder.
  const bool split = GT2Sig(MaxRemDose, MaxWtDose);
  // Like block, but for the two series that are already LET-weighted and so have no components.
  // Element 0 of the rates is unused, so the copy starts one further on.
  auto sv_block = [&](const std::string& head, const Arr<float, kMaxTimeBlocks>& rates, const char* what) {
    w.write_line(head);
    std::vector<float> v(rates.begin() + 1, rates.begin() + 1 + T);
    CkFinite(st, k, what, v.data(), T);
    table(w, v);
    Series s = make_series(st, T, v.data());
    const float dose = Committed(st, s, TEnd, skip, what);
    CkFinite(st, k, what, &dose, 1);
    w.write_line(ff::fmt("('Committed Dose (Sv/Bq) =',1P,E10.3)", dose));
  };
  sv_block(split ? "Effective Dose Rate (Sv/d/Bq).  Exceptional formula for remainder, ICRP 61"
                 : "Effective Dose Rate (Sv/d/Bq).  Standard formula for remainder, ICRP 61",
           st.EffRate, "the effective dose");
  // The organ names are 8-character texts: "Colon", "H50ET", "Lung_66" and "none" keep their blanks.
  sv_block(split ? ff::fmt("('Remaindr, equiv. dose rate.  Split formulation; ',' Max organ: ',A)", pad(MaxRemOrg, 8))
                 : ff::fmt("('Remaindr, equiv. dose rate.  Normal formulation; ',' Max weighted organ: ',A)",
                           pad(MaxWtOrg, 8)),
           st.RemRate, "the remainder");
  w.close();
}

}  // namespace qiro::gundra
