// Batch input files read into a plan, or refused with the lines the screen shows.
#include <gtest/gtest.h>

#include "menu/batchplan.h"
#include "support/text.h"

namespace qiro::menu::test {
namespace {

using Lines = std::vector<std::string>;

// A case line with its fields in their columns.
std::string case_line(const std::string& nuc, const std::string& chn = "", char kin = ' ', const std::string& bio = "",
                      const std::string& f1 = "", const std::string& age = "", char lung = ' ',
                      const std::string& amad = "", const std::string& lng = "") {
  // The last field starts in column 49 and has 8 characters, which gives the 56 columns. The line
  // starts out blank, so an argument left at its default stands as blank columns.
  std::string l(56, ' ');
  // Columns count from 1, hence col - 1. As many characters are replaced as s has, so the later
  // fields keep their columns. A text longer than its field would run into the next one, and a
  // later call could overwrite its end.
  auto put = [&](int col, const std::string& s) { l.replace(static_cast<std::size_t>(col - 1), s.size(), s); };
  put(1, nuc);
  put(9, chn);
  // The one-character fields are set by index from 0: 11 is column 12 and, further down, 37 is
  // column 38.
  l[11] = kin;
  put(14, bio);
  put(23, f1);
  put(32, age);
  l[37] = lung;
  put(40, amad);
  put(49, lng);
  // With the trailing blanks gone, a line can end before its last fields. The Sr-90 line of base()
  // stops at its lung class in column 38, so its AMAD in column 40 is not there at all.
  return rtrim(l);
}

Lines base() {
  return {"BATCH CODES", "TORVALE.EXE", "  vestin.exe  ", "GUNDRA.EXE", "END CODES", "DELETE CASE FILES", "*.SEE",
          "*.req", "*.ACT", "END DELETE", "GLOBAL", "  DOSE_TYPE     ABSORBED", "EXPOSURE_TYPE ENVIRONMENTAL",
          "INTAKE_ROUTE  INHALATION", "DEFAULT_AMAD  1", "#_AGES        2", "365 7300", "END GLOBAL", "CASE INPUT",
          case_line("SR-90", "", ' ', "", "", "", 'M'), case_line("Cs-137", " 3", 'I', "", "", "", 'F', "5"),
          "END CASE"};
}

// The base file with the line from replaced by the lines to (none: removed).
Lines with(Lines l, const std::string& from, const Lines& to) {
  // The comparison takes blanks and letter case as they are, and the first match alone is
  // replaced.
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i] == from) {
      // After the erase, index i is the place of the removed line, so the new lines go in there in
      // their order. The position is computed again from i because erase and insert invalidate
      // iterators.
      l.erase(l.begin() + static_cast<long>(i));
      l.insert(l.begin() + static_cast<long>(i), to.begin(), to.end());
      return l;
    }
  // Without this, a row whose from matches no line would test the unchanged file. ADD_FAILURE
  // marks the test as failed but does not leave the function, so the lines are still returned.
  ADD_FAILURE() << "no line " << from;
  return l;
}

// The folder check handed to PlanBatch, so these tests need no folders on disk. It compares names
// in the "\bio\" form of the input file, without the "..\..\dat" that the plan puts in front.
bool exists_demo(const std::string& folder) { return folder == "\\bio\\demo" || folder == "\\bio\\f1set"; }

// The ages need both the globals and the case: an AgeLast above the last global age takes its
// place for that case.
std::vector<int> casedat_ages(const BatchPlan& p, std::size_t i) { return case_ages(p.globals, p.cases[i]); }

// "\bio\demo" is the folder used for the biokinetic and f1 data when the GLOBAL part names none.
PlanResult plan_of(const Lines& l, const std::string& name = "run1.inp") {
  return PlanBatch(name, l, "\\bio\\demo", exists_demo);
}

