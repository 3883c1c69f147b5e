// A scratch installation tree for cases run by the built programs: laid out by cmake --install
// from the build tree into a short folder under /tmp (INI paths hold 64 characters), removed
// at the end. The programs run in its work folders, in batch, as the menu's batch runner runs them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qiro::integration::test {

namespace sfs = std::filesystem;

struct Outcome {
  int status = -1;      // exit status of the program
  std::string console;  // what it wrote on stdout and stderr
};

class InstalledTree {
 public:
  // Installs into /tmp/qiro-road-XXXXXX, or into a folder of that name below it; check ok().
  explicit InstalledTree(const std::string& below = "");
  ~InstalledTree();
  InstalledTree(const InstalledTree&) = delete;
  InstalledTree& operator=(const InstalledTree&) = delete;

  bool ok() const { return ok_; }
  const std::string& install_log() const { return log_; }
  const sfs::path& root() const { return root_; }
  bool has(const std::string& program) const;

  // A fresh work folder wrk/<name>.
  sfs::path work_folder(const std::string& name) const;
  // Runs ../../bin/<program> in the work folder with no input: with the argument "batch", or
  // with none (a menu run, as the menu's rows start the programs).
  Outcome run(const sfs::path& work, const std::string& program, bool batch = true) const;
  // Runs ../../bin/<program> at the console with the given answers as its input lines.
  Outcome run_console(const sfs::path& work, const std::string& program, const std::string& answers) const;
  // The value (path) of a key of an installed INI file.
  std::string ini_value(const std::string& ini, const std::string& key) const;

 private:
  sfs::path scratch_, root_;
  std::string log_;
  bool ok_ = false;
};

// Programs of the road that are built, in their order (TORVALE first).
std::vector<std::string> built_programs();

// Runs a shell command, returns its exit status and output.
Outcome shell(const std::string& command);

// Whole file as bytes.
std::string slurp(const sfs::path& p);
// Lines of a text file written by the system: every line must end in CR LF (crlf is false
// when one does not); the line ends are removed.
std::vector<std::string> crlf_lines(const sfs::path& p, bool& crlf);
void write_crlf(const sfs::path& p, const std::vector<std::string>& lines);
// The file of that name in the folder, whatever its letter case; empty when there is none.
sfs::path find_file(const sfs::path& folder, const std::string& name);
// Names of the regular files of a folder.
std::vector<std::string> file_names(const sfs::path& folder);

std::string rtrim(std::string s);
std::string lower(std::string s);
std::vector<std::string> words(const std::string& s);

}  // namespace qiro::integration::test
