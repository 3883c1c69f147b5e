// Test helpers shared by the test folders: a scratch folder in the system's temporary area,
// files written and read back byte for byte (lines with CR LF ends, as the programs write
// them), and the fixed-width fields that fixture writers lay out.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/stop.h"

namespace qiro::testing {

// A new empty folder <temp>/<prefix>XXXXXX, removed with its contents on destruction. With
// enter set it is the current folder meanwhile (the previous one is restored).
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix, bool enter = false) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder " + tmpl);
    path_ = tmpl;
    if (enter) {
      home_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!home_.empty()) std::filesystem::current_path(home_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, home_;
};

// Writes bytes to a file, making its folders.
inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  if (!p.parent_path().empty()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Writes lines with CR LF ends, making the file's folders.
inline void write_file(const std::filesystem::path& p, const std::vector<std::string>& lines) {
  if (!p.parent_path().empty()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  for (const auto& l : lines) out << l << "\r\n";
}

// The batch runner's files for one case in the work folder: $BATCH.DIR with the job name, the
// job log <job>.out with its first line, and the case records in $casedat.inp.
inline void write_batch_case(const std::filesystem::path& work, const std::string& job, const std::string& log_line,
                             const std::vector<std::string>& casedat) {
  write_file(work / "$BATCH.DIR", {job});
  write_file(work / (job + ".out"), {log_line});
  write_file(work / "$casedat.inp", casedat);
}

// The bytes of a file ("" when it cannot be read).
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a file without their LF or CR LF ends.
inline std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> out;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// Text blank-padded or cut to w columns.
inline std::string pad_field(const std::string& s, std::size_t w) {
  std::string o = s.substr(0, std::min(s.size(), w));
  o.resize(w, ' ');
  return o;
}

// An integer right-justified in w columns (wider when it does not fit).
inline std::string int_field(long long v, int w) {
  std::string s = std::to_string(v);
  return std::string(w > static_cast<int>(s.size()) ? w - s.size() : 0, ' ') + s;
}

// A real number under a printf format taking the width first ("%*.4E").
inline std::string real_field(double v, int w, const char* fmt) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, w, v);
  return buf;
}

// Sets a file's last-write (and last-access) time to a local time; false when it cannot.
inline bool set_write_time(const std::filesystem::path& p, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const timespec times[2] = {{t, 0}, {t, 0}};
  return ::utimensat(AT_FDCWD, p.c_str(), times, 0) == 0;
}

// A clock reading at a fixed local time, for runs whose banners and stamps a test compares.
inline ClockReading clock_at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int hundredths = 0) {
  ClockReading r;
  r.year = year;
  r.month = month;
  r.day = day;
  r.hour = hour;
  r.minute = minute;
  r.second = second;
  r.hundredths = hundredths;
  return r;
}


// The exit status of a program's main routine: its return value, or the status of the Stop
// that ended it (the stop code is shown by run_main, which tests do not call).
template <class F>
int exit_status(F&& body) {
  try {
    return body();
  } catch (const Stop& s) {
    return s.status;
  }
}

}  // namespace qiro::testing
