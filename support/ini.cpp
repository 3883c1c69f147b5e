/*
 * Settles where a data file lies and builds the directory line that records it. GetDir drives the
 * rest: it tries the name as it stands, turns to FileIni and StripPath when the kind asks for it,
 * then has filinf fetch size and stamp and SizeDateText lay them out. Results come back through
 * reference arguments, and no state is kept between calls. A fatal condition passes through tell
 * before the run is stopped, so its text is out first.
 */
#include "support/ini.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

#include "platform/fortran_format.h"
#include "platform/paths.h"
#include "platform/recordfile.h"
#include "platform/stop.h"
#include "support/banner.h"
#include "support/text.h"

namespace qiro {

namespace {

constexpr int kIniRecords = 40;    // records that take part in a lookup
// Both keys are cut to this width before comparison, so two generic names that agree in their
// first 12 characters count as the same key and the earlier record wins.
constexpr std::size_t kKeyWidth = 12;
constexpr std::size_t kValueWidth = 64;
constexpr std::size_t kLabelWidth = 34;
constexpr std::size_t kNameWidth = 12;

// Writes the lines of a fatal message to the message channel and then to the console.
void tell(const LineChannel& msg, Console& console, const std::vector<std::string>& lines) {
  // An empty std::function throws when called, so the channel is tested first.
  if (msg)
    for (const auto& l : lines) msg(l);
  for (const auto& l : lines) console.write_line(l);
  console.flush();
}

std::string int_field(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*lld", width, v);
  std::string s = buf;
  // The printf width is only a minimum, so a longer number would push later columns right.
  // Asterisks keep the field width: 1234 in width 3 gives "***".
  if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return s;
}

// One INI record read list-directed: a key, a value (a full path; an unquoted path with "/"
// or "\" reads whole) and an integer. count is the number of values read, 0 for a blank
// record; readable is false when the record does not read (the integer is not one).
struct IniRecord {
  std::string key;
  std::string value;
  int number = 0;
  int count = 0;
  bool readable = true;
};

IniRecord read_ini_record(const std::string& line) {
  IniRecord rec;
  try {
    rec.count = ff::read_list_from(line, rec.key, rec.value, rec.number);
  } catch (const ff::FormatError&) {
    // A count of 1 keeps a bad record from passing as a blank line, so FileIni numbers it and
    // reports it.
    rec.count = 1;
    rec.readable = false;
  }
  return rec;
}

// The INI file of a program: the first of the three places that holds it, or "".
std::string find_ini(const std::string& ini_name) {
  for (const char* folder : {"", "..\\..\\INI\\", "..\\INI\\"}) {
    const std::string candidate = folder + ini_name;
    if (fs::file_exists(candidate)) return candidate;
  }
  return "";
}

}  // namespace

LineChannel channel_to(TextWriter& file) {
  // The channel holds a reference, so the writer must outlive it. The open test runs at each line,
  // so a channel may be made before its file is opened.
  return [&file](const std::string& line) {
    if (file.is_open()) file.write_line(line);
  };
}

void FileIni(std::string_view key, const LineChannel& msg, Console& console, std::string_view program, int& ival,
             std::string& value) {
  const std::string ini_name = rtrim(program.substr(0, 8)) + ".INI";
  const std::string ini_path = find_ini(ini_name);
  if (ini_path.empty()) {
    tell(msg, console,
         {"", " *** FATAL ERROR in function FileIni: Unable to find the INI file " + ini_name + ";",
          "      it is in none of the current folder, ..\\..\\INI\\ and ..\\INI\\ ****"});
    stop_with_code("1");
  }

  TextReader ini(ini_path);
  const std::string shown_key = rtrim(key);
  // Ends the run and does not come back; the code after each call relies on that.
  auto fail = [&](const std::string& first) {
    ini.close();
    tell(msg, console, {"", first, "      check " + rtrim(ini_path) + " for proper assignments ****"});
    stop_with_code("1");
  };
  if (!ini.is_open()) fail(" *** FATAL ERROR in function FileIni: Unable to open " + ini_name + ";");

  const std::string wanted = LowStr(key).substr(0, kKeyWidth);
  int records = 0;
  while (records < kIniRecords) {
    auto line = ini.next();
    if (!line) break;
    const IniRecord rec = read_ini_record(*line);
    // Blank lines are skipped before the counter moves, so they use up none of the 40 records and
    // do not shift the record number shown in a message.
    if (rec.count == 0) continue;  // a blank line holds no record
    ++records;
    // An unreadable record ahead of the wanted key stops the run, even if the key stands further
    // down. Records after the match are never read.
    if (!rec.readable) {
      fail(" *** FATAL ERROR in function FileIni: Unable to read record" + int_field(records, 3) + " of " +
           ini_name + ";");
    }
    // Set from each record in turn, before the key is compared; returning at the match leaves that
    // record's integer in place.
    ival = rec.number;
    if (LowStr(rec.key).substr(0, kKeyWidth) == wanted) {
      ini.close();
      value = rtrim(rec.value);
      return;
    }
  }
  fail(" *** FATAL ERROR in function FileIni: Unable to find the file " + shown_key + ";");
}

std::string StripPath(std::string_view path, const LineChannel& msg, Console& console) {
  const auto sep = path.find_last_of("\\/");
  if (sep == std::string_view::npos) {
    std::string shown(path);
    if (shown.size() < kValueWidth) shown.resize(kValueWidth, ' ');
    tell(msg, console,
         {"", " *** FATAL ERROR in function StripPath: no backslash symbols found in FNLong:",
          "      \"" + shown + "\" ****"});
    stop_with_code("1");
  }
  return pad(path.substr(sep + 1), kNameWidth);
}

void filinf(std::string_view path, std::uint64_t& size, std::array<int, 6>& stamp, int& error) {
  size = 0;
  stamp = {0, 0, 0, 0, 0, 0};
  auto info = fs::file_info(path);
  if (!info && path.size() > 4 && fs::iequals(path.substr(path.size() - 4), ".exe")) {
    // A program file named with its ".exe" stands for the installed executable without extension.
    info = fs::file_info(fs::executable_path(path));
  }
  if (!info) {
    struct stat st{};
    // stat is called again only to obtain the system's error number. ENOENT stands in when it
    // gives none, because callers take error 0 as success.
    error = (::stat(fs::resolve(path).c_str(), &st) != 0 && errno != 0) ? errno : ENOENT;
    return;
  }
  error = 0;
  size = info->size;
  stamp = {info->month, info->day, info->year - 1900, info->hour, info->minute, info->second};
}

std::string SizeDateText(std::uint64_t size, const std::array<int, 6>& stamp) {
  // The stamp counts years from 1900, so 2006 arrives as 106 and prints as "06". The added 100
  // keeps years before 1900 positive: 1895 arrives as -5 and prints as "95".
  const int year = ((stamp[2] % 100) + 100) % 100;
  int hour = stamp[3];
  char half = 'a';
  // The letter is chosen before the hour is reduced. Hour 0 becomes 12 a, 12 stays 12 p and 15
  // becomes 3 p.
  if (hour >= 12) half = 'p';
  if (hour > 12) hour -= 12;
  if (hour == 0) hour = 12;
  // The limit is the largest number of ten digits. Testing it first also keeps the cast to a
  // signed type in range.
  std::string sz = size > 9999999999ULL ? std::string(10, '*') : int_field(static_cast<long long>(size), 10);
  char buf[40];
  std::snprintf(buf, sizeof buf, " %02d-%02d-%02d  %2d:%02d%c", stamp[0] % 100, stamp[1] % 100, year, hour % 100,
                stamp[4] % 100, half);
  return sz + buf;
}

std::string GetDir(std::string& name, std::string& path, const LineChannel& msg, int show, const LineChannel& out,
                   Console& console, std::string_view label, std::string_view kind, std::string& program,
                   int& ival) {
  ival = 0;
  program = rtrim(UpStr(program).substr(0, 8));

  const std::string bare = rtrim(name);
  const std::string kind4 = pad(kind, 4);
  // This test comes before the kind is looked at, so a file found under the plain name wins over
  // both the INI record and a path set by the caller.
  if (!bare.empty() && fs::file_exists(bare)) {
    path = bare;
  } else if (kind4.compare(0, 3, "ini") == 0) {
    FileIni(bare, msg, console, program, ival, path);
    // The generic key in name gives way to the real file name, which is what the directory line
    // shows.
    name = StripPath(path, msg, console);
  } else if (kind4 == "path") {
    name = StripPath(path, msg, console);
  } else {
    path = bare;
  }
  // Only name is folded to upper case, after path has been set; path keeps its spelling for
  // opening the file.
  name = rtrim(UpStr(name).substr(0, kNameWidth));

  std::uint64_t size = 0;
  std::array<int, 6> stamp{};
  int error = 0;
  const std::string open_path = rtrim(path);
  filinf(open_path, size, stamp, error);
  if (error != 0) {
    tell(msg, console,
         {" **** FATAL ERROR in subr. GetDir: program was attempting to get directory",
          "      information on file \"" + open_path + "\"",
          "      Subroutine filinf could not find this file--error code =" + int_field(error, 5) + " ****"});
    stop_with_code("1");
  }

  const std::string line = pad(label, kLabelWidth) + ' ' + pad(name, kNameWidth) + SizeDateText(size, stamp);
  if (show != 0 && msg) msg(line);
  if (program == "VESTIN") {
    // Five blanks and the point bring the 74 columns to 80.
    if (out) out(line + "     .");
  } else if (show != 0 && out) {
    out(line);
  }
  return line;
}

int DataRecordLength(std::string_view path, int ival) {
  // GetDir leaves ival at 0 for a file it did not find through the INI file, which leads to
  // measuring the file itself.
  if (ival > 0) return ival;
  RecordFile file;
  if (!file.open(path, RecordFile::Mode::read)) return 0;
  return file.record_length();
}

}  // namespace qiro
