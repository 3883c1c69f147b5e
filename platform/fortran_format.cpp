/*
 * Turns a Fortran-style format text into a tree of nodes and uses it to write items as records or
 * to read records into targets. Parser builds the tree when a Format is made; walk_format then
 * steps through it and calls back into Writer or Reader, which hold the record position, the scale
 * factor and the item index. When the format ends before the items do, both engines start a new
 * record and resume at the reversion point. ListReader reads separated values without a format and
 * shares the number conversions. Bad formats, mismatched items and unreadable fields are reported
 * by throwing FormatError.
 */
#include "platform/fortran_format.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>

namespace qiro::ff {

// ---------------------------------------------------------------------------------------------
// Parsed form of a format: a list of nodes; groups hold their own lists.

struct Node {
  enum class K { data, literal, slash, colon, scale, skip, tab, tab_left, tab_right, blank_mode, sign_mode, group };
  K k = K::data;
  int repeat = 1;
  char code = 0;    // data: 'A' 'I' 'F' 'E' 'D' 'G' 'L'; blank_mode: 'N' 'Z'; sign_mode: 'S' 'P' (plus)
  bool es = false;  // ES instead of E
  int w = -1, d = -1, m = -1, e = -1;
  // On a colon node, 1 marks it as a "$".
  int n = 0;  // scale factor, skip or tab count
  std::string text;
  std::vector<Node> kids;
};

struct Format::Impl {
  std::vector<Node> top;
  std::size_t revert = 0;  // where reversion resumes: the last top-level group, else the start
  bool open_line = false;  // a closing "$": the last record is left open for an answer
};

namespace {

// Deepest nesting of parenthesised groups accepted in a format text.
constexpr int kMaxGroupDepth = 64;

// Recursive descent over the text: parse() deals with the outer parentheses, parse_list() with the
// items between separators, and parse_item() with one item, going back to parse_list() for a
// group. All share the cursor i_. The text is held as a view, so it must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  // The outer parentheses are optional: "(I3,F8.2)" and "I3,F8.2" give the same two nodes. In
  // "(I3),(F8.2)" the first parenthesis closes early, so outer stays false and both pairs become
  // groups.
  Format::Impl parse() {
    Format::Impl impl;
    skip_blanks();
    bool outer = false;
    if (i_ < s_.size() && s_[i_] == '(') {
      // Outer parentheses only when they enclose the whole text.
      std::size_t close = matching(i_);
      // Without a match, close is npos and k wraps to 0; the test of close below then keeps outer
      // false.
      std::size_t k = close + 1;
      while (k < s_.size() && s_[k] == ' ') ++k;
      outer = close != std::string_view::npos && k == s_.size();
    }
    if (outer) ++i_;
    // The outer pair counts as level 1, so it uses up one of the kMaxGroupDepth levels.
    depth_ = outer ? 1 : 0;
    impl.top = parse_list(outer);
    if (outer) expect(')');
    // A closing "$" arrives as a colon node with n = 1. It is taken out and kept as a flag, so the
    // walk does not treat it as a colon.
    if (!impl.top.empty() && impl.top.back().k == Node::K::colon && impl.top.back().n == 1) {
      impl.top.pop_back();
      impl.open_line = true;
    }
    skip_blanks();
    if (i_ != s_.size()) fail("unexpected text after the format");
    // Later groups overwrite earlier ones: "(I3,(F8.2),(A4))" gives revert = 2, so items left over
    // after the first pass go through (A4) again. This runs after the "$" node is gone, so the
    // index fits the final list.
    for (std::size_t k = 0; k < impl.top.size(); ++k)
      if (impl.top[k].k == Node::K::group) impl.revert = k;
    return impl;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw FormatError("bad format \"" + std::string(s_) + "\": " + why + " at column " +
                      std::to_string(i_ + 1));
  }

  // Finds the parenthesis that closes the one at open, passing over quoted text. A doubled quote
  // ends the quoted state and starts it again at once, so it needs no case of its own.
  std::size_t matching(std::size_t open) const {
    int depth = 0;
    char quote = 0;
    for (std::size_t k = open; k < s_.size(); ++k) {
      const char c = s_[k];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return k;
      }
    }
    return std::string_view::npos;
  }

