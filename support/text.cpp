/*
 * Cuts, pads and converts the blank-filled fields that fixed-column files are made of. pad sets
 * the width rule, and cols and marked build on it, so their results have the exact width asked for
 * whatever the length of the input.
 */
#include "support/text.h"

#include <cmath>
#include <cstdlib>

namespace qiro {

std::string pad(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string cols(std::string_view line, std::size_t first, std::size_t width) {
  // Tested first because substr throws when its start lies beyond the end of the line.
  if (first >= line.size()) return std::string(width, ' ');
  return pad(line.substr(first), width);
}

std::string marked(std::string_view text, std::size_t width, char marker) {
  std::string out = pad(text, width - 1);
  out += marker;
  return out;
}

std::string rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string ltrim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string trim(std::string_view s) { return rtrim(ltrim(s)); }

bool read_number(std::string_view text, double& v) {
  const std::string t = trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  const double x = std::strtod(t.c_str(), &end);
  // The whole trimmed text must be used up, so "1.5x" is refused; a number too large for a double
  // becomes infinite and is refused too. v is then left unchanged.
  if (end != t.c_str() + t.size() || !std::isfinite(x)) return false;
  v = x;
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string underscore_blanks(std::string_view s) {
  std::string out(s);
  const std::size_t end = rtrim(s).size();
  for (std::size_t k = 0; k < end; ++k)
    if (out[k] == ' ') out[k] = '_';
  return out;
}

}  // namespace qiro
