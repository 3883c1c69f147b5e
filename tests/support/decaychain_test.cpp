// The shared chain builder on synthetic index records, one per fault of a plain reading of
// the build (each fixture below shows what that reading loses), the half-life table, and the
// truncation rule.
#include "support/decaychain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/decay_fixture.h"

namespace qiro::decay::test {
namespace {

using decay::ChainError;
using decay::ChainRules;
using decay::DecayChain;
using decay::FissionOnly;

// Looks up names with the blanks before a record name removed, and gives a daughter whose record
// lists fission alone no "Sf" member of its own.
const ChainRules kViewer{decay::NameCompare::strip_leading_blanks, FissionOnly::nothing};
// The default rules: here a daughter with fission alone does get an "Sf" member, as
// FissionOnlyRecordByRule shows.
const ChainRules kTorvale{};

// Each test describes its index as rows. build() writes them to a scratch file, opens that file
// through DecayIndex and runs BuildChain, so the tests cover the record layout and the search as
// well as the chain logic.
class SharedChain : public Scratch {
 protected:
  // Index rows are records 2, 3, ...; daughters name record numbers.
  DecayChain build(const std::vector<IndexRow>& rows, const std::string& parent, const ChainRules& rules = kViewer) {
    // The counter gives every build a file name of its own, so a test that builds twice never
    // reads the index of its earlier call.
    decay::DecayIndex index(put("chain" + std::to_string(++files_) + ".ndx", index_file(rows)));
    // The parent is padded to 7 columns, the width of the name field in an index record.
    return decay::BuildChain(index, pad_field(parent, 7), rules);
  }
  // Runs a build that must throw and hands back the kind. The whole error is copied to out when
  // given, so that a test can also check its nuclide, text and count.
  ChainError::Kind failure(const std::vector<IndexRow>& rows, const std::string& parent, ChainError* out = nullptr) {
    try {
      build(rows, parent);
    } catch (const ChainError& e) {
      if (out) *out = e;
      return e.kind;
    }
    // ADD_FAILURE lets the function go on, so a value has to be returned. The test has failed by
    // then, even if the caller expected this very kind.
    ADD_FAILURE() << "no ChainError";
    return ChainError::Kind::too_many_members;
  }
  int files_ = 0;
};

// Members are numbered from 1 to n in the chain's arrays. The list keeps their order, so comparing
// it checks the order as well as the content.
std::vector<std::string> names(const DecayChain& c) {
  std::vector<std::string> out;
  for (int m = 1; m <= c.n; ++m) out.push_back(rtrim(c.name[m]));
  return out;
}

// Gives the member number, or 0 when the name is not in the chain; 0 is free for this because
// members count from 1.
int member(const DecayChain& c, const std::string& name) {
  for (int m = 1; m <= c.n; ++m)
    if (rtrim(c.name[m]) == name) return m;
  return 0;
}

// The first index of B is the parent and the second the daughter, so swapping the names asks for
// another branching.
double frac(const DecayChain& c, const std::string& from, const std::string& to) {
  return c.B[member(c, from)][member(c, to)];
}

// Daughters are given by record number, not by name. The unit keeps IndexRow's default of days, so
// a half-life of "2.0" means two days.
IndexRow row(const std::string& name, std::vector<std::pair<int, double>> daughters = {}, const char* halflife = "1.0") {
  IndexRow r{name};
  r.halflife = halflife;
  r.daughters = std::move(daughters);
  return r;
}

TEST_F(SharedChain, BuildFaultsAreMended) {
  struct Case {
    const char* what;
    std::vector<IndexRow> rows;
    std::vector<std::string> members;                              // in decay order
    // Parent, daughter, fraction. The list must be complete, because its length is compared with
    // the number of links found in the chain.
    std::vector<std::tuple<std::string, std::string, double>> B;  // every branching
  };
  // Record numbers run one ahead of the names: Ab-1 is record 2, so {5, 1.0} in the row of Ab-2
  // points to Ab-4.
  const Case cases[] = {
      // Records 2, 3, ... hold Ab-1, Ab-2, ... Ab-3 is reached by a branch and its first
      // daughter Ab-4 is known: its second daughter Ab-5 is still followed.
      {"known first daughter keeps the others",
       {row("Ab-1", {{3, 0.5}, {4, 0.5}}), row("Ab-2", {{5, 1.0}}), row("Ab-3", {{5, 0.7}, {6, 0.3}}), row("Ab-4"),
        row("Ab-5")},
       {"Ab-1", "Ab-2", "Ab-3", "Ab-4", "Ab-5"},
       {{"Ab-1", "Ab-2", 0.5}, {"Ab-1", "Ab-3", 0.5}, {"Ab-2", "Ab-4", 1.0}, {"Ab-3", "Ab-4", 0.7}, {"Ab-3", "Ab-5", 0.3}}},
      // After the known Ab-3 is taken the fission branch is on top: it and the branch below
      // it (Ab-4) are still followed. Two fields of Ab-2 naming Ab-3 add up.
      {"fission on top of the stack",
       {row("Ab-1", {{3, 0.5}, {9999, 0.1}, {5, 0.4}}), row("Ab-2", {{4, 0.75}, {4, 0.25}}), row("Ab-3"), row("Ab-4")},
       {"Ab-1", "Ab-2", "Ab-3", "Sf", "Ab-4"},
       {{"Ab-1", "Ab-2", 0.5}, {"Ab-1", "Ab-4", 0.4}, {"Ab-1", "Sf", 0.1}, {"Ab-2", "Ab-3", 1.0}}},
      // Ab-2 has no daughter and Ab-3 only fission: neither is linked to the member put in
      // the next slot (Ab-4), which keeps Ab-1 as its only parent.
      {"no false parent",
       {row("Ab-1", {{3, 0.5}, {4, 0.25}, {5, 0.25}}), row("Ab-2"), row("Ab-3", {{9999, 1.0}}), row("Ab-4")},
       {"Ab-1", "Ab-2", "Ab-4", "Ab-3"},
       {{"Ab-1", "Ab-2", 0.5}, {"Ab-1", "Ab-3", 0.25}, {"Ab-1", "Ab-4", 0.25}}},
      // Only fission: one member.
      {"fission only", {row("Ab-1", {{9999, 1.0}})}, {"Ab-1"}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const DecayChain c = build(k.rows, "Ab-1");
    EXPECT_EQ(names(c), k.members);
    int nonzero = 0;
    // Counts the links between different members; the diagonal is left out because it joins no
    // parent to a daughter.
    for (int i = 1; i <= c.n; ++i)
      for (int j = 1; j <= c.n; ++j)
        if (i != j && c.B[i][j] != 0.0) ++nonzero;
    // Every listed fraction is above zero, so equal counts together with the value checks below
    // rule out a stray link. Two fields naming the same daughter count once: 0.75 and 0.25 make
    // the single 1.0.
    EXPECT_EQ(nonzero, static_cast<int>(k.B.size()));
    for (const auto& [from, to, f] : k.B) EXPECT_DOUBLE_EQ(frac(c, from, to), f) << from << "->" << to;
    // The parent lists are kept beside B and must agree with it: a listed parent without a
    // branching would be a false link. Member 1 heads the chain, so the check starts at 2.
    for (int m = 2; m <= c.n; ++m)
      for (int p : c.parents[m]) EXPECT_NE(c.B[p][m], 0.0);
  }
}

// Ab-2 lists nothing but fission, the one situation in which the two rule sets part. The viewer's
// chain ends at Ab-2 there, while the default rules add Sf with fraction 1.0 and order it before
// Ab-3.
TEST_F(SharedChain, FissionOnlyRecordByRule) {
  const std::vector<IndexRow> rows = {row("Ab-1", {{3, 0.9}, {4, 0.1}}), row("Ab-2", {{9999, 1.0}}), row("Ab-3")};
  const DecayChain viewer = build(rows, "Ab-1", kViewer);
  EXPECT_EQ(names(viewer), (std::vector<std::string>{"Ab-1", "Ab-2", "Ab-3"}));
  const DecayChain torvale = build(rows, "Ab-1", kTorvale);
  EXPECT_EQ(names(torvale), (std::vector<std::string>{"Ab-1", "Ab-2", "Sf", "Ab-3"}));
  EXPECT_DOUBLE_EQ(frac(torvale, "Ab-2", "Sf"), 1.0);
}

TEST_F(SharedChain, FixtureChainsUnderBothRules) {
  decay::DecayIndex index(fixture("ndx"));
  struct Case {
    const char* parent;
    std::vector<std::string> members;
  };
  // The rules must agree on these chains. Cf-252 and Pu-244 both have a fission branch, yet their
  // common chain holds a single Sf, placed last.
  for (const Case& k : {Case{"Pu-244", {"Pu-244", "U-240", "Np-240m", "Pu-240", "Sf"}},
                        Case{"Cf-252", {"Cf-252", "Cm-248", "Pu-244", "U-240", "Np-240m", "Pu-240", "Sf"}},
                        Case{"Ac-227", {"Ac-227", "Th-227", "Fr-223", "Ra-223"}}}) {
    for (const ChainRules& rules : {kViewer, kTorvale}) {
      const DecayChain c = decay::BuildChain(index, pad_field(k.parent, 7), rules);
      EXPECT_EQ(names(c), k.members) << k.parent;
    }
  }
  // With the order checked above, member 2 is U-240 and member 5 is Sf, and the two branches of
  // Pu-244 add up to 0.00121 + 0.99879 = 1.
  const DecayChain pu = decay::BuildChain(index, "Pu-244 ", kViewer);
  EXPECT_DOUBLE_EQ(pu.B[1][5], 0.00121);
  EXPECT_DOUBLE_EQ(pu.B[1][2], 0.99879);
  // Fission is an end point: its decay constant is zero, so it does not decay further.
  EXPECT_EQ(pu.lambda[5], 0.0);
  // A parent that is not in the index gives an empty chain, not an exception.
  EXPECT_EQ(decay::BuildChain(index, "Xx-1   ", kViewer).n, 0);
}

// The faulty record is the daughter, not the parent, so the error has to name the nuclide whose
// field failed and quote that field as it stands in the record, padding included.
TEST_F(SharedChain, HalfLifeAndOrderFaultsAreTyped) {
  struct Case {
    IndexRow bad;
    ChainError::Kind kind;
    std::string text;
  };
  IndexRow zero = row("Ab-2", {}, "0.0"), blank = row("Ab-2", {}, ""), word = row("Ab-2", {}, "abc"),
           unit = row("Ab-2");
  unit.unit = "xx";
  for (const Case& k : {Case{zero, ChainError::Kind::bad_halflife, "0.0     "},
                        Case{blank, ChainError::Kind::bad_halflife, "        "},
                        Case{word, ChainError::Kind::bad_halflife, "abc     "},
                        Case{unit, ChainError::Kind::unknown_unit, "xx"}}) {
    // Starts with a kind that no case of this loop expects and with empty texts, so an error that
    // was never copied cannot pass the checks.
    ChainError e(ChainError::Kind::too_many_members, "", "");
    EXPECT_EQ(failure({row("Ab-1", {{3, 1.0}}), k.bad}, "Ab-1", &e), k.kind);
    EXPECT_EQ(e.nuclide, "Ab-2");
    EXPECT_EQ(e.text, k.text);
  }
  // Ab-1 -> Ab-2, Ab-3; Ab-3 -> Ab-1: the order never settles.
  ChainError e(ChainError::Kind::too_many_members, "", "");
  // Ab-3 points back to record 2, which is Ab-1, so no order can put each parent before its
  // daughters. The builder must give up with an error instead of looping for ever.
  EXPECT_EQ(failure({row("Ab-1", {{3, 0.5}, {4, 0.5}}), row("Ab-2"), row("Ab-3", {{2, 1.0}})}, "Ab-1", &e),
            ChainError::Kind::order_not_settled);
  EXPECT_EQ(e.count, 13);
  EXPECT_EQ(e.nuclide, "Ab-1");
  // 51 members in a line: the member limit.
  std::vector<IndexRow> line;
  // Row k is record k + 1, so k + 2 names the next row: Aa-101 in record 2 points to record 3,
  // which holds Aa-102.
  for (int k = 1; k <= 51; ++k) line.push_back(row("Aa-" + std::to_string(100 + k), {{k + 2, 1.0}}));
  // The last row would name record 53, while the index ends at 52.
  line.back().daughters.clear();
  EXPECT_EQ(failure(line, "Aa-101", &e), ChainError::Kind::too_many_members);
  EXPECT_EQ(e.count, 50);
  // Dropping the 51st row leaves Aa-150 pointing at a record that is gone, so its daughters are
  // cleared too. Exactly 50 members must still build.
  line.pop_back();
  line.back().daughters.clear();
  EXPECT_EQ(build(line, "Aa-101").n, 50);
}

// The usual Bateman terms divide by the difference of two decay constants, which is zero here, so
// the limit form has to be used.
TEST_F(SharedChain, EqualDecayConstantsStayFinite) {
  // Ab-1 -> Ab-2 with one half-life: A2(t) = L t e^(-L t), its integral (1 - (1 + L t) e^(-L t)) / L.
  const DecayChain c = build({row("Ab-1", {{3, 1.0}}, "2.0"), row("Ab-2", {}, "2.0")}, "Ab-1");
  const double L = decay::kLn2 / 2.0;
  for (double t : {0.5, 3.0, 40.0}) {
    // The last argument is the member number: 2 asks for Ab-2, the daughter.
    const decay::Activity a = decay::BATEMAN(c, t, 2);
    const double x = L * t;
    EXPECT_NEAR(a.A, x * std::exp(-x), 1e-12);
    EXPECT_NEAR(a.I, (1 - (1 + x) * std::exp(-x)) / L, 1e-12);
  }
}

TEST(HalfLifeTable, CodesAndDays) {
  struct Case {
    const char* text;
    const char* unit;
    double days;
  };
  // The prefix may be upper or lower case, as "my" and "My" show. The factor for minutes is the
  // rounded 6.94444e-4, so 60 minutes give 0.0416666 days; an exact 1/1440 would fail this
  // comparison.
  for (const Case& c : {Case{"1.0", "y ", 365.2425}, Case{"2", "my", 2 * 3.652425e8}, Case{"2", "My", 2 * 3.652425e8},
                        Case{"1.0", "yy", 3.652425e26}, Case{"1.0", "Yy", 3.652425e26}, Case{"1.0", "ky", 365242.5},
                        Case{"3.0", "d ", 3.0}, Case{"60", "m ", 60 * 6.94444e-4}, Case{"1.0", "ys", 1.157407e-29}})
    EXPECT_DOUBLE_EQ(decay::Timest(c.text, c.unit), c.days) << c.text << c.unit;
  // Pins kLn2 to the nine-digit 0.693147181; a full-precision logarithm of 2 would differ by more
  // than the comparison allows.
  EXPECT_DOUBLE_EQ(decay::kLn2 / decay::Timest("1.0", "y "), 0.693147181 / 365.2425);
  // Unlike the prefix, the year letter itself must be lower case. For an unknown code unit_factor
  // gives 0, and Timest turns that into a ChainError.
  for (const char* unit : {"Y ", "MY", "xx", "y", "  "}) {
    EXPECT_EQ(decay::unit_factor(unit), unit[0] == 'y' ? 365.2425 : 0.0) << unit;  // "y" is "y "
    if (unit[0] == 'y') continue;
    EXPECT_THROW(decay::Timest("1.0", unit, "Ab-1"), ChainError) << unit;
  }
}

// Entry 0 of each list is unused and the members are 1 to 3. Reaching 99 of 100 is enough to stop
// at member 1, 2 of 100 is not. All three lists must be satisfied: in the last case b and g would
// stop at 1, but a stands at 10 of 20 until member 3. Lists of zeros give 0.
TEST(Truncation, SharedRule) {
  struct Case {
    std::vector<double> a, b, g;
    int want;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
      {{0, 0, 0, 0}, {0, 1, 2, 100}, {0, 0, 0, 0}, 3},
      {{0, 0, 0, 0}, {0, 99, 99.5, 100}, {0, 0, 0, 0}, 1},
      {{0, 10, 10, 20}, {0, 99.5, 99.5, 100}, {0, 5, 5, 5}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(decay::TRUNCIX<double>(c.a, c.b, c.g, 3), c.want);
}

// For a tiny k t, 1 - exp(-k t) loses its digits, so ExpInt has to use a series. With k t =
// 3.65e-13 the answer must still show the first correction, 1 - k t / 2.
TEST(Bateman, SeriesAndCutOff) {
  EXPECT_DOUBLE_EQ(decay::ExpInt(1e-20, 36525.0), 36525.0);
  EXPECT_DOUBLE_EQ(decay::ExpInt(1e-17, 36525.0, 1e-13), 36525.0 * (1 - 1e-17 * 36525.0 / 2));
  EXPECT_DOUBLE_EQ(decay::ExpInt(0.5, 2.0), (1 - std::exp(-1.0)) / 0.5);
  // The cut-off lies at -180: that value itself is still computed, while anything below gives
  // exactly zero although a double could hold it.
  EXPECT_EQ(decay::SafeExp(-180.5), 0.0);
  EXPECT_DOUBLE_EQ(decay::SafeExp(-180.0), std::exp(-180.0));
}

}  // namespace
}  // namespace qiro::decay::test
