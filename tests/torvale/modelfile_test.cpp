// Every failure of the model-file readers ends with its message; the conditions that let the run go
// on.
#include <cstdio>

#include "tests/torvale/model_fixture.h"
#include "torvale/biofile.h"
#include "torvale/bladder.h"
#include "torvale/f1file.h"
#include "torvale/gitract.h"
#include "torvale/lungfile.h"
#include "torvale/modelfile.h"
#include "torvale/sources.h"

namespace qiro::torvale::test {
namespace {

// A systemic-layout file with the given ages and transfer lines ("EOF Data" appended unless end is false).
std::vector<std::string> def_lines(const std::vector<int>& ages, const std::vector<std::pair<std::string, std::string>>& t,
                                   bool end = true, const std::string& nage = "") {
  char b[64];
  // The age count fills three columns, so an empty list gives "  0" and eleven ages give " 11",
  // the spacing that the messages of the range check quote. A non-empty nage replaces this text
  // but leaves the age lines as they are.
  std::snprintf(b, sizeof b, "%3d", static_cast<int>(ages.size()));
  // Five heading lines come first, so the age lines start at l[5]. With a single age the first
  // transfer line is l[6], an index the unreadable rate case relies on.
  std::vector<std::string> l{"title", nage.empty() ? b : nage, "", "", ""};
  for (int a : ages) {
    std::snprintf(b, sizeof b, "%5d label   ", a);
    l.push_back(b);
  }
  // Donor and receiver stand at indexes 0 to 9 and 12 to 21 of the line. An empty name leaves its
  // ten columns blank, which is how the zero length cases are made.
  for (const auto& [d, r] : t) {
    std::snprintf(b, sizeof b, "%-10s  %-10s", d.c_str(), r.c_str());
    std::string line = b;
    // One rate of eleven characters follows for each age, the first from index 22 to 32. An empty
    // age list therefore gives a transfer line with names and no rates.
    for (size_t k = 0; k < ages.size(); ++k) line += " 1.0000E+00";
    l.push_back(line);
  }
  if (end) l.push_back("EOF Data");
  return l;
}

// The alias class gives these tests their own suite name and lets a case in the table take the
// fixture as an argument and reach its protected members.
class ModelErrors : public ModelFixture {};

TEST_F(ModelErrors, EachConditionHasItsMessage) {
  struct Case {
    const char* what;
    std::function<void(ModelErrors&)> run;
    std::vector<std::string> messages;
  };
  // The lines are captured by value because the returned function runs long after the def_lines
  // temporary in the table is gone.
  auto timebio = [](const std::vector<std::string>& lines) {
    return [lines](ModelErrors& t) {
      t.write_file("bad.def", lines);
      TIMEBIO(t.ctx_, t.model(), t.chain_, "bad.def", 1);
    };
  };
  // Blood takes the first compartment and organ0 to organ85 the next 86, which makes 87. organ86
  // would be the 88th, so it is the name the expected message quotes.
  std::vector<std::pair<std::string, std::string>> many;
  for (int i = 0; i < 88; ++i) many.push_back({"Blood", "organ" + std::to_string(i)});
  // Sixteen names give 16 x 16 = 256 different donor and receiver pairs. That passes the limit of
  // 240 transfers while the compartments stay far below their own limit of 87.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) pairs.push_back({"o" + std::to_string(i), "o" + std::to_string(j)});
  // Reg0 to Reg90 are 91 names, one more than the list takes, and the proper end line shows that
  // the count and not a missing end stops the read.
  std::vector<std::string> std91{"SOURCE REGIONS"};
  for (int i = 0; i < 91; ++i) std91.push_back("Reg" + std::to_string(i));
  std91.push_back("END SOURCE REGIONS");

  // The messages are fragments that must all occur in the text of the stop. Blank donor and blank
  // receiver differ only in the end of theirs: the donor's sentence closes with a full stop, the
  // receiver's with a line end, so the "\n" there keeps the two apart.
  const std::vector<Case> cases = {
      {"blank donor", timebio(def_lines({100}, {{"", "Liver"}})),
       {" Error in timebio; reading file bad.def", " Encounter a zero length compartment."}},
      {"blank receiver", timebio(def_lines({100}, {{"Blood", ""}})),
       {" Error in timebio; reading file bad.def", " Encounter a zero length compartment\n"}},
      {"feces as donor", timebio(def_lines({100}, {{"Feces", "Blood"}})), {" Error feces as a donor compartment!"}},
      {"urine as donor", timebio(def_lines({100}, {{"urine", "Blood"}})), {" Error urine as a donor compartment!"}},
      {"no end line", timebio(def_lines({100}, {{"Blood", "Liver"}}, false)),
       {" **** FATAL ERROR in subr. TIMEBIO: read error in file", "end of file before the end line \"EOF Data\""}},
      {"no age groups", timebio(def_lines({}, {{"Blood", "Liver"}})), {"number of age groups   0 is outside 1 to 10"}},
      {"eleven age groups", timebio(def_lines({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {{"Blood", "Liver"}})),
       {"number of age groups  11 is outside 1 to 10"}},
      {"ages not ascending", timebio(def_lines({365, 100}, {{"Blood", "Liver"}})),
       {"the ages of the age groups do not ascend"}},
      {"unreadable rate",
       [](ModelErrors& t) {
         auto l = def_lines({100}, {{"Blood", "Liver"}});
         l[6] += "";
         // Index 22 keeps its blank and the ten characters from 23 to 32 are replaced by ten
         // others, so the line keeps its length and only the number itself, 1.0x0E+0, is spoilt.
         l[6].replace(23, 10, "  1.0x0E+0");
         t.write_file("bad.def", l);
         // DATABIO works on compartments and grid ages that are already in the model. TIMEBIO
         // enters them here; the case with more than 240 transfers enters them by hand instead.
         TIMEBIO(t.ctx_, t.model(), t.chain_, "bad.def", 1);
         DATABIO(t.ctx_, t.model(), t.chain_, "bad.def", 1);
       },
       {"rate  1 cannot be read"}},
      {"over 900 transfer lines",
       timebio(def_lines({100}, std::vector<std::pair<std::string, std::string>>(901, {"Blood", "Liver"}))),
       {"more than 900 transfer lines before \"EOF Data\""}},
      {"more than 87 compartments", timebio(def_lines({100}, many)),
       {" **** FATAL ERROR in subr. TIMEBIO: the model holds 87 compartments besides",
        "compartment \"organ86\" cannot be added"}},
      {"more than 10 grid ages",
       [](ModelErrors& t) {
         // Neither file breaks the limit of ten age groups by itself. The first fills nine places
         // of the common grid, age 10 takes the tenth, and age 11 is the one that finds no room.
         t.write_file("a.def", def_lines({1, 2, 3, 4, 5, 6, 7, 8, 9}, {{"Blood", "Liver"}}));
         t.write_file("b.def", def_lines({10, 11}, {{"Blood", "Liver"}}));
         TIMEBIO(t.ctx_, t.model(), t.chain_, "a.def", 1);
         TIMEBIO(t.ctx_, t.model(), t.chain_, "b.def", 1);
       },
       {"the model files give more than 10 distinct ages;", "age    11 cannot be added to the age grid"}},
      {"more than 240 transfers",
       [pairs](ModelErrors& t) {
         auto l = def_lines({100}, pairs);
         t.write_file("big.def", l);
         t.set_chain({"Xx-1"});
         // TIMEBIO is not run in this case, so the sixteen compartments and the file's only age,
         // 100, are entered directly. DATABIO then knows every name and can go on to the count of
         // transfers.
         for (int i = 0; i < 16; ++i) add_comp(t.ctx_, t.model(), "o" + std::to_string(i), "test");
         add_grid_age(t.ctx_, t.model(), 100, "test");
         t.model().nSOrg = 0;
         DATABIO(t.ctx_, t.model(), t.chain_, "big.def", 1);
       },
       {" **** FATAL ERROR in subr. DATABIO: the model holds at most 240 transfers;"}},
      {"iodine name too long for its suffix",
       [](ModelErrors& t) {
         // The parent's file is read as member 1 before IODINX1 takes the iodine file as member 2.
         // Thyroid_gl has ten characters; with "_i" it would need twelve, while eight plus the
         // suffix just fill the ten columns of a name.
         t.set_chain({"Te-132", "I-132"});
         t.write_file("p.def", def_lines({100}, {{"Blood", "Liver"}}));
         t.write_file("i.def", def_lines({100}, {{"Blood", "Thyroid_gl"}}));
         TIMEBIO(t.ctx_, t.model(), t.chain_, "p.def", 1);
         IODINX1(t.ctx_, t.model(), t.chain_, "i.def", 2);
       },
       {"compartment thyroid_gl of file i.def", "is longer than 8 characters and cannot take the suffix _i"}},
      {"f1 above 1",
       [](ModelErrors& t) {
         // A value line holds f1 first and its age second, so this one gives f1 = 1.5 at age 0,
         // and the message repeats it as 1.500E+00.
         t.write_file("Sr.gf1", {"t", "   1", "", "", "", "1.5 0"});
         TIMEF1(t.ctx_, t.model(), t.chain_, "", 1, ' ');
       },
       {"f1 = 1.500E+00 is outside 0 to 1"}},
      {"f1 ages not ascending",
       [](ModelErrors& t) {
         // Both f1 values lie within 0 to 1, so only the step from age 365 back to age 100 can
         // stop the read.
         t.write_file("Sr.gf1", {"t", "   2", "", "", "", "0.3 365", "0.1 100"});
         TIMEF1(t.ctx_, t.model(), t.chain_, "", 1, ' ');
       },
       {"the ages of the f1 values do not ascend"}},
      {"missing f1 file in a batch run",
       [](ModelErrors& t) {
         // The chain is changed to a nuclide for which the model files hold no f1 file. The last
         // argument is 'F' here, where the other f1 cases pass a blank.
         t.set_chain({"Zr-95"});
         TIMEF1(t.ctx_, t.model(), t.chain_, "", 1, 'F');
       },
       {"The f1 file for Zr-95 does not exist!", "Computations terminated; f1 file does not exists."}},
      {"no small intestine for f1",
       [](ModelErrors& t) {
         // Blood is the only compartment, so the index of the small intestine stays zero. It also
         // makes the list in the message a single line, which can be compared with its padding.
         add_comp(t.ctx_, t.model(), "blood", "test");
         DATAF1(t.ctx_, t.model(), t.chain_, "", 1, ' ');
       },
       {" Error in DATAF1; index for SI or Blood is zero.", " Check respiratory & gi-tract models",
        " Compartment names are:\nblood      \n"}},
      {"GI receiver unknown",
       [](ModelErrors& t) {
         t.write_file("icrp30.git", def_lines({100}, {{"ST_Cont", "Colon"}}));
         // DATAGIT runs without TIMEGIT before it. Entering st_cont by hand leaves colon as the
         // one name of the transfer line that the model does not have.
         add_comp(t.ctx_, t.model(), "st_cont", "test");
         add_grid_age(t.ctx_, t.model(), 100, "test");
         DATAGIT(t.ctx_, t.model(), t.chain_, "icrp30.git");
       },
       {" Error in DATAGIT.", " Can not find the following compartment(s):", "st_cont    or colon     ",
        "Array contains: st_cont   "}},
      {"bladder receiver not a compartment",
       [](ModelErrors& t) {
         // The bladder files are written without the "EOF Data" line. TIMEBLD accepts this one,
         // and the unknown receiver comes to light only when BLADDAT looks up both names.
         t.write_file("icrp67.bld", def_lines({100}, {{"UB_Cont", "Bladder"}}, false));
         TIMEBLD(t.ctx_, t.model(), t.chain_);
         BLADDAT(t.ctx_, t.model(), t.chain_, 1);
       },
       {" Error in BLADDAT; compartment(s) not found:", " ub_cont    and/or bladder    not found."}},
      {"bladder file without a transfer line",
       [](ModelErrors& t) {
         t.write_file("icrp67.bld", def_lines({100}, {}, false));
         TIMEBLD(t.ctx_, t.model(), t.chain_);
       },
       {"Error in renal file."}},
      {"region not in the standard names",
       [](ModelErrors& t) {
         // STDNAM must come first, because COMPRAKE checks each region against the names it has
         // read.
         STDNAM(t.ctx_, t.model());
         add_comp(t.ctx_, t.model(), "spleen", "test");
         COMPRAKE(t.ctx_, t.model(), t.chain_);
       },
       {"The source region spleen   is not in STDNAME.TXT file.",
        "Check the biokinetic data files for possible errors.", "TORVALE execution is terminated."}},
      {"mass file without its source block",
       [](ModelErrors& t) {
         STDNAM(t.ctx_, t.model());
         // Blood is a standard name, so COMPRAKE gets past the check of the names and on to the
         // mass files.
         add_comp(t.ctx_, t.model(), "blood", "test");
         t.write_file("RegMass.a05", {"Age 5", "MASS TARGET", "END T MAS"});
         COMPRAKE(t.ctx_, t.model(), t.chain_);
       },
       {" An error was encountered in routine READMS",
        " The starting delimiter for the list of source regions was not found",
        " in the first 100 lines in file RegMass.a05 .",
        " Check this file and restore from distribution disk ifit has been corrupted.", "TORVALE run is terminated."}},
      {"standard names without their end",
       [](ModelErrors& t) {
         // The end line is matched with its letter case. In small letters it does not close the
         // list, and the read runs on to the end of the file.
         t.write_file("stdnames.txt", {"SOURCE REGIONS", "Liver    y", "end source regions"});
         STDNAM(t.ctx_, t.model());
       },
       {" Error in routine STDNAM while reading the standard names file.",
        " EOF encountered prior to finding the end of the source names.",
        " Please check the file STDNAMES.TXT file in the MIS directory.", " Restore file from the distribution disk.",
        "TORVALE execution is terminated."}},
      {"remainder mass not above zero",
       [](ModelErrors& t) {
         t.set_chain({"Te-132", "I-132"});
         STDNAM(t.ctx_, t.model());
         // The order is that of a real assembly: the first-pass readers collect compartments and
         // ages, the grid is sorted, COMPRAKE forms the regions and reads the masses, and only
         // then does DATABIO read the rates.
         TIMEBIO(t.ctx_, t.model(), t.chain_, "Te.def", 1);
         IODINX1(t.ctx_, t.model(), t.chain_, "I.def", 2);
         TIMEBLD(t.ctx_, t.model(), t.chain_);
         t.sort_grid();
         COMPRAKE(t.ctx_, t.model(), t.chain_);
         // The change has to follow COMPRAKE, which reads the mass files. Index 3 is the age of 5
         // years, after newborn and 1 year; the organs take 0.28 from the body mass, so 0.1 - 0.28
         // gives the -1.800E-01 of the message.
         t.model().srcmap.BodyTis[3] = 0.1f;
         DATABIO(t.ctx_, t.model(), t.chain_, "Te.def", 1);
       },
       {" **** FATAL ERROR: computed mass for source \"other\" is negative or zero;",
        "      mass = -1.800E-01 in subroutine DATABIO; Age = \"5 years             \" ****"}},
      {"missing removal, abort chosen",
       [](ModelErrors& t) {
         // Outside a batch run the question about a missing removal waits for the console, and "c"
         // chooses to abort. A batch run takes the default b instead, as the last test shows.
         t.ctx_.batch = false;
         t.console_input("c\n");
         t.set_chain({"Sr-90", "Y-90"});
         t.write_file("Y.def", def_lines({100}, {{"Blood", "Kidneys"}}));
         STDNAM(t.ctx_, t.model());
         TIMEBIO(t.ctx_, t.model(), t.chain_, "Sr.def", 1);
         TIMEBIO(t.ctx_, t.model(), t.chain_, "Y.def", 2);
         TIMEBLD(t.ctx_, t.model(), t.chain_);
         t.sort_grid();
         COMPRAKE(t.ctx_, t.model(), t.chain_);
         DATABIO(t.ctx_, t.model(), t.chain_, "Sr.def", 1);
         DATABIO(t.ctx_, t.model(), t.chain_, "Y.def", 2);
       },
       {"--- log ---", "No removal of Y-90 from compartment liver_1 is provided.\n User elected to abort."}},
      {"special lung file with more than 12 deposition entries",
       [](ModelErrors& t) {
         t.model().dep.LungModel = 'c';
         // The second count is M, the number of deposition entries, and 13 is one above its limit.
         t.write_file("spec.lng", {"t", "  14  13", "", ""});
         TIMELNG(t.ctx_, t.model(), t.chain_, "spec.lng");
       },
       {"the number of deposition entries M =  13 is outside 0 to 12"}},
      {"lung compartment line not in the model",
       [](ModelErrors& t) {
         t.model().dep.LungModel = 'a';
         // TIMELNG is left out on purpose, so blood is the only compartment and the first lung
         // name, lng_cont_a, is not found.
         add_comp(t.ctx_, t.model(), "blood", "test");
         DATALNG(t.ctx_, t.model(), t.chain_, "icrp30d.lng");
       },
       {" Error in DATALNG, compartment lng_cont_a not found."}},
      {"lung transfer to an unknown compartment",
       [](ModelErrors& t) {
         t.model().dep.LungModel = 'a';
         STDNAM(t.ctx_, t.model());
         // TIMELNG enters lng_cont_a, so unlike the case before, the missing name is the receiver,
         // blood. The expected text has "or" and "blood" run together, just as the message prints
         // them.
         TIMELNG(t.ctx_, t.model(), t.chain_, "icrp30d.lng");
         add_grid_age(t.ctx_, t.model(), 7300, "test");
         COMPRAKE(t.ctx_, t.model(), t.chain_);
         DATALNG(t.ctx_, t.model(), t.chain_, "icrp30d.lng");
       },
       {" Error in LNGTRACT.", " Can not find the following compartment(s):", " lng_cont_a orblood     "}},
      {"more than 90 standard source names",
       [std91](ModelErrors& t) {
         t.write_file("stdnames.txt", std91);
         STDNAM(t.ctx_, t.model());
       },
       {" Error in routine STDNAM while reading the standard names file.",
        " More than 90 source names before the end of the source names."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one test, so the fixture is closed and set up again before each one;
    // otherwise files, chain and model of one case would carry over to the next. Closing first
    // pairs with the set-up already made by the framework, whose own closing then serves the last
    // case.
    TearDown();
    SetUp();
    const std::string text = expect_stop([&] { c.run(*this); });
    // The fragments are searched one by one, so their order is not checked. A miss prints the
    // whole text of the stop.
    for (const auto& m : c.messages) EXPECT_NE(text.find(m), std::string::npos) << m << "\n" << text;
  }
}

TEST_F(ModelErrors, RegionNotInTheSourceListIsReportedAndTheRunGoesOn) {
  // A receiver region that COMPRAKE never saw (a second member's file read with the first's list).
  STDNAM(ctx_, model());
  TIMEBIO(ctx_, model(), chain_, "Sr.def", 1);
  TIMEGIT(ctx_, model(), chain_, "icrp30.git");
  TIMEBLD(ctx_, model(), chain_);
  sort_grid();
  COMPRAKE(ctx_, model(), chain_);
  // COMPRAKE has already built the list, so renaming its entry leaves liver_1 and liver_2 in the
  // model with a region, Liver, that DATABIO can no longer find.
  for (int s = 1; s <= model().nSOrg; ++s)
    if (model().csour[s] == "Liver") model().csour[s] = "Spleen";
  DATABIO(ctx_, model(), chain_, "Sr.def", 1);
  const std::string log = log_text();
  EXPECT_NE(log.find(" Compartment: Liver    is not in csour"), std::string::npos) << log;
  EXPECT_NE(log.find(" Csour contains the following compartments:"), std::string::npos);
  EXPECT_NE(log.find(" Batch run: the run goes on without waiting for Enter."), std::string::npos);
  // An entry of zero in irmatrix means no transfer, so a positive one shows that the line was
  // still stored after the report.
  EXPECT_GT(model().irmatrix[comp("blood")][comp("liver_1")], 0);
}

TEST_F(ModelErrors, MissingRemovalTakesPromptRemovalInABatchRun) {
  // Independent kinetics: the daughter's file has no liver, bone or "Other" of the parent.
  set_chain({"Sr-90", "Y-90"});
  // Kidneys has its own way back to blood and needs no question. The parent's compartments
  // liver_1, liver_2, c_bone-s and other have none in this file, so each gets the prompt rate.
  write_file("Y.def", def_lines({100}, {{"Blood", "Kidneys"}, {"Kidneys", "Blood"}}));
  STDNAM(ctx_, model());
  TIMEBIO(ctx_, model(), chain_, "Sr.def", 1);
  TIMEBIO(ctx_, model(), chain_, "Y.def", 2);
  TIMEGITX(ctx_, model(), chain_, "icrp30.git");
  TIMEBLD(ctx_, model(), chain_);
  sort_grid();
  COMPRAKE(ctx_, model(), chain_);
  // The parent's rates are read first and share the transfer numbers with the daughter's; only the
  // last index of trate, the member, tells the two apart.
  DATABIO(ctx_, model(), chain_, "Sr.def", 1);
  DATABIO(ctx_, model(), chain_, "Y.def", 2);
  const int blood = comp("blood");
  for (const char* c : {"liver_1", "c_bone-s", "other", "liver_2"}) {
    const int n = model().irmatrix[comp(c)][blood];
    // This has to stop the test, since a zero would make the next line read the rate of no
    // transfer at all.
    ASSERT_GT(n, 0) << c;
    EXPECT_FLOAT_EQ(model().trate[n][1][2], 1000.0f) << c;
  }
  // The parent's own rates on those pairs stay.
  EXPECT_FLOAT_EQ(model().trate[model().irmatrix[comp("other")][blood]][1][1], 0.7f);
  EXPECT_NE(console_text().find("No removal of Y-90 from compartment liver_1 is provided."), std::string::npos);
  // The question goes to the console even in a batch run, while the log records that the default
  // was taken and the rate that was set.
  EXPECT_NE(log_text().find("answered with the default b."), std::string::npos);
  EXPECT_NE(log_text().find(" Y-90    removal from compartment liver_1    set to   1000.00000    "), std::string::npos);
  // Kidneys is only the daughter's: lumped into the parent's "Other", the daughter's own region.
  EXPECT_EQ(model().othlist[1][1], "Kidneys");
}

}  // namespace
}  // namespace qiro::torvale::test
