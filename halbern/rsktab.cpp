/*
 * Builds the fixed-width lines of the risk tables and opens the batch files they go to. RskTab
 * opens these through OpenAppended, which writes the heading to a new file alone, so several runs
 * can add rows to one table. The row functions return text and write nothing themselves. They take
 * the nuclide, tag and date fields from the state, so these have to be set first, and InMode has
 * to agree with the mode given to RskTab or rows and heading differ in layout.
 */
#include "halbern/rsktab.h"

#include "halbern/state.h"
#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/stop.h"

namespace qiro::halbern {
namespace {

std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

// The ages appear twice, for the mortality and the morbidity half. One label takes 9 characters
// (2+2+1+3+1), the width of an E9.2 value, so ten labels make 90 and stand over the ten values of
// a row.
std::string group_labels(const State& st) {
  std::vector<ff::Item> items;
  for (int twice = 0; twice < 2; ++twice)
    for (int g = 1; g <= kGroups; ++g) {
      items.emplace_back(st.GrpLo[g]);
      items.emplace_back(st.GrpHi[g]);
    }
  // The blank after the last label belongs to the label (the heading goes on after it).
  return pad(ff::write_records("(10(2X,I2,'-',I3,1X))", items).front(), 90);
}

// Cutting at the slash loses the closing bracket, so it is put back: "(L/d)" becomes "(L)".
// Without a slash just the bracket is left.
std::string unit_text(const std::string& unit) {
  const auto slash = unit.find('/');
  return slash == std::string::npos ? std::string(")") : unit.substr(0, slash) + ")";
}

// Combined-sex value of two per-sex values of group g.
float comb(const State& st, int g, float x1, float x2) {
  // The sexes are weighted by their survival at the group's first age, the males also by
  // MaleWeight. With MaleWeight 1.5, both survivals 1 and values 2 and 4 the result is (1.5*2 +
  // 1*4) / 2.5 = 2.8. When both weights are 0 the result is 0 and nothing is divided.
  const double wm = static_cast<double>(st.MaleWeight) * st.Surv[1][st.GrpLo[g]];
  const double wf = st.Surv[2][st.GrpLo[g]];
  return wm + wf > 0.0 ? static_cast<float>((wm * x1 + wf * x2) / (wm + wf)) : 0.0f;
}

// A dashed line over columns from..from+28 with name centred on it.
void centre(std::string& line, int from, const std::string& name) {
  const std::string n = rtrim(name);
  // A name of 10 characters from column 9 starts at 9 + 19/2 = 18, leaving 9 dashes before it and
  // 10 after.
  const int start = from + (29 - static_cast<int>(n.size())) / 2;
  for (std::size_t k = 0; k < n.size(); ++k) {
    const int c = start + static_cast<int>(k);
    if (c >= 1 && c <= static_cast<int>(line.size())) line[static_cast<std::size_t>(c - 1)] = n[k];
  }
}

}  // namespace

std::string MakeDateText(State& st) {
  const ClockReading now = st.clock();
  const int yy = now.year < 2000 ? now.year - 1900 : now.year - 2000;
  char buf[16];
  // The year is cut to two digits, 1999 to 99 and 2024 to 24. The second modulo keeps it positive
  // before 1900: 1895 gives -5 and then 95.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", now.month % 100, now.day % 100, ((yy % 100) + 100) % 100);
  return buf;
}

TextWriter& OpenAppended(State& st, const std::string& name, const std::vector<std::string>& heading,
                         TextWriter* w) {
  // Tested before the open, since opening may create the file. A table already waiting in st.Out
  // counts as existing, or a second call in the run would repeat the heading; with a caller's own
  // writer st.Out plays no part.
  const bool exists = fs::file_exists(name) || (!w && st.Out.has(name));
  if (w) {
    if (!w->open(name, exists ? TextWriter::Mode::append_existing : TextWriter::Mode::create))
      fatal(st, " **** FATAL ERROR: the table " + name + " could not be opened for writing. ****");
  } else {
    w = &st.Out.append(name);
  }
  if (!exists)
    for (const auto& l : heading) w->write_line(l);
  return *w;
}

std::vector<std::string> CrdHeading(const State& st, char mode) {
  std::vector<std::string> h;
  if (mode == 'e') {
    h.push_back(pad("Mortality and Morbidity Risk Coefficients: Risk per Unit Expsoure (/Bq-s)", 148) + "|");
    h.push_back(pad(std::string(30, ' ') + dashes(16) + " Mortality " + dashes(17) + " " + dashes(16) + " Morbidity " +
                        dashes(17),
                    148) +
                "|");
    h.push_back("Nuclide  Mode      Cancer   " + group_labels(st) + " " + "Cancer Risk Data File   Date |");
    return h;
  }
  const int bar = mode == 'h' ? 155 : 154;
  h.push_back(pad("Mortality and Morbidity Risk Coefficients: Risk per Unit Intake (/Bq)", bar - 1) + "|");
  h.push_back(pad(std::string(35, ' ') + dashes(16) + " Mortality " + dashes(17) + " " + dashes(16) + " Morbidity " +
                      dashes(17),
                  bar - 1) +
              "|");
  if (mode == 'h')
    h.push_back("Nuclide  AMAD  f1/Class    Cancer  " + group_labels(st) + " " + "Cancer Risk Data File   Date |");
  else
    h.push_back("Nuclide  Intake   f1    Cancer  " + group_labels(st) + " " + "Cancer Risk Data File   Date  |");
  return h;
}

void RskTab(State& st, char mode) {
  if (!st.BatchRun) return;
  const std::string job = rtrim(st.JobName);
  st.CrdFile = &OpenAppended(st, job + ".rbs", CrdHeading(st, mode));
  const std::string title = "Mortality and Morbidity Risk Coefficients ";
  const std::string cols = "Nuclide     T1/2       f1    Mortality  Morbidity  ";
  if (mode == 'g') {
    // Mode g has two pathways with separate tables, so the second gets the .tap file; the other
    // modes use .tab alone.
    st.TabFile = &OpenAppended(st, job + ".tab", {title + "(per Bq intake in " + rtrim(st.UseName[3]) + ")", cols});
    // A .tab whose .tap is missing gets a new .tap with its heading.
    st.TapFile = &OpenAppended(st, job + ".tap", {title + "(per Bq intake in " + rtrim(st.UseName[2]) + ")", cols});
  } else if (mode == 'h') {
    st.TabFile = &OpenAppended(st, job + ".tab",
                               {title + "(per Bq intake)", "Nuclide     T1/2   AMAD   Class/f1  Mortality  Morbidity"});
  } else {
    st.TabFile = &OpenAppended(st, job + ".tab", {title + "(per Bq intake)", cols});
  }
}

std::string CrdRow(const State& st, bool first, const std::string& site, const std::string& pathway,
                   const std::array<float, 10>& v) {
  std::vector<ff::Item> items;
  std::string format;
  const bool ing = st.InMode == 'g';
  // The continuation rows replace the leading fields with blanks of equal width, so the site name
  // stays in its column: 7+1+7+8+1 = 24 for mode g and 7+6+1+3+8+1 = 26 for the others.
  if (first && ing) {
    format = "(A7,1X,A7,1P,E8.1,1X,A9,10E9.2,1X,A12,2(1X,A8))";
    items = {pad(st.Nuclide, 7), pad(pathway, 7), st.F1, pad(site, 9)};
  } else if (first) {
    format = "(A7,F6.3,1X,A3,1P,E8.1,1X,A9,10E9.2,1X,A12,2(1X,A8))";
    items = {pad(st.Nuclide, 7), st.AMAD, pad(st.ClassExp, 3), st.F1, pad(site, 9)};
  } else {
    format = ing ? "(24X,A9,1P,10E9.2,1X,A12,2(1X,A8))" : "(26X,A9,1P,10E9.2,1X,A12,2(1X,A8))";
    items = {pad(site, 9)};
  }
  for (float x : v) items.emplace_back(x);
  items.emplace_back(pad(st.TagFile, 12));
  items.emplace_back(pad(st.TagProg, 8));
  items.emplace_back(pad(st.DateText, 8));
  return ff::write_records(format, items).front();
}

std::string CrdTotal(const State& st, const std::array<float, 10>& v) {
  std::vector<ff::Item> items(v.begin(), v.end());
  items.emplace_back(pad(st.TagFile, 12));
  items.emplace_back(pad(st.TagProg, 8));
  items.emplace_back(pad(st.DateText, 8));
  // "Total" with its blanks ends where the site name ends in CrdRow, at column 33 for mode g (25+8
  // = 24+9) and 35 otherwise, so the values line up.
  return ff::write_records(st.InMode == 'g' ? "(25X,'Total   ',1P,10E9.2,1X,A12,2(1X,A8))"
                                            : "(26X,'Total    ',1P,10E9.2,1X,A12,2(1X,A8))",
                           items)
      .front();
}

std::string TabRow(const State& st, float mort, float morb) {
  if (st.InMode == 'h')
    return ff::fmt("(A7,A11,F6.3,2X,A1,1P,E8.1,E10.2,E11.2)", pad(st.Nuclide, 7), pad(st.HalfText, 11), st.AMAD,
                   pad(st.ClassExp, 1), st.F1, mort, morb);
  return ff::fmt("(A8,A11,1P,E9.1,1P,E10.2,2X,E9.2)", pad(st.Nuclide, 8), pad(st.HalfText, 11), st.F1, mort, morb);
}

std::vector<std::string> UsageSummary(const State& st) {
  std::vector<std::string> out;
  const std::string heading = "   Ages   Male     Female    Combined";
  auto rows = [&](bool two) {
    for (int g = 1; g <= kGroups; ++g) {
      // Columns 1 and 2 of GrpUse are male and female of the first pathway printed, 3 and 4 those
      // of the second.
      std::vector<ff::Item> items{st.GrpLo[g], st.GrpHi[g], st.GrpUse[g][1], st.GrpUse[g][2],
                                  comb(st, g, st.GrpUse[g][1], st.GrpUse[g][2])};
      if (two) {
        items.emplace_back(st.GrpUse[g][3]);
        items.emplace_back(st.GrpUse[g][4]);
        items.emplace_back(comb(st, g, st.GrpUse[g][3], st.GrpUse[g][4]));
      }
      out.push_back(ff::write_records(two ? "(1X,I2,'-',I3,1P,8E10.3)" : "(1X,I2,'-',I3,1P,7E10.3)", items).front());
    }
  };
  if (st.InMode == 'h') {
    out.push_back("    " + rtrim(st.UseName[1]) + " " + unit_text(rtrim(st.UseUnit[1])));
    std::string line = std::string(8, ' ') + dashes(29);
    centre(line, 9, st.UseName[1]);
    out.push_back(line);
    out.push_back(heading);
    rows(false);
  } else if (st.InMode == 'g') {
    out.push_back("    " + rtrim(st.UseName[2]) + " " + unit_text(rtrim(st.UseUnit[2])) + " and " +
                  rtrim(st.UseName[3]) + " " + unit_text(rtrim(st.UseUnit[3])));
    std::string line = std::string(8, ' ') + dashes(29) + " " + dashes(29);
    centre(line, 9, st.UseName[2]);
    centre(line, 39, st.UseName[3]);
    out.push_back(line);
    out.push_back(heading + "  Male     Female    Combined");
    rows(true);
  } else {
    out.push_back("   Injection ()");
    out.push_back(heading);
    rows(false);
  }
  return out;
}

std::string AgeRow(int age, const std::vector<float>& values) {
  std::vector<ff::Item> items{age};
  for (float v : values) items.emplace_back(v);
  // Values are expected in blocks of three: nine make three blocks, and any other number gets the
  // layout for six.
  return ff::write_records(values.size() == 9 ? "(I3,3(1X,1P,3E9.2))" : "(I3,2(1X,1P,3E9.2))", items).front();
}

}  // namespace qiro::halbern
