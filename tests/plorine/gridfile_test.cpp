// The effective dose, the grid records and the grid file headings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "plorine/gridfile.h"
#include "support/text.h"
#include "tests/plorine/harness.h"

namespace qiro::plorine::test {
namespace {

// Runs OrgOut against a new grid file and returns the values it fills in: 0 to 24 are the organs,
// 25 the remainder and 26 the effective dose. The writer is local, so it is destroyed on return or
// during unwinding, before a test reads the file back.
std::array<double, kGridValues> out_of(State& st, const std::string& grid_path = "g.txt") {
  qiro::TextWriter g(grid_path, qiro::TextWriter::Mode::create);
  std::array<double, kGridValues> v{};
  OrgOut(st, g, &v);
  return v;
}

TEST(PlorineOrgOutTest, OneOrganAtOne) {
  struct Case {
    const char* organ;
    double E, remainder;
  };
  const double M = 31.084;
  // A lone organ dose of 1 makes E equal to that organ's weight. LLI_Wall and ULI_Wall split 0.12
  // as 0.16 and 0.21 parts of 0.37. Organs of the remainder enter as a share of M: Ht_Wall gives
  // 0.33 / 31.084 = 0.0106 in the remainder and 0.05 times that, about 0.00053, in E.
  const std::vector<Case> cases = {
      {"Ovaries", 0.2, 0},       {"Testes", 0.2, 0},         {"LLI_Wall", 0.12 * 0.16 / 0.37, 0},
      {"ULI_Wall", 0.12 * 0.21 / 0.37, 0}, {"Lng_Tiss", 0.12, 0}, {"R_Marrow", 0.12, 0},
      {"St_Wall", 0.12, 0},      {"Breasts", 0.05, 0},       {"UB_Wall", 0.05, 0},
      {"Liver", 0.05, 0},        {"Esophagus", 0.05, 0},     {"Thyroid", 0.05, 0},
      {"Bone_Surface", 0.01, 0}, {"Skin", 0.01, 0},          {"Muscle", 0.05 * 28.0 / M, 28.0 / M},
      {"Adrenals", 0.05 * 0.014 / M, 0.014 / M}, {"Ht_Wall", 0.05 * 0.33 / M, 0.33 / M}};
  for (const Case& c : cases) {
    // A fresh state for each case keeps the previous organ's dose of 1 out of the sum.
    Harness h;
    set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
    int at = 0;
    // OrgNam entries are blank padded, so they are trimmed before the comparison.
    for (int i = 0; i < 25; ++i)
      if (qiro::rtrim(h.st->rsp.OrgNam[i]) == c.organ) at = i;
    h.st->OrgDose[at] = 1.0;
    const auto v = out_of(*h.st);
    EXPECT_NEAR(v[26], c.E, 1e-15) << c.organ;
    EXPECT_NEAR(v[25], c.remainder, 1e-15) << c.organ;
  }
  EXPECT_NEAR(0.05 * 28.0 / M, 0.0450392, 1e-7);
}

// With equal doses E must equal the common dose, so the weights have to total 1: 0.2 + 4 * 0.12 +
// 5 * 0.05 + 2 * 0.01 + 0.05. That holds only if Ovaries and Testes, 0.2 each when alone, count
// once together.
TEST(PlorineOrgOutTest, AllOrgansEqualAndASkinDose) {
  Harness h;
  set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
  h.st->OrgDose.fill(0.0);
  for (int i = 0; i < 25; ++i) h.st->OrgDose[i] = 3.0e-15;
  h.st->SkinDose = 2.0e-14;
  const auto v = out_of(*h.st);
  // The tolerances are absolute, so they must lie far below doses near 1e-15; the 1e-15 used for
  // unit doses would hide real errors here.
  EXPECT_NEAR(v[16], 3.0e-15 + 2.0e-14, 1e-28);  // Skin
  // OrgOut also stores the sum of organ and skin dose back into the state.
  EXPECT_NEAR(h.st->OrgDose[16], 3.0e-15 + 2.0e-14, 1e-28);
  EXPECT_NEAR(v[25], 3.0e-15, 1e-28);
  // SkinDose reaches E through the skin weight alone: 3.0e-15 + 0.01 * 2.0e-14 = 3.2e-15. The
  // remainder above stays at 3.0e-15.
  EXPECT_NEAR(v[26], 3.0e-15 + 0.01 * 2.0e-14, 1e-27);
}

TEST(PlorineOrgOutTest, ANonFiniteValueStopsWithoutARecord) {
  Harness h;
  set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
  h.st->NucNam = "Co-60  ";
  // Index 7 is Kidneys, the name the message must give; the nuclide appears there without its
  // trailing blanks.
  h.st->OrgDose[7] = std::nan("");
  EXPECT_THROW(out_of(*h.st), qiro::Stop);
  EXPECT_EQ(h.output(),
            " **** FATAL ERROR in subr. OrgOut: the value of Kidneys for nuclide Co-60\n"
            "      is not a finite number; no record is written for it ****\n");
  // The file exists because the writer created it, but it must hold no partial record.
  EXPECT_EQ(qiro::testing::slurp("g.txt"), "");
}

TEST(PlorineWRLINETest, FieldsOfTheRecord) {
  Harness h;
  std::vector<double> zero(27, 0.0);
  std::string expected = " Po-218 ";
  for (int k = 0; k < 27; ++k) expected += " 0.0     ";
  EXPECT_EQ(WRLINE(*h.st, "Po-218 ", zero.data(), 27), expected);
  // One blank, a seven-character name and 27 fields of nine characters: 1 + 7 + 27 * 9 = 251.
  EXPECT_EQ(expected.size(), 251u);
  // A negative value uses up the blank that separates fields, and 1.0E-100, whose exponent needs
  // three digits, is written as 0.0.
  const double v[4] = {1.0E-17, -1.0E-17, 1.0E-100, 1.2345E-13};
  EXPECT_EQ(WRLINE(*h.st, "Cs-137", v, 4), " Cs-137  1.00E-17-1.00E-17 0.0      1.23E-13");
  // One value over the limit of 30 must stop.
  std::vector<double> many(31, 1.0);
  EXPECT_THROW(WRLINE(*h.st, "Co-60", many.data(), 31), qiro::Stop);
  EXPECT_EQ(h.output(),
            " **** FATAL ERROR: number of values in array passed to subroutine WRLINE\n"
            "      is  31; maximum allowed is  30 ****\n");
}

TEST(PlorineGrdHeadTest, HeadingRecordsOfEveryGeometry) {
  struct Case {
    char medium, dist;
    const char* thick;
    const char* title;
  };
  const std::vector<Case> cases = {
      {'a', ' ', "  ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^^3) - Air Submersion"},
      {'w', ' ', "  ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^^3) - Water Immersion"},
      {'s', 's', "  ", " Dose Equivalent Rate (Sv/s) per Unit Surface Source (Bq/m^2)"},
      {'s', 'v', "1 ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 1 cm Soil"},
      {'s', 'v', "5 ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 5 cm Soil"},
      {'s', 'v', "15", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in 15 cm Soil"},
      {'s', 'v', "I ", " Dose Equivalent Rate (Sv/s) per Unit Volume Source (Bq/m^3) in infinite Soil"}};
  std::string names = " Nuclide Adrenals Bone_Sur Brain    Breasts  Esophagu GB_Wall  Ht_Wall  Kidneys  LLI_Wall"
                      " Liver    Lng_Tiss Muscle   Ovaries  Pancreas R_Marrow SI_Wall  Skin     Spleen   St_Wall "
                      " Testes   Thymus   Thyroid  UB_Wall  ULI_Wall Uterus    H sub R    E    ";
  for (const Case& c : cases) {
    Harness h;
    set_power_response(*h.st, kE, std::vector<double>(25, 1.0), std::vector<double>(25, 0.0));
    // Dist matters for soil, and Thick for a soil volume source, where "I " selects the infinite
    // title.
    h.st->geo.Medium = c.medium, h.st->geo.Dist = c.dist, h.st->geo.Thick = c.thick;
    {
      // The inner scope closes the writer before the file is compared.
      qiro::TextWriter g("grid", qiro::TextWriter::Mode::create);
      GrdHead(*h.st, g, qiro::testing::clock_at(2007, 3, 5, 9, 4));
    }
    // The first two records are padded to 250 characters and closed with a bar, matching the 251
    // characters of the names record. Each ends in CR LF, and the date is month-day-year.
    const std::string expected = qiro::pad(c.title, 250) + "|\r\n" +
                                 qiro::pad(" Recl = 251, Format(1X,A7,27E9.2), 828 rcds - 3 head rcds.  03-05-07", 250) +
                                 "|\r\n" + names + "\r\n";
    EXPECT_EQ(qiro::testing::slurp("grid"), expected) << c.title;
    EXPECT_EQ(names.size(), 251u);
  }
}

}  // namespace
}  // namespace qiro::plorine::test
