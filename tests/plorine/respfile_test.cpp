// The response-file readers: photon and skin responses and the bremsstrahlung table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/stop.h"
#include "plorine/beta.h"
#include "plorine/respfile.h"
#include "support/text.h"
#include "tests/plorine/harness.h"

namespace qiro::plorine::test {
namespace {

using qiro::testing::write_file;

// A photon response file of a_i E^p_i at the energies 1..12 MeV (all values exact in 10 columns).
std::vector<std::string> power_file(const std::vector<std::string>& names) {
  std::vector<std::string> lines = {" title 1", " title 2", " title 3"};
  // The label takes 17 characters, the same as the blank and the 16-character name of an organ
  // line, so the twelve 10-column fields line up in both.
  std::string e = " Energy (MeV)    ";
  for (int j = 1; j <= 12; ++j) e += qiro::testing::real_field(j, 10, "%*.1f");
  lines.push_back(e);
  lines.push_back(" organ");
  for (int i = 0; i < 25; ++i) {
    // The factor repeats after 3 organs and the exponent after 4, so neighbouring rows differ. One
    // decimal is enough for the halves, and the largest value, 2 * 12^3 = 3456.0, fits its field.
    const double a = std::array<double, 3>{1.0, 2.0, 0.5}[i % 3];
    const int p = i % 4;
    std::string l = " " + qiro::pad(names[i], 16);
    for (int j = 1; j <= 12; ++j) l += qiro::testing::real_field(a * std::pow(j, p), 10, "%*.1f");
    lines.push_back(l);
  }
  lines.push_back(" a line after the organs that is not read");
  return lines;
}

std::vector<std::string> organ_list() { return {kOrganNames.begin(), kOrganNames.end()}; }

TEST(PlorineRedRspTest, PowerResponsesGiveLogEnergiesAndTheirExponents) {
  Harness h;
  write_file("resp.dat", power_file(organ_list()));
  RedRsp(*h.st, "resp.dat");
  for (int j = 0; j < 12; ++j) EXPECT_NEAR(h.st->rsp.RespLE[j], std::log(j + 1.0), 1e-15);
  // In log-log form the derivative of a power law is its exponent, whatever the factor a.
  for (int i = 0; i < 25; ++i)
    for (int j = 0; j < 12; ++j) EXPECT_NEAR(h.st->rsp.RespD[i][j], i % 4, 1e-12) << i << "," << j;
  EXPECT_EQ(h.st->rsp.OrgNam[16], qiro::pad("Skin", 16));
  // iSkin counts from 1, while OrgNam is indexed from 0 and has Skin at 16.
  EXPECT_EQ(h.st->iSkin, 17);
  EXPECT_EQ(h.output(), "");
}

TEST(PlorineRedRspTest, BadOrganNamesStopWithTheOrganMessage) {
  struct Case {
    int line;
    const char* name;
  };
  // Liver at index 5 takes the place of GB_Wall and Skull that of Skin. Adrenal shows that the
  // prefix rule works one way: the name in the file may be longer than the listed one, but not
  // shorter.
  for (const Case c : {Case{2, "Brains"}, Case{5, "Liver"}, Case{16, "Skull"}, Case{0, "Adrenal"}}) {
    Harness h;
    auto names = organ_list();
    names[c.line] = c.name;  // "Brains" stays Brain by its prefix; the others break the list
    write_file("resp.dat", power_file(names));
    if (std::string(c.name) == "Brains") {
      RedRsp(*h.st, "resp.dat");
      continue;
    }
    EXPECT_THROW(RedRsp(*h.st, "resp.dat"), qiro::Stop) << c.name;
    EXPECT_EQ(h.output(), "Error in organ names: " + qiro::pad(c.name, 16) + "\nCorrect the organ name.\n");
  }
}

TEST(PlorineRedRspTest, AResponseOfZeroStopsNamingFileOrganAndEnergy) {
  Harness h;
  auto lines = power_file(organ_list());
  // Five heading lines come before the organs and Kidneys has index 7; after the 17 name columns,
  // 20 more skip the fields of 1 and 2 MeV. The value replaced is 2 * 3^3 = 54.0. A zero has no
  // logarithm, so the reader must stop before it builds the log table.
  lines[5 + 7].replace(17 + 20, 10, "       0.0");  // Kidneys at 3 MeV
  write_file("resp.dat", lines);
  EXPECT_THROW(RedRsp(*h.st, "resp.dat"), qiro::Stop);
  EXPECT_EQ(h.output(),
            " **** FATAL ERROR in subr. RedRsp: the response of organ Kidneys in file resp.dat\n"
            "      is not a positive number at 3.000E+00 MeV: 0.000E+00 ****\n");
}

TEST(PlorineRedSknTest, MonotoneTableIsReadAndBadPointsAreReported) {
  Harness h;
  // The rows mix comma, blank and both as separators. The energy 0.0 brings a message but does not
  // end the reading, and its point still counts among the 4.
  write_file("skin.dat", {"title", "4", "0.0, 1.0", "0.1 2.0", "0.5,3.0", "1.0 4.5"});
  RedSkn(*h.st, "skin.dat");
  EXPECT_EQ(h.output(), " Bad Energy value =  0.000E+00\n");
  EXPECT_EQ(h.st->skn.nSkn, 4);
  EXPECT_EQ(h.st->skn.SknR[3], 4.5);
}

TEST(PlorineRedSknTest, RisingThenFallingStops) {
  Harness h;
  write_file("skin.dat", {"title", "4", "0.1 1.0", "0.2 2.0", "0.3 3.0", "0.4 2.0"});
  EXPECT_THROW(RedSkn(*h.st, "skin.dat"), qiro::Stop);
  // PCHIM returns the number of times the data change direction; 1, 2, 3, 2 turns once, hence 1.
  EXPECT_EQ(h.output(), "RedSkn: Ierr ne 0, ierr =   1\n");
}

TEST(PlorineRedSknTest, MoreThanFortyPointsStop) {
  Harness h;
  std::vector<std::string> lines = {"title", "41"};
  // Energies and responses both rise throughout, so the number of points is all that can stop the
  // reader.
  for (int k = 1; k <= 41; ++k) lines.push_back(std::to_string(0.1 * k) + " " + std::to_string(k));
  write_file("skin.dat", lines);
  EXPECT_THROW(RedSkn(*h.st, "skin.dat"), qiro::Stop);
  EXPECT_NE(h.output().find("holds 41 points"), std::string::npos) << h.output();
}

// Writes four title lines and 27 table rows, each split over three lines: the energy with five
// values, then four, then three. With bad_row the tenth energy is 5 keV after 90 keV, which breaks
// the increasing order that the spline over energy needs.
std::vector<std::string> brem_file(bool bad_row = false) {
  std::vector<std::string> lines = {"t1", "t2", "t3", "t4"};
  for (int row = 0; row < 27; ++row) {
    const double e = bad_row && row == 9 ? 5.0 : 10.0 * (row + 1);
    std::string a = qiro::testing::real_field(e, 12, "%*.4E") + " ";
    std::string b, c;
    // Picks the line for value j: 0 to 4 go to a, 5 to 8 to b and 9 to 11 to c. The value encodes
    // its place, so 11.026 is the last column of the last row.
    for (int j = 0; j < 12; ++j) (j < 5 ? a : j < 9 ? b : c) += " " + std::to_string(j + 0.001 * row);
    lines.push_back(a);
    lines.push_back(b);
    lines.push_back(c);
  }
  return lines;
}

TEST(PlorineRedBrmTest, RowsSplitOverLinesAreReadAndSplined) {
  Harness h;
  write_file("brem.dat", brem_file());
  RedBrm(*h.st, "brem.dat");
  const auto& t = h.st->brm;
  EXPECT_EQ(t.col[0][26], 270.0);
  EXPECT_EQ(t.col[12][26], 11.026);
  // Each column is linear in the row energy: slope 0.001 / 10 keV, no curvature.
  for (int j = 1; j <= 12; ++j) {
    EXPECT_NEAR(t.col[12 + j][5], 1e-4, 1e-12);
    EXPECT_NEAR(t.col[24 + j][5], 0.0, 1e-12);
  }
}

TEST(PlorineRedBrmTest, RowEnergiesThatDoNotIncreaseStop) {
  Harness h;
  write_file("brem.dat", brem_file(true));
  EXPECT_THROW(RedBrm(*h.st, "brem.dat"), qiro::Stop);
  // The message counts rows from 1, so the row with index 9 is reported as 10.
  EXPECT_NE(h.output().find("row 10 does not"), std::string::npos) << h.output();
}

// Every installed response file reads without a message.
TEST(PlorineDemoDataTest, EveryResponseFileReads) {
  const auto ext = demo_data() / "ext";
  for (const char* f : {"subresp.dat", "immresp.dat", "grdsurf.dat", "grdvol1.dat", "grdvol5.dat", "grdvol15.dat",
                        "grdinfin.dat"}) {
    // A new Harness for each file starts with empty output, so a message can only come from f, and
    // the copy lands in that harness's own scratch folder.
    Harness h;
    sfs::copy_file(ext / f, f);
    RedRsp(*h.st, f);
    EXPECT_EQ(h.output(), "") << f;
  }
  for (const char* f : {"subskin.dat", "immskin.dat", "grdskin.dat", "skinvol.grd"}) {
    Harness h;
    sfs::copy_file(ext / f, f);
    RedSkn(*h.st, f);
    EXPECT_EQ(h.output(), "") << f;
    EXPECT_LE(h.st->skn.nSkn, 40);
  }
  for (const char* f : {"bremair.dat", "bremwat.dat", "bremsoil.dat"}) {
    Harness h;
    sfs::copy_file(ext / f, f);
    RedBrm(*h.st, f);
    EXPECT_EQ(h.output(), "") << f;
  }
}

}  // namespace
}  // namespace qiro::plorine::test
