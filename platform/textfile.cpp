/*
 * Loads whole text files into memory as lines, and writes text through a stdio handle whose
 * failures become WriteError. Reading goes from slurp to split_lines, and TextReader then only
 * walks the stored lines. On the writing side f_ being null means closed, and a failing path
 * clears f_ before it throws, so later writes and the destructor have nothing left to do.
 * AtomicTextWriter adds a temporary file that is renamed only after a checked close.
 */
#include "platform/textfile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

#include "platform/paths.h"

namespace qiro {
namespace {

// Splits file contents into lines: CR LF or LF ends a line, a trailing Ctrl-Z is not data.
std::vector<std::string> split_lines(std::string data) {
  while (!data.empty() && data.back() == '\x1a') data.pop_back();
  // "a\r\n\x1a" has become "a\r\n" here and gives the single line "a": start reaches 3, the size,
  // so no empty line follows the last line end. Blank lines in the middle are kept.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    auto nl = data.find('\n', start);
    const bool last = nl == std::string::npos;
    if (last) nl = data.size();
    std::string line = data.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Reached when a lone CR follows the Ctrl-Z at the end of the data: the trimming above stops
    // at the CR, and the mark shows only once that CR is gone.
    if (last && line == "\x1a") break;
    lines.push_back(std::move(line));
    start = nl + 1;
  }
  return lines;
}

// An empty file gives an empty string, not nullopt, so callers can tell "no lines" from "not
// readable".
std::optional<std::string> slurp(std::string_view path) {
  if (path.empty() || !fs::file_exists(path)) return std::nullopt;
  std::FILE* f = std::fopen(fs::resolve(path).c_str(), "rb");
  if (!f) return std::nullopt;
  std::string data;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  // fread returns 0 both at end of file and on an error, so the error flag decides, and it must be
  // read before fclose. Data from a broken read is dropped rather than passed on as a short file.
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return std::nullopt;
  return data;
}

}  // namespace

TextReader::TextReader(std::string_view path) { open(path); }

bool TextReader::open(std::string_view path) {
  // Closing first means that a failed open leaves an empty, closed reader instead of the previous
  // file's lines.
  close();
  auto data = slurp(path);
  if (!data) return false;
  lines_ = split_lines(std::move(*data));
  open_ = true;
  return true;
}

bool TextReader::is_open() const { return open_; }

// Hands out a copy, so the stored lines survive for rewind. At the end neither counter moves, and
// line_number() still names the last line read.
std::optional<std::string> TextReader::next() {
  if (!open_ || pos_ >= lines_.size()) return std::nullopt;
  ++line_no_;
  return lines_[pos_++];
}

// At end of file the caller's string is left as it was.
bool TextReader::read_line(std::string& line) {
  auto l = next();
  if (!l) return false;
  line = std::move(*l);
  return true;
}

// Starts over on the lines loaded by open; the file is not read again, so later changes to it are
// not seen.
void TextReader::rewind() {
  pos_ = 0;
  line_no_ = 0;
}

void TextReader::close() {
  lines_.clear();
  pos_ = 0;
  line_no_ = 0;
  open_ = false;
}

std::optional<std::vector<std::string>> read_all_lines(std::string_view path) {
  auto data = slurp(path);
  if (!data) return std::nullopt;
  return split_lines(std::move(*data));
}

// The base class is initialised first, so the message is built from both parameters before they
// are moved into the fields.
WriteError::WriteError(std::string file_, std::string reason_)
    : std::runtime_error("cannot write file " + file_ + ": " + reason_), file(std::move(file_)), reason(std::move(reason_)) {}

std::string write_error_reason(int error_number) {
  if (error_number == ENOSPC || error_number == EDQUOT) return "disk full";
  // Callers set errno to 0 before the stdio call, so 0 here means that the call failed without
  // giving a cause.
  if (error_number == 0) return "write failed";
  return std::strerror(error_number);
}

TextWriter::TextWriter(std::string_view path, Mode mode) { open(path, mode); }

TextWriter::~TextWriter() {
  if (!f_) return;
  // Compares with the count taken at open. Opened at 0 and destroyed while one exception unwinds,
  // 1 > 0 closes quietly; opened during that unwinding and destroyed normally, 1 > 1 is false and
  // the close is checked.
  if (std::uncaught_exceptions() > unwinding_) {
    close_quietly();  // a stop is on its way out; its own message stands
    return;
  }
  try {
    close();
  } catch (const WriteError& e) {
    // No caller is left to hear of it: say so and end the run, never exit 0 over lost data.
    std::cout.flush();
    std::cout << " **** FATAL ERROR while writing file " << e.file << ":\n      " << e.reason << " ****\n";
    // _Exit runs no destructors and need not flush streams, so the message must be pushed out
    // first.
    std::cout.flush();
    std::_Exit(1);
  }
}

