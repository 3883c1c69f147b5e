// Numeric pictures of the screen programs and their output files.
//
// A picture describes a fixed-width field:
// - "##.###^^^^": scientific. The "#" before the point hold a sign (or blank) and the digits
//   before the point (one digit for "##"), then the point and one digit per "#" after it, and
//   "^^^^" a four-character exponent: "E", its sign and two digits. 1234.56 in "##.###^^^^" is
//   " 1.235E+03"; -0.00123 is "-1.230E-03"; 9.9996 rounds to " 1.000E+01". A value whose
//   exponent would be below -99 is written as 0 (" 0.000E+00"); one whose exponent would be
//   above 99 fills the field with "*". "##.##^^^^" is 9 columns.
// - "##.##" (no "^^^^"): fixed point, right-aligned in the picture's width, rounded to the
//   decimals; "##" alone is an integer right-aligned in 2 columns. A value that does not fit
//   fills the field with "*".
// Any text outside the picture characters is kept as it stands ("##.###^^^^ d" ends in " d";
// "##.###^^^^ - ##.###^^^^" takes two values).
//
// A number written with no picture carries one blank before it (a minus sign in its place) and
// one blank after it: number_text(15) is " 15 ", number_text(-2.5) is "-2.5 ".
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace qiro {

// The picture filled with the values, one value per numeric field in order.
std::string format_picture(std::string_view picture, std::initializer_list<double> values);
inline std::string format_picture(std::string_view picture, double value) {
  return format_picture(picture, {value});
}

// A number with no picture: sign or blank, the shortest decimal text that reads back as the
// value (integers without a point, at most 15 significant digits, an exponent "E+nn" from
// 1E15 up or below 1E-4 in magnitude), and one blank.
std::string number_text(double value);
// The same for a single-precision value: the shortest text that reads back as the float.
std::string number_text(float value);
std::string number_text(long long value);
inline std::string number_text(int value) { return number_text(static_cast<long long>(value)); }

}  // namespace qiro
