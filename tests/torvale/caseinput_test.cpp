// Case input: stems, AMAD letters, the batch case file and the console dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"
#include "platform/stop.h"
#include "torvale/decay_access.h"
#include "torvale/caseinput.h"
#include "torvale/kinmain.h"
#include "tests/torvale/workdir_fixture.h"

namespace qt = qiro::torvale;

namespace qiro::torvale::test {
namespace {

// Resizing also cuts, so a string longer than n loses its end.
std::string pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

}  // namespace

// A stem has eight characters. Five hold the nuclide: short names are filled with underscores,
// Cs-137 drops its hyphen, and Am-242m drops the hyphen and the first digit to become Am42m. The
// sixth is the age letter, A for index 1 up to J for 10. The last two are the route and an
// underscore or, for inhalation, the class and the AMAD letter.
TEST(CaseStem, StemsByRouteAndAge) {
  struct Row {
    const char* parent;
    char route, cls, amad;
    int age_index;
    const char* stem;
  };
  const std::vector<Row> table = {
      {"Sr-90", 'g', ' ', ' ', 1, "Sr-90Ag_"},   {"H-3", 'j', ' ', ' ', 2, "H-3__Bj_"},
      {"Cs-137", 'h', 'F', '1', 1, "Cs137AF1"},  {"Am-242m", 'g', ' ', ' ', 1, "Am42mAg_"},
      {"I-131", 'j', ' ', ' ', 3, "I-131Cj_"},   {"Sr", 'g', ' ', ' ', 1, "Sr___Ag_"},
      {"Tc-99m", 'h', 'S', 'U', 10, "Tc99mJSU"}, {"Pu-239", 'h', 'v', 'g', 1, "Pu239Avg"},
  };
  for (const auto& r : table) {
    qt::CaseData cs;
    cs.parent = pad(r.parent, 7);
    cs.route = r.route;
    cs.LungCls = r.cls;
    cs.AmadLetter = r.amad;
    EXPECT_EQ(qt::case_stem_of(cs, r.age_index), r.stem) << r.parent;
  }
}

// The AMAD is passed by reference. Zero asks for the default, 1 for environmental and 5 for
// occupational intakes, and is replaced by it; other values come back unchanged. Values outside
// the lettered range, such as 0.0005 and 12, give '#'. The pair 0.8999 and 0.89 pins down the edge
// between '0' and 'Z'.
TEST(AmadLetter, Icrp66Rule) {
  const std::vector<std::tuple<float, char, char, float>> table = {
      {0.0055f, 'e', 'E', 0.0055f}, {0.055f, 'e', 'N', 0.055f}, {0.35f, 'e', 'U', 0.35f}, {0.95f, 'e', '0', 0.95f},
      {0.8999f, 'e', '0', 0.8999f}, {0.89f, 'e', 'Z', 0.89f},   {2.5f, 'o', '2', 2.5f},   {12.0f, 'e', '#', 12.0f},
      {0.0005f, 'e', '#', 0.0005f}, {0.0f, 'e', '1', 1.0f},     {0.0f, 'o', '5', 5.0f},   {1.0f, 'o', '1', 1.0f},
  };
  for (auto [amad, ex, letter, after] : table) {
    float a = amad;
    EXPECT_EQ(qt::amad_letter_icrp66(a, ex), letter) << amad;
    EXPECT_FLOAT_EQ(a, after);
  }
}

// The fraction is dropped first, so 5.5 gives '5'. From 10 on the letter is '@' plus the whole
// number: 10 gives 'J' and 26.5 gives 'Z'. The same sum turns 28 into a backslash and 0.5 into
// '@', so the letter has to pass file_name_char before it may go into a file name.
TEST(AmadLetter, Icrp30RuleAndFileNameCharacters) {
  const std::vector<std::tuple<float, char, bool>> table = {
      {0.0f, '1', true}, {1.0f, '1', true}, {5.5f, '5', true}, {10.0f, 'J', true}, {26.5f, 'Z', true},
      {0.5f, '@', false}, {28.0f, '\\', false}, {60.0f, '|', false},
  };
  for (auto [amad, letter, ok] : table) {
    float a = amad;
    const char c = qt::amad_letter_icrp30(a);
    EXPECT_EQ(c, letter) << amad;
    EXPECT_EQ(qt::file_name_char(c), ok) << amad;
  }
}

// The console has no input here, so a question from NUCIN would end the test with a Stop. Names
// with mass 0 lose the hyphen and the digit and are blank-padded again to seven characters.
TEST(Nucin, ElementChecksWithoutIndex) {
  // Stable elements need no decay data: Sr, Sr-0 (becomes Sr), I-0 (becomes I).
  const std::vector<std::pair<const char*, const char*>> table = {{"Sr", "Sr"}, {"Sr-0", "Sr"}, {"I-0", "I"}};
  for (auto [in, out] : table) {
    ScriptedConsole sc;
    qt::CaseData cs;
    cs.parent = pad(in, 7);
    qt::NUCIN(sc.ctx, cs);
    EXPECT_TRUE(cs.stable);
    EXPECT_EQ(cs.parent, pad(out, 7));
  }
  // The argument is the first two characters of a nuclide name, which is why hydrogen comes with
  // its hyphen. The result is the atomic number, or 0 for an unknown symbol.
  EXPECT_EQ(qt::element_number("H-"), 1);
  EXPECT_EQ(qt::element_number("Md"), 101);
  EXPECT_EQ(qt::element_number("Xx"), 0);
}

// The same bad name meets three situations: a new name is typed and accepted, an empty line ends
// the run, and in batch mode the run stops without waiting for an answer.
TEST(Nucin, UnknownElementAskedAgainAndEmptyAnswerEnds) {
  ScriptedConsole sc("Sr\n");
  qt::CaseData cs;
  cs.parent = pad("Xx-12", 7);
  qt::NUCIN(sc.ctx, cs);
  EXPECT_EQ(cs.parent, pad("Sr", 7));
  EXPECT_NE(sc.out.str().find("Element Xx does not exist.\nInput desired element or <Enter> to quit -> "),
            std::string::npos);

  ScriptedConsole empty("\n");
  cs.parent = pad("Xx-12", 7);
  EXPECT_THROW(qt::NUCIN(empty.ctx, cs), qiro::Stop);

  ScriptedConsole batch;
  batch.ctx.batch = true;
  cs.parent = pad("Qq-3", 7);
  EXPECT_THROW(qt::NUCIN(batch.ctx, cs), qiro::Stop);
}

namespace {

// A batch case of a stable element (no decay data needed) in the fixed columns of $CASEDAT.INP.
std::vector<std::string> casedat(const std::string& r1, const std::string& r4 = "") {
  // The second record has fixed fields: 33 columns for the biokinetic directory, nine for a
  // special biokinetic file, nine for a special f1 file, and the f1 directory from column 52 on.
  // The third record holds the ages in fields of five columns. The inhalation record is added only
  // when it is given.
  std::vector<std::string> r = {r1, pad("..\\..\\dat\\bio\\icrp72", 33) + pad("Srx", 9) + pad("", 9) + "..\\f1",
                                "  100 7300"};
  if (!r4.empty()) r.push_back(r4);
  return r;
}

// Reading also normalizes: SR becomes Sr, the dose letter turns to lower case, directories gain a
// closing backslash and the special file gains its extension. The letter i selects independent
// kinetics, stored as 1. The blank f1 field leaves SpecF1 empty.
TEST(CaseDat, IngestionCaseFields) {
  ScriptedConsole sc;
  sc.ctx.batch = true;
  qt::ModelState model;
  qt::CaseData cs;
  qt::read_casedat(sc.ctx, model, casedat("SR      g A  3 i  2"), cs);
  EXPECT_EQ(cs.parent, pad("Sr", 7));
  EXPECT_TRUE(cs.stable);
  EXPECT_EQ(cs.route, 'g');
  EXPECT_EQ(cs.dose, 'a');
  EXPECT_EQ(cs.ChnLen, 3);
  EXPECT_EQ(cs.kinetics, 1);
  EXPECT_EQ(cs.nexp, 2);
  EXPECT_EQ(cs.ages[1], 100);
  EXPECT_EQ(cs.ages[2], 7300);
  EXPECT_EQ(sc.ctx.BioDir, "..\\..\\dat\\bio\\icrp72\\");
  EXPECT_EQ(sc.ctx.F1Dir, "..\\f1\\");
  EXPECT_EQ(cs.SpecBio, "Srx.def");
  EXPECT_EQ(cs.SpecF1, "");
  EXPECT_EQ(cs.LungFile, "icrp30.git");
}

// Without a special file the class picks the lung file and an AMAD of 0 becomes 1. With one, as in
// the last row, the lung model is c, the letter is G and the AMAD is stored as 0 although the
// record says 3.0. The exposure letter is kept just in that case. The lung model must reach both
// the case and the deposition data.
TEST(CaseDat, InhalationClassesAndSpecialFile) {
  struct Row {
    const char* r4;
    char model, cls, letter, exposure;
    float amad;
    const char* file;
  };
  const std::vector<Row> table = {
      {"e D  0.0     ", 'a', 'D', '1', ' ', 1.0f, "icrp30D.lng"},
      {"O w  5.0     ", 'a', 'W', '5', ' ', 5.0f, "icrp30W.lng"},
      {"E V  3.0    Pu_spec", 'c', 'V', 'G', 'e', 0.0f, "Pu_spec.lng"},
  };
  for (const auto& r : table) {
    ScriptedConsole sc;
    sc.ctx.batch = true;
    qt::ModelState model;
    qt::CaseData cs;
    qt::read_casedat(sc.ctx, model, casedat("Sr      h E  0 s  1", r.r4), cs);
    EXPECT_EQ(cs.LungModel, r.model) << r.r4;
    EXPECT_EQ(model.dep.LungModel, r.model);
    EXPECT_EQ(cs.LungCls, r.cls);
    EXPECT_EQ(cs.AmadLetter, r.letter);
    EXPECT_EQ(cs.Exposure, r.exposure);
    EXPECT_FLOAT_EQ(cs.AMAD, r.amad);
    EXPECT_EQ(cs.LungFile, r.file);
    EXPECT_EQ(cs.kinetics, 0);
  }
}

// The limits are tried from both sides: zero ages has a message of its own, while -1 and 11 share
// the range message. An AMAD of 28 or 0.5 is refused because its letter cannot stand in a file
// name. The second row with 0.5 checks another part of the same message.
TEST(CaseDat, RefusedCasesStopWithTheirMessage) {
  struct Row {
    const char* r1;
    const char* r4;
    const char* message;
  };
  const std::vector<Row> table = {
      {"Sr      g A  0 s  0", "", "Fatal error - Number of ages (nexp) is zero."},
      {"Sr      g A  0 s 11", "", "it must be 1 to 10."},
      {"Sr      g A  0 s -1", "", "it must be 1 to 10."},
      {"Sr      g O  0 s  1", "", "is not A (absorbed) or E (equivalent)."},
      {"Sr      x A  0 s  1", "", "is not j, h or g."},
      {"Sr      h A  0 s  1", "x D  1.0", "Error: occupational or environmental intakes?"},
      {"Sr      h A  0 s  1", "e Q  1.0", "Error: Inhalation class undefined."},
      {"Sr      h A  0 s  1", "e D 28.0", "has no letter for the file name"},
      {"Sr      h A  0 s  1", "e D  0.5", "has no letter for the file name"},
      {"Sr      h A  0 s  1", "e D  1.x", "the AMAD cannot be read."},
      {"Sr      h A  0 s  1", "e D -3.0", "the AMAD is below zero."},
      {"Sr      h A  0 s  1", "e D  0.5", "(ICRP-30 classes: 0, or 1 up to below 27)."},
  };
  for (const auto& r : table) {
    ScriptedConsole sc;
    sc.ctx.batch = true;
    qt::ModelState model;
    qt::CaseData cs;
    // An empty r4 leaves the fourth record out altogether, as in the rows that fail before
    // inhalation is reached.
    EXPECT_THROW(qt::read_casedat(sc.ctx, model, casedat(r.r1, r.r4), cs), qiro::Stop) << r.r1 << r.r4;
    EXPECT_NE(sc.out.str().find(r.message), std::string::npos) << sc.out.str();
  }
}

// Ages are read by column and not by searching for the next number. With seven leading blanks the
// first field of five is empty, so 7300 is not taken as age 1. Likewise a single age does not
// serve for two, and 1x0 is refused rather than read as 1.
TEST(CaseDat, NamesAndAgesThatWouldGiveWrongCasesAreRefused) {
  struct Row {
    const char* r1;
    const char* ages;
    const char* message;
  };
  const std::vector<Row> table = {
      {"SrInf   g A  0 s  1", "  100", "Nuclide name SrInf is neither a nuclide (as Sr-90) nor an element symbol (as Sr)."},
      {"Sr  0   g A  0 s  1", "  100", "Nuclide name Sr  0 is neither a nuclide (as Sr-90) nor an element symbol (as Sr)."},
      {" Sr     g A  0 s  1", "  100", "is neither a nuclide"},
      {"Sr-9x9  g A  0 s  1", "  100", "has no mass number of 1 to 3 digits."},
      {"Sr      g A  0 s  2", "  100", "record 3 of $CASEDAT.INP: age 2 cannot be read."},
      {"Sr      g A  0 s  2", "       7300", "record 3 of $CASEDAT.INP: age 1 cannot be read."},
      {"Sr      g A  0 s  1", "  1x0", "record 3 of $CASEDAT.INP: age 1 cannot be read."},
      {"Sr      g A  0 s  1", "  -10", "record 3 of $CASEDAT.INP: age 1 cannot be read."},
  };
  for (const auto& r : table) {
    ScriptedConsole sc;
    sc.ctx.batch = true;
    qt::ModelState model;
    qt::CaseData cs;
    auto records = casedat(r.r1);
    // Just the age record is replaced, so the other two stay valid and cannot cause the stop.
    records[2] = r.ages;
    EXPECT_THROW(qt::read_casedat(sc.ctx, model, records, cs), qiro::Stop) << r.r1 << "|" << r.ages;
    EXPECT_NE(sc.out.str().find(r.message), std::string::npos) << sc.out.str();
  }
  // What the files allow still reads: a symbol alone, mass 0, a metastable letter.
  for (const char* name : {"H       ", "Sr-0    "}) {
    ScriptedConsole sc;
    sc.ctx.batch = true;
    qt::ModelState model;
    qt::CaseData cs;
    // Both names fill eight characters, which keeps the route letter in column 9.
    auto records = casedat(std::string(name) + "g A  0 s  1");
    qt::read_casedat(sc.ctx, model, records, cs);
    EXPECT_TRUE(cs.stable) << name;
  }
}

// The script declines the age file, asks for one age, leaves it blank and then types 365. The
// blank must not be stored as age 0.
TEST(Dialog, ABlankAgeIsAskedAgain) {
  ScriptedConsole sc("n\n1\n\n365\n");
  qt::CaseData cs;
  qt::EXPOSURE(sc.ctx, cs);
  EXPECT_EQ(cs.ages[1], 365);
  EXPECT_NE(sc.out.str().find("  Incorrect response, try again."), std::string::npos);
}

TEST(Dialog, TypedAgesDoseRouteAndTitles) {
  // Wrong answer to the age-file question first, then "n"; 2 ages; a wrong dose letter;
  // equivalent dose by default; compartments yes; ingestion; two titles and a blank line.
  ScriptedConsole sc("x\nn\n2\n7300\n365\nq\n\ny\ng\nFirst title\nSecond title\n\n");
  qt::ModelState model;
  qt::CaseData cs;
  qt::case_dialog(sc.ctx, model, cs);
  EXPECT_FALSE(cs.DefAges);
  EXPECT_EQ(cs.nexp, 2);
  // Ages keep the order in which they were typed; the dialog does not sort them.
  EXPECT_EQ(cs.ages[1], 7300);
  EXPECT_EQ(cs.ages[2], 365);
  EXPECT_EQ(cs.dose, 'e');
  EXPECT_TRUE(cs.cpt);
  EXPECT_EQ(cs.route, 'g');
  EXPECT_EQ(cs.LungFile, "icrp30.git");
  EXPECT_EQ(cs.ntitle, 2);
  EXPECT_EQ(cs.titles[1], pad("First title", 75));
  const std::string out = sc.out.str();
  const std::vector<std::string> in_order = {
      "Use the default age file; INTAKEXP.AGE ([y]/n)? y", " Incorrect response, try again.",
      "Use the default age file; INTAKEXP.AGE ([y]/n)? y", "Input number of ages, < 11 -> ",
      "Enter age at exposure (integer format)",            "  1- age (d) -> ",
      "  2- age (d) -> ",                                   "Compute (a)bsorbed or (e)quivalent dose -> ",
      "Compute compartment & source-region activity -> ",  "Intake via: in(j)ection, in(h)alation, or in(g)estion:",
      "Input text information.  Max. 9 lines, blank to terminate read. ", "  1. ", "  2. ", "  3. "};
  // The search resumes behind the last match, so the texts must appear in this order. A text
  // listed twice, such as the age-file question, must also be printed twice.
  size_t at = 0;
  for (const auto& text : in_order) {
    const size_t found = out.find(text, at);
    ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << text << "\n" << out;
    at = found + text.size();
  }
}

// The bad count comes right after the refusal of the age file. The run stops there and does not
// ask again, unlike a blank age.
TEST(Dialog, AgeCountOutsideOneToTenStops) {
  for (const char* n : {"0", "11"}) {
    ScriptedConsole sc(std::string("n\n") + n + "\n");
    qt::CaseData cs;
    EXPECT_THROW(qt::EXPOSURE(sc.ctx, cs), qiro::Stop) << n;
    EXPECT_NE(sc.out.str().find("it must lie between 1 and 10"), std::string::npos);
  }
}

// Two ages are announced but the input ends after the first, so the second question meets the end
// of the console and must stop the run rather than repeat itself.
TEST(Dialog, EndOfInputEndsTheRunWithAMessage) {
  ScriptedConsole sc("n\n2\n100\n");
  qt::CaseData cs;
  EXPECT_THROW(qt::EXPOSURE(sc.ctx, cs), qiro::Stop);
  EXPECT_NE(sc.out.str().find("End of console input"), std::string::npos);
}

// Ten lines are offered for nine places. Titles are stored from index 1, hence the extra element,
// and the ninth one ends the reading without a blank line. The tenth must still be waiting on the
// console, where the next question would find it.
TEST(Titles, NineLinesEndWithoutBlankLine) {
  std::string input;
  for (int i = 1; i <= 10; ++i) input += "line " + std::to_string(i) + "\n";
  ScriptedConsole sc(input);
  std::array<std::string, qt::kMaxTitles + 1> titles{};
  int count = -1;
  qt::TITLES(sc.ctx, titles, 9, count);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(titles[9], pad("line 9", 75));
  EXPECT_EQ(sc.console.read_line().value_or(""), "line 10");
}

// The count passes in both directions. Entered as 0, the call just looks the element up: it
// returns 1 when there is an entry and fills in the name if a single file is listed. A second call
// with the count still set shows the menu and asks.
TEST(LngDef, EntriesOfOneAndTwoFilesAndBadFiles) {
  WorkDir wd("lngdef");
  write_file("lngdef.dat", {"Special lung files", "ELE n", "Pu 2", "   Pu_a     Pu oxide, type S",
                                          "   Pu_b     Pu nitrate", "U 1", "   U_ore    Uranium ore dust", "END"});
  auto run = [](const std::string& parent, const std::string& input, int& count, std::string& file) {
    ScriptedConsole sc(input);
    // The list is opened anew for each call, so the search starts at the top again.
    qiro::TextReader list("lngdef.dat");
    std::string desc;
    qt::LNGDEF(sc.ctx, parent, list, count, file, desc);
    return sc.out.str();
  };
  int count = 0;
  std::string file;
  run("U-238  ", "", count, file);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(file, pad("U_ore.lng", 12));
  count = 0;
  run("Pu-239 ", "", count, file);
  // The count is 1 although plutonium has two files. The blank name is what tells the caller that
  // a choice is still open.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(qiro::torvale::rtrim(file), "");
  // The count is deliberately not reset here: its value of 1 makes this call ask, and the answer 1
  // picks Pu_a.
  const std::string shown = run("Pu-239 ", "1\n", count, file);
  EXPECT_EQ(file, pad("Pu_a.lng", 12));
  EXPECT_NE(shown.find("Select desired special file:\n    1. Pu_a    : Pu oxide, type S"), std::string::npos);
  count = 0;
  run("Cs-137 ", "", count, file);
  EXPECT_EQ(count, 0);

  // A list without its heading line and an element that announces zero files both stop the run, so
  // a damaged list is not mistaken for one without an entry.
  write_file("lngdef.dat", {"no heading line", "Pu 1"});
  count = 0;
  EXPECT_THROW(run("Pu-239 ", "", count, file), qiro::Stop);
  write_file("lngdef.dat", {"ELE", "Pu 0", "END"});
  EXPECT_THROW(run("Pu-239 ", "", count, file), qiro::Stop);
}

TEST(Intake, RespiratoryTractChoices) {
  WorkDir wd("intake_h");
  write_file("dat/mis/$lngdef.dat", {"Special lung files", "ELE n", "Pu 2", "   Pu_a     Pu oxide, type S",
                                                   "   Pu_b     Pu nitrate", "U 1", "   U_ore    Uranium ore dust", "END"});
  // The deposition table of the ICRP-66 model is read from the work folder.
  std::filesystem::copy_file(std::string(QIRO_SOURCE_DIR) + "/tests/torvale/data/model/icrp66.dep", "icrp66.dep");
  struct Row {
    const char* parent;
    const char* typed;
    char model, cls, letter, exposure;
    float amad;
    const char* file;
    const char* question;
  };
  // The questions depend on the special files. Uranium has one, offered by its description;
  // plutonium has two, so "Special" is offered and a number is asked for. Cesium has none, and its
  // answers start at once with the class. An empty AMAD answer takes the occupational default of
  // 5.
  const std::vector<Row> table = {
      {"U-238", "h\nb\n", 'c', 'v', 'g', 'e', 0.0f, "U_ore.lng", "Lung Model: (a) ICRP-66, (b) Uranium ore dust ("},
      {"Pu-239", "h\nb\n1\n", 'c', 'v', 'g', 'e', 0.0f, "Pu_a.lng", "Lung Model: (a) ICRP-66, (b) Special ("},
      {"U-238", "h\na\nm\no\n\n", 'b', 'M', '5', 'o', 5.0f, "icrp66M.lng", "Respiratory-Tract Model of ICRP-66"},
      {"Cs-137", "h\ns\ne\n0.35\n", 'b', 'S', 'U', 'e', 0.35f, "icrp66S.lng", "Input AMAD; default is 1 \xe6m -> "},
  };
  for (const auto& r : table) {
    ScriptedConsole sc(r.typed);
    qt::ModelState model;
    qt::CaseData cs;
    // With an empty root the list of special files is found below the work folder.
    cs.root = "";
    cs.parent = pad(r.parent, 7);
    qt::INTAKE(sc.ctx, model, cs);
    EXPECT_EQ(cs.route, 'h');
    EXPECT_EQ(cs.LungModel, r.model) << r.parent << r.typed;
    EXPECT_EQ(model.dep.LungModel, r.model);
    EXPECT_EQ(cs.LungCls, r.cls);
    EXPECT_EQ(cs.AmadLetter, r.letter);
    EXPECT_EQ(cs.Exposure, r.exposure);
    EXPECT_FLOAT_EQ(cs.AMAD, r.amad);
    EXPECT_EQ(cs.LungFile, r.file);
    EXPECT_NE(sc.out.str().find(r.question), std::string::npos) << sc.out.str();
  }
}

// Ingestion puts the whole intake, 1, into the first compartment. Inhalation spreads the deposited
// fractions over the lung compartments, and the total of 0.5 shows that the undeposited half is
// not added anywhere. Daughters start empty, as the check of member 2 shows.
TEST(Initcond, ContentsAndLogLinesByRoute) {
  WorkDir wd("initcond");
  qt::ModelState model;
  model.ncomp = 3;
  model.compnam[1] = "lng_a";
  model.compnam[2] = "lng_b";
  model.compnam[3] = "blood";
  model.dep.LungModel = 'b';
  model.dep.N = 2;
  model.dep.M = 2;
  model.dep.table[1][1] = 0.3f;
  model.dep.table[1][2] = 0.2f;
  struct Row {
    char route;
    std::vector<double> X;
    std::vector<std::string> log;
  };
  // The fractions are written as floats because the table holds floats. As a double, 0.3 differs
  // from 0.3f by about 1e-8, which is too much for EXPECT_DOUBLE_EQ.
  const std::vector<Row> table = {
      {'g', {1, 0, 0}, {"Nonzero initial conditions for ingestion:", " lng_a      = 1.000E+00", "      Total = 1.000E+00"}},
      {'h',
       {0.3f, 0.2f, 0},
       {" Nonzero initial conditions for inhalation: AMAD =  5.000 \xe6m", " lng_a      = 3.000E-01",
        " lng_b      = 2.000E-01", "      Total = 5.000E-01"}},
  };
  for (const auto& r : table) {
    ScriptedConsole sc;
    qiro::TextWriter log("case.log", qiro::TextWriter::Mode::create);
    sc.ctx.log = &log;
    qt::CaseData cs;
    cs.route = r.route;
    cs.LungModel = 'b';
    cs.LungCls = 'M';
    cs.Exposure = 'o';
    cs.AMAD = 5.0f;
    qt::Contents cont;
    qt::INITCOND(sc.ctx, model, cs, 3650, cont);
    // The log is closed before it is read back, so that buffered lines are on disk.
    log.close();
    for (int j = 1; j <= 3; ++j) EXPECT_DOUBLE_EQ(cont.X[1][j], r.X[j - 1]) << r.route << j;
    EXPECT_EQ(cont.X[2][1], 0.0);
    EXPECT_EQ(read_lines("case.log"), r.log);
  }
}

}  // namespace
}  // namespace qiro::torvale::test