  void skip_blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // Gives the next character in upper case, or '\0' at the end. It moves the cursor past blanks
  // but not past the character, so callers advance i_ themselves.
  char peek() {
    skip_blanks();
    return i_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_]))) : '\0';
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++i_;
  }
  bool digit_next() {
    skip_blanks();
    return i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]));
  }
  // Blanks between digits are passed over, so "1 2" is read as 12.
  int number() {
    skip_blanks();
    long v = 0;
    if (!digit_next()) fail("number expected");
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == ' ')) {
      if (s_[i_] != ' ') {
        v = v * 10 + (s_[i_] - '0');
        // Testing after each digit stops a long run of digits while v is still small, well before
        // it could overflow.
        if (v > 100000) fail("number too large");
      }
      ++i_;
    }
    return static_cast<int>(v);
  }

  // Commas are skipped wherever they stand between items, so "I3,F8.2", "I3,,F8.2" and "I3F8.2"
  // give the same list. A closing parenthesis is left under the cursor for the caller's
  // expect(')').
  std::vector<Node> parse_list(bool inside) {
    std::vector<Node> list;
    for (;;) {
      char c = peek();
      while (c == ',') {
        ++i_;
        c = peek();
      }
      if (c == '\0') {
        if (inside) fail("missing ')'");
        return list;
      }
      if (c == ')') {
        if (!inside) fail("unbalanced ')'");
        return list;
      }
      parse_item(list);
    }
  }

  // Must be called with the cursor on the opening quote. A doubled quote inside stands for one, so
  // 'DON''T' gives DON'T.
  std::string quoted() {
    const char q = s_[i_++];
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) fail("unterminated text");
      const char c = s_[i_++];
      if (c == q) {
        if (i_ < s_.size() && s_[i_] == q) {
          out += q;
          ++i_;
          continue;
        }
        return out;
      }
      out += c;
    }
  }

  void parse_item(std::vector<Node>& list) {
    char c = peek();
    // -1 means that no number stands before the item.
    int count = -1;
    bool negative = false;
    if (c == '-' || c == '+') {
      negative = c == '-';
      ++i_;
      if (!digit_next()) fail("number expected after sign");
    }
    if (digit_next()) {
      count = number();
      if (negative) count = -count;
    }
    c = peek();
    Node node;
    // A scale factor is an item of its own and needs no comma after it: "1PE12.4" gives a scale
    // node with n = 1, and E12.4 is parsed as the next item.
    if (c == 'P') {
      ++i_;
      // "-1P" also leaves count at -1, so the sign has to be looked at before the number is called
      // missing.
      if (count == -1 && !negative) fail("scale factor needs a number");
      node.k = Node::K::scale;
      node.n = count;
      list.push_back(node);
      return;
    }
    if (negative) fail("a sign belongs only to a scale factor");
    if (count == 0) fail("a repeat count must be positive");
    const int rep = count < 0 ? 1 : count;
    // The count goes into n and not into repeat: 5X is one node that moves the position by five in
    // a single visit.
    if (c == 'X') {
      ++i_;
      node.k = Node::K::skip;
      node.n = rep;
      list.push_back(node);
      return;
    }
    if (c == '(') {
      ++i_;
      node.k = Node::K::group;
      node.repeat = rep;
      // Groups are parsed (and later walked) recursively: a bound on their nesting keeps a
      // damaged format text from exhausting the stack.
      if (++depth_ > kMaxGroupDepth) fail("groups nested too deeply");
      node.kids = parse_list(true);
      --depth_;
      expect(')');
      list.push_back(std::move(node));
      return;
    }
    if (c == '/') {
      ++i_;
      node.k = Node::K::slash;
      node.repeat = rep;
      list.push_back(node);
      return;
    }
    if (c == ':') {
      ++i_;
      node.k = Node::K::colon;
      list.push_back(node);
      return;
    }
    if (c == '$') {
      // Only as the last item of the format: it leaves the line open (a prompt).
      ++i_;
      if (!inside_top_end()) fail("'$' must close the format");
      node.k = Node::K::colon;
      node.n = 1;
      list.push_back(node);
      return;
    }
    if (c == '\'' || c == '"') {
      node.k = Node::K::literal;
      std::string t = quoted();
      // The repeat count is used up here: 3'-' is stored as "---" and visited once.
      for (int r = 0; r < rep; ++r) node.text += t;
      list.push_back(node);
      return;
    }
    // The text after H is measured by its count and not by a delimiter, so separators in it are
    // plain characters: 4HA, B gives "A, B".
    if (c == 'H') {
      if (count < 0) fail("H needs a count");
      ++i_;
      if (i_ + count > s_.size()) fail("H text runs past the end");
      node.k = Node::K::literal;
      node.text = std::string(s_.substr(i_, count));
      i_ += count;
      list.push_back(node);
      return;
    }
    parse_descriptor(node, rep, count >= 0);
    list.push_back(node);
  }

  // True when only blanks, commas and the closing parenthesis of the whole format follow.
  bool inside_top_end() const {
    std::size_t k = i_;
    while (k < s_.size() && (s_[k] == ' ' || s_[k] == ',')) ++k;
    if (k < s_.size() && s_[k] == ')') ++k;
    while (k < s_.size() && s_[k] == ' ') ++k;
    return k == s_.size() && depth_ <= 1;
  }

  // The word must be given in upper case, and its letters must stand together in the text. When it
  // does not match, nothing but leading blanks has been consumed.
  bool take(std::string_view word) {
    skip_blanks();
    if (i_ + word.size() > s_.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
      if (std::toupper(static_cast<unsigned char>(s_[i_ + k])) != word[k]) return false;
    i_ += word.size();
    return true;
  }

  // counted tells a written repeat count from the default of 1, because tab and mode descriptors
  // refuse even an explicit 1.
  void parse_descriptor(Node& node, int rep, bool counted) {
    node.repeat = rep;
    auto position = [&](Node::K k) {
      if (counted) fail("a repeat count is not allowed here");
      node.k = k;
      node.n = number();
    };
    auto mode = [&](Node::K k, char code) {
      if (counted) fail("a repeat count is not allowed here");
      node.k = k;
      node.code = code;
    };
    // Longer names are tried before their first letter alone. If "T" came first, TL5 would be
    // taken as T and fail at the L, where a number is expected.
    if (take("TL")) return position(Node::K::tab_left);
    if (take("TR")) return position(Node::K::tab_right);
    if (take("T")) return position(Node::K::tab);
    if (take("BN")) return mode(Node::K::blank_mode, 'N');
    if (take("BZ")) return mode(Node::K::blank_mode, 'Z');
    if (take("SP")) return mode(Node::K::sign_mode, 'P');
    if (take("SS")) return mode(Node::K::sign_mode, 'S');
    if (take("ES")) {
      node.code = 'E';
      node.es = true;
    } else {
      const char c = peek();
      // A bare S does the same as SS: plus signs are turned off.
      if (c == 'S') {
        ++i_;
        return mode(Node::K::sign_mode, 'S');
      }
      if (c != 'A' && c != 'I' && c != 'F' && c != 'E' && c != 'D' && c != 'G' && c != 'L')
        fail(std::string("unknown edit descriptor '") + (c ? std::string(1, c) : "end") + "'");
      ++i_;
      node.code = c;
    }
    node.k = Node::K::data;
    if (digit_next()) node.w = number();
    // A may stand without a width; w then stays -1 and each engine works out the length itself.
    if (node.code == 'A') return;
    // A width of 0 passes this test; on output it means as wide as the value needs.
    if (node.w < 0) fail(std::string(1, node.code) + " needs a width");
    if (node.code == 'L') return;
    if (peek() == '.') {
      ++i_;
      const int v = number();
      if (node.code == 'I') node.m = v; else node.d = v;
    } else if (node.code != 'I') {
      fail(std::string(1, node.code) + " needs a decimal count");
    }
    if ((node.code == 'E' || node.code == 'G' || node.code == 'D') && peek() == 'E') {
      // An E here is an exponent width only when digits follow. "E12.4E3" sets e to 3; in
      // "E12.4ES10.2" the cursor goes back, so that ES starts the next item.
      const std::size_t save = i_;
      ++i_;
      if (digit_next()) node.e = number(); else i_ = save;
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int depth_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Output conversions.

// Limits that keep a garbled format (from a data file) from running away.
constexpr std::size_t kMaxRecordLength = 1 << 20;
constexpr std::size_t kMaxRecords = 1 << 16;
// Bound on the work of one statement: every visit of a descriptor, literal or group pass counts.
// Nested repeat counts multiply ("(9999(9999(9999X)))" asks 10^12 visits), so a format text read
// from a data file could otherwise keep a run busy for hours. No format of the programs comes
// near it: their longest statements visit a few thousand descriptors.
constexpr std::size_t kMaxSteps = 1 << 22;

// printf-style conversion of one number with a precision, sized to fit.
std::string cfmt(const char* spec, int precision, double x) {
  char buf[128];
  // snprintf returns the full length without the closing null, so a result of 128 already does not
  // fit. 1e200 in fixed form has 201 digits before the point and takes the second call, with a
  // buffer of the right size.
  const int n = std::snprintf(buf, sizeof buf, spec, precision, x);
  if (n < static_cast<int>(sizeof buf)) return buf;
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), spec, precision, x);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// A width of 0 still gives one star, so a value that cannot be shown leaves a mark in the record.
std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// Right-justifies in w columns: "42" in 5 gives "   42", and "12345" in 3 gives "***". A width of
// 0 or less returns the text at its own length.
std::string right(const std::string& s, int w) {
  if (w <= 0) return s;
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string sign_of(bool negative, bool plus) { return negative ? "-" : (plus ? "+" : ""); }

std::string put_int(long long v, int w, int m, bool plus) {
  // Negating in unsigned arithmetic also covers the smallest long long, whose magnitude does not
  // fit the signed type.
  unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string digits = std::to_string(a);
  if (m >= 0) {
    // A minimum of 0 digits leaves nothing of a zero, so I5.0 shows it as five blanks unless plus
    // signs are on.
    if (m == 0 && a == 0) digits.clear();
    if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  }
  // Without this, I0.0 would write a lone "+" for a zero while plus signs are on.
  if (w == 0 && digits.empty()) return "";
  return right(sign_of(v < 0, plus) + digits, w);
}

std::string put_special(double x, int w, bool plus) {
  if (std::isnan(x)) return right("NaN", w);
  const std::string s = sign_of(x < 0, plus);
  // The long word is used when its eight letters fit beside the sign: F9.2 shows -Infinity, while
  // F8.2 shows -Inf with blanks in front.
  if (w == 0 || w - static_cast<int>(s.size()) >= 8) return right(s + "Infinity", w);
  return right(s + "Inf", w);
}

// Fixed form: the value times 10**k with d decimals, rounded as the C library does
// (to nearest on the exact binary value, which is also what gfortran prints).
std::string put_fixed(double x, int w, int d, int k, bool plus) {
  if (!std::isfinite(x)) return put_special(x, w, plus);
  std::string s;
  if (k > 0) {
    // Shift the decimal point of the exact digits instead of multiplying in binary.
    s = cfmt("%.*f", d + k, x);
    auto dot = s.find('.');
    // Example: 1.236 with k = 1 and d = 1 is printed with two decimals as "1.24"; the digits are
    // "124", and the point moves one place to give "12.4". A minus sign is part of digits and is
    // already counted in dot.
    std::string digits = s.substr(0, dot) + s.substr(dot + 1);
    s = digits.substr(0, dot + k) + "." + digits.substr(dot + k);
  } else {
    s = cfmt("%.*f", d, k == 0 ? x : x * std::pow(10.0, k));
  }
  // The sign comes from the printed text, so a value that rounds to zero keeps its minus: -0.001
  // with two decimals gives -0.00.
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  auto dot = s.find('.');
  std::string ip = dot == std::string::npos ? s : s.substr(0, dot);
  std::string fp = dot == std::string::npos ? "" : s.substr(dot + 1);
  // Moving the point can leave extra zeros in front: 0.05 with k = 1 and d = 1 becomes "00.5" and
  // is cut to "0.5" here.
  const std::size_t nz = ip.find_first_not_of('0');
  ip = nz == std::string::npos ? "0" : ip.substr(nz);
  const std::string sg = sign_of(negative, plus);
  std::string out = sg + ip + "." + fp;
  // The zero before the point is given up when it alone makes the field too long: 0.25 under F3.2
  // becomes ".25" instead of three stars.
  if (w > 0 && static_cast<int>(out.size()) > w && ip == "0") out = sg + "." + fp;
  return right(out, w);
}

// Without an exponent width the result has four characters: 5 gives "E+05", and 120 gives "+120",
// where the letter makes room for the third digit. With e = 3, 5 gives "E+005". An empty result
// tells put_exp that the exponent does not fit.
std::string put_exponent(int expo, int e, char letter) {
  const int a = std::abs(expo);
  const char sg = expo < 0 ? '-' : '+';
  char buf[32];
  if (e < 0) {
    if (a <= 99) std::snprintf(buf, sizeof buf, "%c%c%02d", letter, sg, a);
    else if (a <= 999) std::snprintf(buf, sizeof buf, "%c%03d", sg, a);
    else return "";
    return buf;
  }
  std::string digits = std::to_string(a);
  if (static_cast<int>(digits.size()) > e) return "";
  return std::string{letter, sg} + std::string(static_cast<std::size_t>(e) - digits.size(), '0') + digits;
}

// Exponent forms: E and D (0.ddd with scale factor k) and ES (d.ddd).
std::string put_exp(double x, int w, int d, int e, int k, bool es, char letter, bool plus) {
  if (!std::isfinite(x)) return put_special(x, w, plus);
  // The number of significant digits to ask of the C library. With d = 4, k = 0 takes four
  // (0.1234), k = 1 takes five (1.2345), and k = -1 takes three, since a zero after the point uses
  // up one decimal.
  int sig;
  if (es) sig = d + 1;
  else if (k <= 0) sig = d + k;
  else sig = d + 1;
  // E and D need -d < k < d + 2 to have digits to show; outside that range the field is filled
  // with stars. E10.0 without a scale factor is such a case.
  if (sig <= 0 || (!es && k > 0 && k >= d + 2)) return stars(w);
  // signbit also sees the minus of a negative zero, which x < 0 would miss.
  const bool negative = std::signbit(x);
  std::string digits;
  int x10 = 0;  // decimal exponent of the form d.ddd
  if (x == 0.0) {
    digits.assign(static_cast<std::size_t>(sig), '0');
    x10 = es ? 0 : k - 1;  // printed exponent zero, whatever the scale factor
  } else {
    // The rounding is done before the exponent is read, so a carry is already in it: 9.996 with
    // three digits prints as 1.00e+01, which gives digits "100" and x10 = 1.
    const std::string s = cfmt("%.*e", sig - 1, std::fabs(x));
    const auto epos = s.find('e');
    x10 = std::atoi(s.c_str() + epos + 1);
    for (std::size_t j = 0; j < epos; ++j)
      if (s[j] != '.') digits += s[j];
  }
  std::string mant;
  int expo;
  // Point and exponent move together, so the value stays the same. For 1200 with d = 3, x10 is 3:
  // k = 0 gives 0.120E+04, k = 1 gives 1.200E+03, and k = -1 gives 0.012E+05. ES ignores the scale
  // factor.
  if (es) {
    mant = digits.substr(0, 1) + "." + digits.substr(1);
    expo = x10;
  } else if (k <= 0) {
    mant = "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
    expo = x10 + 1 - k;
  } else {
    mant = digits.substr(0, static_cast<std::size_t>(k)) + "." + digits.substr(static_cast<std::size_t>(k));
    expo = x10 + 1 - k;
  }
  const std::string ex = put_exponent(expo, e, letter);
  if (ex.empty()) return stars(w);
  const std::string sg = sign_of(negative, plus);
  std::string out = sg + mant + ex;
  // As in put_fixed, the leading zero gives way first: 1200 under E8.3 fits as .120E+04.
  if (w > 0 && static_cast<int>(out.size()) > w && mant.compare(0, 2, "0.") == 0)
    out = sg + mant.substr(1) + ex;
  return right(out, w);
}

// The range of a magnitude m under Gw.d: N with 10**(N-1)*(1 - 0.5*10**-d) <= m <
// 10**N*(1 - 0.5*10**-d), written in F form with d - N decimals; -1 below 0.1*(1 - 0.5*10**-d)
// or from 10**d - 0.5 on, written in E form. The bounds are computed in binary as gfortran
// computes them, so a value equal to a bound in binary (9.9995 under G12.4) takes the upper range.
int general_range(double m, int d) {
  // Zero is put in range 1, so G12.4 writes it in fixed form with three decimals.
  if (m == 0.0) return 1;
  double exp_d = 1.0;
  for (int i = 0; i < d; ++i) exp_d *= 10.0;
  const double r_sc = 1.0 - 0.5 / exp_d;
  if (m < 0.1 * r_sc || 0.5 >= exp_d - m) return -1;
  double p = 1.0;  // 10**N
  // 25 under G12.4 is not below 9.9995 but is below 99.995, so N is 2 and put_general writes it
  // with two decimals as 25.00.
  for (int N = 0; N <= d; ++N, p *= 10.0)
    if (m < p * r_sc) return N;
  return -1;
}

// G: fixed form for values in the ranges 0..d of general_range, else E.
std::string put_general(double x, int w, int d, int e, int k, bool plus) {
  if (!std::isfinite(x)) return put_special(x, w, plus);
  // Blanks that fixed form leaves where E form has its exponent, four columns or e + 2, so that
  // numbers in both forms line up in a table.
  const int n = e < 0 ? 4 : e + 2;
  if (d == 0) return put_exp(x, w, d, e, k, false, 'E', plus);
  const int N = general_range(std::fabs(x), d);
  if (N < 0) return put_exp(x, w, d, e, k, false, 'E', plus);
  // The scale factor acts in E form alone; here 0 is passed, so the printed value is not
  // multiplied.
  std::string f = put_fixed(x, w > 0 ? w - n : 0, d - N, 0, plus);
  return f + std::string(static_cast<std::size_t>(n), ' ');
}

// ---------------------------------------------------------------------------------------------
// The walk over a format's nodes, shared by output and input: groups and repeat counts, the
// colon, the scale factor and the positioning descriptors act alike both ways; the engine
// handles data items, literals, record ends and the sign and blank modes. The engine keeps
// its record position in pos_ and the scale factor in scale_. False when the items ran out at
// a data descriptor or a colon.
template <class Engine>
bool walk_format(Engine& e, const std::vector<Node>& list, std::size_t from) {
  // from is the reversion index when an engine resumes the format; nested groups start at 0.
  for (std::size_t j = from; j < list.size(); ++j) {
    const Node& n = list[j];
    e.count_step();
    switch (n.k) {
      case Node::K::group:
        for (int r = 0; r < n.repeat; ++r) {
          // Passes are counted on their own, so even an empty group with a large repeat count uses
          // up the step limit.
          e.count_step();
          if (!walk_format(e, n.kids, 0)) return false;
        }
        break;
      case Node::K::data:
        for (int r = 0; r < n.repeat; ++r) {
          // The items are checked before each repeat, so the walk stops at the first descriptor
          // without an item. Text before it has been written by then: "(I3,' and ',I3)" with one
          // item still ends in " and ".
          if (!e.more()) return false;
          e.count_step();
          e.item(n);
        }
        break;
      case Node::K::literal: e.literal(n); break;
      case Node::K::slash:
        for (int r = 0; r < n.repeat; ++r) {
          e.count_step();
          e.end_record();
        }
        break;
      case Node::K::colon:
        // A colon stops earlier than a data descriptor would: in "(I3,:,' and ',I3)" one item is
        // written without the text after it.
        if (!e.more()) return false;
        break;
      // The factor holds for later descriptors, across record ends and reversion too, until
      // another P replaces it; 0P switches it off.
      case Node::K::scale: e.scale_ = n.n; break;
      case Node::K::skip: e.pos_ += static_cast<std::size_t>(n.n); break;
      // Columns in a format count from 1 and pos_ from 0; T0 is taken as T1.
      case Node::K::tab: e.pos_ = n.n > 0 ? static_cast<std::size_t>(n.n - 1) : 0; break;
      // A move to the left stops at the start of the record; without the test the unsigned
      // position would wrap around.
      case Node::K::tab_left: e.pos_ = e.pos_ > static_cast<std::size_t>(n.n) ? e.pos_ - n.n : 0; break;
      case Node::K::tab_right: e.pos_ += static_cast<std::size_t>(n.n); break;
      case Node::K::sign_mode:
      case Node::K::blank_mode: e.mode(n); break;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Output engine.

struct Stopped {};

// Serves one write: rec_ is the record being filled and recs_ holds the finished ones. Nothing is
// reset between runs, so a writer is made for a single run(). The format and the items are held by
// reference and must outlive it.
class Writer {
 public:
  Writer(const Format::Impl& f, const std::vector<Item>& items) : f_(f), items_(items) {}

  std::vector<std::string> run() {
    // True means the walk reached the end of the format, false that the items ran out on the way.
    // With "(2I4)" and five items, two walks end and the third stops at its second I4, giving
    // records of 2, 2 and 1 items.
    bool done = walk(f_.top, 0);
    while (done && next_ < items_.size()) {
      // Reversion must reach a descriptor that takes an item, else it would never end.
      const std::size_t before = next_;
      end_record();
      done = walk(f_.top, f_.revert);
      if (done && next_ == before) throw FormatError("format has no edit descriptor for the items written");
    }
    // The last record is added even when it is empty, so "(I3,/)" gives a blank line after the
    // number.
    recs_.push_back(rec_);
    return recs_;
  }

 private:
  template <class Engine>
  friend bool walk_format(Engine& e, const std::vector<Node>& list, std::size_t from);

  // false when the items ran out at a data descriptor or a colon.
  bool walk(const std::vector<Node>& list, std::size_t from) { return walk_format(*this, list, from); }
  bool more() const { return next_ < items_.size(); }
  // The count runs over the whole write and is not set back by a new record or a reversion.
  void count_step() {
    if (++steps_ > kMaxSteps) throw FormatError("format takes too much work for one statement");
  }
  // The index is in range because walk_format asks more() just before it calls this.
  void item(const Node& n) { put(convert(n, items_[next_++])); }
  void literal(const Node& n) { put(n.text); }
  // BN and BZ concern input and are passed over here.
  void mode(const Node& n) {
    if (n.k == Node::K::sign_mode) plus_ = n.code == 'P';
  }

  // Only the text and the position start again; the scale factor and the sign mode carry over into
  // the next record.
  void end_record() {
    if (recs_.size() >= kMaxRecords) throw FormatError("format writes too many records");
    recs_.push_back(rec_);
    rec_.clear();
    pos_ = 0;
  }

  void put(const std::string& text) {
    // The length is tested before the record grows, since skips and tabs can move pos_ far out
    // without writing anything.
    if (pos_ + text.size() > kMaxRecordLength) throw FormatError("format makes a record too long");
    // Blanks for a skip or tab are filled in here, when text follows. A trailing 5X therefore adds
    // nothing to the record, and after a tab to the left the new text overwrites what was there.
    if (rec_.size() < pos_) rec_.resize(pos_, ' ');
    if (rec_.size() < pos_ + text.size()) rec_.resize(pos_ + text.size(), ' ');
    rec_.replace(pos_, text.size(), text);
    pos_ += text.size();
  }

  std::string convert(const Node& n, const Item& it) {
    using K = Item::Kind;
    switch (n.code) {
      case 'A':
        if (it.kind != K::text) throw FormatError("A edit descriptor for a number");
        if (n.w < 0) return it.s;
        // Text that is too long is cut and not starred: A3 shows "ABCDE" as "ABC" and "AB" as "
        // AB".
        if (static_cast<int>(it.s.size()) >= n.w) return it.s.substr(0, static_cast<std::size_t>(n.w));
        return std::string(static_cast<std::size_t>(n.w) - it.s.size(), ' ') + it.s;
      case 'L':
        if (it.kind != K::logical) throw FormatError("L edit descriptor for an item that is not logical");
        return right(it.l ? "T" : "F", n.w);
      case 'I':
        if (it.kind != K::integer) throw FormatError("I edit descriptor for an item that is not an integer");
        return put_int(it.i, n.w, n.m, plus_);
      default: break;
    }
    // G follows the kind of the item: integers print as under I, logicals as under L, and reals
    // choose their form by size.
    if (n.code == 'G') {
      if (it.kind == K::integer) return put_int(it.i, n.w, -1, plus_);
      if (it.kind == K::logical) return right(it.l ? "T" : "F", n.w);
      if (it.kind == K::text) return right(it.s, n.w);
      return put_general(it.r, n.w, n.d, n.e, scale_, plus_);
    }
    if (it.kind == K::text || it.kind == K::logical)
      throw FormatError(std::string(1, n.code) + " edit descriptor for an item that is not a number");
    // F, E and D take integer items too and print them as reals.
    const double x = it.kind == K::integer ? static_cast<double>(it.i) : it.r;
    if (n.code == 'F') return put_fixed(x, n.w, n.d, scale_, plus_);
    return put_exp(x, n.w, n.d, n.e, scale_, n.es, n.code == 'D' ? 'D' : 'E', plus_);
  }

  const Format::Impl& f_;
  const std::vector<Item>& items_;
  std::size_t next_ = 0;
  std::vector<std::string> recs_;
  std::string rec_;
  // May lie beyond the end of rec_ after a skip or tab; put() fills the gap.
  std::size_t pos_ = 0;
  std::size_t steps_ = 0;
  int scale_ = 0;
  bool plus_ = false;
};

// ---------------------------------------------------------------------------------------------
// Input conversions.

std::string quote_field(std::string_view f) { return "\"" + std::string(f) + "\""; }

// A numeric field as a C number text, or an error: blanks ignored (or zeros under BZ),
// implied decimals, exponents with E, D, Q or only a sign, and the scale factor when the
// field has no exponent.
std::string normalize_real(std::string_view field, int d, int k, bool blank_zero) {
  std::string t;
  bool seen = false;
  // "1 2 " comes out as "12", or as "1020" under BZ.
  for (std::size_t j = 0; j < field.size(); ++j) {
    const char c = field[j];
    if (c == ' ' || c == '\t') {
      // Under BZ embedded and trailing blanks are zeros; leading blanks never count.
      if (blank_zero && seen) t += '0';
      continue;
    }
    seen = true;
    t += c;
  }
  // A blank field reads as zero and is not an error.
  if (t.empty()) return "0";
  std::size_t j = 0;
  std::string sign;
  if (t[j] == '+' || t[j] == '-') sign = t[j++] == '-' ? "-" : "";
  std::string ip, fp;
  bool point = false;
  while (j < t.size() && (std::isdigit(static_cast<unsigned char>(t[j])) || (t[j] == '.' && !point))) {
    if (t[j] == '.') point = true;
    else (point ? fp : ip) += t[j];
    ++j;
  }
  if (ip.empty() && fp.empty()) throw FormatError("cannot read " + quote_field(field) + " as a number");
  long expo = 0;
  bool has_exp = false;
  if (j < t.size()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[j])));
    // A letter is consumed here, but a bare sign is left for the test below, so "1.5-3" becomes
    // 1.5e-3.
    if (c == 'E' || c == 'D' || c == 'Q') ++j;
    else if (c != '+' && c != '-') throw FormatError("cannot read " + quote_field(field) + " as a number");
    bool neg = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) neg = t[j++] == '-';
    std::string ed;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ed += t[j++];
    // At most six exponent digits are taken, which keeps std::stol and the sums below within a
    // long.
    if (ed.empty() || j != t.size() || ed.size() > 6)
      throw FormatError("cannot read " + quote_field(field) + " as a number");
    expo = std::stol(ed);
    if (neg) expo = -expo;
    has_exp = true;
  }
  // Implied decimals count when the field has no point: "12345" with d = 2 becomes "12345.e-2",
  // that is 123.45, while "1.5" ignores d.
  if (!point) expo -= d;
  // Input divides by 10**k where fixed output multiplies: "12.5" with k = 1 becomes 12.5e-1, that
  // is 1.25.
  if (!has_exp) expo -= k;
  return sign + (ip.empty() ? "0" : ip) + "." + fp + "e" + std::to_string(expo);
}

double to_double(std::string_view field, int d, int k, bool blank_zero) {
  const std::string s = normalize_real(field, d, k, blank_zero);
  errno = 0;
  const double v = std::strtod(s.c_str(), nullptr);
  // Too large a number comes back from strtod as infinity and is refused. One that is too small
  // comes back as zero or a tiny value and is accepted.
  if (std::isinf(v)) throw FormatError("number " + quote_field(field) + " is out of range");
  return v;
}

float to_float(std::string_view field, int d, int k, bool blank_zero) {
  const std::string s = normalize_real(field, d, k, blank_zero);
  // Converting straight from the text to float avoids rounding twice, first to double and then to
  // float.
  const float v = std::strtof(s.c_str(), nullptr);
  if (std::isinf(v)) throw FormatError("number " + quote_field(field) + " is out of range");
  return v;
}

long long to_integer(std::string_view field, bool blank_zero) {
  std::string t;
  bool seen = false;
  for (char c : field) {
    if (c == ' ' || c == '\t') {
      if (blank_zero && seen) t += '0';
      continue;
    }
    seen = true;
    t += c;
  }
  // A blank field is zero, as for reals; a sign without digits is an error.
  if (t.empty()) return 0;
  std::size_t j = 0;
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') neg = t[j++] == '-';
  if (j == t.size()) throw FormatError("cannot read " + quote_field(field) + " as an integer");
  unsigned long long v = 0;
  for (; j < t.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(t[j])))
      throw FormatError("cannot read " + quote_field(field) + " as an integer");
    v = v * 10 + static_cast<unsigned>(t[j] - '0');
    if (v > static_cast<unsigned long long>(LLONG_MAX))
      throw FormatError("integer " + quote_field(field) + " is out of range");
  }
  return neg ? -static_cast<long long>(v) : static_cast<long long>(v);
}

