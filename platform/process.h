// Starting other programs and opening documents.
//
// RunAndWait starts a program from an argument list, never through a shell, and waits for its
// end:
//
//   int status = qiro::RunAndWait({"..\\..\\bin\\torvale.exe"}, qiro::WindowMode::shown);
//   qiro::RunAndWait({"..\\..\\bin\\gundra.exe", "batch"}, qiro::WindowMode::hidden);
//   qiro::OpenDocument("..\\..\\man\\RARUVAV.PDF");
//
// argv[0] names the program as the programs write it: "\" or "/" separators, any letter case,
// with or without ".exe" (fs::executable_path). The child runs in the caller's current folder
// with the caller's environment, file descriptors 0, 1 and 2 only, and default signal
// dispositions.
// - shown: in the same terminal. The screen is handed to the child (the terminal back in the
//   modes it had before the screen program started) and taken back when it ends; Ctrl+C ends
//   the child only. The child's last screen stays visible until the caller next draws (a key
//   wait shows it); then the whole shadow is painted again.
// - hidden: standard input, output and error on /dev/null, in a session of its own; when the
//   caller is ended by a signal, the child's process group is ended first.
// The result is the child's exit status (0..255), 128 + the signal number when a signal ended
// it, or -1 at once, silently, when the program could not be started.
//
// OpenDocument opens a file with the desktop's opener (xdg-open, found through PATH) given the
// file's absolute path, hidden, without waiting; the opener is reaped when it ends. Nothing
// happens, silently, when the file or the opener is missing. The result says whether an opener
// was started.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qiro {

enum class WindowMode { shown, hidden };

int RunAndWait(const std::vector<std::string>& argv, WindowMode mode);
bool OpenDocument(std::string_view path);

// The terminal layer registers itself here so that a shown child gets the terminal: release()
// before the child starts, reclaim() after it ended (the terminal's modes back, the screen
// repainted at the next draw). Without a registered hand-over the terminal is left as it is.
class TerminalHandover {
 public:
  virtual ~TerminalHandover() = default;
  virtual void release() = 0;
  virtual void reclaim() = 0;
};
void set_terminal_handover(TerminalHandover* handover);

// Ends the process group of a running hidden child (SIGTERM). Safe to call from a signal
// handler; does nothing when no hidden child runs.
void end_hidden_child() noexcept;

}  // namespace qiro
