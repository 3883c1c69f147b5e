// Code page 437, the character set of the console screens: bytes 0-255 as Unicode characters
// (201 is "╔", 205 "═", 179 "│", 174 "«", 17 "◄", 24 "↑", 230 "µ"; 0-31 and 127 are the
// console's glyphs) and as one-column ASCII look-alikes for terminals without UTF-8 (frames
// "+", "-", "|"; « » ◄ ► as "<" ">"; ↑ ↓ as "^" "v"; accented letters without their accent).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qiro {

char32_t cp437_to_unicode(std::uint8_t byte);
char cp437_to_ascii(std::uint8_t byte);
// The code page 437 byte of a Unicode character, or 0 when the code page has none (printable
// ASCII maps to itself).
std::uint8_t unicode_to_cp437(char32_t ch);
// A code page 437 text as UTF-8.
std::string cp437_to_utf8(std::string_view cp437);

}  // namespace qiro
