// A program started by the process tests. argv[1] is the record file; the record holds one
// line per fact: every argument, the current folder, the open descriptors and where 0-2 lead,
// whether /dev/tty opens, whether it leads its own session, SIGINT's disposition and the
// variable QIRO_STUB_VALUE. Arguments "exit=N", "sleep=S", "signal=N", "pidfile=P" and
// "print=T" then make it end with status N, sleep S seconds, raise signal N, write its pid to
// P, or write T to standard output.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 99;
  // Descriptors first, before the record file takes one.
  std::string fds;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      const int fd = std::atoi(e->d_name);
      if (fd == dirfd(d)) continue;
      fds += (fds.empty() ? "" : " ") + std::string(e->d_name);
    }
    closedir(d);
  }
  std::ofstream rec(argv[1]);
  for (int i = 0; i < argc; ++i) rec << "arg " << argv[i] << '\n';
  char cwd[PATH_MAX] = {};
  if (getcwd(cwd, sizeof cwd) != nullptr) rec << "cwd " << cwd << '\n';
  rec << "fds " << fds << '\n';
  for (int fd = 0; fd <= 2; ++fd) {
    char target[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    rec << "fd" << fd << ' ' << (n > 0 ? target : "-") << '\n';
  }
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  rec << "tty " << (tty >= 0 ? "yes" : "no") << '\n';
  if (tty >= 0) close(tty);
  rec << "session " << (getsid(0) == getpid() ? "own" : "inherited") << '\n';
  struct sigaction sa {};
  sigaction(SIGINT, nullptr, &sa);
  rec << "sigint " << (sa.sa_handler == SIG_DFL ? "default" : "changed") << '\n';
  const char* value = std::getenv("QIRO_STUB_VALUE");
  rec << "value " << (value ? value : "-") << '\n';
  rec.close();
  for (int i = 2; i < argc; ++i) {
    if (std::strncmp(argv[i], "print=", 6) == 0) {
      ssize_t n = write(1, argv[i] + 6, std::strlen(argv[i] + 6));
      (void)n;
    }
    if (std::strncmp(argv[i], "pidfile=", 8) == 0) std::ofstream(argv[i] + 8) << getpid() << '\n';
    if (std::strncmp(argv[i], "sleep=", 6) == 0) sleep(static_cast<unsigned>(std::atoi(argv[i] + 6)));
    if (std::strncmp(argv[i], "signal=", 7) == 0) raise(std::atoi(argv[i] + 7));
    if (std::strncmp(argv[i], "exit=", 5) == 0) return std::atoi(argv[i] + 5);
  }
  return 0;
}
