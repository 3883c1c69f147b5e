// The per-case files of a batch: the nuclide name as the programs look it up, the four records
// of "$casedat.inp" that TORVALE reads in a batch run, and the case line of the batch log.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qiro::menu {

// One case line of a batch input file, its fields taken (see batchplan.h).
struct CaseSpec {
  std::string nuclide;   // NucName7: 7 characters
  int ChnLen = 0;        // chain members kept (0: TORVALE's default)
  char KinOpt = 'S';     // "I"/"i" independent kinetics, anything else shared
  std::string SpecBio;   // stem of a special biokinetic file (up to 8 characters)
  std::string SpecF1;    // stem of a special f1 file (up to 8 characters)
  int AgeLast = 0;       // replaces the last global age when larger
  char LungCls = ' ';    // D W Y F M S V G
  double AMAD = 0.0;     // micrometres, the GLOBAL default already applied
  std::string SpecLng;   // 8 columns as typed
};

// The settings of a batch that every case shares.
struct CaseGlobals {
  char route = ' ';           // "g", "h" or "j"
  char dose = ' ';            // "A", "E" or "O"
  char exposure = ' ';        // "o" or "e"
  std::string bio_path;       // "..\..\dat" + the biokinetic folder
  std::string f1_path;        // "..\..\dat" + the f1 folder, or bio_path
  std::vector<int> ages;      // the global ages at intake, in days
};

// A nuclide name as the programs look it up: first letter upper case, second letter and a
// trailing metastable letter lower case, blank-padded to 7 ("SR-90" -> "Sr-90  ").
std::string NucName7(std::string_view name);

// The ages of one case: the global ones, the last replaced by AgeLast when that is larger.
std::vector<int> case_ages(const CaseGlobals& g, const CaseSpec& c);

// The four records of "$casedat.inp".
std::vector<std::string> casedat_records(const CaseGlobals& g, const CaseSpec& c);

// The case line of the batch log for case number k.
std::string CaseLine(int k, const CaseGlobals& g, const CaseSpec& c);

}  // namespace qiro::menu