// After leading blanks and an optional point, the first letter decides: "T", ".TRUE." and "true"
// are all true. A blank field throws here, unlike a blank number.
bool to_logical(std::string_view field) {
  std::size_t j = 0;
  while (j < field.size() && field[j] == ' ') ++j;
  if (j < field.size() && field[j] == '.') ++j;
  if (j < field.size()) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(field[j])));
    if (c == 'T') return true;
    if (c == 'F') return false;
  }
  throw FormatError("cannot read " + quote_field(field) + " as T or F");
}

template <class I>
void store_int(I* p, long long v, std::string_view field) {
  // The comparison is made before the value is narrowed, so 3000000000 for a 32-bit int is
  // reported and not stored as some other number.
  if (v < static_cast<long long>(std::numeric_limits<I>::min()) ||
      v > static_cast<long long>(std::numeric_limits<I>::max()))
    throw FormatError("integer " + quote_field(field) + " is out of range");
  *p = static_cast<I>(v);
}

// Stores a numeric field into a target, as the descriptor code asks.
void store_number(const Target& t, std::string_view field, char code, int d, int k, bool bz) {
  if (auto p = std::get_if<double*>(&t)) {
    **p = code == 'I' ? static_cast<double>(to_integer(field, bz)) : to_double(field, d, k, bz);
  } else if (auto p = std::get_if<float*>(&t)) {
    **p = code == 'I' ? static_cast<float>(to_integer(field, bz)) : to_float(field, d, k, bz);
  } else if (auto p = std::get_if<int*>(&t)) {
    if (code != 'I' && code != 'G') throw FormatError(std::string(1, code) + " edit descriptor for an integer item");
    store_int(*p, to_integer(field, bz), field);
  } else if (auto p = std::get_if<long*>(&t)) {
    if (code != 'I' && code != 'G') throw FormatError(std::string(1, code) + " edit descriptor for an integer item");
    store_int(*p, to_integer(field, bz), field);
  } else if (auto p = std::get_if<long long*>(&t)) {
    if (code != 'I' && code != 'G') throw FormatError(std::string(1, code) + " edit descriptor for an integer item");
    **p = to_integer(field, bz);
  } else if (auto p = std::get_if<bool*>(&t)) {
    **p = to_logical(field);
  } else {
    // Both callers deal with std::string* and char* targets before they come here.
    throw FormatError(std::string(1, code) + " edit descriptor for a text item");
  }
}

