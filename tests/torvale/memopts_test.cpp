// Rates set by the member kinetics options on small models.
#include <gtest/gtest.h>

#include "platform/stop.h"
#include "tests/torvale/solver_fixture.h"
#include "torvale/memopts.h"

namespace qiro::torvale::test {
namespace {

// Gives -1 when the two compartments have no transfer, which keeps that case apart from a transfer
// whose rate is 0. k is the age index.
float rate_of(const ModelState& m, int from, int to, int member, int k = 1) {
  const int t = m.irmatrix[from][to];
  return t == 0 ? -1.0f : m.trate[t][k][member];
}

// A parent model: blood and two bones (owner 1), a GI compartment (owner 0) and the sinks.
struct Parent {
  // Two grid ages, so that the tests can check that an option sets the rates at k = 2 as well as
  // at k = 1.
  ModelBuilder b{{0, 365}};
  int blood, cbone, tbone, si, ai, urine, feces, ex;
  // Without excreta, ex is 0 and the model has seven compartments; the option under test then has
  // to create the receiver itself.
  explicit Parent(bool with_excreta = true) {
    blood = b.comp("blood");
    cbone = b.comp("c_bone-s");
    tbone = b.comp("t_bone-v");
    si = b.comp("si_cont", 0);
    ai = b.comp("ai_1", 0);
    urine = b.comp("urine", 0);
    feces = b.comp("feces", 0);
    ex = with_excreta ? b.comp("excreta", 0) : 0;
    b.rate(blood, cbone, 0.5f);
    b.rate(blood, tbone, 0.4f);
    b.rate(blood, urine, 2.0f);
    b.rate(cbone, blood, 0.01f);
    b.rate(tbone, blood, 0.02f);
    b.rate(si, blood, 6.0f);
    b.rate(ai, si, 0.3f);
  }
};

TEST(MemberOptions, CopemCopiesEveryTransferAndRefusesLaterOrSameMembers) {
  TempRun run("copem");
  Parent p;
  COPEM(run.ctx, p.b.model, 3, 1);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(rate_of(p.b.model, p.blood, p.cbone, 3, k), 0.5f);
    EXPECT_EQ(rate_of(p.b.model, p.si, p.blood, 3, k), 6.0f);
  }
  // Member 3 may copy only from an earlier member: 3 is itself and 4 comes later. Both must stop
  // the run.
  for (int j : {3, 4}) {
    // A separate run for each refusal keeps its console text apart, as the whole text is compared.
    TempRun r2("copem_bad");
    EXPECT_THROW(COPEM(r2.ctx, p.b.model, 3, j), qiro::Stop);
    // Console records: the control column is not shown.
    const std::string expected = "Error encountered in routine COPEM.\nThe kinetics of decay product" +
                                 std::string(j == 3 ? "  3" : "  4") +
                                 " can not be copied to member  3.\nCheck the biokinetic data files.\n";
    EXPECT_EQ(r2.out.str(), expected);
    EXPECT_NE(r2.log_text().find(" Error encountered in routine COPEM.\r\n"), std::string::npos);
  }
}

TEST(MemberOptions, NoRemovalKeepsTheMemberInSystemicCompartmentsOnly) {
  TempRun run("noremov");
  Parent p;
  COPEM(run.ctx, p.b.model, 2, 1);
  // The donor's owner decides. Blood to urine is cut although urine has owner 0, while si to blood
  // is kept although blood has owner 1. Cut rates become 1.0E-10, not 0.
  NOREMOV(run.ctx, p.b.model, 2);
  EXPECT_EQ(rate_of(p.b.model, p.blood, p.cbone, 2), 1.0E-10f);
  EXPECT_EQ(rate_of(p.b.model, p.blood, p.urine, 2), 1.0E-10f);
  EXPECT_EQ(rate_of(p.b.model, p.tbone, p.blood, 2, 2), 1.0E-10f);
  EXPECT_EQ(rate_of(p.b.model, p.si, p.blood, 2), 6.0f);  // GI tract keeps the parent's rate
  EXPECT_EQ(rate_of(p.b.model, p.blood, p.cbone, 1), 0.5f);
}

TEST(MemberOptions, PromptRemovalCreatesExcretaLast) {
  TempRun run("promptex");
  Parent p(false);
  const int ntran = p.b.model.ntran;
  COPEM(run.ctx, p.b.model, 2, 1);
  PROMPTEX(run.ctx, p.b.model, 2);
  const ModelState& m = p.b.model;
  // The seven compartments of Parent are followed by the new excreta, which therefore gets index
  // 8.
  ASSERT_EQ(m.ncomp, 8);
  EXPECT_EQ(m.compnam[8], "excreta");
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(rate_of(m, c, 8, 2), 1000.0f) << c;
    EXPECT_EQ(rate_of(m, c, 8, 2, 2), 1000.0f) << c;
    // A transfer is shared by all members, so the parent now has an entry to excreta too. Its rate
    // must be 0, not the -1 of a missing transfer.
    EXPECT_EQ(rate_of(m, c, 8, 1), 0.0f) << c;  // the parent has no flow there
  }
  EXPECT_EQ(m.irmatrix[p.urine][8], 0);
  EXPECT_EQ(m.irmatrix[p.feces][8], 0);
  // One new transfer for each of compartments 1 to 5, none for urine and feces: 7 + 5 = 12.
  EXPECT_EQ(m.ntran, ntran + 5);
  EXPECT_EQ(rate_of(m, p.blood, p.cbone, 2), 0.5f);  // other rates as COPEM set them
}

