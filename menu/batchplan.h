// The batch input file of MELKOS read whole into a plan: the programs to run, the deletion
// patterns, the shared settings and the cases. Every refusal is found here, before a file is
// written or a program started.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/casefiles.h"

namespace qiro::menu {

inline constexpr int kMaxCodes = 10;
inline constexpr int kMaxPatterns = 20;
inline constexpr int kMaxAges = 10;
inline constexpr int kMaxJobName = 8;
inline constexpr int kMaxDataPath = 32;  // TORVALE reads the folder paths in 32 columns

struct BatchPlan {
  std::string input_name;             // the chosen file, as listed
  std::string job;                    // its name up to the first "."
  std::vector<std::string> codes;     // program file names, upper case ("TORVALE.EXE")
  std::vector<std::string> patterns;  // bare file patterns, upper case ("*.SEE")
  std::string bio_folder;             // the biokinetic folder of this batch ("\bio\demo")
  std::string f1_folder;              // F1_DIRECORY value (empty: the biokinetic folder)
  double default_amad = 0.0;
  CaseGlobals globals;
  std::vector<CaseSpec> cases;
  std::vector<std::string> case_lines;  // the case lines as read, one per case

  bool external() const { return globals.dose == 'O'; }
  bool has_code(std::string_view code) const;
};

struct PlanResult {
  std::optional<BatchPlan> plan;
  // Without a plan: the lines to show, one a screen line, the last one the key prompt.
  std::vector<std::string> message;
};

// Whether a biokinetic folder ("\bio\<set>") exists in the data tree; by default
// "..\..\dat" + folder seen from the work folder.
using FolderTest = std::function<bool(const std::string& folder)>;
bool bio_folder_exists(const std::string& folder);

// Reads the lines of the chosen batch input file into a plan. bio_folder is the menu's
// biokinetic folder, used unless the file names its own.
PlanResult PlanBatch(std::string_view input_name, const std::vector<std::string>& lines, std::string_view bio_folder,
                     const FolderTest& folder_exists = bio_folder_exists);

}  // namespace qiro::menu