// ---------------------------------------------------------------------------------------------
// Input engine.

class Reader {
 public:
  // The format, the source and the targets are kept by reference and must stay alive until run()
  // returns.
  Reader(const Format::Impl& f, const RecordSource& next, const std::vector<Target>& targets)
      : f_(f), next_(next), targets_(targets) {}

  void run() {
    // One record is fetched before the walk, so a read without targets still consumes a record.
    new_record();
    bool done = walk(f_.top, 0);
    while (done && ti_ < targets_.size()) {
      // Each further pass must fill at least one target; otherwise a format such as "(5X)" would
      // fetch records without end.
      const std::size_t before = ti_;
      new_record();
      done = walk(f_.top, f_.revert);
      if (done && ti_ == before) throw FormatError("format has no edit descriptor for the items read");
    }
  }

 private:
  void new_record() {
    if (++records_ > kMaxRecords) throw FormatError("format reads too many records");
    auto r = next_();
    // Targets filled before the source ended keep their new values, as each is stored when its
    // descriptor is reached.
    if (!r) throw EndOfRecords();
    rec_ = std::move(*r);
    if (!rec_.empty() && rec_.back() == '\r') rec_.pop_back();
    pos_ = 0;
  }

  std::string field(int w) {
    if (pos_ > kMaxRecordLength) throw FormatError("format reads past any record");
    std::string f;
    // A field that runs past the end of a short record is padded with blanks, so a missing number
    // reads as zero.
    if (pos_ < rec_.size()) f = rec_.substr(pos_, static_cast<std::size_t>(w));
    f.resize(static_cast<std::size_t>(w), ' ');
    pos_ += static_cast<std::size_t>(w);
    return f;
  }

