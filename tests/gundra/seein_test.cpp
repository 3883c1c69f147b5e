// SEE tables read by record number, and the ten-column fields.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "gundra/actin.h"
#include "gundra/ckact.h"
#include "gundra/ckages.h"
#include "gundra/cksee.h"
#include "gundra/dbout.h"
#include "gundra/dosrat.h"
#include "gundra/effdos.h"
#include "gundra/pchia.h"
#include "gundra/seein.h"
#include "platform/fortran_format.h"
#include "support/actread.h"
#include "support/pchip.h"
#include "tests/gundra/inputs_fixture.h"

namespace qiro::gundra::test {
namespace {

using qiro::gundra::State;

TEST(SeeIn, ReadsTwentySixSourcesOnFourPagesExactly) {
  Scratch s;
  std::vector<std::string> sources;
  for (int j = 1; j <= 26; ++j) sources.push_back("S" + std::to_string(j));
  ActSpec a;
  a.sources = sources;
  a.expAge = 3650;
  write_act(s.tree.work, a);
  s.add_act(1, "sr90ha01");
  qiro::gundra::CkAct(s.st);

  SeeSpec see;
  see.quantity = "absorbed dose";
  see.tableType = "low-hi let";
  see.flags = {'n', 'y', 'y', 'n', 'y', 'n'};  // low and high LET: rows l, h, t
  see.ages = {"age 5", "age 10", "age 15", "adult male"};
  see.sources = sources;
  see.targets = {"Liver", "Kidneys", "Lungs"};
  // A distinct value per age position, page, target and letter, four digits as the file holds them.
  auto value = [](int age, int t, char L, int j) {
    const int page = (j - 1) / 7 + 1;
    return (age * 1000 + page * 100 + t * 10 + (L == 'l' ? 1 : L == 'h' ? 2 : 3)) * 1.0e-15;
  };
  see.see = value;
  write_see(s.tree.work, see);
  s.see_names();
  qiro::gundra::CkSEE(s.st);
  EXPECT_EQ(s.st.PagesPerAge, 4);
  EXPECT_EQ(s.st.nRowLet[1], 3);
  EXPECT_EQ(s.st.SeeKind, "BOTH LET");
  qiro::gundra::CkSour(s.st);
  qiro::gundra::CkAges(s.st);
  EXPECT_EQ(s.st.IAgeMin, 4);  // age 10
  qiro::gundra::SeeIn(s.st, 1, 1);
  for (int g = 1; g <= 6; ++g)
    for (int t = 1; t <= 3; ++t)
      for (int j = 1; j <= 26; ++j) {
        const int agePos = g - 2;  // standard group g is position g - 2 of the file (age 5 is group 3)
        for (int c = 1; c <= 2; ++c) {
          const std::string text = qiro::ff::fmt("(1P,E10.3)", value(agePos, t, c == 1 ? 'l' : 'h', j));
          const float want = g < 4 ? 0.0f : static_cast<float>(std::stod(text));
          ASSERT_EQ(s.st.SeeData[g][c][j][t], want) << g << " " << c << " " << j << " " << t;
        }
      }
}

TEST(SeeIn, WrongTargetRowStopsWithTheRecordNumber) {
  Scratch s;
  heads_done(s, {"Sr-90"});
  SeeSpec see;
  see.rowName = [](int, int, int t, char) { return t == 2 ? std::string("Liver") : t == 1 ? "Liver" : "x"; };
  write_see(s.tree.work, see);
  s.see_names();
  qiro::gundra::CkSEE(s.st);
  qiro::gundra::CkSour(s.st);
  qiro::gundra::CkAges(s.st);
  EXPECT_EQ(stop_status([&] { qiro::gundra::SeeIn(s.st, 1, 1); }), 1);
  // Header: 21 + 4 + 1 title + 3 sources + 2 targets = 31 records; page headings 32-34; rows 35, 36.
  EXPECT_NE(s.log().find(" **** FATAL ERROR when reading SEE file SR90DL.SEE: Target read was\n"
                         "      \"Liver  \" when target \"Kidneys\" was expected.  Record number =    36.\n"
                         "      SEEs were:\n"
                         "       1.000E-12 1.000E-12 1.000E-12"),
            std::string::npos)
      << s.log();
}

TEST(SeeIn, MissingRecordStopsNamingFileAndRecord) {
  Scratch s;
  heads_done(s, {"Sr-90"});
  SeeSpec see;
  write_see(s.tree.work, see);
  s.see_names();
  qiro::gundra::CkSEE(s.st);
  qiro::gundra::CkSour(s.st);
  qiro::gundra::CkAges(s.st);
  // Cut the file after the first row of the table.
  const std::string text = s.tree.read("Sr90dl.see");
  s.tree.write("Sr90dl.see", text.substr(0, 35 * 82));
  EXPECT_EQ(stop_status([&] { qiro::gundra::SeeIn(s.st, 1, 1); }), 1);
  EXPECT_NE(s.log().find(" **** FATAL ERROR when reading SEE file SR90DL.SEE: record    36\n"
                         "      is missing or could not be read. ****"),
            std::string::npos)
      << s.log();
}

// Numerical kernels of GUNDRA: interval integrals, two-digit comparison, age blending and the
// ten-column row layout.

TEST(TabFmt, TenColumnFields) {
  const float v[3] = {2.5e-7f, 0.0f, -1.0e-3f};
  EXPECT_EQ(TabFmt(' ', "", v, "drt", 1, 3), " 2.500E-07 0.0      -1.000E-03");
  const float one[1] = {1.234e-5f};
  EXPECT_EQ(TabFmt(' ', "", one, "drt", 1, 1), " 1.234E-05");
}

}  // namespace
}  // namespace qiro::gundra::test
