/*
 * Maps record numbers to byte offsets in a file whose lines share one length. open settles the
 * record length and line end, whose sum is the stride; record n then starts at (n - 1) * stride.
 * read and write both depend on that stride and on record_count, which derives from the current
 * file size. The object owns its FILE handle, and a null handle means closed.
 */
#include "platform/recordfile.h"

#include <sys/stat.h>

#include "platform/paths.h"

namespace qiro {

RecordFile::~RecordFile() { close(); }

// The source gives up its handle, so only one object closes the file. The read status is not
// carried over.
RecordFile::RecordFile(RecordFile&& o) noexcept : f_(o.f_), reclen_(o.reclen_), eol_(o.eol_) {
  o.f_ = nullptr;
}

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
  // Without this test, assigning an object to itself would close the file it is meant to keep.
  if (this != &o) {
    close();
    f_ = o.f_;
    reclen_ = o.reclen_;
    eol_ = o.eol_;
    o.f_ = nullptr;
  }
  return *this;
}

bool RecordFile::open(std::string_view path, Mode mode, int record_length) {
  close();
  if (path.empty()) return false;
  if (mode == Mode::create) {
    if (record_length <= 0) return false;
    // This mode empties a file that already exists; the plus sign lets records be read back as
    // well as written.
    f_ = std::fopen(fs::create_path(path).c_str(), "w+b");
    reclen_ = record_length;
    eol_ = 2;
    return f_ != nullptr;
  }
  if (!fs::file_exists(path)) return false;
  f_ = std::fopen(fs::resolve(path).c_str(), mode == Mode::read ? "rb" : "r+b");
  if (!f_) return false;
  // The stride comes from the first line end in the file.
  long pos = 0;
  int c, prev = -1;
  while ((c = std::fgetc(f_)) != EOF && c != '\n') {
    prev = c;
    ++pos;
  }
  if (c == '\n') {
    // For "AB" with CR LF, pos is 3 at the LF and the CR is taken off again, giving length 2; with
    // LF alone pos is already 2.
    eol_ = prev == '\r' ? 2 : 1;
    reclen_ = static_cast<int>(pos - (eol_ - 1));
  } else if (record_length > 0) {
    eol_ = 2;  // an empty or unterminated file: the caller's record length, CR LF
    reclen_ = record_length;
  } else {
    close();
    return false;
  }
  return true;
}

bool RecordFile::flush() { return f_ && std::fflush(f_) == 0 && !std::ferror(f_); }

void RecordFile::close() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  status_ = ReadStatus::ok;
}

std::int64_t RecordFile::file_size() const {
  if (!f_) return 0;
  // Buffered bytes must reach the system first, or fstat would report a size that lacks them.
  std::fflush(f_);
  struct stat st{};
  if (::fstat(fileno(f_), &st) != 0) return 0;
  return st.st_size;
}

std::int64_t RecordFile::record_count() const {
  if (!f_) return 0;
  const std::int64_t stride = reclen_ + eol_;
  const std::int64_t size = file_size();
  std::int64_t n = size / stride;
  // With length 10 and CR LF, 34 bytes are two strides of 12 and a full 10 more, so 3 records; 33
  // bytes count as 2.
  if (reclen_ > 0 && size % stride >= reclen_) ++n;  // a last record without its line end
  return n;
}

std::optional<std::string> RecordFile::read(std::int64_t n) {
  // Set first, so a closed file, a bad number or a failed seek also reports beyond_end.
  status_ = ReadStatus::beyond_end;
  if (!f_ || n < 1 || n > record_count()) return std::nullopt;
  const std::int64_t stride = reclen_ + eol_;
  // Each transfer starts with a seek, which C also requires when an update stream changes between
  // writing and reading.
  if (fseeko(f_, static_cast<off_t>((n - 1) * stride), SEEK_SET) != 0) return std::nullopt;
  std::string rec(static_cast<std::size_t>(stride), '\0');
  const std::size_t got = std::fread(rec.data(), 1, rec.size(), f_);
  rec.resize(got);
  // The bytes after the record must be its line end, else the file's records differ in length.
  if (got == static_cast<std::size_t>(stride)) {
    const bool ok = rec[stride - 1] == '\n' && (eol_ == 1 || rec[stride - 2] == '\r');
    if (!ok) {
      status_ = ReadStatus::misaligned;
      return std::nullopt;
    }
  } else if (got > static_cast<std::size_t>(reclen_)) {
    // Reached only with CR LF files whose last record has a single byte after it: half a line end
    // or an end-of-file mark is accepted.
    const char c = rec[reclen_];
    if (c != '\r' && c != '\n' && c != '\x1a') {
      status_ = ReadStatus::misaligned;
      return std::nullopt;
    }
  }
  if (rec.size() > static_cast<std::size_t>(reclen_)) rec.resize(reclen_);
  status_ = ReadStatus::ok;
  return rec;
}

bool RecordFile::write(std::int64_t n, std::string_view text) {
  if (!f_ || n < 1) return false;
  const std::int64_t stride = reclen_ + eol_;
  const std::string eol = eol_ == 2 ? "\r\n" : "\n";
  std::int64_t count = record_count();
  // A record past the end: blank records fill the gap so that every record keeps its place.
  if (n > count + 1) {
    if (fseeko(f_, static_cast<off_t>(count * stride), SEEK_SET) != 0) return false;
    const std::string blank = std::string(static_cast<std::size_t>(reclen_), ' ') + eol;
    // With 2 records and n = 5, this writes blanks as records 3 and 4 and leaves 5 to the code
    // below.
    for (; count + 1 < n; ++count)
      if (std::fwrite(blank.data(), 1, blank.size(), f_) != blank.size()) return false;
  }
  std::string rec(text.substr(0, std::min<std::size_t>(text.size(), reclen_)));
  rec.resize(static_cast<std::size_t>(reclen_), ' ');
  rec += eol;
  if (fseeko(f_, static_cast<off_t>((n - 1) * stride), SEEK_SET) != 0) return false;
  if (std::fwrite(rec.data(), 1, rec.size(), f_) != rec.size()) return false;
  // Flushed here so that a refusal by the system shows in this call's result.
  return std::fflush(f_) == 0;
}

}  // namespace qiro
