// Fixture files of the plotting program's tests: a bioassay table in the bioassay
// tabulator's layout and a risk file in the risk program's layout.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace qiro::telmar::test {

// An excretion table in the layout the bioassay tabulator writes: two members, the second
// one "Sf"-like (a name without "-") to show where the rows end.
inline std::vector<std::string> eud_lines(bool second_member_sf) {
  const std::string head = "  T(d)      24-h   Cumulative   24-h   Cumulative  R_WB    R_Skelton ";
  std::vector<std::string> l = {"<<  Nustav32 Ver. 8.4  (Aug 16, 2006) --- Run Dec 26, 2026, at 12:00 >>",
                                "NUSTAV32 exe file was:    NUSTAV32.EXE",
                                "Activity file was:        SR-90AG_.ACT",
                                "Sr-90Ag_.ACT: Ingestion: Age(d)=7300 f1=3.0E-01",
                                "Sr-90",
                                "          ----- E_f(t) -----  ----- E_u(t) -----",
                                head,
                                " 0.0E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 1.000E+00 0.000E+00",
                                "   4 h   1.000E-02 1.000E-02 2.000E-03 2.000E-03 9.800E-01 1.000E-02",
                                " 1.0E+00 2.000E-01 2.100E-01 3.000E-02 3.200E-02 7.000E-01 2.000E-01",
                                " 1.5E+01 1.000E-03 3.000E-01 5.000E-04 6.000E-02 2.000E-01 1.500E-01"};
  l.push_back(second_member_sf ? "Sf" : "Y-90");
  l.push_back("          ----- E_f(t) -----  ----- E_u(t) -----");
  l.push_back(head);
  l.push_back(" 0.0E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00");
  return l;
}

// An RSK file: the head, title lines, the intake line, one age line, the site blocks and
// the directory lines after them.
inline std::vector<std::string> rsk_lines(int titles, int sites, const std::string& intake) {
  std::vector<std::string> l = {std::string(79, '-'), "This is HALBERN file Sr-90Ag_.rsk",
                                "<< HALBERN Ver. 8.3 --- Run Dec 26, 2026, at 12:00 >>"};
  for (int t = 0; t < titles; ++t) l.push_back("Title line " + std::to_string(t + 1) + " intake of the demo case");
  l.push_back(intake);
  l.push_back("Ingestion  intake at age  20.0 yr.");
  const char* names[] = {"Esophagus", "Stomach", "Colon", "Liver", "Lung", "Bone", "Skin", "Breast", "Ovary",
                         "Bladder", "Kidneys", "Thyroid", "Leukemia", "Residual", "Brain", "Pancreas"};
  for (int s = 0; s < sites; ++s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Cancer site: %-9s", names[s]);
    l.push_back(buf);
    l.push_back("     ---- Mortality (/Bq) ----   ---- Morbidity (/Bq) ----   ---- Life Lost (y/Bq) ----");
    l.push_back(" Age  Male     Female   Both      Male     Female   Both      Male     Female   Both");
    for (int a = 0; a <= 120; ++a) {
      std::snprintf(buf, sizeof buf, "%3d", a);
      std::string row = buf;
      for (int q = 1; q <= 3; ++q) {
        row += " ";
        for (int x = 1; x <= 3; ++x) {
          std::snprintf(buf, sizeof buf, "%9.2E", (s + 1) * 1e-10 * q * x * (1 + a / 100.0));
          row += buf;
        }
      }
      l.push_back(row);
    }
  }
  l.push_back("RISK.DAT file was:                 RISK.DAT        12345 12-26-26 12:00");
  return l;
}

}  // namespace qiro::telmar::test