  template <class Engine>
  friend bool walk_format(Engine& e, const std::vector<Node>& list, std::size_t from);

  bool walk(const std::vector<Node>& list, std::size_t from) { return walk_format(*this, list, from); }
  bool more() const { return ti_ < targets_.size(); }
  void count_step() {
    if (++steps_ > kMaxSteps) throw FormatError("format takes too much work for one statement");
  }
  void item(const Node& n) { take(n, targets_[ti_++]); }
  void literal(const Node& n) { pos_ += n.text.size(); }  // input skips over a literal
  // A "/" drops what is left of the current record and fetches the next one.
  void end_record() { new_record(); }
  void mode(const Node& n) {
    if (n.k == Node::K::blank_mode) blank_zero_ = n.code == 'Z';
  }

  void take(const Node& n, const Target& t) {
    if (n.code == 'A') {
      if (auto p = std::get_if<std::string*>(&t)) {
        // Without a width, the current length of the target string decides how much is read, so
        // callers set the length beforehand; an empty string takes the rest of the record.
        if (n.w >= 0) {
          **p = field(n.w);
        } else if ((*p)->empty()) {
          **p = pos_ < rec_.size() ? rec_.substr(pos_) : std::string();
          // A position already beyond the end, after a tab for example, is not moved back.
          pos_ = std::max(pos_, rec_.size());
        } else {
          **p = field(static_cast<int>((*p)->size()));
        }
      } else if (auto c = std::get_if<char*>(&t)) {
        // A field wider than the single character keeps its last one: A3 on "ABC" stores 'C'.
        const std::string f = field(n.w >= 0 ? n.w : 1);
        **c = f.empty() ? ' ' : f.back();
      } else {
        throw FormatError("A edit descriptor for a number");
      }
      return;
    }
    if (std::holds_alternative<std::string*>(t) || std::holds_alternative<char*>(t))
      throw FormatError(std::string(1, n.code) + " edit descriptor for a text item");
    if (n.code == 'L') {
      auto p = std::get_if<bool*>(&t);
      if (!p) throw FormatError("L edit descriptor for an item that is not logical");
      **p = to_logical(field(n.w));
      return;
    }
    const std::string f = field(n.w);
    store_number(t, f, n.code, n.d < 0 ? 0 : n.d, scale_, blank_zero_);
  }

