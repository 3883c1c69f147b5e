// Direct-access (fixed-record) text files: every record is a line of the same length.
// The stride (record length + line end) is taken from the file's own first line end, so
// a file with CR LF or LF line ends reads the same. Rewriting a record changes only its
// bytes. Records are numbered from 1.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace qiro {

class RecordFile {
 public:
  enum class Mode { read, update, create };
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&&) noexcept;
  RecordFile& operator=(RecordFile&&) noexcept;

  // read/update: an existing file; the record length comes from the first line end.
  // create: a new file of records of record_length columns written with CR LF.
  bool open(std::string_view path, Mode mode, int record_length = 0);
  bool is_open() const { return f_ != nullptr; }
  void close();

  int record_length() const { return reclen_; }   // columns, without the line end
  int line_end_length() const { return eol_; }    // 1 (LF) or 2 (CR LF)
  std::int64_t record_count() const;

  // Record n (1-based) without its line end; nullopt beyond the end of the file.
  std::optional<std::string> read(std::int64_t n);
  // Writes record n, padded with blanks or cut to the record length; a record beyond the
  // end extends the file (blank records fill a gap). Only that record's bytes change.
  bool write(std::int64_t n, std::string_view text);
  // Writes out what is buffered; false (errno set) when the system refuses it.
  bool flush();

  // Why the last read gave nullopt: past the end, or the record's line end is not where the
  // stride puts it (records of different lengths: the file is damaged).
  enum class ReadStatus { ok, beyond_end, misaligned };
  ReadStatus last_status() const { return status_; }

 private:
  std::int64_t file_size() const;
  std::FILE* f_ = nullptr;
  int reclen_ = 0;
  int eol_ = 2;
  ReadStatus status_ = ReadStatus::ok;
};

}  // namespace qiro
