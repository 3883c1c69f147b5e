// Fixed-width text helpers shared by the programs: their files and messages are laid out in
// columns, and text fields compare and print as blank-padded fields of a given length.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qiro {

// The text blank-padded or cut to width characters (a field for an A edit descriptor).
std::string pad(std::string_view s, std::size_t width);

// Columns first..first+width-1 (0-based first) of a line, blank-filled past its end.
std::string cols(std::string_view line, std::size_t first, std::size_t width);

// A fixed-length record of width columns: the text blank-padded or cut to width - 1 columns,
// then the marker in the last column (as "." in column 74 of a request record).
std::string marked(std::string_view text, std::size_t width, char marker);

// The text without its trailing blanks.
std::string rtrim(std::string_view s);

// The text without its leading blanks.
std::string ltrim(std::string_view s);

// The text without its leading and trailing blanks.
std::string trim(std::string_view s);

// The text, blanks around it allowed, as one finite number ("7", "1.5E+03", "-2."); false for a
// blank text, other text after the number, and "nan" or "inf".
bool read_number(std::string_view text, double& v);

// Letters "A".."Z" lowered, every other character kept.
std::string lower(std::string_view s);

// Letters "a".."z" raised, every other character kept.
std::string upper(std::string_view s);

// Inner blanks (those before the last non-blank) as "_", trailing blanks kept: a name with
// blanks as one word ("lng cont c  " gives "lng_cont_c  ").
std::string underscore_blanks(std::string_view s);

}  // namespace qiro
