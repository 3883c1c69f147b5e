// The SEE file of each nuclide: names (SeeNam), header (SeeHead), the pages of one age
// (SeeTab) and one row (PrTab). Every record is 80 columns.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/textfile.h"
#include "vestin/state.h"

namespace qiro::vestin {

// Forms the SEE file names (st.see_names), creates them and settles existing files.
void SeeNam(State& st);
// Writes the header of every SEE file (to its working file); returns the pages per age.
int SeeHead(State& st);
// Appends the pages of age slot k of nuclide n to its working file.
void SeeTab(State& st, int k, int n, int pages);
// One table row: target name, row letter and a 10-column field per source of the page.
std::string PrTab(const State& st, char letter, int t, const std::vector<float>& values);

// The row letters written per target for a nuclide and table type.
std::string row_letters(const Nuclide& nuc, std::string_view table_type);
// The text padded to 79 columns with "." in column 80.
std::string record80(std::string_view text);

// Working names of the SEE files while they are written (the run's pending outputs); published
// by commit_see_files, removed by discard_see_files.
std::string working_name(const std::string& final_name);
void commit_see_files(State& st);
void discard_see_files(State& st);

}  // namespace qiro::vestin
