// A file-size limit for one scope, and texts of a given length, for the tests of failed writes.
#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <string>

namespace qiro::test {

// Sets a file-size limit for this process (SIGXFSZ ignored, so a write past it fails with
// EFBIG) and lifts it again.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

inline std::string text_of(std::size_t n) { return std::string(n, 'x'); }

}  // namespace qiro::test
