// The external road on small grid files in the dose-rate grid layout: risk per unit exposure,
// the soil factor, the mismatch lines, what is written once a run, and what a stop leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fortran_format.h"
#include "tests/halbern/harness.h"

namespace halbern_test {
namespace {

namespace ff = qiro::ff;

// The position in this list is the organ number o of write_grid and organ(), so the expected
// values depend on the order: ULI_Wall is 9, LLI_Wall 10, Liver 12 and Lng_Tiss 13.
const std::vector<std::string> kOrgans{"Adrenals", "UB_Wall",  "Bone_Sur", "Brain",   "Breasts",
                                       "Esoph",    "St_Wall",  "SI_Wall",  "ULI_Wall", "LLI_Wall",
                                       "Kidneys",  "Liver",    "Lng_Tiss", "Muscle",  "Ovaries",
                                       "Pancreas", "R_Marrow", "Skin",     "Spleen",  "Testes",
                                       "Thymus",   "Thyroid",  "GB_Wall",  "Ht_Wall", "Uterus"};

// Both forms fill nine columns, zero included, so later fields keep their place. Three significant
// digits remain, a rounding of up to 0.5 %, which the 6e-3 of the row checks covers.
std::string grid_value(double v) { return v == 0.0 ? " 0.0     " : ff::fmt("(1P,E9.2)", v); }

// A grid of the nuclides in order; organ o of nuclide n has value v(n, o) (1-based).
void write_grid(RiskTree& tree, const std::string& name, const std::vector<std::string>& nuclides,
                const std::function<double(int, int)>& v, std::vector<std::string> organs = kOrgans) {
  // Three heading records come first, so nuclide n is record n + 3. A record is 251 characters: 8
  // for the name and 27 x 9 for the values.
  std::vector<std::string> lines;
  lines.push_back(qiro::pad(" Dose Equivalent Rate (Sv/s) per Unit Volume Source", 250) + "|");
  lines.push_back(qiro::pad(" Recl = 251, Format(1X,A7,27E9.2), 828 rcds - 3 head rcds.  03-01-04", 250) + "|");
  std::string head = " Nuclide";
  for (const auto& o : organs) head += " " + qiro::pad(o, 8);
  head += "  H sub R    E    ";
  lines.push_back(qiro::pad(head, 251));
  for (std::size_t n = 0; n < nuclides.size(); ++n) {
    std::string rec = " " + qiro::pad(nuclides[n], 7);
    // The last two columns, headed H sub R and E, are not organs and get a filler that no expected
    // value uses.
    for (int o = 1; o <= 27; ++o) rec += grid_value(o <= 25 ? v(static_cast<int>(n) + 1, o) : 1e-16);
    lines.push_back(rec);
  }
  qiro::testing::write_file(tree.root + "/dat/ext/" + name, lines);
}

void write_index(RiskTree& tree, const std::vector<std::pair<std::string, int>>& sorted) {
  // p counts the nuclide records of a grid from 1, without the headings. Nothing here checks it
  // against a grid, so a test can write an index that disagrees with one.
  std::vector<std::string> lines{qiro::pad(ff::fmt("(2I4)", 2, static_cast<int>(sorted.size()) + 1), 40)};
  for (const auto& [n, p] : sorted) lines.push_back(qiro::pad(qiro::pad(n, 19) + ff::fmt("(I4)", p), 40));
  qiro::testing::write_file(tree.root + "/dat/ext/extdfs.idx", lines);
}

// One coefficient for each site, sex and age makes risk proportional to dose, so the expected
// values need no integration.
constexpr double kR = 0.05;

// Sites Liver (weight 1) and Colon (0.5 ULI + 0.5 LLI); constant coefficients; survival S.
void write_data(RiskTree& tree, const std::function<double(int, int)>& S) {
  tree.write_data("SURVIVAL.DAT", survival_lines([&](int s, int a) { return S(s, a); }, 1.05));
  auto r = [](int, int) { return kR; };
  tree.write_data("RISK.DAT", risk_lines({{"Liver", r, r}, {"Colon", r, r}, {"Lung", r, r}}));
  tree.write_data("USAGE.DAT", usage_lines([](int, int, int) { return 1.0; }));
  tree.write_data("GROUPS.DAT", groups_lines({{0, 9}, {10, 19}, {20, 59}, {60, 120}, {0, 120}}));
  // Lung stands twice: the grids have no BBi-bas or AI, so the first definition is reported as not
  // found and the second, on Lng_Tiss, supplies the Lung row.
  tree.write_data("HALBERN.DAT", def_lines({{"Liver", 20, 0.5, "Liver"},
                                            {"Colon", 20, 0.25, "0.5*ULI_Wall + 0.5*LLI_Wall"},
                                            {"Lung", 20, 0.5, "0.5*BBi-bas + 0.5*AI"},
                                            {"Lung", 20, 0.5, "Lng_Tiss"}}));
}

void external_job(RiskTree& tree, const std::vector<std::string>& caseLines) {
  // EXT names the job: the run reads EXT.inp and leaves EXT.rbs, EXT.tab and EXT.out.
  tree.write("$BATCH.DIR", {"EXT"});
  tree.write("$externl.dir", {});
  std::vector<std::string> inp{"BATCH CODES", "DOSE_TYPE EXTERNAL", "CASE INPUT"};
  inp.insert(inp.end(), caseLines.begin(), caseLines.end());
  inp.push_back("END CASE");
  tree.write("EXT.inp", inp);
}

// Within a nuclide no two organs share a value, so a wrong column shows in the result; Liver of
// the second nuclide is 1E-17 x 2 x 12 = 2.4E-16.
double organ(int n, int o) { return 1.0e-17 * n * o; }

void standard_grids(RiskTree& tree) {
  // All three geometries hold the same values, so a difference between their rows comes from the
  // program, as the soil factor of 1600 does. The index pointers below must follow this nuclide
  // order.
  const std::vector<std::string> nuclides{"Co-60", "Cs-137"};
  for (const char* g : {"dfful.sub", "dffulsur.grd", "dffulinf.grd"}) write_grid(tree, g, nuclides, organ);
  write_index(tree, {{"Co-60", 1}, {"Cs-137", 2}});
}

double value(const std::string& line, std::size_t first, std::size_t width) {
  return ff::read_real_field(qiro::cols(line, first - 1, width));
}

TEST(HalbernExternal, RiskPerUnitExposure) {
  // GrpMort = r GridFac sum(w v) 31557600 x 3.1688E-8 for constant r, whatever the life table.
  for (int table = 0; table < 2; ++table) {
    SCOPED_TRACE(table);
    RiskTree tree(false);
    // The second table starts at 1E5 instead of 1 and falls along a different line for each sex,
    // still above 0 at age 120 (male 1E5 x 10/130).
    write_data(tree, table == 0 ? std::function<double(int, int)>([](int, int) { return 1.0; })
                                : [](int s, int a) { return 1e5 * (1.0 - a / (s == 1 ? 130.0 : 150.0)); });
    standard_grids(tree);
    // Names match by exact case, so cs-137 is as unknown as Xx-1, and neither ends the run. Output
    // keeps the order of these lines, not that of the index.
    external_job(tree, {"Cs-137", "cs-137", "       ", "Xx-1", "Co-60"});
    RunResult r = run_halbern(tree, {"batch"});
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_NE(r.console.find("\x1b[2J\n\x1b[04;18H" + std::string(44, '-') + "\x1b[05;18H*" + std::string(42, ' ') +
                             "*\x1b[06;18H*  HALBERN BATCH EXTERNAL DOSE/RISK        *"),
              std::string::npos)
        << r.console;
    EXPECT_NE(r.console.find("\x1b[11;30H\x1b[mNuclide:\x1b[11;39H\x1b[mCs-137 \x1b[11;39H\x1b[mCo-60  "),
              std::string::npos);
    const auto rbs = tree.lines("EXT.rbs");
    EXPECT_EQ(rbs[0], qiro::pad("Mortality and Morbidity Risk Coefficients: Risk per Unit Expsoure (/Bq-s)", 148) + "|");
    EXPECT_EQ(rbs[2].substr(0, 28), "Nuclide  Mode      Cancer   ");
    EXPECT_EQ(rbs[2].size(), 149u);
    // Two nuclides x three geometries x (3 sites + total).
    ASSERT_EQ(rbs.size(), 3u + 2 * 3 * 4);
    for (std::size_t k = 3; k < rbs.size(); ++k) EXPECT_EQ(rbs[k].size(), 149u) << rbs[k];
    // Each nuclide takes twelve rows, four for each geometry, so rows 3, 7 and 11 open the
    // geometries of Cs-137 and row 15 opens Co-60.
    EXPECT_EQ(rbs[3].substr(0, 28), "Cs-137  Submersion Liver    ");
    EXPECT_EQ(rbs[4].substr(0, 28), std::string(19, ' ') + "Colon    ");
    EXPECT_EQ(rbs[6].substr(0, 28), std::string(19, ' ') + "Total    ");
    EXPECT_EQ(rbs[7].substr(0, 28), "Cs-137  Grnd Plane Liver    ");
    EXPECT_EQ(rbs[11].substr(0, 28), "Cs-137  Soil Layer Liver    ");
    EXPECT_EQ(rbs[15].substr(0, 28), "Co-60   Submersion Liver    ");
    // The two factors nearly cancel, f = 0.999997. For Cs-137 liver is then 0.05 x 2.4E-16 =
    // 1.2E-17 and colon 0.05 x 0.5 x (1.8E-16 + 2.0E-16) = 9.5E-18.
    const double f = 31557600.0 * 3.1688e-8;
    const double liver = kR * organ(2, 12) * f, colon = kR * 0.5 * (organ(2, 9) + organ(2, 10)) * f;
    // Mortality for the five age groups starts at column 29 and morbidity at 29 + 5 x 9 = 74.
    // Morbidity is mortality over the lethality, 0.5 for Liver, hence twice as large.
    for (int g = 0; g < 5; ++g) {
      EXPECT_NEAR(value(rbs[3], 29 + 9 * g, 9), liver, liver * 6e-3);
      EXPECT_NEAR(value(rbs[3], 74 + 9 * g, 9), liver / 0.5, liver * 1.2e-2);
      EXPECT_NEAR(value(rbs[4], 29 + 9 * g, 9), colon, colon * 6e-3);
      EXPECT_NEAR(value(rbs[11], 29 + 9 * g, 9), 1600 * liver, 1600 * liver * 6e-3);  // soil x 1600
    }
    EXPECT_EQ(rbs[3].substr(119), "RN222.DAT    HALBERN  03-01-04");
    const auto tab = tree.lines("EXT.tab");
    ASSERT_EQ(tab.size(), 6u);
    EXPECT_EQ(tab[1], "         --------- Mortality --------- --------- Morbidity ----------");
    EXPECT_EQ(tab[2], "                    Ground                         Ground");
    EXPECT_EQ(tab[3], "Nuclide Submersion  Plane     Soil     Submersion  Plane     Soil");
    EXPECT_EQ(tab[4].substr(0, 7), "Cs-137 ");
    EXPECT_EQ(tab[4].size(), 68u);
    // Columns 28 to 37 hold the soil mortality summed over the three sites, 1600 x 3.45E-17 =
    // 5.52E-14. The tolerance is taken on liver and comes to about 0.7 % of that sum.
    EXPECT_NEAR(value(tab[4], 28, 10), 1600 * (liver + colon + kR * organ(2, 13) * f), 1600 * liver * 2e-2);
    // The listing and the years lived once; unknown names warned, blank ones skipped silently.
    const std::string out = tree.text("EXT.out");
    EXPECT_EQ(out.find("Cancer/Target tissue definitions."), out.rfind("Cancer/Target tissue definitions."));
    EXPECT_EQ(out.find("   Years of Life Lived"), out.rfind("   Years of Life Lived"));
    EXPECT_NE(out.find("nuclide cs-137 is not in extdfs.idx"), std::string::npos);
    EXPECT_NE(out.find("nuclide Xx-1 is not in extdfs.idx"), std::string::npos);
    EXPECT_NE(out.find(" The cancer Lung specified below was not found:"), std::string::npos);
    EXPECT_EQ(out.find("WARNING in program HALBERN: nuclide  "), std::string::npos);
  }
}

TEST(HalbernExternal, GridsInStepWithTheIndex) {
  // The soil grid lists its organs in another order: its own record 3 places the tissues.
  {
    RiskTree tree(false);
    write_data(tree, [](int, int) { return 1.0; });
    standard_grids(tree);
    std::vector<std::string> reversed(kOrgans.rbegin(), kOrgans.rend());
    // Position o of the reversed list is organ 26 - o, so each organ keeps its value: Liver now
    // stands at 14 and still gets organ 12. Read with the first grid's columns, the soil Liver
    // would be Muscle, 14/12 too high.
    write_grid(tree, "dffulinf.grd", {"Co-60", "Cs-137"}, [](int n, int o) { return organ(n, 26 - o); }, reversed);
    external_job(tree, {"Co-60"});
    ASSERT_EQ(run_halbern(tree, {"batch"}).status, 0);
    const auto rbs = tree.lines("EXT.rbs");
    EXPECT_NEAR(value(rbs[11], 29, 9), 1600 * value(rbs[3], 29, 9), 1600 * value(rbs[3], 29, 9) * 1e-2);
  }
  // The ground grid is out of step: the mismatch lines, the rows of geometry 1 and part of 2
  // stay, no summary row.
  RiskTree tree(false);
  write_data(tree, [](int, int) { return 1.0; });
  standard_grids(tree);
  // The index still sends Co-60 to nuclide record 1, which now holds Cs-137; the name in the
  // record exposes it.
  write_grid(tree, "dffulsur.grd", {"Cs-137", "Co-60"}, organ);
  external_job(tree, {"Co-60"});
  RunResult r = run_halbern(tree, {"batch"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("\n Fatal error in reading KRM 12 dose.\nRequested nuclide = Co-60   pointer set to    1\n"
                           "That records is for Cs-137 \nCheck data file\n1\n"),
            std::string::npos)
      << r.console;
  EXPECT_EQ(tree.lines("EXT.rbs").size(), 3u + 4);
  EXPECT_EQ(tree.lines("EXT.tab").size(), 4u);
  // A pointer past the grid's end.
  write_index(tree, {{"Co-60", 7}, {"Cs-137", 2}});
  // The ground grid is put back in order, so the pointer is the only disagreement left. The grid
  // has two nuclides, so the message has no name to show for record 7.
  write_grid(tree, "dffulsur.grd", {"Co-60", "Cs-137"}, organ);
  RunResult past = run_halbern(tree, {"batch"});
  EXPECT_EQ(past.status, 1);
  EXPECT_NE(past.console.find("Requested nuclide = Co-60   pointer set to    7\nThat records is for        \n"),
            std::string::npos)
      << past.console;
}

TEST(HalbernExternal, BatchInputFile) {
  struct Case {
    const char* what;
    std::vector<std::string> inp;
    std::string message;
  } cases[] = {
      {"no .inp", {}, "the batch input file EXT.inp does not exist"},
      {"no CASE I", {"BATCH CODES", "Co-60", "END CASE"}, "has no line \"CASE I\""},
      {"no END CAS", {"CASE I", "Co-60"}, "has no line \"END CAS\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RiskTree tree(false);
    write_data(tree, [](int, int) { return 1.0; });
    standard_grids(tree);
    external_job(tree, {});
    // external_job has just written EXT.inp, so it is removed first; a case with empty inp then
    // runs with no file at all rather than an empty one.
    std::filesystem::remove(tree.work + "/EXT.inp");
    if (!c.inp.empty()) tree.write("EXT.inp", c.inp);
    RunResult r = run_halbern(tree, {"batch"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(c.message), std::string::npos) << r.console;
    EXPECT_TRUE(tree.exists("EXT.out"));  // created when missing
  }
  // "CASE I" opens the case lines, as the batch runner reads them.
  RiskTree tree(false);
  write_data(tree, [](int, int) { return 1.0; });
  standard_grids(tree);
  external_job(tree, {});
  tree.write("EXT.inp", {"CASE I", "Co-60", "END CASE"});
  EXPECT_EQ(run_halbern(tree, {"batch"}).status, 0);
  EXPECT_EQ(tree.lines("EXT.tab").size(), 5u);
}

}  // namespace
}  // namespace halbern_test
