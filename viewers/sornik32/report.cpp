/*
 * Builds a parent's decay chain, prints its tables through a ReportScreen and works out where the
 * chain can be cut. BLDCHN runs the steps in order: HalfTab, then ActivityTable, which fills the
 * cumulative energies, then TRUNCIX, which reads them. A failed build or an unknown parent shows a
 * message and returns a report with shown still false, for which Advice gives an empty string.
 * Members are numbered from 1, and fission members get no row of their own.
 */
#include "viewers/sornik32/report.h"

#include <algorithm>
#include <cmath>

#include "platform/fortran_format.h"
#include "platform/picture.h"
#include "support/text.h"

namespace qiro::sornik {

namespace {

using decay::ChainError;

std::string MemberText(const decay::DecayChain& c, int m) {
  return ff::fmt("(I2)", m) + " " + pad(c.name[m], 7) + " " + pad(c.HalfLife[m], 8) + pad(c.TUnit[m], 2);
}

// The message shown in place of the report for a fault of the build.
std::string FaultText(const ChainError& e) {
  using Kind = ChainError::Kind;
  switch (e.kind) {
    case Kind::too_many_members:
      return "The decay chain of " + e.nuclide + " has more than " + std::to_string(e.count) +
             " members; it can not be shown.";
    case Kind::too_many_branches:
      return "The decay chain of " + e.nuclide + " has more than " + std::to_string(e.count) +
             " pending branches; it can not be shown.";
    case Kind::order_not_settled:
      return "Failure in order: greater than " + std::to_string(e.count) + " passes for " + e.nuclide + ".";
    case Kind::unknown_unit:
      return "Error in Timest; can not translate time units: " + e.text + " (" + e.nuclide + ")";
    case Kind::bad_halflife:
      return "Error in Timest; half-life of " + e.nuclide + " is not a number above zero: '" + e.text + "'";
  }
  // Reached by a kind that has no case above.
  return e.what();
}

int NonFissionMembers(const decay::DecayChain& c) {
  int n = 0;
  for (int m = 1; m <= c.n; ++m)
    if (!c.is_sf(m)) ++n;
  return n;
}

}  // namespace

std::string Picture(double value) { return format_picture("##.###^^^^", value); }

ChainReport BLDCHN(decay::DecayIndex& index, const std::string& parent, ReportScreen& screen) {
  ChainReport report;
  const std::string name = pad(parent, 7);
  try {
    report.chain = decay::BuildChain(index, name,
                                     {decay::NameCompare::strip_leading_blanks, decay::FissionOnly::nothing});
  } catch (const ChainError& e) {
    screen.Clear();
    screen.Line(FaultText(e));
    screen.Pause("Press any key to continue....");
    return report;
  } catch (const decay::DecayError& e) {
    screen.Clear();
    screen.Line("Error reading the decay data index " + index.path() + ":");
    screen.Line(e.what());
    screen.Pause("Press any key to continue....");
    return report;
  }
  const decay::DecayChain& c = report.chain;
  // An unknown parent arrives here as a chain of no members, not as an exception.
  if (c.n < 1) {
    screen.Pause(name + " is not in data base! Press any key to continue....");
    screen.Clear();
    return report;
  }
  screen.Clear();
  screen.Line(rtrim(name) + " Decay Chain:" + (c.n == 1 ? " No daughter products." : " Half-lives and Branching Fractions"));
  HalfTab(c, screen);
  ActivityTable(report, screen);
  report.Trunc = TRUNCIX(report);
  report.shown = true;
  return report;
}

void HalfTab(const decay::DecayChain& c, ReportScreen& screen) {
  if (c.n == 1) {
    screen.Line("   Nuclide  Halflife");
    screen.Line(MemberText(c, 1));
    return;
  }
  screen.Line("   Nuclide  Halflife    f1     Nuclide   f2     Nuclide   f3     Nuclide");
  for (int i = 1; i <= c.n; ++i) {
    // A fission member has no row, but the loop below still names it as a branch of its parent.
    if (c.is_sf(i)) continue;
    std::string row = MemberText(c, i);
    for (int j = 1; j <= c.n; ++j)
      if (j != i && c.B[i][j] != 0.0) row += Picture(c.B[i][j]) + " " + pad(c.name[j], 7);
    screen.Line(row);
  }
  // The pause lets a long table be read before it is cleared; 7 members run straight on into the
  // activity table.
  if (c.n >= 8) {
    screen.Pause("Press any key to continue calculations.... ");
    screen.Clear();
  }
}

void ActivityTable(ChainReport& report, ReportScreen& screen) {
  const decay::DecayChain& c = report.chain;
  const std::string parent = rtrim(c.name[1]);
  screen.Line(parent + ": Activity, Transformations, & Cumulative Energies " + "(MeV) at 100y");
  screen.Line("   Nuclide     T1/2    A(t)/Ao  intA/Ao(d) Ealpha    Ebeta     Egamma");
  // One slot more than there are members, as they count from 1. Slot 0 and the slot of a fission
  // member stay 0.
  report.Calpha.assign(c.n + 1, 0.0);
  report.Cbeta.assign(c.n + 1, 0.0);
  report.Cgamma.assign(c.n + 1, 0.0);
  double Ca = 0, Cb = 0, Cg = 0;
  for (int m = 1; m <= c.n; ++m) {
    if (c.is_sf(m)) continue;
    // A member with an integral of 2 days and 5 MeV of alpha energy adds 2 * 86400 * 5 = 864000
    // MeV to Ca.
    const decay::Activity act = decay::BATEMAN(c, kReportTime, m);
    // The integral in days times 86400 s is the number of transformations per unit initial
    // parent activity, so the sums are MeV.
    Ca += act.I * 86400.0 * c.Ealpha[m];
    Cb += act.I * 86400.0 * c.Ebeta[m];
    Cg += act.I * 86400.0 * c.Egamma[m];
    // The sums run over members 1 to m, so a row shows what a chain cut after m would account for.
    report.Calpha[m] = Ca;
    report.Cbeta[m] = Cb;
    report.Cgamma[m] = Cg;
    screen.Line(MemberText(c, m) + Picture(act.A) + Picture(act.I) + Picture(Ca) + Picture(Cb) + Picture(Cg));
  }
}

int TRUNCIX(const ChainReport& report) {
  const decay::DecayChain& c = report.chain;
  // A fission member in last place has zeros in its slots, not the chain's total, so it is left
  // out: 5 members with the last one fission give N = 4.
  const int N = c.n >= 1 && c.is_sf(c.n) ? c.n - 1 : c.n;
  if (N <= 1) return 1;
  return std::max(1, decay::TRUNCIX<double>(report.Calpha, report.Cbeta, report.Cgamma, N));
}

std::string Advice(const ChainReport& report) {
  if (!report.shown || report.chain.n <= 1) return "";
  // With 5 members, one of them fission, Trunc 4 means the full chain and Trunc 2 a cut at member
  // 2.
  if (report.Trunc == NonFissionMembers(report.chain))
    return "For dosimetric purposes the full chain must be considered.";
  return "For dosimetric purposes, the " + rtrim(report.chain.name[1]) + " chain can be truncated at member " +
         std::to_string(report.Trunc) + ".";
}

}  // namespace qiro::sornik