TEST(BatchPlan, ReadsCodesPatternsSettingsAndCases) {
  // The extension is accepted in capitals too, and the job name keeps its letters as typed: "RUN1"
  // here, while run1.inp gives "run1" in the batch runner's tests.
  const auto r = plan_of(base(), "RUN1.INP");
  // ASSERT, because the plan is dereferenced next. The message may be empty, so its first line is
  // read only after a check.
  ASSERT_TRUE(r.plan) << (r.message.empty() ? "" : r.message[0]);
  const BatchPlan& p = *r.plan;
  EXPECT_EQ(p.job, "RUN1");
  EXPECT_EQ(p.codes, (Lines{"TORVALE.EXE", "VESTIN.EXE", "GUNDRA.EXE"}));
  EXPECT_EQ(p.patterns, (Lines{"*.SEE", "*.REQ", "*.ACT"}));
  EXPECT_EQ(p.globals.dose, 'A');
  EXPECT_EQ(p.globals.exposure, 'e');
  EXPECT_EQ(p.globals.route, 'h');
  EXPECT_EQ(p.globals.ages, (std::vector<int>{365, 7300}));
  // Neither folder key is in base(), so both paths come from the folder passed by plan_of.
  EXPECT_EQ(p.globals.bio_path, "..\\..\\dat\\bio\\demo");
  EXPECT_EQ(p.globals.f1_path, "..\\..\\dat\\bio\\demo");
  ASSERT_EQ(p.cases.size(), 2u);
  EXPECT_EQ(p.cases[0].nuclide, "Sr-90  ");
  // The kinetics column of this case line is blank, and blank reads as 'S'.
  EXPECT_EQ(p.cases[0].KinOpt, 'S');
  EXPECT_EQ(p.cases[0].LungCls, 'M');
  EXPECT_EQ(p.cases[0].AMAD, 1.0);  // blank AMAD: the GLOBAL default
  EXPECT_EQ(p.cases[1].ChnLen, 3);
  EXPECT_EQ(p.cases[1].KinOpt, 'I');
  EXPECT_EQ(p.cases[1].AMAD, 5.0);
  // Record 4 is built from both parts: exposure 'e' from the globals, then class F and AMAD 5 from
  // the case, then 9 blanks, as no special lung file is given.
  EXPECT_EQ(casedat_records(p.globals, p.cases[1])[3], "e F 5.0E+00         ");
}

