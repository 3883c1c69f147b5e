// Temporary stand-ins for the utility library's routines until it is merged.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/paths.h"

namespace qiro {

// The month names are packed three letters apiece, so month 7 starts at offset 18 and gives "Jly";
// c.month must lie in 1 to 12.
inline std::string BannerText(std::string_view title) {
  const ClockReading c = read_clock();
  static const char* const months = "JanFebMarAprMayJunJlyAugSepOctNovDec";
  char buf[64];
  std::snprintf(buf, sizeof buf, " %02d, %04d, at %02d:%02d >>", c.day, c.year, c.hour, c.minute);
  return "<<  " + std::string(title) + " --- Run " + std::string(months + 3 * (c.month - 1), 3) + buf;
}

inline std::string FileStamp(std::string_view path) {
  if (path.empty()) return std::string(21, '-');
  const auto info = fs::file_info(path);
  // Sizes round up to whole kilobytes: 1 byte gives 1KB, 1025 bytes give 2KB. When no file
  // information comes back, size, date and time all show as zeros.
  const unsigned long long kb = info ? (info->size + 1023) / 1024 : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12s %02d-%02d-%02d %02d:%02d", (" " + std::to_string(kb) + "KB").c_str(),
                info ? info->month : 0, info ? info->day : 0, info ? info->year % 100 : 0, info ? info->hour : 0,
                info ? info->minute : 0);
  return buf;
}

// Cuts the first word off text and leaves text at the start of the next one, so repeated calls
// walk along a line. A leading blank yields an empty word.
inline std::string NextWord(std::string& text) {
  const auto b = text.find(' ');
  std::string w = text.substr(0, b);
  if (b == std::string::npos) {
    text.clear();
    return w;
  }
  const auto n = text.find_first_not_of(' ', b);
  text = n == std::string::npos ? std::string() : text.substr(n);
  return w;
}

}  // namespace qiro

namespace qiro {
// A number under a picture "##.###^^^^" (scientific, one digit before the point).
inline std::string Picture(double v, std::string_view picture) {
  const auto point = picture.find('.');
  // For "##.###^^^^" the point is at 2 and the first caret at 6, giving 3 decimals in a width of
  // 10.
  const int decimals = static_cast<int>(picture.find('^') - point - 1);
  const int width = static_cast<int>(picture.size());
  // Smaller nonzero values would need a three-digit exponent, so they print as zero.
  if (v != 0.0 && std::abs(v) < 1e-99) v = 0.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*E", width, decimals, v);
  return buf;
}
}  // namespace qiro
