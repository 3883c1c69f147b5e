// Run banner of the tabulators' output files.
#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace qiro::util {

// "<<  " + title + " --- Run " + month + " " + dd + ", " + yyyy + ", at " + hh:mm + " >>", the
// month from "JanFebMarAprMayJunJlyAugSepOctNovDec" (July is "Jly"), from one clock reading.
std::string BannerText(std::string_view title, const ClockReading& now);
std::string BannerText(std::string_view title);  // the clock now

}  // namespace qiro::util
