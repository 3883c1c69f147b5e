/*
 * Reads the bracketed command text into a Commands value, one command per pass of the loop in
 * ParseCommands. Each pass finds the end of a command, splits its arguments with split_args and
 * changes a setting only once name, argument count and numbers have all been accepted. Errors are
 * collected as messages, not thrown. A command whose end is found but whose content is wrong is
 * skipped, while text with no recognisable command stops the reading with the earlier settings
 * kept.
 */
#include "platform/plot/plot.h"

#include <cctype>
#include <charconv>

namespace qiro::plot {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Arguments of a command: texts in double quotes kept as they are, numbers trimmed.
bool split_args(std::string_view s, std::vector<std::string>& args) {
  std::size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  skip();
  // An empty list means no arguments at all, which AutoScale() relies on; after a comma, by
  // contrast, an empty argument is added, so "1," gives two.
  if (i == s.size()) return true;
  while (true) {
    skip();
    std::string arg;
    if (i < s.size() && s[i] == '"') {
      const std::size_t end = s.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      arg = std::string(s.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      const std::size_t end = std::min(s.find(',', i), s.size());
      arg = std::string(s.substr(i, end - i));
      while (!arg.empty() && arg.back() == ' ') arg.pop_back();
      i = end;
    }
    args.push_back(arg);
    skip();
    if (i == s.size()) return true;
    // Only a comma may follow an argument, so a quoted text with more words behind it is rejected.
    if (s[i] != ',') return false;
    ++i;
  }
}

// The whole text must be a number: "4x", "+4" and an empty argument all fail.
bool to_int(const std::string& s, int& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

Commands ParseCommands(std::string_view text) {
  Commands c;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    if (text[i] != '[') {
      c.errors.push_back("text outside a command: " + std::string(text.substr(i)));
      break;
    }
    // The closing bracket after the argument list (texts may hold brackets).
    const std::size_t open = text.find('(', i);
    std::size_t close = std::string_view::npos;
    if (open != std::string_view::npos) {
      // The end is a ")]" outside quotes, so a caption may contain that pair itself. A quote left
      // open hides every later end, and the command is reported as malformed.
      bool quoted = false;
      for (std::size_t k = open + 1; k < text.size(); ++k) {
        if (text[k] == '"') quoted = !quoted;
        if (!quoted && text[k] == ')' && k + 1 < text.size() && text[k + 1] == ']') {
          close = k;
          break;
        }
      }
    }
    if (close == std::string_view::npos) {
      c.errors.push_back("malformed command: " + std::string(text.substr(i)));
      break;
    }
    const std::string whole(text.substr(i, close + 2 - i));
    const std::string name = lower(text.substr(i + 1, open - i - 1));
    std::vector<std::string> args;
    const bool ok = split_args(text.substr(open + 1, close - open - 1), args);
    // Moves past ")]" before the command is judged, so that reading goes on after a rejected one.
    i = close + 2;
    int a = 0, b = 0, d = 0;
    if (!ok) {
      c.errors.push_back("malformed arguments: " + whole);
    } else if (name == "autoscale" && args.empty()) {
      c.auto_scale = true;
    } else if (name == "numticks" && args.size() == 3 && to_int(args[0], a) && to_int(args[1], b) &&
               to_int(args[2], d) && a >= 0 && b > 0 && d > 0) {
      c.minor_ticks = a;
      c.major_x = b;
      c.major_y = d;
    } else if (name == "caption" && args.size() == 1) {
      c.caption = args[0];
    } else if (name == "docmaximize" && args.empty()) {
      c.maximize = true;
    } else if (name == "cleareditflag" && args.empty()) {
      c.edit_flag_cleared = true;
    } else if (name == "autoscale" || name == "numticks" || name == "caption" || name == "docmaximize" ||
               name == "cleareditflag") {
      c.errors.push_back("wrong arguments: " + whole);
    } else {
      c.errors.push_back("unknown command: " + whole);
    }
  }
  return c;
}

}  // namespace qiro::plot
