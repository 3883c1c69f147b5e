// Fixed-width text helpers: the files and messages of VESTIN are laid out in columns.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace vestin {

// The text blank-padded or cut to width columns.
inline std::string pad(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, std::min(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Columns first..first+width-1 (0-based first) of a line, blank-filled past its end.
inline std::string cols(std::string_view line, std::size_t first, std::size_t width) {
  if (first >= line.size()) return std::string(width, ' ');
  return pad(line.substr(first), width);
}

inline std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

inline std::string rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

}  // namespace vestin
