#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/paths.h"

extern char** environ;

namespace qiro {

namespace {

// The terminal layer's hand-over, and the process group of the hidden child that runs now (0
// for none); the second is read by signal handlers.
std::atomic<TerminalHandover*> g_handover{nullptr};
std::atomic<pid_t> g_hidden_group{0};

// Start options common to every child: default signal dispositions, no blocked signals, only
// descriptors 0-2 inherited; a hidden child gets /dev/null and a session of its own.
class SpawnSetup {
 public:
  explicit SpawnSetup(bool hidden) {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setsigmask(&attr_, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (hidden) {
      flags |= POSIX_SPAWN_SETSID;
      posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_setflags(&attr_, flags);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The child's pid, or -1 when it could not be started.
  pid_t spawn(const std::string& path, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions_, &attr_, args.data(), environ) != 0) return -1;
    return pid;
  }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

int wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// While a shown child runs, Ctrl+C and Ctrl+\ reach it through the terminal; the caller lets
// them pass, as a shell does.
class IgnoreTerminalSignals {
 public:
  IgnoreTerminalSignals() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGINT, &ign, &old_int_);
    sigaction(SIGQUIT, &ign, &old_quit_);
  }
  ~IgnoreTerminalSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  IgnoreTerminalSignals(const IgnoreTerminalSignals&) = delete;
  IgnoreTerminalSignals& operator=(const IgnoreTerminalSignals&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The opener's path through PATH, or empty.
std::string find_in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view rest(path);
  while (true) {
    const auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir.assign(1, '.');
    const std::string candidate = dir + "/" + name;
    if (is_executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

}  // namespace

void set_terminal_handover(TerminalHandover* handover) { g_handover.store(handover); }

void end_hidden_child() noexcept {
  const pid_t group = g_hidden_group.load();
  if (group > 0) ::kill(-group, SIGTERM);
}

int RunAndWait(const std::vector<std::string>& argv, WindowMode mode) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<std::string> args = argv;
  const std::string path = fs::executable_path(argv[0]);
  args[0] = path;
  const bool hidden = mode == WindowMode::hidden;
  SpawnSetup setup(hidden);

  if (hidden) {
    const pid_t pid = setup.spawn(path, args);
    if (pid < 0) return -1;
    g_hidden_group.store(pid);  // the child leads a session and group of its own
    const int status = wait_for(pid);
    g_hidden_group.store(0);
    return status;
  }

  TerminalHandover* handover = g_handover.load();
  if (handover != nullptr) handover->release();
  int status = -1;
  {
    IgnoreTerminalSignals quiet;
    const pid_t pid = setup.spawn(path, args);
    if (pid >= 0) status = wait_for(pid);
  }
  if (handover != nullptr) handover->reclaim();
  return status;
}

bool OpenDocument(std::string_view path) {
  if (path.empty() || !fs::file_exists(path)) return false;
  const std::string opener = find_in_path("xdg-open");
  if (opener.empty()) return false;
  std::error_code ec;
  const std::string file = std::filesystem::absolute(fs::resolve(path), ec).lexically_normal().string();
  if (ec) return false;
  SpawnSetup setup(true);
  const pid_t pid = setup.spawn(opener, {"xdg-open", file});
  if (pid < 0) return false;
  // Reaped when it ends, so that no zombie stays behind; the caller does not wait.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace qiro
