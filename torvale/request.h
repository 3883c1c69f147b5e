// The request file <case stem>.req that tells VESTIN which specific effective energies a case
// needs: chain members, dose quantity and table type, age groups, source and target regions.
// Every record is 74 columns with "." in column 74, so that record n starts at byte 76 (n - 1)
// and the menu's dose-type switch can rewrite records in place.
#pragma once
#include "platform/pending_outputs.h"
#include <string>
#include <vector>

#include "torvale/chain.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

constexpr int kRequestWidth = 74;

// One request record: text in columns 1-73 (cut there), "." in column 74.
std::string request_record(const std::string& text);

// Age-group records chosen from the youngest age at intake of the case.
std::vector<std::string> age_group_records(int youngest_age);

// The request's index path line holds 64 columns, and VESTIN opens what they hold: a longer
// path stops the run with a message (called before any computation and again by VORREQ).
constexpr std::size_t kIndexPathWidth = 64;
void check_index_path(RunContext& ctx, const std::string& IndexPath);

// Writes the request file. banner: the run banner (69 characters) built from the version line;
// youngest_age: the smallest age at intake of the case in days. With run_outputs the file is one
// of the run's pending outputs; without, it is published at once when it is complete.
void VORREQ(RunContext& ctx, const Chain& chain, const ModelState& model, const std::string& banner,
            const std::string& case_stem, char dose, int youngest_age, char LungModel, char InMode,
            PendingOutputs* run_outputs = nullptr);

}  // namespace qiro::torvale
