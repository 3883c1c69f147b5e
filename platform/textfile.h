// Sequential text files. Writers end every line in CR LF; readers accept CR LF or LF
// and ignore a trailing Ctrl-Z. All paths go through fs::resolve / fs::create_path.
#pragma once
#include <cstdio>
#include <memory>
#include <optional>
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
  TextWriter& operator=(TextWriter&&) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  bool open(std::string_view path, Mode mode);
  bool is_open() const;
  // Open and no write has failed so far.
  bool good() const;
  void write_line(std::string_view line);  // line + CR LF
  void write(std::string_view text);       // text as is
  void flush();
  void close();
  const std::string& path() const { return path_; }

 private:
  std::FILE* f_ = nullptr;
  std::string path_;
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
  // Publishes the file; false (and no file under the real name) when a write failed.
  bool commit();

 private:
  std::string final_path_, temp_path_;
  TextWriter w_;
  bool committed_ = false;
};

}  // namespace qiro