  const Format::Impl& f_;
  const RecordSource& next_;
  const std::vector<Target>& targets_;
  std::size_t ti_ = 0;
  std::string rec_;
  std::size_t pos_ = 0;
  std::size_t records_ = 0;
  std::size_t steps_ = 0;
  // Scale factor and blank mode stay in force from one record to the next, also after a reversion.
  int scale_ = 0;
  bool blank_zero_ = false;
};

// ---------------------------------------------------------------------------------------------
// List-directed input.

class ListReader {
 public:
  ListReader(const RecordSource& next, const std::vector<Target>& targets) : next_(next), targets_(targets) {}

  // Returns the number of targets passed, with null values included, so a count is no proof that
  // each target was stored. It is lower than the number of targets when the records end or a "/"
  // stops the read.
  int run() {
    if (!fetch()) return 0;
    bool after_value = false;  // a value was read and its separator not yet seen
    while (ti_ < targets_.size()) {
      while (pos_ < rec_.size() && (rec_[pos_] == ' ' || rec_[pos_] == '\t')) ++pos_;
      // Values may be spread over several records; an end of input here ends the read without an
      // error.
      if (pos_ >= rec_.size()) {
        if (!fetch()) break;
        continue;
      }
      const char c = rec_[pos_];
      if (c == '/' && !path_value()) break;
      // In "1,,3" the first comma closes the value 1, and the second, with no value before it,
      // passes over the second target; 3 goes into the third. In "5 , 6" the blank leaves
      // after_value set, so the comma still belongs to 5.
      if (c == ',') {
        ++pos_;
        if (after_value) after_value = false;
        else ++ti_;  // a null value leaves its target unchanged
        continue;
      }
      value();
      // This is set after a bare "r*" too, so the comma in "2*,7" closes the two null values and
      // does not add a third.
      after_value = true;
    }
    return static_cast<int>(ti_);
  }

