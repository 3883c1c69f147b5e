// The files in which HALBERN hands over its risk coefficients: the RSK file's site blocks, the
// summary file of an interactive run, the batch job's Cancer Risk Data File (.rbs), its
// summary tables (.tab, .tap), "RSKRSK.RSK" and the usage summary of the run log. The routines
// here lay the records out; IntRisk and ExtRisk decide what goes where.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/textfile.h"

namespace qiro::halbern {

struct State;

// mm-dd-yy of the clock (year - 1900 before 2000, year - 2000 from 2000 on).
std::string MakeDateText(State& st);

// Opens an appended table: an existing file for appending, a new one created with its heading.
// A pending table joins the run's outputs; otherwise w is opened and returned.
TextWriter& OpenAppended(State& st, const std::string& name, const std::vector<std::string>& heading,
                         TextWriter* w = nullptr);

// The three heading lines of the Cancer Risk Data File: mode "h" (inhalation), "g" or "j"
// (ingestion, injection) or "e" (external).
std::vector<std::string> CrdHeading(const State& st, char mode);

// Batch runs: opens the Cancer Risk Data File, .tab and for ingestion .tap. Interactive runs:
// nothing.
void RskTab(State& st, char mode);

// Records of the Cancer Risk Data File: a site row (long form for the first site of a case or
// pathway) and the total row, internal road; pathway is the ingestion pathway's name.
std::string CrdRow(const State& st, bool first, const std::string& site, const std::string& pathway,
                   const std::array<float, 10>& v);
std::string CrdTotal(const State& st, const std::array<float, 10>& v);

// The .tab / .tap row of the case with the fifth-group mortality and morbidity.
std::string TabRow(const State& st, float mort, float morb);

// The usage summary of the run log (interactive internal runs).
std::vector<std::string> UsageSummary(const State& st);

// Six values (male, female, both) x (mortality, morbidity) of one age as RSKRSK.RSK rows, or
// nine as RSK file rows.
std::string AgeRow(int age, const std::vector<float>& values);

}  // namespace qiro::halbern
