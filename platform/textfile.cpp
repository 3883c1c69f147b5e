#include "platform/textfile.h"

#include <unistd.h>

#include "platform/paths.h"

namespace qiro {
namespace {

// Splits file contents into lines: CR LF or LF ends a line, a trailing Ctrl-Z is not data.
std::vector<std::string> split_lines(std::string data) {
  while (!data.empty() && data.back() == '\x1a') data.pop_back();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    auto nl = data.find('\n', start);
    const bool last = nl == std::string::npos;
    if (last) nl = data.size();
    std::string line = data.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (last && line == "\x1a") break;
    lines.push_back(std::move(line));
    start = nl + 1;
  }
  return lines;
}

std::optional<std::string> slurp(std::string_view path) {
  if (path.empty() || !fs::file_exists(path)) return std::nullopt;
  std::FILE* f = std::fopen(fs::resolve(path).c_str(), "rb");
  if (!f) return std::nullopt;
  std::string data;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return std::nullopt;
  return data;
}

}  // namespace

TextReader::TextReader(std::string_view path) { open(path); }

bool TextReader::open(std::string_view path) {
  close();
  auto data = slurp(path);
  if (!data) return false;
  lines_ = split_lines(std::move(*data));
  open_ = true;
  return true;
}

bool TextReader::is_open() const { return open_; }

std::optional<std::string> TextReader::next() {
  if (!open_ || pos_ >= lines_.size()) return std::nullopt;
  ++line_no_;
  return lines_[pos_++];
}

bool TextReader::read_line(std::string& line) {
  auto l = next();
  if (!l) return false;
  line = std::move(*l);
  return true;
}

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

TextWriter::TextWriter(std::string_view path, Mode mode) { open(path, mode); }

TextWriter::~TextWriter() { close(); }

TextWriter::TextWriter(TextWriter&& o) noexcept : f_(o.f_), path_(std::move(o.path_)) { o.f_ = nullptr; }

TextWriter& TextWriter::operator=(TextWriter&& o) noexcept {
  if (this != &o) {
    close();
    f_ = o.f_;
    path_ = std::move(o.path_);
    o.f_ = nullptr;
  }
  return *this;
}

bool TextWriter::open(std::string_view path, Mode mode) {
  close();
  if (path.empty()) return false;
  if (mode == Mode::append_existing && !fs::file_exists(path)) return false;
  path_ = fs::create_path(path);
  f_ = std::fopen(path_.c_str(), mode == Mode::create ? "wb" : "ab");
  return f_ != nullptr;
}

bool TextWriter::is_open() const { return f_ != nullptr; }

bool TextWriter::good() const { return f_ != nullptr && std::ferror(f_) == 0; }

void TextWriter::write_line(std::string_view line) {
  if (!f_) return;
  std::fwrite(line.data(), 1, line.size(), f_);
  std::fwrite("\r\n", 1, 2, f_);
}

void TextWriter::write(std::string_view text) {
  if (f_) std::fwrite(text.data(), 1, text.size(), f_);
}

void TextWriter::flush() {
  if (f_) std::fflush(f_);
}

void TextWriter::close() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

AtomicTextWriter::AtomicTextWriter(std::string_view path) : final_path_(fs::create_path(path)) {
  // The temporary name keeps the folder, so the final rename never crosses file systems, and
  // carries the process id so that it matches no pattern the programs look for.
  temp_path_ = final_path_ + ".tmp" + std::to_string(::getpid());
  w_.open(temp_path_, TextWriter::Mode::create);
}

AtomicTextWriter::~AtomicTextWriter() {
  if (!committed_) {
    w_.close();
    std::remove(temp_path_.c_str());
  }
}

bool AtomicTextWriter::commit() {
  if (committed_ || !w_.is_open()) return false;
  w_.flush();
  const bool written = w_.good();
  w_.close();
  committed_ = written && std::rename(temp_path_.c_str(), final_path_.c_str()) == 0;
  if (!committed_) std::remove(temp_path_.c_str());
  return committed_;
}

}  // namespace qiro
