// Run banner, date stamp and letter case.
#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace qiro {

// The 22-character stamp of a clock reading: "Mar 05, 2007, at 09:04" (24-hour clock).
std::string RunDate(const ClockReading& now);

// The 69-character run banner: "<< " + version line (32 columns) + " --- Run " + stamp + " >>".
// The version line is blank-padded or cut to 32 columns.
std::string RunBanner(std::string_view version, const ClockReading& now);
// Same with one read of the given clock.
std::string RunBanner(std::string_view version, const ClockSource& clock);

// 64-character copies of a text with A-Z lowered (a-z raised), every other byte unchanged,
// blank-padded; a longer text is converted over its first 64 characters only.
std::string LowStr(std::string_view text);
std::string UpStr(std::string_view text);

}  // namespace qiro