TextWriter::TextWriter(TextWriter&& o) noexcept
    : f_(o.f_), path_(std::move(o.path_)), reported_(std::move(o.reported_)), unwinding_(o.unwinding_) {
  // Exactly one writer may own the handle, or it would be closed twice.
  o.f_ = nullptr;
}

TextWriter& TextWriter::operator=(TextWriter&& o) {
  if (this != &o) {
    // May throw for the old file; o has not been touched by then and still owns its handle.
    close();
    f_ = o.f_;
    path_ = std::move(o.path_);
    reported_ = std::move(o.reported_);
    unwinding_ = o.unwinding_;
    o.f_ = nullptr;
  }
  return *this;
}

bool TextWriter::open(std::string_view path, Mode mode) {
  close();
  open_error_.clear();
  reported_.clear();
  if (path.empty()) {
    open_error_ = "no file name";
    return false;
  }
  if (mode == Mode::append_existing && !fs::file_exists(path)) {
    open_error_ = std::strerror(ENOENT);
    return false;
  }
  path_ = fs::create_path(path);
  // The temporary of a pending output is reported under the name it will be published as.
  constexpr std::string_view kPending = ".pending";
  // "out.txt.pending" is reported as "out.txt". A path that is nothing but the suffix keeps its
  // name, as the size must be greater.
  if (path_.size() > kPending.size() && path_.compare(path_.size() - kPending.size(), kPending.size(), kPending) == 0)
    reported_ = path_.substr(0, path_.size() - kPending.size());
  errno = 0;
  f_ = std::fopen(path_.c_str(), mode == Mode::create ? "wb" : "ab");
  if (!f_) open_error_ = write_error_reason(errno);
  unwinding_ = std::uncaught_exceptions();
  return f_ != nullptr;
}

bool TextWriter::is_open() const { return f_ != nullptr; }

bool TextWriter::good() const { return f_ != nullptr && std::ferror(f_) == 0; }

// Closes before throwing, so the destructor finds no handle. The original error number was passed
// in, so the close cannot overwrite it.
void TextWriter::fail(int error_number) {
  const std::string name = reported_.empty() ? path_ : reported_;
  close_quietly();
  throw WriteError(name, write_error_reason(error_number));
}

// Success means only that stdio took the bytes; a full disk may first show up in flush or close.
void TextWriter::write_line(std::string_view line) {
  if (!f_) return;
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), f_) != line.size() || std::fwrite("\r\n", 1, 2, f_) != 2)
    fail(errno);
}

void TextWriter::write(std::string_view text) {
  if (!f_) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), f_) != text.size()) fail(errno);
}

void TextWriter::flush() {
  if (!f_) return;
  errno = 0;
  if (std::fflush(f_) != 0 || std::ferror(f_)) fail(errno);
}

void TextWriter::close() {
  if (!f_) return;
  errno = 0;
  const bool flushed = std::fflush(f_) == 0 && !std::ferror(f_);
  const int flush_error = errno;
  std::FILE* f = f_;
  // Cleared before fclose because the handle is gone even when fclose fails; the throw below thus
  // leaves a closed writer. If both steps fail, the flush error is reported, as it came first.
  f_ = nullptr;
  errno = 0;
  const bool closed = std::fclose(f) == 0;
  const int close_error = errno;
  if (!flushed || !closed) {
    const std::string name = reported_.empty() ? path_ : reported_;
    throw WriteError(name, write_error_reason(!flushed ? flush_error : close_error));
  }
}

void TextWriter::close_quietly() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

AtomicTextWriter::AtomicTextWriter(std::string_view path) : final_path_(fs::create_path(path)) {
  // The temporary name keeps the folder, so the final rename never crosses file systems, and
  // carries the process id so that it matches no pattern the programs look for.
  temp_path_ = final_path_ + ".tmp" + std::to_string(::getpid());
  w_.open(temp_path_, TextWriter::Mode::create);
  // Must follow open, which clears the reported name.
  w_.set_reported_name(final_path_);
}

AtomicTextWriter::~AtomicTextWriter() {
  if (!committed_) {
    try {
      // Closed here, inside a try, because the destructor of w_ would otherwise meet a failing
      // close itself and end the program.
      w_.close();
    } catch (const WriteError&) {
      // not published: nothing is lost that was ever shown as written
    }
    std::remove(temp_path_.c_str());
  }
}

bool AtomicTextWriter::commit() {
  if (committed_ || !w_.is_open()) return false;
  try {
    // The close comes before the rename, so data that could not be written out does not replace an
    // existing file. A writer already closed by a failed write is turned away above with false.
    w_.close();
  } catch (const WriteError&) {
    std::remove(temp_path_.c_str());
    throw;
  }
  errno = 0;
  if (std::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
    // Saved at once, since remove may change errno.
    const int e = errno;
    std::remove(temp_path_.c_str());
    throw WriteError(final_path_, write_error_reason(e));
  }
  committed_ = true;
  return true;
}

}  // namespace qiro
