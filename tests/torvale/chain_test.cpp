// Decay chains built from the fixture index, their order, display and limits, and the
// Bateman sums against the matrix exponential of each chain (bateman_cases.inc).
#include "torvale/chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/stop.h"
#include "tests/torvale/bateman_cases.h"
#include "tests/torvale/run_fixture.h"
#include "torvale/decay_access.h"

namespace qiro::torvale::test {
namespace {
using qiro::testing::slurp;

using namespace qiro::torvale;

#include "tests/torvale/chain_table.inc"

// A 1PE7.1 text of gfortran without its exponent letter.
std::string fraction_text(const char* text) {
  std::string t(text);
  // The text must hold an 'E'. Without one, find gives npos and erase throws std::out_of_range.
  // 2.1E-04 becomes 2.1-04, the form the chain list shows.
  t.erase(t.find('E'), 1);
  return t;
}

// Holds the chain by unique_ptr, so a Built can be returned by value and a test can move the chain
// out and keep it after the Built is gone.
struct Built {
  std::unique_ptr<Chain> chain = std::make_unique<Chain>();
  int Trunc = 0;
};

Built build(TestRun& run, const std::string& parent, const std::string& index = fixture("ndx")) {
  Built b;
  // BLDCHN takes the parent from name[1], so the name is set first. NUCCASE lets a test write
  // "sr-90" and find "Sr-90" in the chain.
  b.chain->name[1] = NUCCASE(parent);
  BLDCHN(run.ctx, *b.chain, b.Trunc, index);
  return b;
}

std::vector<std::string> names(const Chain& c) {
  std::vector<std::string> out;
  // Members count from 1 and their names are padded with blanks, so the padding is cut before they
  // are compared with plain texts.
  for (int m = 1; m <= c.nspec; ++m) out.push_back(rtrim(c.name[m]));
  return out;
}

// A chain given directly by its decay constants and branchings (members need no names).
std::unique_ptr<Chain> direct_chain(const std::vector<double>& lams, const std::map<std::pair<int, int>, double>& br) {
  auto c = std::make_unique<Chain>();
  c->nspec = static_cast<int>(lams.size());
  for (int m = 1; m <= c->nspec; ++m) {
    c->name[m] = "Xx-" + std::to_string(m);
    c->lambda[m] = lams[m - 1];
  }
  // A chain built by BLDCHN has the same 1 in B[1][1], as StraightChain expects; the parent has no
  // other entry leading to it here.
  c->B[1][1] = 1.0f;
  // Branchings are stored as float: 0.6 becomes about 0.60000002, a relative change of 4e-8, which
  // stays within the 1e-7 that close_to allows.
  for (const auto& [ij, f] : br) c->B[ij.first][ij.second] = static_cast<float>(f);
  // These two run last because they work on the finished chain; nspec, lambda and B must be
  // complete before them. A branching changed later would leave the parent lists stale.
  PARENTS(*c);
  ingrowth_parents(*c);
  return c;
}

TEST(Chain, StraightChain) {
  TestRun run("", true);
  Built b = build(run, "sr-90");
  const Chain& c = *b.chain;
  EXPECT_EQ(names(c), (std::vector<std::string>{"Sr-90", "Y-90"}));
  EXPECT_EQ(c.B[1][1], 1.0f);
  EXPECT_EQ(c.B[1][2], 1.0f);
  // Decay constants are per day. 28.79 y is about 10515.33 d, which gives lambda near 6.5918e-5.
  EXPECT_DOUBLE_EQ(c.lambda[1], 0.693147181 / (28.79 * 365.2425));
  // The hour factor has to be this rounded 4.16667e-2 and not 1.0 / 24. The two differ by about
  // 8e-7 of their value, far more than the few units in the last place that EXPECT_DOUBLE_EQ
  // accepts.
  EXPECT_DOUBLE_EQ(c.lambda[2], 0.693147181 / (64.0 * 4.16667e-2));
  // Half-life and unit stay as the fixed-width texts of the index, 8 and 2 characters with their
  // trailing blanks. The display prints them in columns, so the padding is part of the value.
  EXPECT_EQ(c.parent_halflife, "28.79   ");
  EXPECT_EQ(c.parent_unit, "y ");
  EXPECT_EQ(c.npath[2], 1);
  EXPECT_EQ(c.ingrowth[2], std::vector<int>{1});
  EXPECT_EQ(c.Ebeta[2], 0.9327f);
  EXPECT_EQ(b.Trunc, 2);
  EXPECT_EQ(c.IndexPath, fixture("ndx"));
  EXPECT_EQ(run.out.str(), "");  // a batch run shows nothing
}

TEST(Chain, BranchesThatJoinAgainAreOrdered) {
  struct Case {
    const char* parent;
    std::vector<std::string> order;
    std::vector<std::tuple<int, int, float>> fractions;
  };
  const Case cases[] = {
      {"Bi-214",
       {"Bi-214", "Po-214", "Tl-210", "Pb-210", "Bi-210", "Po-210"},
       {{1, 2, 0.99979f}, {1, 3, 0.00021f}, {2, 4, 1.0f}, {3, 4, 1.0f}, {4, 5, 1.0f}, {5, 6, 1.0f}}},
      // Fr-223 is met after Ra-223 and moved before it.
      {"Ac-227", {"Ac-227", "Th-227", "Fr-223", "Ra-223"}, {{1, 2, 0.9862f}, {1, 3, 0.0138f}, {2, 4, 1.0f}, {3, 4, 1.0f}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.parent);
    TestRun run("", true);
    Built b = build(run, k.parent);
    const Chain& c = *b.chain;
    EXPECT_EQ(names(c), k.order);
    // The listed fractions alone would not reveal an extra branch, so the entries off the diagonal
    // are counted too. For Ac-227 exactly four may differ from zero.
    int nonzero = 0;
    for (int i = 1; i <= c.nspec; ++i)
      for (int j = 1; j <= c.nspec; ++j)
        if (i != j && c.B[i][j] != 0) ++nonzero;
    EXPECT_EQ(nonzero, static_cast<int>(k.fractions.size()));
    for (const auto& [i, j, f] : k.fractions) EXPECT_EQ(c.B[i][j], f) << i << "->" << j;
    const int join = k.order.size() == 6 ? 4 : 4;
    // Member 4 is where the two branches meet in both chains: Pb-210 from Po-214 and Tl-210,
    // Ra-223 from Th-227 and Fr-223. npath counts the direct parents, and ipath lists them from
    // index 1 in chain order.
    EXPECT_EQ(c.npath[join], 2);
    EXPECT_EQ(c.ipath[join][1], 2);
    EXPECT_EQ(c.ipath[join][2], 3);
    EXPECT_EQ(c.ingrowth[join], (std::vector<int>{2, 3}));
  }
}

TEST(Chain, FissionIsOneMemberPlacedLast) {
  TestRun run("", true);
  Built b = build(run, "Cf-252");
  const Chain& c = *b.chain;
  EXPECT_EQ(names(c), (std::vector<std::string>{"Cf-252", "Cm-248", "Pu-244", "U-240", "Np-240m", "Pu-240", "Sf"}));
  // The alpha branch and the fission branch of Cf-252 add up to 1: 0.96908 + 0.03092. Three
  // members of this chain fission, and all of them lead to the single member 7.
  EXPECT_EQ(c.B[1][2], 0.96908f);
  EXPECT_EQ(c.B[1][7], 0.03092f);
  EXPECT_EQ(c.B[2][3], 0.9161f);  // fission listed first in the record goes behind
  EXPECT_EQ(c.B[2][7], 0.0839f);
  EXPECT_EQ(c.B[3][7], 0.00121f);
  // Sf is no nuclide: it has no decay constant and blank half-life texts, yet it keeps its list of
  // parents. Code that divides by lambda has to leave it out.
  EXPECT_EQ(c.lambda[7], 0.0);
  EXPECT_EQ(c.HalfLife[7], "        ");
  EXPECT_EQ(c.TUnit[7], "  ");
  EXPECT_EQ(c.ingrowth[7], (std::vector<int>{1, 2, 3}));
  for (int j = 2; j <= c.nspec; ++j)
    for (int i : c.ingrowth[j]) EXPECT_FALSE(c.is_sf(i));
  // Starting at -1 makes a result of 0 meaningful: it can only come from BATEMAN having written
  // it.
  float A = -1, I = -1;
  BATEMAN(c, A, I, 100.0, 7);
  EXPECT_EQ(A, 0.0f);
  EXPECT_EQ(I, 0.0f);
  EXPECT_EQ(c.CumAlpha[7], 0.0f);
  // The default truncation looks at the members before Sf: Pu-240 brings the last alpha energy.
  EXPECT_EQ(b.Trunc, TRUNCIX(c.CumAlpha, c.CumBeta, c.CumGamma, 6));
  // Two zeros would also satisfy the comparison above, so the index itself must differ from zero.
  EXPECT_NE(b.Trunc, 0);
}

TEST(Chain, OneMemberAndStableElementAndMissingParent) {
  {
    TestRun run;  // interactive: still no title and no table for one member
    Built b;
    b.Trunc = 0;
    b.chain->name[1] = NUCCASE("po-210");
    BLDCHN(run.ctx, *b.chain, b.Trunc, fixture("ndx"));
    EXPECT_EQ(b.chain->nspec, 1);
    EXPECT_EQ(b.Trunc, 0);
    EXPECT_EQ(run.out.str(), "");
    EXPECT_DOUBLE_EQ(b.chain->lambda[1], 0.693147181 / 138.376);
  }
  {
    TestRun run;
    Built b;
    // An element name without a mass number stands for a stable one-member chain. nspec is already
    // 1 on entry and must still be 1 afterwards, with lambda 0 and B[1][1] 1.
    b.Trunc = -1;
    b.chain->nspec = 1;
    b.chain->name[1] = "Sr     ";
    BLDCHN(run.ctx, *b.chain, b.Trunc, fixture("ndx"));
    EXPECT_EQ(b.chain->nspec, 1);
    EXPECT_EQ(b.chain->B[1][1], 1.0f);
    EXPECT_EQ(b.chain->lambda[1], 0.0);
  }
  {
    TestRun run;
    // A parent that is not in the index does not stop the run. BLDCHN prints one line and returns
    // with nspec 0, so a caller has to look at nspec before using the chain.
    Built b = build(run, "Xx-99");
    EXPECT_EQ(b.chain->nspec, 0);
    EXPECT_EQ(run.out.str(), "Xx-99 is not in data base!\n");
  }
}

// A straight chain of n fictional members Aa-101, Aa-102, ... with distinct half-lives.
std::string straight_index(int n) {
  std::vector<IndexRow> rows;
  for (int k = 1; k <= n; ++k) {
    IndexRow r{"Aa-" + std::to_string(100 + k)};
    r.halflife = std::to_string(k) + ".5";
    r.Eb = 0.1;
    // Member k stands in record k + 1, so its daughter, member k + 1, is record k + 2. For k = 1
    // that is record 3, Aa-102. The last member gets no daughter, which ends the chain.
    if (k < n) r.daughters = {{k + 2, 1.0}};
    rows.push_back(r);
  }
  return index_file(rows);
}

// The Scratch base gives these tests root_ and put(), so a test can write an index of its own and
// pass the resulting path to build().
class ChainLimits : public Scratch {};

TEST_F(ChainLimits, FiftyMembersAreBuiltFiftyOneStop) {
  {
    // Both sides of the limit are tried: 50 members fill the chain up to Aa-150, and one more
    // raises Stop with the parent's name in the message.
    TestRun run("", true);
    Built b = build(run, "Aa-101", put("fifty.ndx", straight_index(50)));
    EXPECT_EQ(b.chain->nspec, 50);
    EXPECT_EQ(rtrim(b.chain->name[50]), "Aa-150");
  }
  TestRun run("", true);
  EXPECT_THROW(build(run, "Aa-101", put("long.ndx", straight_index(51))), Stop);
  EXPECT_EQ(run.out.str(),
            "\n**** FATAL ERROR in subr. BLDCHN: too many chain members;\n"
            "     the decay chain of Aa-101 has more than 50 members ****\n");
}

TEST_F(ChainLimits, ManyBranchesToOneMember) {
  // 40 members, each with two more branches to the same leaf: 78 branches wait at once.
  std::vector<IndexRow> rows;
  for (int k = 1; k <= 40; ++k) {
    IndexRow r{"Aa-" + std::to_string(100 + k)};
    r.halflife = std::to_string(k) + ".5";
    // Record 42 is the leaf, behind the 40 members in records 2 to 41. Daughter record 0 means
    // none, so member 40 leads only to the leaf. The leaf is named twice on purpose, to see that
    // repeated branches are added.
    r.daughters = {{k < 40 ? k + 2 : 0, 0.8}, {42, 0.1}, {42, 0.1}};
    rows.push_back(r);
  }
  IndexRow leaf{"Ab-1"};
  leaf.halflife = "99.";
  rows.push_back(leaf);
  TestRun run("", true);
  Built b = build(run, "Aa-101", put("fan.ndx", index_file(rows)));
  const Chain& c = *b.chain;
  ASSERT_EQ(c.nspec, 41);
  EXPECT_EQ(rtrim(c.name[41]), "Ab-1");
  // Two branches of 0.1 to the same daughter end in one entry of 0.2. The parent still appears
  // only once in ingrowth, hence 40 entries there and not 80.
  for (int k = 1; k <= 40; ++k) EXPECT_FLOAT_EQ(c.B[k][41], 0.2f) << k;
  EXPECT_EQ(static_cast<int>(c.ingrowth[41].size()), 40);
}

TEST_F(ChainLimits, OrderThatNeverSettlesStops) {
  // A -> B, C; C -> A: C is moved before A, then A before C, and so on.
  IndexRow a{"Ab-1"}, b{"Ab-2"}, c{"Ab-3"};
  // The three rows are records 2, 3 and 4, so these daughters are Ab-2 and Ab-3, and record 2
  // below leads back to Ab-1.
  a.daughters = {{3, 0.5}, {4, 0.5}};
  c.daughters = {{2, 1.0}};
  TestRun run("", true);
  EXPECT_THROW(build(run, "Ab-1", put("cycle.ndx", index_file({a, b, c}))), Stop);
  // Only the limit on ordering passes ends this case. With a cycle no order puts every parent
  // before its daughters, so an unlimited loop would run forever.
  EXPECT_EQ(run.out.str(), "failure in order: greater than 13 passes for Ab-1.\n");
}

TEST_F(ChainLimits, DamagedIndexStopsWithItsCause) {
  IndexRow a{"Ab-1"};
  a.daughters = {{7, 1.0}};  // no record 7
  TestRun run("", true);
  EXPECT_THROW(build(run, "Ab-1", put("dangling.ndx", index_file({a}))), Stop);
  EXPECT_NE(run.out.str().find("**** FATAL ERROR in subr. BLDCHN: can not read the decay data index;\n"
                               "     record 7 missing in "),
            std::string::npos)
      << run.out.str();
  // A blank half-life must be caught before a decay constant is computed from it. The message puts
  // the text in quotes so that blanks can be seen.
  IndexRow z{"Ab-1"};
  z.halflife = "        ";
  // The output is compared as a whole, so this case needs a run of its own without the text of the
  // one before.
  TestRun run2("", true);
  EXPECT_THROW(build(run2, "Ab-1", put("blank.ndx", index_file({z}))), Stop);
  EXPECT_EQ(run2.out.str(),
            "\n**** FATAL ERROR in subr. Timest: half-life of nuclide Ab-1 is not a number above zero;\n"
            "     half-life text '        ', unit 'd ' ****\n");
}

TEST_F(ChainLimits, BatchChainLength) {
  struct Case {
    int built, Trunc, ChnLen, kept;
  };
  // A ChnLen of 0 means the truncation index decides; any other value here replaces it, cut to
  // what was built: 8 stays 8, and 20 becomes 12. A truncation index of 0 still keeps the parent,
  // so one member remains. 30 members are the most a calculation accepts.
  for (const Case& k : {Case{12, 5, 0, 5}, Case{12, 5, 8, 8}, Case{12, 5, 20, 12}, Case{12, 0, 0, 1},
                        Case{35, 30, 0, 30}, Case{2, 2, 0, 2}}) {
    TestRun run("", true);
    Built b = build(run, "Aa-101", put("s.ndx", straight_index(k.built)));
    batch_chain_length(run.ctx, *b.chain, k.Trunc, k.ChnLen);
    EXPECT_EQ(b.chain->nspec, k.kept) << k.built << " " << k.Trunc << " " << k.ChnLen;
  }
  TestRun run("", true);
  Built b = build(run, "Aa-101", put("s.ndx", straight_index(35)));
  // The chain itself may have 35 members. It is the selected length of 31 that goes over the limit
  // and stops the run.
  EXPECT_THROW(batch_chain_length(run.ctx, *b.chain, 31, 0), Stop);
  EXPECT_EQ(run.out.str(),
            "    TORVALE is limited to chains of length 30.\n"
            "    You selected 31 chain members.\n"
            "    Use the CHAIN utility at the QIRO main menu to examine the Aa-101 chain.\n");
}

TEST_F(ChainLimits, ConsoleDisplayAndTable) {
  TestRun run;
  const std::string log = (root_ / "case.log").string();
  run.open_log(log);
  Built b = build(run, "Sr-90");
  // The log is closed before it is read, so that buffered text has reached the file.
  run.log.close();
  const std::string chainlist =
      "    Nuclide  Halflife    f1       Nuclide   f2       Nuclide   f3       Nuclide\n"
      "  1 Sr-90   28.79   y  1.0+00-> 2 Y-90   \n"
      "  2 Y-90    64.0    h \n";
  const std::string table =
      "Sr-90: Activity, Transformations, & Cumulative Energies (MeV) at 100y\n"
      "     Nuclide  T1/2        A(t)/Ao   intA/Ao(d)   Ealpha    Ebeta    Egamma\n" +
      std::string(kTableRows[0]) + "\n" + kTableRows[1] + "\n";  // rows made by gfortran (oracle_table.py)
  const std::string title = "Sr-90 Decay Chain: Half-lives and Branching Fractions\n";
  // On the console the first column of a record that begins with a blank is not shown.
  std::string shown = title;
  std::istringstream lines(chainlist + table);
  // Title and table heading begin with "Sr-90" and keep all their columns; the lines that start
  // with a blank lose one. A console text therefore cannot be compared directly with the log.
  for (std::string l; std::getline(lines, l);) shown += (l[0] == ' ' ? l.substr(1) : l) + "\n";
  EXPECT_EQ(run.out.str(), shown);
  std::string crlf;
  // The log keeps the first column, ends its lines with CR LF and has one empty line before the
  // title that the console does not show.
  for (char ch : "\n" + title + chainlist + table) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(slurp(log), crlf);
}

TEST_F(ChainLimits, TruncationAndKineticsDialog) {
  struct Case {
    const char* parent;
    std::string input;  // answers after the chain display
    bool predefined;
    int nspec, KinOpt;
  };
  // KinOpt is not the number typed: answer 1 gives 1, answer 2 gives 0 and answer 3 gives 2. For
  // Bi-214 the first empty line answers the pause after the long list, so "\n4\n\n" reads as
  // pause, 4 members, default kinetics.
  const Case cases[] = {
      {"Bi-214", "\n4\n\n", false, 4, 0},   // after the pause: 4 members, default 2 (shared)
      {"Bi-214", "\n\n3\n", false, 6, 2},   // the default index, member by member
      {"Sr-90", "\n\n", true, 2, 1},         // predefined files: default 1 (independent)
      {"Sr-90", "abc\n2\n", true, 2, 0},     // not a number keeps the default
      {"Sr-90", "1\n", true, 1, 0},          // one member left: no kinetics question
      {"Sr-90", "9\n\n", false, 2, 0},     // more than were built: the chain built
  };
  const std::string bio = root_.string() + "\\";
  // Empty files are enough, since the dialog only needs to find them. They serve the Sr-90 chain,
  // whose second member is Y-90; the other cases point both directories to a path that is not
  // created here.
  put("Y.gf1", "");
  put("Y-Sr.def", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + " " + c.input);
    TestRun run(c.input);
    run.ctx.BioDir = run.ctx.F1Dir = c.predefined ? bio : root_.string() + "/none\\";
    Built b = build(run, c.parent);
    int KinOpt = -1;
    CHNOPT(run.ctx, *b.chain, b.Trunc, KinOpt);
    EXPECT_EQ(b.chain->nspec, c.nspec);
    EXPECT_EQ(KinOpt, c.KinOpt);
    const std::string out = run.out.str();
    // The default is printed with a blank on both sides, and the escape sequence then moves the
    // cursor back two columns, onto the digit, so that a typed answer overwrites it.
    const std::string prompt = "Truncate chain: Enter index of last member or accept default ->" +
                               std::string(c.parent[0] == 'B' ? " 6 " : " 2 ") + "\x1b[02D";
    EXPECT_NE(out.find(prompt), std::string::npos) << out;
    if (c.nspec > 1) {
      EXPECT_NE(out.find(c.predefined ? "     1. Independent kinetics; user predefined files.\n"
                                      : "     1. Independent kinetics N/A; predefined files not found.\n"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find(c.predefined ? "Use: 1. Independent, 2. Shared, or 3. Member specific -> ([1]/2/3)? 1"
                                      : "Use: 2. Shared, or 3. Member specific -> ([2]/3)? 2"),
                std::string::npos)
          << out;
    }
  }
  // 31 members asked of a chain of 35: the limit message and the end of the run.
  TestRun run("31\n");
  const std::string log = (root_ / "limit.log").string();
  run.open_log(log);
  // Batch mode covers only the building. An interactive build would show the list of 35 members
  // and pause, and that pause would consume the "31" meant for CHNOPT.
  run.ctx.batch = true;
  Built b = build(run, "Aa-101", put("s35.ndx", straight_index(35)));
  run.ctx.batch = false;
  int KinOpt = 0;
  EXPECT_THROW(CHNOPT(run.ctx, *b.chain, b.Trunc, KinOpt), Stop);
  run.log.close();
  EXPECT_NE(run.out.str().find("    TORVALE is limited to chains of length 30.\n"
                               "    You selected 31 chain members.\n"
                               "    Use the CHAIN utility at the QIRO main menu to examine the Aa-101 chain.\n"),
            std::string::npos);
  // Console and log word the second line differently, "You selected" against "User selected", and
  // the log has no advice on the CHAIN utility.
  EXPECT_EQ(slurp(log), " TORVALE is limited to chains of length 30.\r\n User selected 31 chain members.\r\n");
}

TEST(Chain, ListingFractions) {
  // Fraction texts as gfortran writes 1PE7.1 (oracle_table.py), without its exponent letter.
  auto c = direct_chain({1, 2, 3, 4}, {{{1, 2}, 0.125}, {{1, 3}, 0.00021}, {{1, 4}, 0.874790}});
  TestRun run;
  CHNLIST(run.ctx, *c);
  // direct_chain sets no half-life texts, so the 8 characters of the half-life and 2 of the unit
  // appear as ten blanks. The search starts with the second column because the console drops the
  // first blank.
  EXPECT_NE(run.out.str().find(" 1 Xx-1    " + std::string(10, ' ') + " " + fraction_text(kFractionTexts[0]) + "-> 2 Xx-2    " +
                               fraction_text(kFractionTexts[1]) + "-> 3 Xx-3    " + fraction_text(kFractionTexts[2]) +
                               "-> 4 Xx-4   \n"),
            std::string::npos)
      << run.out.str();
}

TEST(Chain, LongChainPausesAfterItsList) {
  TestRun run("\n");
  Built b = build(run, "Bi-214");
  const std::string out = run.out.str();
  // Six members are enough for a pause, while the two of Sr-90 are listed without one. After
  // <Enter> the escape sequence clears the screen.
  EXPECT_NE(out.find("6 Po-210  138.376 d \nPress <Enter> to continue calculations.\n\x1b[2J\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\n 1 Bi-214  19.9    m  1.0+00-> 2 Po-214  2.1-04-> 3 Tl-210 \n"), std::string::npos) << out;
  // With no input left the pause cannot be answered, and the run ends with Stop instead of waiting
  // or going on.
  TestRun eof("");
  EXPECT_THROW(build(eof, "Bi-214"), Stop);
}

TEST(Chain, TruncationIndex) {
  struct Case {
    std::vector<float> a, b, g;
    int want;
  };
  // The wanted index is the first member at which the alpha, beta and gamma sums have all reached
  // 99 % of their last value. Exactly 99 of 100 counts, 98.9 does not. A sum that stays zero holds
  // nothing back, but in the last case alpha is at 10 of 20 until member 3. No energy at all gives
  // 0.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},
      {{0, 0, 0}, {1, 2, 100}, {0, 0, 0}, 3},
      {{0, 0, 0}, {99, 99.5, 100}, {0, 0, 0}, 1},
      {{0, 0, 0}, {98.9, 99.5, 100}, {5, 5, 5}, 2},
      {{10, 10, 20}, {99.5, 99.5, 100}, {5, 5, 5}, 3},
  };
  for (const Case& c : cases) {
    MemberArray<float> A{}, B{}, G{};
    for (std::size_t k = 0; k < c.a.size(); ++k) {
      // Member arrays count from 1, so element k of the case goes to k + 1 and element 0 stays
      // unused.
      A[k + 1] = c.a[k];
      B[k + 1] = c.b[k];
      G[k + 1] = c.g[k];
    }
    EXPECT_EQ(TRUNCIX(A, B, G, 3), c.want);
  }
  // On a fixture chain: Bi-214's energies reach 99 % only with Po-210.
  TestRun run("", true);
  Built b = build(run, "Bi-214");
  EXPECT_EQ(b.Trunc, 6);
  EXPECT_GT(b.chain->CumAlpha[6], b.chain->CumAlpha[5]);
}


// The relative part is just above the rounding of a float, about 6e-8. The absolute part lets 0
// match a value too small for a float, such as 1e-50. A NaN fails, since its comparison is false.
bool close_to(double got, double want) { return std::fabs(got - want) <= 1e-7 * std::fabs(want) + 1e-40; }

TEST(Bateman, AgainstTheMatrixExponential) {
  constexpr double ln2 = 0.693147181;
  std::map<std::string, std::unique_ptr<Chain>> chains;
  for (const char* parent : {"Sr-90", "Bi-214", "Ac-227"}) {
    TestRun run("", true);
    Built b = build(run, parent);
    std::string key = parent;
    // The keys have to match the names in kBatemanCases, which are written without the dash:
    // "Sr-90" becomes "Sr90". A name that is not in the map makes chains.at throw.
    key.erase(key.find('-'), 1);
    chains[key] = std::move(b.chain);
  }
  // The textbook Bateman sum divides by differences of decay constants. Equal constants make a
  // difference zero, and nearly equal ones, here 1e-9 and 2e-7 apart, cancel most digits. The last
  // two chains add branches that join: DoubleJoin reaches member 4 by three paths and member 7 by
  // six.
  chains["Equal"] = direct_chain({ln2, ln2, ln2}, {{{1, 2}, 1.0}, {{2, 3}, 1.0}});
  chains["Near"] = direct_chain({ln2, ln2 * (1 + 1e-9), ln2 * (1 + 2e-7), ln2 * 0.5},
                                {{{1, 2}, 1.0}, {{2, 3}, 1.0}, {{3, 4}, 0.75}});
  chains["EqualDiamond"] = direct_chain({0.1, 0.3, 0.3, 0.3}, {{{1, 2}, 0.6}, {{1, 3}, 0.4}, {{2, 4}, 1.0}, {{3, 4}, 1.0}});
  chains["DoubleJoin"] = direct_chain({0.05, 0.4, 0.9, 0.2, 1.3, 0.7, 0.1},
                                      {{{1, 2}, 0.5}, {{1, 3}, 0.3}, {{1, 4}, 0.2}, {{2, 4}, 1.0}, {{3, 4}, 1.0},
                                       {{4, 5}, 0.6}, {{4, 6}, 0.4}, {{5, 7}, 1.0}, {{6, 7}, 1.0}});
  for (const OracleCase& oc : kBatemanCases) {
    const Chain& c = *chains.at(oc.name);
    for (const Point& p : oc.points) {
      // ASSERT and not EXPECT, because the loop below indexes p.members up to nspec and would read
      // past the end of a shorter list.
      ASSERT_EQ(static_cast<int>(p.members.size()), c.nspec) << oc.name;
      for (int m = 1; m <= c.nspec; ++m) {
        float A = -1, I = -1;
        BATEMAN(c, A, I, p.t, m);
        EXPECT_TRUE(std::isfinite(A) && std::isfinite(I));
        EXPECT_TRUE(close_to(A, p.members[m - 1].first))
            << oc.name << " t=" << p.t << " m=" << m << " A=" << A << " want " << p.members[m - 1].first;
        EXPECT_TRUE(close_to(I, p.members[m - 1].second))
            << oc.name << " t=" << p.t << " m=" << m << " I=" << I << " want " << p.members[m - 1].second;
      }
    }
  }
}

TEST(Bateman, LongChainOfEqualHalfLives) {
  // 30 members of one half-life: A_m(t) = (L t)^(m-1) / (m-1)! e^(-L t), its integral the
  // regularised incomplete gamma function P(m, L t) / L.
  const int n = 30;
  const double L = 0.693147181;
  std::map<std::pair<int, int>, double> br;
  for (int m = 1; m < n; ++m) br[{m, m + 1}] = 1.0;
  auto c = direct_chain(std::vector<double>(n, L), br);
  for (double t : {1.0, 20.0, 60.0}) {
    const double x = L * t;
    double term = std::exp(-x), cum = 0;  // term = x^(m-1)/(m-1)! e^-x
    for (int m = 1; m <= n; ++m) {
      // Each term comes from the one before, so no factorial is formed. For t = 1, x is ln 2: the
      // terms are 0.5, then 0.5 * 0.6931 = 0.3466.
      if (m > 1) term *= x / (m - 1);
      cum += term;  // sum of the first m terms: Q(m, x); P(m, x) = 1 - Q(m, x)
      float A = -1, I = -1;
      BATEMAN(*c, A, I, t, m);
      // The absolute 1e-30 takes over for tiny terms: at t = 1 member 30 has only about 1e-36 of
      // the parent's activity.
      EXPECT_NEAR(A, term, 1e-7 * term + 1e-30) << "t=" << t << " m=" << m;
      const double P = 1 - cum;
      // 1 - cum loses its leading digits as cum nears 1, so the reference itself is too poor for
      // small P and is not used there. At t = 1 and m = 2, P is 0.1534 and the integral 0.2213.
      if (P > 1e-6) {
        EXPECT_NEAR(I, P / L, 1e-6 * P / L) << "t=" << t << " m=" << m;
      }
    }
  }
}

TEST(Bateman, StartOfTimeAndHelpers) {
  auto c = direct_chain({0.5, 0.5, 2.0}, {{{1, 2}, 1.0}, {{2, 3}, 1.0}});
  for (int m = 1; m <= 3; ++m) {
    float A = -1, I = -1;
    // At time zero only the parent is present and nothing has decayed yet. The two equal constants
    // make this a test of the special case as well.
    BATEMAN(*c, A, I, 0.0, m);
    EXPECT_EQ(A, m == 1 ? 1.0f : 0.0f);
    EXPECT_EQ(I, 0.0f);
  }
  // exp(-181) is about 1e-79 and would fit a double, so the exact 0 shows a cut-off in EXPSAFE,
  // not an underflow.
  EXPECT_EQ(EXPSAFE(-181.0), 0.0);
  EXPECT_DOUBLE_EQ(EXPSAFE(-1.0), std::exp(-1.0));
  // EXPINT is (1 - e^(-L t)) / L. With L t = 3.65e-16 the direct form would be about 9 % low,
  // because 1 - e^(-x) keeps hardly a digit there; the expected value is the series t (1 - L t /
  // 2).
  EXPECT_DOUBLE_EQ(EXPINT(1e-20, 36525.0), 36525.0 * (1 - 1e-20 * 36525.0 / 2));
  EXPECT_DOUBLE_EQ(EXPINT(1e-12, 10.0), 10.0 * (1 - 5e-12));
  EXPECT_DOUBLE_EQ(EXPINT(2.0, 1.0), (1 - std::exp(-2.0)) / 2.0);
  EXPECT_DOUBLE_EQ(EXPINT(1.0, 1000.0), 1.0);
}

}  // namespace
}  // namespace qiro::torvale::test
