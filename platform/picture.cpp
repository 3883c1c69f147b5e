/*
 * Formats numbers as text in two separate ways. format_picture scans a picture once from left to
 * right, gathers each run of "#" into a Field and hands it with the next value to fixed_field or
 * scientific_field, which put the number into columns or give stars. The number_text overloads
 * take no picture: they produce the digits first and then add the surrounding blanks through
 * signed_with_blanks, the floating-point ones after with_exponent_letter. Nothing is kept between
 * calls.
 */
#include "platform/picture.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qiro {

namespace {

struct Field {
  int lead = 0;       // "#" before the point (sign position included)
  bool point = false;
  int decimals = 0;   // "#" after the point
  bool exponent = false;
  int width() const { return lead + (point ? 1 + decimals : 0) + (exponent ? 4 : 0); }
};

bool all_zero_digits(const std::string& s) {
  for (char c : s)
    if (c >= '1' && c <= '9') return false;
  return true;
}

std::string stars(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

std::string fixed_field(const Field& f, double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", f.decimals, v);
  std::string s = buf;
  // A value that rounds to zero loses its minus sign: -0.004 in "##.##" prints as "-0.00" and ends
  // up as " 0.00".
  if (s[0] == '-' && all_zero_digits(s)) s.erase(0, 1);
  if (!f.point && s.find('.') != std::string::npos) s.erase(s.find('.'));
  // The fit is tested on the rounded text, sign included: -12.3 in "##.##" gives "-12.30", six
  // characters for five columns, so stars are returned. The test also keeps the unsigned
  // subtraction below from wrapping.
  if (static_cast<int>(s.size()) > f.width() || !std::isfinite(v)) return stars(f.width());
  return std::string(f.width() - s.size(), ' ') + s;
}

std::string scientific_field(const Field& f, double v) {
  const int before = f.lead > 1 ? f.lead - 1 : 1;  // digits before the point
  if (!std::isfinite(v)) return stars(f.width());
  std::string digits;
  int exp10 = 0;
  bool negative = false;
  if (v != 0.0) {
    char buf[128];
    // All digits of the field are requested at once, so a rounding carry is settled before the
    // point moves. For 1234.56 in "###.##^^^^" before is 2, the text is 1.235e+03, the digits are
    // 1235 and the exponent is 3 - 1 = 2, which gives " 12.35E+02".
    std::snprintf(buf, sizeof buf, "%.*e", before - 1 + f.decimals, v);
    std::string s = buf;
    negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto e = s.find('e');
    exp10 = std::atoi(s.c_str() + e + 1) - (before - 1);
    for (std::size_t i = 0; i < e; ++i)
      if (s[i] != '.') digits.push_back(s[i]);
    if (exp10 < -99) {
      digits.clear();  // too small for a two-digit exponent: written as zero
      negative = false;
    } else if (exp10 > 99) {
      return stars(f.width());
    }
  }
  if (digits.empty()) {
    digits.assign(static_cast<std::size_t>(before + f.decimals), '0');
    exp10 = 0;
  }
  std::string out;
  out.append(static_cast<std::size_t>(f.lead - before > 0 ? f.lead - before - 1 : 0), ' ');
  out.push_back(negative ? '-' : ' ');
  out.append(digits, 0, before);
  if (f.point) {
    out.push_back('.');
    out.append(digits, before, std::string::npos);
  }
  char ebuf[16];
  std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
  out += ebuf;
  return out;
}

std::string with_exponent_letter(std::string s) {
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  // "1e+16" / "1.5e-07": upper-case letter, a sign and at least two digits.
  std::string mant = s.substr(0, e);
  std::string rest = s.substr(e + 1);
  char sign = '+';
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    sign = rest[0];
    rest.erase(0, 1);
  }
  while (rest.size() < 2) rest.insert(0, "0");
  return mant + "E" + sign + rest;
}

std::string signed_with_blanks(std::string s) {
  if (!s.empty() && s[0] == '-') return s + " ";
  return " " + s + " ";
}

}  // namespace

std::string format_picture(std::string_view picture, std::initializer_list<double> values) {
  std::string out;
  auto value = values.begin();
  std::size_t i = 0;
  while (i < picture.size()) {
    if (picture[i] != '#') {
      out.push_back(picture[i++]);
      continue;
    }
    Field f;
    while (i < picture.size() && picture[i] == '#') ++f.lead, ++i;
    // The point joins the field only when a "#" follows it, so the full stop in "##." stays
    // ordinary text.
    if (i + 1 < picture.size() && picture[i] == '.' && picture[i + 1] == '#') {
      f.point = true;
      ++i;
      while (i < picture.size() && picture[i] == '#') ++f.decimals, ++i;
    }
    if (picture.substr(i, 4) == "^^^^") {
      f.exponent = true;
      i += 4;
    }
    // Fields beyond the last value are filled with 0; surplus values are ignored.
    const double v = value != values.end() ? *value++ : 0.0;
    out += f.exponent ? scientific_field(f, v) : fixed_field(f, v);
  }
  return out;
}

std::string number_text(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string s = buf;
  if (s == "-0") s = "0";
  return signed_with_blanks(with_exponent_letter(s));
}

std::string number_text(float value) {
  char buf[64];
  // to_chars writes no terminating zero, so the string must end at r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  if (s == "-0") s = "0";
  return signed_with_blanks(with_exponent_letter(s));
}

std::string number_text(long long value) { return signed_with_blanks(std::to_string(value)); }

}  // namespace qiro
