// The GI-tract readers (TIMEGIT, DATAGIT) of an injection case, on the small model files of
// data/model.
#include <filesystem>

#include "tests/torvale/readers_fixture.h"
#include "platform/textfile.h"
#include "torvale/biofile.h"
#include "torvale/bladder.h"
#include "torvale/f1file.h"
#include "torvale/gitract.h"
#include "torvale/sources.h"

namespace qiro::torvale::test {
namespace {

TEST_F(Readers, InjectionRegistersTheGiTractFromTheFirstKnownDonor) {
  STDNAM(ctx_, model());
  TIMEBIO(ctx_, model(), chain_, "Sr.def", 1);
  TIMEGITX(ctx_, model(), chain_, "icrp30.git");
  // "st_cont" lies upstream of the compartments the systemic model feeds.
  EXPECT_EQ(comp("st_cont"), 0);
  EXPECT_GT(comp("lli_cont"), 0);
  sort_grid();
  COMPRAKE(ctx_, model(), chain_);
  DATAGIT(ctx_, model(), chain_, "icrp30.git");
  // The dropped line gave its number back.
  EXPECT_EQ(tran("uli_cont", "lli_cont"), 1);
  EXPECT_EQ(tran("lli_cont", "feces"), 2);
  EXPECT_EQ(model().ntran, 2);
}

}  // namespace
}  // namespace qiro::torvale::test
