// HALBERN's tissue equations and the risk definition file.
#include <gtest/gtest.h>

#include "halbern/riskdef.h"
#include "tests/halbern/harness.h"

namespace qiro::halbern::test {
namespace {

using namespace qiro::halbern;

TEST(HalbernDefinitions, DecodeEquations) {
  struct Case {
    std::string eq;
    std::vector<std::string> names;
    std::vector<float> weights;
  } cases[] = {
      {"Liver", {"Liver   "}, {1.0f}},
      {"1*Liver", {"Liver   "}, {1.0f}},
      {"0.5*Liver + 0.5*Kidneys", {"Liver   ", "Kidneys "}, {0.5f, 0.5f}},
      {"0.2*A + 0.2*B + 0.2*C + 0.2*D + 0.2*E", {"A       ", "B       ", "C       ", "D       ", "E       "},
       {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
      {"0.5*Liver+0.5*Kidneys", {"Liver+0."}, {0.5f}},  // a name written straight before "+" runs on
      {"1* Liver", {"        "}, {1.0f}},                // a blank after "*": a blank name
      {" Liver", {" Liver  "}, {1.0f}},                   // not a digit: one tissue, as written
      {"0.3*Lung_Tissue_x + 7E-1*Bone_Sur", {"Lung_Tis", "Bone_Sur"}, {0.3f, 0.7f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eq);
    Bench b;
    const Equation e = DECODE(*b.st, c.eq);
    EXPECT_EQ(e.count, static_cast<int>(c.names.size()));
    EXPECT_EQ(e.names, c.names);
    ASSERT_EQ(e.weights.size(), c.weights.size());
    for (std::size_t k = 0; k < c.weights.size(); ++k) EXPECT_FLOAT_EQ(e.weights[k], c.weights[k]);
  }
}

TEST(HalbernDefinitions, DecodeFailures) {
  qiro::testing::ScratchDir dir("halbern_def", true);
  {
    Bench b;
    EXPECT_EQ(stop_status([&] { DECODE(*b.st, "   "); }), 1);
    EXPECT_EQ(b.out.str(), "Decode called with a blank equation.\nCheck HALBERN.DAT data file.\n");
  }
  {
    Bench b;
    b.st->MenuRun = true;
    ASSERT_TRUE(b.st->RunLog.open("case.log", qiro::TextWriter::Mode::create));
    EXPECT_EQ(stop_status([&] { DECODE(*b.st, "1*A + 1*B + 1*C + 1*D + 1*E + 1*F"); }), 1);
    b.st->RunLog.close();
    EXPECT_EQ(b.out.str(), "Error in DECODE.\n");
    EXPECT_EQ(qiro::testing::read_lines("case.log"), std::vector<std::string>{"Error in DECODE: cancer with > 5 terms"});
  }
  {
    Bench b;
    EXPECT_EQ(stop_status([&] { DECODE(*b.st, "5Liver"); }), 1);  // a sum term without "*"
    EXPECT_EQ(b.out.str().substr(0, 17), "Error in DECODE.\n");
  }
}

std::vector<SiteDef> sites(int n) {
  std::vector<SiteDef> s;
  for (int k = 1; k <= n; ++k) s.push_back({"Site" + std::to_string(k), 20.0, 0.5, "Liver"});
  return s;
}

TEST(HalbernDefinitions, ReadsSitesFactorsAndThyroidList) {
  Bench b;
  DefUse(*b.st);
  auto lines = def_lines({{"Liver", 20.0, 0.95, "Liver"}, {"R Marrow", 1.0, 0.67, "R Marrow"},
                          {"Colon", 8.0, 0.48, "0.57*ULI_Wall + 0.43*LLI_Wall"}},
                         {{"I-131", 3.0}, {"I-129", 2.0}});
  lines.insert(lines.begin() + 5, qiro::pad("Implied", 9) + "   " + " 8000" + "  125" + " " + " Liver");
  RdDef(*b.st, lines);
  auto& st = *b.st;
  ASSERT_EQ(st.nCan, 4);
  EXPECT_EQ(st.CanName[1], "Liver    ");
  EXPECT_FLOAT_EQ(st.LetFactor[1], 20.0f);
  EXPECT_FLOAT_EQ(st.Lethality[1], 0.95f);
  EXPECT_EQ(st.TisName[2][1], "R_Marrow");
  EXPECT_EQ(st.NTis[3], 2);
  EXPECT_FLOAT_EQ(st.TisW[3][2], 0.43f);
  EXPECT_FLOAT_EQ(st.LetFactor[4], 8.0f);  // F5.3 without a point: 8000 reads 8.000
  EXPECT_FLOAT_EQ(st.Lethality[4], 0.125f);
  EXPECT_EQ(st.TisName[4][1], "_Liver  ");  // column 24 blank
  ASSERT_EQ(st.nThy, 2);
  EXPECT_EQ(st.ThyNuc[2], "I-129   ");
  EXPECT_FLOAT_EQ(st.ThyFac[1], 3.0f);
}

TEST(HalbernDefinitions, LimitsAndRefusals) {
  {
    Bench b;
    DefUse(*b.st);
    RdDef(*b.st, def_lines(sites(20)));
    EXPECT_EQ(b.st->nCan, 20);
  }
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {"21 sites", def_lines(sites(21)), "Cancers in definition file exceeds MaxCan 20"},
      {"lethality 0", def_lines({{"Liver", 20.0, 0.0, "Liver"}}), "has a lethality of 0 or less"},
      {"thyroid factor 0", def_lines({{"Liver", 20.0, 0.5, "Liver"}}, {{"I-131", 0.0}}), "is 0 or less"},
      {"six thyroid entries",
       def_lines({{"Liver", 20.0, 0.5, "Liver"}}, {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}}),
       "more than 5 thyroid factors"},
      {"no START", {"x", "Liver   ", "END"}, "no \"STA\" line before the cancer sites"},
      {"no END", {"START", qiro::pad("Liver", 12) + "20.000.500 Liver"}, "no \"END\" line after the cancer sites"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    DefUse(*b.st);
    EXPECT_EQ(stop_status([&] { RdDef(*b.st, c.lines); }), 1);
    EXPECT_NE(b.out.str().find(c.message), std::string::npos) << b.out.str();
  }
}

TEST(HalbernDefinitions, CkCanMatchesAndDiscards) {
  qiro::testing::ScratchDir dir("halbern_ckcan", true);
  Bench b;
  auto& st = *b.st;
  st.MenuRun = true;
  ASSERT_TRUE(st.RunLog.open("case.log", qiro::TextWriter::Mode::create));
  DefUse(st);
  RdDef(st, def_lines({{"Liver", 20, 0.9, "LIVER"},
                       {"Lung", 20, 0.9, "0.5*BBi-bas + 0.5*AI"},
                       {"Lung", 20, 0.9, "Lng_Tiss"},
                       {"Colon", 20, 0.5, "0.5*ULI_Wall + 0.5*Colon_x"},
                       {"Lung", 20, 0.9, "AI"},
                       {"Marrow", 20, 0.5, "R Marrow"}}));
  st.nTgt = 4;
  st.TgtName = {"", "liver   ", "bbi-bas ", "ai      ", "r_marrow"};
  CkCan(st);
  st.RunLog.close();
  EXPECT_EQ(st.NTis[1], 1);
  EXPECT_EQ(st.TisIdx[1][1], 1);  // letter case does not matter
  EXPECT_EQ(st.NTis[2], 2);
  EXPECT_EQ(st.TisIdx[2][2], 3);
  EXPECT_EQ(st.NTis[3], 0);  // Lng_Tiss is no target
  EXPECT_EQ(st.NTis[4], 0);
  EXPECT_EQ(st.NTis[5], 0);  // the later of two kept sites of one name
  EXPECT_EQ(st.NTis[6], 1);
  EXPECT_EQ(qiro::testing::read_lines("case.log"),
            (std::vector<std::string>{
                " The cancer Lung specified below was not found:", "     Specification: Lng_Tiss",
                " The cancer Colon specified below was not found:",
                "     Specification: ULI_Wall 5.00E-01 Colon_x  5.00E-01",
                " The cancer Lung specified below was discarded:", "     Specification: AI      "}));

  // No site left: the run ends.
  Bench none;
  DefUse(*none.st);
  RdDef(*none.st, def_lines({{"Liver", 20, 0.9, "Liverx"}, {"Lung", 20, 0.9, "Lung"}}));
  none.st->nTgt = 1;
  none.st->TgtName[1] = "lung    ";
  CkCan(*none.st);  // the last site's match does not decide: Lung is kept
  EXPECT_EQ(none.st->NTis[2], 1);
  Bench empty;
  DefUse(*empty.st);
  RdDef(*empty.st, def_lines({{"Lung", 20, 0.9, "Lung"}, {"Liver", 20, 0.9, "Liverx"}}));
  empty.st->nTgt = 1;
  empty.st->TgtName[1] = "colon   ";
  EXPECT_EQ(stop_status([&] { CkCan(*empty.st); }), 1);
  EXPECT_NE(empty.out.str().find(" run terminated due to input errors"), std::string::npos);
}

}  // namespace
}  // namespace qiro::halbern::test