 private:
  bool fetch() {
    auto r = next_();
    if (!r) return false;
    rec_ = std::move(*r);
    if (!rec_.empty() && rec_.back() == '\r') rec_.pop_back();
    pos_ = 0;
    return true;
  }

  static bool separator(char c) { return c == ' ' || c == ',' || c == '/' || c == '\t'; }

  bool text_target() const { return ti_ < targets_.size() && std::holds_alternative<std::string*>(targets_[ti_]); }

  // INI records hold paths with "/" written without quotes: for a text target a "/" that is
  // followed by more of the value belongs to it; a "/" standing alone still ends the read.
  bool path_value() const {
    // A slash directly behind a token does not start a value: in "5/abc" the character before it
    // is a digit, so the read ends there even if the next target is text.
    const bool starts_value = pos_ == 0 || rec_[pos_ - 1] == ' ' || rec_[pos_ - 1] == ',' || rec_[pos_ - 1] == '\t';
    return starts_value && text_target() && pos_ + 1 < rec_.size() && !separator(rec_[pos_ + 1]);
  }

  std::string quoted() {
    const char q = rec_[pos_++];
    std::string out;
    for (;;) {
      if (pos_ >= rec_.size()) {
        // A text constant may go on in the next record.
        if (!fetch()) throw FormatError("text value without its closing quote");
        continue;
      }
      const char c = rec_[pos_++];
      if (c == q) {
        if (pos_ < rec_.size() && rec_[pos_] == q) {
          out += q;
          ++pos_;
          continue;
        }
        return out;
      }
      out += c;
    }
  }