// A row makes one edit to base(), and the result must still be accepted. The checks look at what
// the edit touches.
TEST(BatchPlan, SettingsAndCaseFields) {
  struct Row {
    const char* what;
    std::string from;
    Lines to;
    std::function<void(const BatchPlan&)> check;
  };
  const Row rows[] = {
      {"equivalent dose in lower case", "  DOSE_TYPE     ABSORBED", {"DOSE_TYPE equivalent dose"},
       [](const BatchPlan& p) { EXPECT_EQ(p.globals.dose, 'E'); }},
      {"a longer key still matches on 9 characters", "  DOSE_TYPE     ABSORBED", {"DOSE_TYPES  absorbed"},
       [](const BatchPlan& p) { EXPECT_EQ(p.globals.dose, 'A'); }},
      {"occupational ingestion", "EXPOSURE_TYPE ENVIRONMENTAL", {"exposure_type occupational"},
       [](const BatchPlan& p) { EXPECT_EQ(p.globals.exposure, 'o'); }},
      {"three ages, AgeLast 9000 and 100", "#_AGES        2", {"#_AGES 3"},
       [](const BatchPlan&) {}},
      {"ages line with leading blanks", "365 7300", {"   365   7300  "},
       [](const BatchPlan& p) { EXPECT_EQ(p.globals.ages, (std::vector<int>{365, 7300})); }},
      {"ages rounded", "365 7300", {"364.6 7300.2"},
       [](const BatchPlan& p) { EXPECT_EQ(p.globals.ages, (std::vector<int>{365, 7300})); }},
      {"an f1 folder and a biokinetic folder of the batch", "END GLOBAL",
       {"F1_DIRECORY \\bio\\f1set", "BIO_DIRECTORY \\bio\\f1set", "END"},
       [](const BatchPlan& p) {
         // F1_DIRECORY is the spelling the reader takes; F1_DIRECTORY is refused as an unknown
         // line in the next test. The row's last line shows that a bare "END" closes the GLOBAL
         // part as "END GLOBAL" does.
         EXPECT_EQ(p.globals.bio_path, "..\\..\\dat\\bio\\f1set");
         EXPECT_EQ(p.globals.f1_path, "..\\..\\dat\\bio\\f1set");
       }},
      {"lung V with blank AMAD gives 0, special lung stem as typed", case_line("SR-90", "", ' ', "", "", "", 'M'),
       {case_line("Pu-239", "", ' ', "  pubio", "pf1", "9000", 'V', "", "pu_ins")},
       [](const BatchPlan& p) {
         // A blank AMAD takes the default of 1 for class M but becomes 0 for class V. The special
         // names lose their leading blanks, while SpecLng stays padded to 8 characters. AgeLast
         // 9000 is above 7300, so {365, 7300} becomes {365, 9000} for this case.
         const CaseSpec& c = p.cases[0];
         EXPECT_EQ(c.AMAD, 0.0);
         EXPECT_EQ(c.SpecBio, "pubio");
         EXPECT_EQ(c.SpecF1, "pf1");
         EXPECT_EQ(c.SpecLng, "pu_ins  ");
         EXPECT_EQ(c.AgeLast, 9000);
         EXPECT_EQ(casedat_ages(p, 0), (std::vector<int>{365, 9000}));
       }},
      {"AgeLast below the last age leaves the ages", case_line("SR-90", "", ' ', "", "", "", 'M'),
       {case_line("tc-99M", "", ' ', "", "", " 100")},
       [](const BatchPlan& p) {
         // AgeLast is 100, below the last global age of 7300, so it changes nothing.
         EXPECT_EQ(p.cases[0].nuclide, "Tc-99m ");
         EXPECT_EQ(casedat_ages(p, 0), (std::vector<int>{365, 7300}));
       }},
      {"GLOBAL and cases before BATCH CODES", "BATCH CODES",
       {"GLOBAL", "DOSE_TYPE EQUIVALENT", "EXPOSURE_TYPE OCCUPATIONAL", "INTAKE_ROUTE INJECTION", "#_AGES 1", "7300",
        "end", "CASE I", "H-3", "END CASE", "BATCH CODES"},
       [](const BatchPlan& p) {
         // The sections are searched for by their opening lines, not in a fixed order. The GLOBAL
         // and CASE parts of base() still follow further down, but the first ones found count:
         // dose 'E' instead of 'A', and one case instead of two.
         EXPECT_EQ(p.globals.dose, 'E');
         EXPECT_EQ(p.globals.route, 'j');
         ASSERT_EQ(p.cases.size(), 1u);
         EXPECT_EQ(p.cases[0].nuclide, "H-3    ");
       }},
      {"blank lines among codes, patterns and cases are skipped", "END CODES", {"", "   ", "END CODES"},
       [](const BatchPlan& p) { EXPECT_EQ(p.codes.size(), 3u); }},
      {"external: no case files needed", "  DOSE_TYPE     ABSORBED", {"DOSE_TYPE EXTERNAL"},
       [](const BatchPlan& p) {
         // The case lines of base() are still in the file, yet an external plan carries no cases.
         EXPECT_TRUE(p.external());
         EXPECT_TRUE(p.cases.empty());
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Lines l = with(base(), row.from, row.to);
    // The count after #_AGES and the ages line must agree, so this row needs a second edit, which
    // from and to cannot express. It is picked out by the start of its name; renaming it would
    // send it down the common path, where 3 ages are asked of a line with 2.
    if (std::string(row.what).rfind("three ages", 0) == 0) {
      l = with(l, "365 7300", {"365 1825 7300"});
      const auto r = plan_of(l);
      ASSERT_TRUE(r.plan);
      EXPECT_EQ(r.plan->globals.ages, (std::vector<int>{365, 1825, 7300}));
      continue;
    }
    const auto r = plan_of(l);
    ASSERT_TRUE(r.plan) << (r.message.empty() ? "" : r.message[0]);
    row.check(*r.plan);
  }
}

// Every refusal: the lines as the screen shows them, the key prompt last.
TEST(BatchPlan, RefusalsWithTheirLines) {
  // The prompt that ends the messages, apart from the one about the dose quantity, which ends with
  // "exit code." and is written out in its row.
  const std::string exit = "  Press any key to exit. ";
  struct Row {
    std::string from;
    Lines to;
    // The whole message is compared, line by line. The echoed input gets two blanks in front of
    // those it already has, so " DOSE_TYPE" shows as "   DOSE_TYPE".
    Lines message;
    // The job name rows replace GUNDRA.EXE by itself, which leaves the lines as they are, so the
    // file name alone causes the refusal.
    std::string file = "run1.inp";
  };
  // The limits count what base() keeps. Nine codes after TORVALE and vestin make 11, so "I" is the
  // first above 10. Nineteen patterns and *.req fill the 20, so *.ACT is refused. With END GLOBAL
  // removed, reading runs on into CASE INPUT and refuses that as a setting; with #_AGES removed,
  // the ages line is refused in the same way.
  const Row rows[] = {
      // The GLOBAL messages.
      {"EXPOSURE_TYPE ENVIRONMENTAL", {"F1_DIRECTORY \\bio\\f1set"},
       {"Unable to interpret the input line:", "  F1_DIRECTORY \\bio\\f1set", exit}},
      {"EXPOSURE_TYPE ENVIRONMENTAL", {""}, {"Unable to interpret the input line:", "  ", exit}},
      {"  DOSE_TYPE     ABSORBED", {" DOSE_TYPE  effective"},
       {"Unable to determine the requested dose quantity.", "Input was:", "   DOSE_TYPE  effective",
        "  Press any key to exit code. "}},
      {"EXPOSURE_TYPE ENVIRONMENTAL", {"EXPOSURE_TYPE PUBLIC"},
       {"Unable to determine the requested exposure type.", "Input was:", "  EXPOSURE_TYPE PUBLIC", exit}},
      {"INTAKE_ROUTE  INHALATION", {"INTAKE_ROUTE  WOUND"},
       {"Unable to determine the requested intake route.", "Input was:", "  INTAKE_ROUTE  WOUND", exit}},
      {"DEFAULT_AMAD  1", {"DEFAULT_AMAD  0"},
       {"Unable to assign a default AMAD.  Is the input numeric?", "Input was:", "  0", exit}},
      {"DEFAULT_AMAD  1", {"DEFAULT_AMAD  one"},
       {"Unable to assign a default AMAD.  Is the input numeric?", "Input was:", "  one", exit}},
      {"DEFAULT_AMAD  1", {"DEFAULT_AMAD  -1"},
       {"Unable to assign a default AMAD.  It must be above zero.", "Input was:", "  -1", exit}},
      // Codes and patterns.
      {"GUNDRA.EXE", {"..\\GUNDRA.EXE"}, {"Unable to use the batch code (a program file name of the bin folder):",
                                          "  ..\\GUNDRA.EXE", exit}},
      {"GUNDRA.EXE", {"GUNDRA.EXE X"}, {"Unable to use the batch code (a program file name of the bin folder):",
                                        "  GUNDRA.EXE X", exit}},
      {"GUNDRA.EXE", {"/bin/sh"}, {"Unable to use the batch code (a program file name of the bin folder):",
                                   "  /BIN/SH", exit}},
      {"GUNDRA.EXE",
       {"A", "B", "C", "D", "E", "F", "G", "H", "I"},
       {"More than 10 batch codes are listed.", "Input was:", "  I", exit}},
      {"*.SEE", {"..\\*.*"}, {"Unable to use the deletion pattern (a file name of the work folder):", "  ..\\*.*", exit}},
      {"*.SEE", {"wrk/*.act"},
       {"Unable to use the deletion pattern (a file name of the work folder):", "  WRK/*.ACT", exit}},
      {"*.SEE",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"},
       {"More than 20 deletion patterns are listed.", "Input was:", "  *.ACT", exit}},
      // Sections and keys.
      {"BATCH CODES", {}, {"Unable to find the line beginning \"BATCH CODES\".", "Batch input file:", "  run1.inp", exit}},
      {"END DELETE", {}, {"Unable to find the line beginning \"END DELETE\".", "Batch input file:", "  run1.inp", exit}},
      {"END GLOBAL", {}, {"Unable to interpret the input line:", "  CASE INPUT", exit}},
      {"CASE INPUT", {}, {"Unable to find the line beginning \"CASE I\".", "Batch input file:", "  run1.inp", exit}},
      {"END CASE", {}, {"Unable to find the line beginning \"END CASE\".", "Batch input file:", "  run1.inp", exit}},
      {"TORVALE.EXE", {"END CODES"}, {"No program is listed between \"BATCH CODES\" and \"END CODES\".", exit}},
      {"  DOSE_TYPE     ABSORBED", {}, {"The GLOBAL part does not give the key DOSE_TYPE.", exit}},
      {"EXPOSURE_TYPE ENVIRONMENTAL", {}, {"The GLOBAL part does not give the key EXPOSURE_TYPE.", exit}},
      {"INTAKE_ROUTE  INHALATION", {}, {"The GLOBAL part does not give the key INTAKE_ROUTE.", exit}},
      {"#_AGES        2", {}, {"Unable to interpret the input line:", "  365 7300", exit}},
      // Ages.
      {"365 7300", {" 365"}, {"Unable to read 2 ages at intake of 0 to 99999 days.", "Input was:", "   365", exit}},
      {"365 7300", {"365 7300 9000"},
       {"Unable to read 2 ages at intake of 0 to 99999 days.", "Input was:", "  365 7300 9000", exit}},
      {"365 7300", {"365 100000"},
       {"Unable to read 2 ages at intake of 0 to 99999 days.", "Input was:", "  365 100000", exit}},
      {"365 7300", {"365 adult"},
       {"Unable to read 2 ages at intake of 0 to 99999 days.", "Input was:", "  365 adult", exit}},
      {"#_AGES        2", {"#_AGES 11"},
       {"Unable to determine the number of ages at intake (1 to 10).", "Input was:", "  #_AGES 11", exit}},
      // Folders.
      {"END GLOBAL", {"BIO_DIRECTORY \\bio\\none", "END"},
       {"Unable to use the folder: \"\\bio\\\" and the name of a folder in ..\\..\\dat\\bio.", "Input was:",
        "  BIO_DIRECTORY \\bio\\none", exit}},
      {"END GLOBAL", {"BIO_DIRECTORY \\bio\\..\\..\\..", "END"},
       {"Unable to use the folder: \"\\bio\\\" and the name of a folder in ..\\..\\dat\\bio.", "Input was:",
        "  BIO_DIRECTORY \\bio\\..\\..\\..", exit}},
      {"END GLOBAL", {"F1_DIRECORY \\mis\\demo", "END"},
       {"Unable to use the folder: \"\\bio\\\" and the name of a folder in ..\\..\\dat\\bio.", "Input was:",
        "  F1_DIRECORY \\mis\\demo", exit}},
      // Case lines.
      {case_line("SR-90", "", ' ', "", "", "", 'M'), {case_line("Sr-90", "x")},
       {"Unable to read the case line (columns 9-10 are not a number):", "  Sr-90   x", exit}},
      // Job names.
      {"GUNDRA.EXE", {"GUNDRA.EXE"}, {"Unable to take a job name from the batch input file name:", "  a.b.inp",
                                      "  (a name of 1 to 8 characters without \".\", then \".inp\")", exit},
       "a.b.inp"},
      {"GUNDRA.EXE", {"GUNDRA.EXE"}, {"Unable to take a job name from the batch input file name:", "  longjob12.inp",
                                      "  (a name of 1 to 8 characters without \".\", then \".inp\")", exit},
       "longjob12.inp"},
      {"GUNDRA.EXE", {"GUNDRA.EXE"}, {"Unable to take a job name from the batch input file name:", "  .inp",
                                      "  (a name of 1 to 8 characters without \".\", then \".inp\")", exit},
       ".inp"},
  };
  for (const auto& row : rows) {
    // The rows have no name, so the edit itself is the trace; to may be empty, and to[0] must not
    // be read then.
    SCOPED_TRACE(row.from + " -> " + (row.to.empty() ? "(none)" : row.to[0]));
    const auto r = plan_of(with(base(), row.from, row.to), row.file);
    EXPECT_FALSE(r.plan);
    EXPECT_EQ(r.message, row.message);
  }
}

TEST(BatchPlan, FileEndingInsideTheGlobalPart) {
  Lines l = base();
  // Indexes 0 to 14 remain, so the count line, the ages and the END of the GLOBAL part are cut
  // off.
  l.resize(15);  // up to DEFAULT_AMAD
  const auto r = plan_of(l);
  EXPECT_EQ(r.message, (Lines{"Unable to find the line beginning \"END\".", "Batch input file:", "  run1.inp",
                              "  Press any key to exit. "}));
  // The file now ends right after the count, which gives a message of its own instead of the one
  // about a missing END.
  l.push_back("#_AGES 2");
  EXPECT_EQ(plan_of(l).message[0], "Unable to read the ages at intake: the line after #_AGES is missing.");
}

TEST(BatchPlan, DataPathsOfMoreThan32CharactersAreRefused) {
  // "..\..\dat" (9) + "\bio\" (5) + 18 characters = 32: accepted; 19: refused.
  const std::string ok = "\\bio\\" + std::string(18, 'b'), bad = "\\bio\\" + std::string(19, 'b');
  // Every folder exists here, so the length alone decides between the two names.
  auto exists = [](const std::string&) { return true; };
  EXPECT_TRUE(PlanBatch("run1.inp", base(), ok, exists).plan);
  const auto r = PlanBatch("run1.inp", base(), bad, exists);
  ASSERT_FALSE(r.plan);
  EXPECT_EQ(r.message[0], "Unable to use a data path of more than 32 characters: ..\\..\\dat" + bad);
  // The f1 path has the same limit. The default folder is short here, so the long path can come
  // from the F1_DIRECORY line only.
  const auto f1 = PlanBatch("run1.inp", with(base(), "END GLOBAL", {"F1_DIRECORY " + bad, "END"}), "\\bio\\demo", exists);
  ASSERT_FALSE(f1.plan);
  // The third line echoes the folder alone, not the input line with its key.
  EXPECT_EQ(f1.message[2], "  " + bad);
}

}  // namespace
}  // namespace qiro::menu::test
