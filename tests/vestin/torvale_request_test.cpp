// A request file written by TORVALE's own writer reads in VESTIN with no message, and a menu
// run on it writes a SEE file for every chain member, the fission member "Sf" included.
#include <gtest/gtest.h>

#include <memory>

#include "support/seeread.h"
#include "tests/vestin/harness.h"
#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"
#include "torvale/request.h"
#include "vestin/run.h"

namespace vestintest {
namespace {

// write_all comes first because it creates both the work folder that enter_work moves into and the
// StdNames.txt that is then copied into that folder under a lower-case name.
class TorvaleRequestTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    tree_.write_all();
    enter_work();
    stdfs::copy_file(tree_.root / "dat" / "mis" / "StdNames.txt", "stdnames.txt");
  }
};

TEST_F(TorvaleRequestTest, MenuRunOnRequestWrittenByTorvale) {
  std::istringstream in;
  std::ostringstream out;
  qiro::Console con(in, out);
  qiro::TextWriter tlog("cf252ha01.log", qiro::TextWriter::Mode::create);
  qiro::torvale::RunContext ctx;
  ctx.console = &con;
  ctx.log = &tlog;
  ctx.batch = true;
  qiro::torvale::Chain chain;
  // Names go in from index 1 and are padded to seven characters, the width of the name field in
  // the decay index. "Sf" has no entry in that index.
  chain.nspec = 2;
  chain.name[1] = "Cf-252 ";
  chain.name[2] = "Sf     ";
  chain.IndexPath = "..\\..\\dat\\nuc\\demo.ndx";
  auto model = std::make_unique<qiro::torvale::ModelState>();
  model->nSOrg = 3;
  model->csour[1] = "Liver";
  model->csour[2] = "Other";
  model->csour[3] = "Ht_Cont";
  qiro::torvale::VORREQ(ctx, chain, *model, pad_field("<< TORVALE banner >>", 69), "cf252h01", 'a', 5475, 'b', 'h');
  tlog.close();
  // The run below gets no arguments, so the case is named through this list; its stem must match
  // the one given to VORREQ.
  write_file("$StemNam.DIR", {"cf252h01", "End List", "ABSORBED DOSE"});
  write_file("cf252h01.log", {"TORVALE log"});

  std::istringstream vin;
  std::ostringstream vout;
  qiro::Console vcon(vin, vout);
  ASSERT_EQ(qiro::vestin::Main({}, vcon, qiro::system_clock_source()), 0) << vout.str();
  auto log = read_lines("cf252h01.log");
  for (const auto& l : log) EXPECT_EQ(l.find("****"), std::string::npos) << l;
  // The last column is the position in std_sources, not the request order: Liver is 2, Other 1 and
  // Ht_Cont 20.
  EXPECT_TRUE(has_block(log, {" Index iSCalc; SOURCE Name; Index iS", "            1  \"liver   \"    2",
                              "            2  \"other   \"    1", "            3  \"ht_cont \"   20"}))
      << dump(log);
  // The hyphen of "Cf-252" is dropped in the file name. Three sources match the three csour
  // entries.
  for (const char* f : {"Cf252dl.SEE", "Sfdl.SEE"}) {
    qiro::seefile::Header h;
    ASSERT_NO_THROW(h = qiro::seefile::read_header(f)) << f;
    EXPECT_EQ(h.nAge, 2);
    EXPECT_EQ(h.nSrc, 3);
  }
}

}  // namespace
}  // namespace vestintest
