/*
 * Installs the CMake build into a temporary directory and runs the installed programs there
 * through the shell, capturing their output and exit status. Runs start in a folder under wrk, so
 * programs are reached by the relative path ../../bin. The text helpers read and write the files
 * around a run, treating CRLF line ends explicitly and matching names without regard to case.
 */
#include "tests/integration/road_tree.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace qiro::integration::test {

Outcome shell(const std::string& command) {
  Outcome r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.console.append(buf.data(), n);
  const int rc = pclose(p);
  // An exit code of 3 gives 3, while -1 means the shell itself did not exit normally.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

std::vector<std::string> built_programs() { return words(QIRO_ROAD_PROGRAMS); }

InstalledTree::InstalledTree(const std::string& below) {
  char tmpl[] = "/tmp/qiro-road-XXXXXX";
  // mkdtemp fills in the X's in place, hence the writable array. On failure scratch_ stays empty
  // and the destructor removes nothing.
  if (!mkdtemp(tmpl)) return;
  scratch_ = tmpl;
  // scratch_ is kept apart from root_ so that cleanup removes the whole temporary directory even
  // when the prefix lies deeper.
  root_ = below.empty() ? scratch_ : scratch_ / below;
  const Outcome r = shell(std::string("'") + QIRO_CMAKE + "' --install '" + QIRO_BINARY_DIR + "' --prefix '" +
                      root_.string() + "'");
  log_ = r.console;
  ok_ = r.status == 0 && sfs::is_directory(root_ / "wrk" / "work");
}

InstalledTree::~InstalledTree() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!scratch_.empty()) sfs::remove_all(scratch_, ec);
}

bool InstalledTree::has(const std::string& program) const {
  return sfs::exists(root_ / "bin" / program);
}

sfs::path InstalledTree::work_folder(const std::string& name) const {
  const sfs::path w = root_ / "wrk" / name;
  std::error_code ec;
  // Leftovers of an earlier run under the same name are wiped, so each call hands back an empty
  // folder.
  sfs::remove_all(w, ec);
  sfs::create_directories(w);
  return w;
}

Outcome InstalledTree::run(const sfs::path& work, const std::string& program, bool batch) const {
  // Input from /dev/null means a program that reads stdin meets end of file instead of blocking
  // the test.
  return shell("cd '" + work.string() + "' && ../../bin/" + program + (batch ? " batch" : "") + " < /dev/null");
}

Outcome InstalledTree::run_console(const sfs::path& work, const std::string& program, const std::string& answers) const {
  const sfs::path input = work / "answers.txt";
  {
    // The inner scope closes and flushes the stream before the shell opens the file.
    std::ofstream out(input, std::ios::binary);
    out << answers;
  }
  Outcome r = shell("cd '" + work.string() + "' && ../../bin/" + program + " < answers.txt");
  sfs::remove(input);
  return r;
}

std::string InstalledTree::ini_value(const std::string& ini, const std::string& key) const {
  bool crlf = false;
  // A missing ini file gives an empty path, hence no lines and an empty result.
  for (const auto& line : crlf_lines(find_file(root_ / "ini", ini), crlf)) {
    const auto w = words(line);
    if (w.size() < 2 || lower(w[0]) != lower(key)) continue;
    std::string v = w[1];
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') v = v.substr(1, v.size() - 2);
    return v;
  }
  return "";
}

std::string slurp(const sfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets crlf only if every line ends in CRLF; "a\r\nb\n" yields a and b with crlf false, and an
// empty file leaves it true.
std::vector<std::string> crlf_lines(const sfs::path& p, bool& crlf) {
  const std::string text = slurp(p);
  std::vector<std::string> lines;
  crlf = true;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      crlf = false;
      lines.push_back(text.substr(at));
      break;
    }
    std::string line = text.substr(at, end - at);
    if (line.empty() || line.back() != '\r')
      crlf = false;
    else
      line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

void write_crlf(const sfs::path& p, const std::vector<std::string>& lines) {
  std::ofstream out(p, std::ios::binary);
  for (const auto& l : lines) out << l << "\r\n";
}

sfs::path find_file(const sfs::path& folder, const std::string& name) {
  std::error_code ec;
  // With ec, an unreadable folder yields no entries rather than an exception.
  for (const auto& e : sfs::directory_iterator(folder, ec))
    if (e.is_regular_file() && lower(e.path().filename().string()) == lower(name)) return e.path();
  return {};
}

std::vector<std::string> file_names(const sfs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : sfs::directory_iterator(folder))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  // Directory order is unspecified, so sorting makes listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string lower(std::string s) {
  // The unsigned char cast matters because tolower is undefined for negative values other than
  // EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace qiro::integration::test
