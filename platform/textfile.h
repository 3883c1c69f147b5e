// Sequential text files. Writers end every line in CR LF; readers accept CR LF or LF
// and ignore a trailing Ctrl-Z. All paths go through fs::resolve / fs::create_path.
//
// Every write, flush and close of a TextWriter is checked: a failure throws WriteError, which
// names the file and the reason ("disk full", or the system's text such as "File too large").
// run_main (platform/stop.h) turns it into a fatal message and exit status 1. A writer destroyed
// while open is closed too; should that last close fail outside a stop, the message is shown and
// the program ends with status 1 at once, so that a lost write never passes as success.
#pragma once
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qiro {

class TextReader {
 public:
  TextReader() = default;
  explicit TextReader(std::string_view path);  // check is_open()
  bool open(std::string_view path);             // false when the file cannot be opened
  bool is_open() const;
  // Next line without its line end; std::nullopt at end of file.
  std::optional<std::string> next();
  bool read_line(std::string& line);  // same, as a bool
  // Line number of the last line read (1-based).
  int line_number() const { return line_no_; }
  void rewind();
  void close();

 private:
  std::vector<std::string> lines_;
  std::size_t pos_ = 0;
  int line_no_ = 0;
  bool open_ = false;
};

// Reads every line of a file; nullopt when it cannot be opened.
std::optional<std::vector<std::string>> read_all_lines(std::string_view path);

// A write, flush, close or rename of an output file failed.
struct WriteError : std::runtime_error {
  std::string file;    // the file as the user knows it (the final name of a pending output)
  std::string reason;  // "disk full", or the system's reason
  WriteError(std::string file_, std::string reason_);
};

// The reason text for a system error number: "disk full" for a full disk or quota, else the
// system's own text.
std::string write_error_reason(int error_number);

class TextWriter {
 public:
  enum class Mode {
    create,           // new or truncated
    append,           // appends, creating the file when absent
    append_existing,  // appends; open fails when the file does not exist
  };
  TextWriter() = default;
  TextWriter(std::string_view path, Mode mode);
  ~TextWriter();
  TextWriter(TextWriter&&) noexcept;
  TextWriter& operator=(TextWriter&&);  // closes (checked) what this writer had open
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // False when the file cannot be opened; open_error() then gives the reason.
  bool open(std::string_view path, Mode mode);
  bool is_open() const;
  // Open and no write has failed so far.
  bool good() const;
  // The writes of a closed writer do nothing (a log that is not open yet); on an open
  // writer a failed write throws WriteError.
  void write_line(std::string_view line);  // line + CR LF
  void write(std::string_view text);       // text as is
  void flush();
  void close();  // throws WriteError when the data cannot be written out
  const std::string& path() const { return path_; }
  // The name that WriteError reports (the path by default).
  void set_reported_name(std::string name) { reported_ = std::move(name); }
  const std::string& open_error() const { return open_error_; }

 private:
  [[noreturn]] void fail(int error_number);
  void close_quietly();
  std::FILE* f_ = nullptr;
  std::string path_;
  std::string reported_;
  std::string open_error_;
  int unwinding_ = 0;  // exceptions in flight when the file was opened
};

// Writes a file under a temporary name in the same folder and publishes it under its
// real name only on commit(); without commit the temporary file is removed, so a failed
// run leaves no half-written output.
class AtomicTextWriter {
 public:
  explicit AtomicTextWriter(std::string_view path);
  ~AtomicTextWriter();
  bool is_open() const { return w_.is_open(); }
  TextWriter& writer() { return w_; }
  void write_line(std::string_view line) { w_.write_line(line); }
  // Publishes the file; false (and no file under the real name) when it was never open or
  // was committed already. A failed write or rename throws WriteError (the temporary removed).
  bool commit();

 private:
  std::string final_path_, temp_path_;
  TextWriter w_;
  bool committed_ = false;
};

}  // namespace qiro
