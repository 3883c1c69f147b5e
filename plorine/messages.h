// How PLORINE reports: lines to the console and the log, fatal ends, and console reads that
// end the run at the end of the input.
#pragma once
#include <string>
#include <vector>

#include "plorine/state.h"
#include "support/ini.h"

namespace qiro::plorine {

// The log as an output channel (writes nothing while the log is closed).
LineChannel log_channel(State& st);

// A line to the console and then to the log.
void say(State& st, const std::string& line);

// Writes the lines to the console and the log and ends the run with exit status 1.
[[noreturn]] void fatal(State& st, const std::vector<std::string>& lines);

// Writes the prompt without a line end and reads one answer, cut to width columns (the
// line end removed). At the end of the input the run ends with a message naming routine.
std::string ask_line(State& st, const std::string& prompt, std::size_t width, const std::string& routine);

}  // namespace qiro::plorine
