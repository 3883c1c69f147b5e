/*
 * Builds fixed-width text from a clock reading and from free text. Numbers are wrapped into their
 * digit count and months forced into range, so a bad reading still yields a stamp of normal
 * length.
 */
#include "support/banner.h"

#include <cstdio>

#include "support/text.h"

namespace qiro {

namespace {

constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::size_t kCaseWidth = 64;

// Two digits with a leading zero; values outside 0..99 keep their last two digits.
std::string two_digits(int v) {
  char buf[8];
  // The second remainder handles negatives: -1 gives -1 + 100 = 99, while 105 gives 5, printed as
  // 05.
  std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
  return buf;
}

std::string shifted_copy(std::string_view text, char from, char to, int shift) {
  std::string out = pad(text, kCaseWidth);
  for (char& c : out)
    if (c >= from && c <= to) c = static_cast<char>(c + shift);
  return out;
}

}  // namespace

std::string RunDate(const ClockReading& now) {
  // Falling back to January keeps the substr offset within kMonths; month 3 reads from offset 6.
  const int m = (now.month >= 1 && now.month <= 12) ? now.month : 1;
  char year[8];
  std::snprintf(year, sizeof year, "%04d", ((now.year % 10000) + 10000) % 10000);
  std::string stamp(kMonths.substr(static_cast<std::size_t>(3 * (m - 1)), 3));
  stamp += ' ' + two_digits(now.day) + ", " + year + ", at " + two_digits(now.hour) + ':' + two_digits(now.minute);
  return stamp;
}

std::string RunBanner(std::string_view version, const ClockReading& now) {
  return "<< " + pad(version, 32) + " --- Run " + RunDate(now) + " >>";
}

std::string RunBanner(std::string_view version, const ClockSource& clock) { return RunBanner(version, clock()); }

// 32 is the ASCII distance between the cases.
std::string LowStr(std::string_view text) { return shifted_copy(text, 'A', 'Z', 32); }

std::string UpStr(std::string_view text) { return shifted_copy(text, 'a', 'z', -32); }

}  // namespace qiro