  void value() {
    // Optional repeat count "r*".
    std::size_t j = pos_;
    while (j < rec_.size() && std::isdigit(static_cast<unsigned char>(rec_[j]))) ++j;
    long repeat = 1;
    // Digits are a repeat count only when "*" follows them directly. Otherwise pos_ has not moved
    // and they are read as the value itself. "3*1.5" stores 1.5 in three targets.
    if (j > pos_ && j < rec_.size() && rec_[j] == '*') {
      // At most nine digits are converted, so the count fits even a 32-bit long.
      repeat = std::stol(rec_.substr(pos_, std::min<std::size_t>(j - pos_, 9)));
      if (repeat <= 0) throw FormatError("repeat count must be positive");
      pos_ = j + 1;
      if (pos_ >= rec_.size() || separator(rec_[pos_])) {  // r* alone: r null values
        ti_ = std::min(targets_.size(), ti_ + static_cast<std::size_t>(repeat));
        return;
      }
    }
    bool was_quoted = false;
    std::string token;
    // pos_ is inside the record here: run() has checked it, and a "*" at the end of the record has
    // returned above.
    if (rec_[pos_] == '\'' || rec_[pos_] == '"') {
      token = quoted();
      was_quoted = true;
    } else {
      const std::size_t start = pos_;
      // The first target decides how the token ends: for text, "a/b.dat" is taken whole, while for
      // a number "12/" gives 12 and leaves the slash to end the read.
      const bool text = text_target();
      while (pos_ < rec_.size() && !(separator(rec_[pos_]) && (!text || rec_[pos_] != '/'))) ++pos_;
      token = rec_.substr(start, pos_ - start);
    }
    // The token is read once and stored up to repeat times; repeats beyond the last target are
    // dropped.
    for (long r = 0; r < repeat && ti_ < targets_.size(); ++r) assign(targets_[ti_++], token, was_quoted);
  }

  static void assign(const Target& t, const std::string& token, bool was_quoted) {
    if (auto p = std::get_if<std::string*>(&t)) {
      **p = token;
      return;
    }
    // List input keeps the first character of a longer token, where a formatted A field keeps its
    // last.
    if (auto p = std::get_if<char*>(&t)) {
      **p = token.empty() ? ' ' : token[0];
      return;
    }
    if (was_quoted) throw FormatError("text " + quote_field(token) + " where a number is expected");
    if (auto p = std::get_if<bool*>(&t)) {
      **p = to_logical(token);
      return;
    }
    // Integer targets are read under I, so "1.5" is an error for them. Other numbers are read
    // under F without implied decimals, so "15" is 15.
    const bool integer_target = std::holds_alternative<int*>(t) || std::holds_alternative<long*>(t) ||
                                std::holds_alternative<long long*>(t);
    store_number(t, token, integer_target ? 'I' : 'F', 0, 0, false);
  }

  const RecordSource& next_;
  const std::vector<Target>& targets_;
  std::size_t ti_ = 0;
  std::string rec_;
  std::size_t pos_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

Format::Format(std::string_view text)
    : text_(text), impl_(std::make_shared<const Impl>(Parser(text).parse())) {}
Format::~Format() = default;
bool Format::leaves_line_open() const { return impl_->open_line; }
// Copies share one parsed tree, which is const, so copying a format does not parse its text again.
Format::Format(const Format&) = default;
Format& Format::operator=(const Format&) = default;

std::vector<std::string> write_records(const Format& format, const std::vector<Item>& items) {
  return Writer(format.impl(), items).run();
}

// Parses the text on every call; for repeated writes, a Format kept by the caller saves that work.
std::vector<std::string> write_records(std::string_view format, const std::vector<Item>& items) {
  return write_records(Format(format), items);
}

void read_records(const Format& format, const RecordSource& next, const std::vector<Target>& targets) {
  Reader(format.impl(), next, targets).run();
}

void read_record(const Format& format, std::string_view record, const std::vector<Target>& targets) {
  bool first = true;
  // After the given record the source supplies empty ones without end, so a format that asks for
  // more records finds blank fields and EndOfRecords is not thrown.
  RecordSource src = [&]() -> std::optional<std::string> {
    if (first) {
      first = false;
      return std::string(record);
    }
    return std::string();
  };
  read_records(format, src, targets);
}

int read_list(const RecordSource& next, const std::vector<Target>& targets) {
  return ListReader(next, targets).run();
}

// Reads without a scale factor and ignores blanks: "1234" with d = 2 gives 12.34.
double read_real_field(std::string_view field, int d) { return to_double(field, d, 0, false); }

long long read_int_field(std::string_view field) { return to_integer(field, false); }

}  // namespace qiro::ff
