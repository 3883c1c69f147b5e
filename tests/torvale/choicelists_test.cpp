// The choice lists $BIODEF.DAT and $F1DEF.DAT of data/.
#include "tests/torvale/model_fixture.h"
#include "platform/textfile.h"
#include "torvale/choicelists.h"

namespace qiro::torvale::test {
namespace {

class ChoiceLists : public ModelFixture {
 protected:
  // Sets up one parent, route and run mode and returns the file name BIODEF leaves. The list is
  // opened anew for each call, so a search starts at its first line whatever the call before has
  // read.
  std::string biodef(const std::string& parent, char route, bool batch, const std::string& answer = "") {
    set_chain({parent});
    ctx_.batch = batch;
    console_input(answer);
    TextReader list("$biodef.dat");
    // A name that no list contains: when it comes back, BIODEF found no entry and left its
    // argument alone.
    std::string def = "given.def";
    BIODEF(ctx_, model(), chain_, route, list, def);
    return def;
  }
  // Works like biodef(), with the systemic file as a further input, because F1DEF selects its
  // entries by that file's name and not by the nuclide alone.
  std::string f1def(const std::string& parent, char route, bool batch, const std::string& def,
                    const std::string& answer = "") {
    set_chain({parent});
    ctx_.batch = batch;
    console_input(answer);
    TextReader list("$f1def.dat");
    std::string f1 = "given.gf1";
    F1DEF(ctx_, model(), chain_, route, list, def, f1);
    return f1;
  }
};

TEST_F(ChoiceLists, BiodefChoosesByNuclideThenElementThenUser) {
  // Parent, route and mode decide which section answers. Sr-85 by route h has its own entry; by
  // route g it falls back to the element. Pu-239 gets a file only in an interactive run, since its
  // entry stands in the user section.
  const struct {
    const char* parent;
    char route;
    bool batch;
    const char* answer;
    const char* expected;
  } cases[] = {
      {"Sr-85", 'h', true, "", "Sr_inh.def"},    // the nuclide's own entry
      {"Sr-85", 'g', true, "", "Sr_rest.def"},   // "Rest" of the element for another route
      {"Sr-90", 'j', true, "", "Sr_rest.def"},
      {"Cs-137", 'g', true, "", "Cs_nuc.def"},
      {"I-131", 'h', true, "", "I_int.def"},     // one-letter element, by route
      {"Pu-239", 'h', true, "", "given.def"},    // a batch run reads no user section
      {"Pu-239", 'h', false, "", "Pu_a.def"},    // one alternative: taken without a question
      {"Te-132", 'g', false, "", "Te_one.def"},  // only the route's entries are offered
      {"Te-132", 'j', false, "\n", "Te_two.def"},  // two: the default is the second
      {"Te-132", 'j', false, "1\n", "Te_one.def"},
      {"Am-241", 'g', false, "", "given.def"},   // no entry at all: unchanged
  };
  for (const auto& c : cases) {
    out_.str("");
    EXPECT_EQ(biodef(c.parent, c.route, c.batch, c.answer), c.expected) << c.parent << " " << c.route;
  }
}

TEST_F(ChoiceLists, BiodefShowsTheAlternatives) {
  // The returned name is not needed here, only the console text. Route j is used because it leaves
  // two alternatives; route g of Te-132 leaves one, which is taken without a question.
  biodef("Te-132", 'j', false, "\n");
  const std::string text = console_text();
  EXPECT_NE(text.find("Select desired biokinetics:"), std::string::npos) << text;
  EXPECT_NE(text.find("   1. Te_one  : Te first model"), std::string::npos) << text;
  EXPECT_NE(text.find("   2. Te_two  : Te second model"), std::string::npos) << text;
  EXPECT_NE(text.find("Use biokinetic file # 1 or 2 -> "), std::string::npos) << text;
}

TEST_F(ChoiceLists, F1defMatchesTheWholeStemOfTheSystemicFile) {
  // The same Sr.def gives two results: a batch run finds no match for the stem and keeps the given
  // name, while an interactive run goes on to the user entries and takes Sr_alt. Ba.def has two
  // choices, and an empty answer takes the second.
  const struct {
    const char* parent;
    char route;
    bool batch;
    const char* def;
    const char* answer;
    const char* expected;
  } cases[] = {
      {"Sr-90", 'g', true, "Sr_vol.def", "", "Sr_vf1.gf1"},
      {"Sr-90", 'g', true, "Sr.def", "", "given.gf1"},   // "Sr_vol" is not "Sr"
      {"Sr-90", 'g', false, "Sr.def", "", "Sr_alt.gf1"},
      {"Cs-137", 'g', true, "Cs_nuc.def", "", "Cs_g.gf1"},
      {"Cs-137", 'h', false, "Cs_nuc.def", "", "given.gf1"},  // route does not match; no user entries
      {"Te-132", 'j', true, "Te.def", "", "Te_f1.gf1"},
      {"Ba-140", 'g', false, "Ba.def", "\n", "Ba_2.gf1"},
      {"Ba-140", 'g', false, "Ba.def", "1\n", "Ba_1.gf1"},
  };
  for (const auto& c : cases) EXPECT_EQ(f1def(c.parent, c.route, c.batch, c.def, c.answer), c.expected) << c.def;
}

TEST_F(ChoiceLists, BrokenListsStopWithTheirMessages) {
  // The sections must come in order: NUC, INT and USE for BIODEF, BIO and USER for F1DEF, with END
  // after each. The number behind an element announces its entries: "Sr 2" followed by one entry
  // runs into the end of the file, and "Ba 4" exceeds the three choices allowed. "Ba 1" fails
  // because its only entry is for route h while the call asks for g.
  const struct {
    const char* file;
    std::vector<std::string> lines;
    bool biodef;
    const char* parent;
    bool batch;
    std::vector<std::string> messages;
  } cases[] = {
      {"$biodef.dat", std::vector<std::string>(100, "no keyword"), true, "Sr-90", true, {"Error in BIODEF.DAT: unable to find nuclide delimiter."}},
      {"$biodef.dat", {"NUC", "END", "XXX"}, true, "Sr-90", true,
       {" Error in BIODEF.DAT: unable to find intake delimiter.", " Check BIODEF.DAT for proper structure of file."}},
      {"$biodef.dat", {"NUC", "END", "INT", "END", "nothing"}, true, "Sr-90", false,
       {" Error in $BIODEF.DAT: unable to find user delimiter.", " Check $BIODEF.DAT for proper structure of file."}},
      {"$biodef.dat", {"NUC", "END", "INT", "END", "USE", "Ba 1", "   Ba_x     h Ba inhalation only", "END"}, true,
       "Ba-140", false, {" Error in $BIODEF.DAT file."}},
      {"$biodef.dat",
       {"NUC", "END", "INT", "END", "USE", "Ba 4", "   B1       a 1", "   B2       a 2", "   B3       a 3",
        "   B4       a 4", "END"},
       true, "Ba-140", false, {" Error in $BIODEF.DAT file."}},
      {"$f1def.dat", {"BIO", "END", "USR"}, false, "Sr-90", true,
       {" Error in $F1DEF.DAT: unable to find user delimiter.", "Error in $F1ODEF.DAT: unable to find user delimiter."}},
      {"$f1def.dat",
       {"BIO", "END", "USER", "Ba 4", "   B1       a 1", "   B2       a 2", "   B3       a 3", "   B4       a 4", "END"},
       false, "Ba-140", false, {" Error in $F1DEF.DAT file, file can not", " contain more that 3 choices."}},
      {"$biodef.dat", {"NUC", "Sr 2", "   Sr-90   h X"}, true, "Sr-90", true, {"end of file"}},
      {"$biodef.dat", {"free text"}, true, "Sr-90", true, {"end of file"}},
  };
  for (const auto& c : cases) {
    // GoogleTest calls SetUp and TearDown once per test, not per case. Each case ends in a stop
    // and needs fresh files, console and log. TearDown comes first to close the state SetUp has
    // already opened, and the state of the last case is left to the framework.
    TearDown();
    SetUp();
    write_file(c.file, c.lines);
    set_chain({c.parent});
    ctx_.batch = c.batch;
    // The reader is created inside the call, so a stop raised while the list is opened or read is
    // caught as well. The text returned holds console and log together.
    const std::string text = expect_stop([&] {
      TextReader list(c.file);
      std::string def = "Ba.def", f1;
      if (c.biodef)
        BIODEF(ctx_, model(), chain_, 'g', list, def);
      else
        F1DEF(ctx_, model(), chain_, 'g', list, def, f1);
    });
    for (const auto& m : c.messages) EXPECT_NE(text.find(m), std::string::npos) << m << "\n" << text;
    // The log keeps its own spelling of the first message.
    if (c.lines.size() == 100) {
      EXPECT_NE(text.find("--- log ---\n Error in BIODEF.DAT: unable to find nuclide dilimiter."), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace qiro::torvale::test
