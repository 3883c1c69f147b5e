// Dose-coefficient database of a batch job: one table per intake route (<job>.hdb inhalation,
// .gdb ingestion, .jdb injection) with one row group of committed doses per activity file.
#pragma once
#include <string>

#include "gundra/state.h"

namespace qiro::gundra {

// Upper-cased copy of source, blank-filled or cut to width.
std::string UpCase(const std::string& source, std::size_t width);

// Appends the row group of activity file k to the database of the run's intake route.
void DbOut(State& st, int k, float TEnd);

}  // namespace qiro::gundra
