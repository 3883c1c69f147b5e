/*
 * Builds a small dose-rate file as text from a DrtSpec, so that tests can choose times, organs,
 * radiation kind and rates. drt_lines lays down the header records, then the time array and organ
 * lists, then one block of rates per organ and component, and write_drt saves the result. The
 * order and column widths of the records are the file's format, so a change here must match what
 * the reader expects.
 */
#include "tests/common/drt_fixture.h"

#include <fstream>

#include "platform/fortran_format.h"
#include "support/text.h"

namespace qiro::testing {

using qiro::pad;
namespace ff = qiro::ff;

std::string table_value(double v) {
  // Zero has its own short form, blank-filled to the same ten columns as E10.3, so the columns of
  // a line stay aligned.
  if (v == 0.0) return " 0.0      ";
  return ff::fmt("(1P,E10.3)", v);
}

std::vector<std::string> drt_lines(const DrtSpec& s) {
  std::vector<std::string> out;
  const int T = static_cast<int>(s.times.size());
  out.push_back("This is GUNDRA dose rate file test.drt");
  out.push_back("<<   GUNDRA Ver. 8.4 (Jly 15, 2006) --- Run Mar 01, 2004, at 10:00 >>");
  out.push_back(pad("GUNDRA exe file was:", 34) + " GUNDRA.EXE        123456 03-01-04  10:00a");
  out.push_back("... Following info is from file TEST.ACT    :");
  out.push_back(pad("DEF file was:", 34) + " SR.DEF              1234 03-01-04  10:00a");
  out.push_back("END DIRECTORY INFO ON TORVALE INPUT FILES");
  out.push_back(ff::fmt("(3I3,I5,I7,1X,A,A)", static_cast<int>(s.titles.size()), s.nSrc, 1, T, s.expAge,
                        std::string(1, s.mode), "  nTitle, nSOrg, nNuc, NumTim, ExpAge, InMode"));
  {
    // The record begins with the number of ages, followed by the ages in five columns each.
    std::string ages = ff::fmt("(I5)", static_cast<int>(s.ages.size()));
    for (int a : s.ages) ages += ff::fmt("(I5)", a);
    out.push_back(pad(ages, 80));
  }
  if (s.mode == 'g')
    out.push_back(ff::fmt("(A7,1X,A8,1X,A2,1P,E8.1)", pad(s.nuclide, 7), pad(s.halfLife, 8), pad(s.unit, 2), s.f1));
  else if (s.mode == 'h')
    out.push_back(ff::fmt("(A7,1X,A8,1X,A2,1P,2E8.1,2(1X,A1))", pad(s.nuclide, 7), pad(s.halfLife, 8), pad(s.unit, 2), s.f1, s.amad,
                          std::string(1, s.classExp[0]), std::string(1, s.classExp[2])));
  else
    out.push_back(ff::fmt("(A7,1X,A8,1X,A2)", pad(s.nuclide, 7), pad(s.halfLife, 8), pad(s.unit, 2)));
  for (auto& t : s.titles) out.push_back(pad(t, 80));
  out.push_back(ff::fmt("(I2,A)", s.nSrc, " = number of source organs"));
  out.push_back("... End of info from file TEST.ACT    ");
  out.push_back(pad("SEE input file was: ", 34) + " SR90DL.SEE         12345 03-01-04  10:00a");
  out.push_back("END HEADER RECORDS " + std::string(55, '-'));
  // The same age in days and in years of 365 days: 7300 gives 7300.0 d and 20.00 y.
  out.push_back(ff::fmt("(F7.1,' d, or',F6.2,' y = exposure age (from activity file)')", float(s.expAge),
                        float(s.expAge) / 365.0f));
  out.push_back(ff::fmt("(I3,' = # of times (from activity file)')", T));
  out.push_back("Time array, in days (from activity file):");
  {
    std::vector<ff::Item> items;
    for (double t : s.times) items.emplace_back(static_cast<float>(t));
    for (auto& r : ff::write_records("(1P,8E10.3)", items)) out.push_back(r);
  }
  out.push_back(ff::fmt("(I2,' = # of source organs (from activity file; for info only). Source organs were:')",
                        s.nSrc));
  {
    std::vector<ff::Item> items;
    for (int k = 1; k <= s.nSrc; ++k) items.emplace_back(pad("Src" + std::to_string(k), 8));
    // Without source organs no name record is written.
    if (!items.empty())
      for (auto& r : ff::write_records("(8(A8,2X))", items)) out.push_back(r);
  }
  out.push_back(ff::fmt("(I2,' = # of target organs (from SEE files)')", static_cast<int>(s.targets.size())));
  out.push_back(pad(s.kind, 15));
  out.push_back("absorbed dose rates (Gy/d/Bq) at each time for each target organ follow:");
  // Two components only for BOTH LET; the other kinds have a single block per organ.
  const int nLet = s.kind == "BOTH LET" ? 2 : 1;
  // Writes one block: its heading, the rates eight to a line, and a committed-dose line. Ten times
  // give lines of 8 and 2 values. The function v receives the time number counted from 1. The
  // committed dose is a fixed 1.0e-9 and is not derived from the rates.
  auto block = [&](const std::string& head, const std::function<double(int)>& v) {
    out.push_back(head);
    for (int i = 0; i < T; i += 8) {
      std::string line;
      for (int k = i; k < std::min(T, i + 8); ++k) line += table_value(v(k + 1));
      out.push_back(line);
    }
    out.push_back(ff::fmt("('Committed Dose ',A,' =',1P,E10.3)", "(Gy/Bq)", 1.0e-9));
  };
  // Components vary fastest, so an organ's low and high blocks stand next to each other, as
  // GroupBlocks needs when it collects nLet blocks at a time.
  for (int t = 1; t <= static_cast<int>(s.targets.size()); ++t)
    for (int c = 1; c <= nLet; ++c) {
      // The heading's letter is h for high LET, whether alone or as the second component, t for
      // equivalent dose and l otherwise.
      char letter = s.kind == "HIGH LET" || c == 2 ? 'h' : (s.kind == "EQUIVALENT DOSE" ? 't' : 'l');
      block(pad(s.targets[t - 1], 8) + ", " + letter + " = absorbed dose rate (Gy/d/Bq) from radiations",
            [&](int i) { return s.rate(t, c, i); });
    }
  // These regions also get nLet blocks each, which keeps the grouping by count in step.
  if (s.lungRegions)
    for (const char* r : {"ET_Reg  ", "Lung_66 "})
      for (int c = 1; c <= nLet; ++c)
        block(std::string(r) + ", l = absorbed dose rate (Gy/d/Bq) from radiations", [](int) { return 7.0e-7; });
  // The effective dose and the remainder come last, in this order and with one block each.
  // GroupBlocks knows them by the first three letters of their headings, and IntegralLines relies
  // on their place at the end.
  block("Effective Dose Rate (Sv/d/Bq).  Standard formula for remainder, ICRP 61", [](int) { return 9.0e-7; });
  block("Remaindr, equiv. dose rate.  Normal formulation;  Max weighted organ: Liver   ", [](int) { return 8.0e-7; });
  return out;
}

std::string write_drt(const std::string& dir, const std::string& name, const DrtSpec& spec) {
  const std::string path = dir + "/" + name;
  // Binary mode keeps the CR LF written below from being translated on systems that convert line
  // ends. The folder must already exist.
  std::ofstream f(path, std::ios::binary);
  for (auto& l : drt_lines(spec)) f << l << "\r\n";
  return path;
}

}  // namespace qiro::testing
