// Assembly of the compartment model of a case: BIOMODEL chooses the parent's model files,
// decides whose kinetics every decay member follows (shared, independent or member by
// member), calls the model readers in the order that fixes the compartment and transfer
// numbering, applies the member options, builds the flow lists and writes the tail of the
// directory block. BIOMOD reads the parent's model by intake route; ISORT sorts the age grid.
#pragma once
#include <array>
#include <string>

#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

constexpr int kMaxTitles = 9;
constexpr int kMaxAges = 10;

struct BiomodelArgs {
  std::array<std::string, kMaxTitles + 1> titles{};  // [1..ntitle], 75 characters each
  std::string F1File;    // in/out: special f1 file of a batch case, else blank
  std::string DefFile;   // in/out: special biokinetic file of a batch case, else blank
  int numtim = 0;        // number of output times read
  int ntitle = 0;
  std::array<int, kMaxAges + 1> ages{};  // in/out: ages at intake in days, [1..nexp]
  float AMAD = 0.0f;
  char LungCls = ' ';
  std::string RouteFile;  // .lng file for inhalation, GI-tract file otherwise
  int nexp = 0;
  int age_index = 1;
  char InMode = ' ';      // "j", "h" or "g"
  int KinOpt = 0;         // 0 shared, 1 independent, 2 member by member
  bool DefAges = false;   // ages came from the default age file
};

void BIOMODEL(RunContext& ctx, ModelState& model, const Chain& chain, BiomodelArgs& args);

// The parent's model for its route (member 1 only).
void BIOMOD(RunContext& ctx, ModelState& model, const Chain& chain, const std::string& F1File,
            const std::string& DefFile, const std::string& RouteFile, char InMode, char LungCls);

// Exchange sort of list[1..n], ascending, in place.
void ISORT(int* list, int n);

// f1 of the parent at an age from f1age on the age grid (linear between grid ages).
float f1_at_age(const ModelState& model, int age);

// The 74-column records of the directory block tail (without the titles' "." rule applied
// twice): delimiter, counts, ages, intake, titles. Exposed for the tests and the writer.
std::string counts_record(int ntitle, int ncomp, int nspec, int numtim, int ExpAge, char InMode);
std::string ages_record(int nexp, const std::array<int, kMaxAges + 1>& ages);
std::string intake_record(const Chain& chain, char InMode, float f1, float AMAD, char LungCls);
std::string title_record(const std::string& title);

}  // namespace qiro::torvale
