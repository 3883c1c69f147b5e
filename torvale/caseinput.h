// The case of a TORVALE run and how it is obtained: the console dialog (parent nuclide,
// ages at intake, dose quantity, compartment output, intake route and lung model, titles),
// the batch case file $CASEDAT.INP, the AMAD letter of an inhalation stem, the special lung
// file list $LNGDEF.DAT, and the initial compartment contents of every age (INITCOND).
// The small console routines that other TORVALE routines call live here too.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "torvale/biomodel.h"
#include "torvale/context.h"
#include "torvale/kinsolv.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

constexpr int kTitleWidth = 75;  // kMaxAges, kMaxTitles: biomodel.h

// The case as the main program holds it.
struct CaseData {
  std::string root = "..\\..\\";           // way from the work folder to the installation root
  std::string parent;                     // 7 characters, letter case set
  char route = ' ';                       // "j", "h" or "g"
  char dose = ' ';                        // "a" absorbed, "e" equivalent
  int ChnLen = 0;                         // batch: members to keep, 0 = default
  char KinOpt = ' ';                      // batch: "i"/"I" independent kinetics
  int nexp = 0;                           // ages at intake
  std::array<int, kMaxAges + 1> ages{};   // [1..nexp], days
  std::string SpecBio;                    // stem + ".def", or blank
  std::string SpecF1;                     // stem + ".gf1", or blank
  std::string SpecLng;                    // batch: stem of a special lung file
  char Exposure = ' ';                    // "e", "o" or blank (ICRP-30 classes)
  char LungCls = ' ';                     // D W Y F M S V G ("v" from the console)
  float AMAD = 0.0f;                      // micrometres
  char AmadLetter = ' ';                  // column 8 of an inhalation stem
  char LungModel = ' ';                   // "a" ICRP-30, "b" ICRP-66, "c" special, blank
  std::string LungFile;                   // respiratory-tract file, or "icrp30.git"
  std::array<std::string, kMaxTitles + 1> titles{};  // [1..ntitle], 75 characters
  int ntitle = 0;
  bool cpt = false;                       // compartment activity wanted
  bool stable = false;                    // element without mass number
  bool DefAges = false;                   // ages from INTAKEXP.AGE
  int kinetics = 0;                       // 1 independent, 0 shared, 2 member by member
};

// Console records: the first column is a control column that is not shown.
void show(RunContext& ctx, const std::string& record);         // with a line end
void show_prompt(RunContext& ctx, const std::string& record);  // without a line end
// One answer line from the console; end of input stops the run with a message.
std::string read_answer(RunContext& ctx);

void CurLeft(RunContext& ctx, int N);
void CurSave(RunContext& ctx);
void CurRest(RunContext& ctx);
// Yes/no question; a batch run takes the default and notes it in the case log.
bool AskYesNo(RunContext& ctx, const std::string& question, char dflt);

// AMAD letters. Both may change the AMAD (a default of 0 becomes its value).
char amad_letter_icrp30(float& AMAD);
char amad_letter_icrp66(float& AMAD, char Exposure);
// Letters and digits only may go into a file name.
bool file_name_char(char c);

// Parent check: element symbol, mass number, decay-data index. Sets cs.stable; at the console
// a wrong name is asked again.
void NUCIN(RunContext& ctx, CaseData& cs);
void EXPOSURE(RunContext& ctx, CaseData& cs);
void INTAKE(RunContext& ctx, ModelState& model, CaseData& cs);
// The element's entry of $LNGDEF.DAT (open in list): count in/out, file name and description out.
void LNGDEF(RunContext& ctx, const std::string& parent, TextReader& list, int& count, std::string& file,
            std::string& description);
void TITLES(RunContext& ctx, std::array<std::string, kMaxTitles + 1>& titles, int limit, int& count);

// The case dialog of a console run, after the parent prompt: EXPOSURE, dose, compartment
// output, INTAKE, TITLES.
void case_dialog(RunContext& ctx, ModelState& model, CaseData& cs);

// The batch case file: four fixed-column records (the fourth for inhalation only).
// Sets the biokinetic and f1 folders in ctx; calls NUCIN and the deposition set-up.
void read_casedat(RunContext& ctx, ModelState& model, const std::vector<std::string>& records, CaseData& cs);

// Initial contents of the parent's compartments for the age at intake (all contents zero on
// entry) and their lines in the case log.
void INITCOND(RunContext& ctx, const ModelState& model, const CaseData& cs, int age, Contents& cont);

// The case stem of age index k (NUCFORM with the column 7 and 8 letters of the route).
std::string case_stem_of(const CaseData& cs, int k);

// The element table: 101 symbols of two characters ("H-", "He", ... "Md").
int element_number(const std::string& symbol);

}  // namespace qiro::torvale