TEST(MemberOptions, PromptRemovalTraceLines) {
  TempRun run("promptex_trace");
  run.ctx.trace = true;
  ModelBuilder b;
  const int blood = b.comp("blood"), liver = b.comp("liver");
  b.rate(blood, liver, 1.0f);
  PROMPTEX(run.ctx, b.model, 2);
  // Blood to liver is transfer 1, so the new ones are numbered 2 and 3 in compartment order.
  EXPECT_EQ(run.log_text(),
            " itran, from      to  \r\n"
            "           2 blood      --> excreta   \r\n"
            "           3 liver      --> excreta   \r\n");
}

TEST(MemberOptions, NobleGasRates) {
  struct C {
    const char* name;
    float to_excreta_blood, to_excreta_bone;
    bool others_zeroed;
  };
  // Names are padded to seven characters, as in the chain. For both krypton members the copied
  // blood to urine rate drops to 0; the others keep the parent's 2.0, even Rn-220 with its tiny
  // excreta rates.
  const C cases[] = {
      {"Kr-83m ", 36.362f, 36.362f, true},
      {"Kr-85  ", 1000.0f, 1000.0f, true},
      {"Xe-133 ", 1000.0f, 1000.0f, false},
      {"Rn-222 ", 1000.0f, 0.423f, false},
      {"Rn-220 ", 1.0E-10f, 1.0E-10f, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TempRun run("noble");
    Parent p;
    // The copy comes first, so that member 2 has a urine rate that NOBLEGAS can either zero or
    // leave.
    COPEM(run.ctx, p.b.model, 2, 1);
    NOBLEGAS(run.ctx, p.b.model, 2, k.name);
    const ModelState& m = p.b.model;
    EXPECT_EQ(rate_of(m, p.blood, p.ex, 2), k.to_excreta_blood);
    EXPECT_EQ(rate_of(m, p.cbone, p.ex, 2), k.to_excreta_bone);
    EXPECT_EQ(rate_of(m, p.tbone, p.ex, 2, 2), k.to_excreta_bone);
    EXPECT_EQ(rate_of(m, p.blood, p.urine, 2), k.others_zeroed ? 0.0f : 2.0f);
    EXPECT_EQ(m.irmatrix[p.urine][p.ex], 0);
    EXPECT_EQ(rate_of(m, p.blood, p.urine, 1), 2.0f);
  }
}

TEST(MemberOptions, LungClearanceForEveryNobleGasMember) {
  TempRun run("lungclr");
  Parent p(false);
  // Added after feces, so the clearance has to find et2_seq away from the other lung compartment,
  // ai_1.
  const int et2 = p.b.comp("et2_seq", 0);
  p.b.rate(et2, p.si, 10.0f);
  LUNGCLR(run.ctx, p.b.model, 2);
  const ModelState& m = p.b.model;
  // Read only after LUNGCLR, which appends excreta as the last compartment.
  const int ex = m.ncomp;
  ASSERT_EQ(m.compnam[ex], "excreta");  // created: the clearance needs a receiver
  EXPECT_EQ(rate_of(m, p.ai, ex, 2), 100.0f);
  EXPECT_EQ(rate_of(m, et2, ex, 2), 100.0f);
  EXPECT_EQ(m.irmatrix[p.blood][ex], 0);
  // A second noble gas of the chain finds the transfers made and gets the clearance too.
  const int ntran = m.ntran;
  LUNGCLR(run.ctx, p.b.model, 3);
  // The second call must reuse the transfers and set only the rates of member 3; an unchanged
  // count shows that no duplicates were made.
  EXPECT_EQ(m.ntran, ntran);
  EXPECT_EQ(rate_of(m, p.ai, ex, 3), 100.0f);
  EXPECT_EQ(rate_of(m, p.ai, ex, 3, 2), 100.0f);
  EXPECT_EQ(rate_of(m, p.ai, ex, 1), 0.0f);
}

TEST(MemberOptions, MemberByMemberDialogAppliesEachAnswer) {
  // One answer each for members 2, 3 and 4; the parent is not asked about. The empty last line
  // takes the default.
  TempRun run("dialog", "a\nb\n\n");
  run.ctx.batch = false;
  Parent p;
  Chain chain;
  chain.nspec = 4;
  chain.name = {"", "Pa-1   ", "Da-2   ", "Da-3   ", "Da-4   "};
  member_dialog(run.ctx, p.b.model, chain);
  const ModelState& m = p.b.model;
  // Each answer shows by its rate: a leaves the 1.0E-10 of NOREMOV, b the 1000 of PROMPTEX, and c
  // just the parent's 0.5.
  EXPECT_EQ(rate_of(m, p.blood, p.cbone, 2), 1.0E-10f);  // a
  EXPECT_EQ(rate_of(m, p.blood, p.ex, 3), 1000.0f);      // b
  EXPECT_EQ(rate_of(m, p.blood, p.cbone, 4), 0.5f);      // c, the default
  EXPECT_NE(run.out.str().find("Member-by-Member Kinetics"), std::string::npos);
}

}  // namespace
}  // namespace qiro::torvale::test
