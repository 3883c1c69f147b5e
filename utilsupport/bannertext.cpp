/*
 * Formats one clock reading into a banner line; the one-argument form reads the clock and hands
 * over to the other.
 */
#include "utilsupport/bannertext.h"

#include <cstdio>

namespace qiro::util {

std::string BannerText(std::string_view title, const ClockReading& now) {
  static constexpr std::string_view kMonths = "JanFebMarAprMayJunJlyAugSepOctNovDec";
  // A month outside 1 to 12 prints as Jan, which keeps substr inside kMonths; July starts at 3 * 7
  // - 3 = 18.
  const int month = now.month >= 1 && now.month <= 12 ? now.month : 1;
  char when[40];
  std::snprintf(when, sizeof when, " %02d, %04d, at %02d:%02d", now.day % 100, now.year % 10000, now.hour % 100,
                now.minute % 100);
  return "<<  " + std::string(title) + " --- Run " + std::string(kMonths.substr(3 * month - 3, 3)) + when + " >>";
}

std::string BannerText(std::string_view title) { return BannerText(title, read_clock()); }

}  // namespace qiro::util
