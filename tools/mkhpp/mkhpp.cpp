// Makes a help page (.hpp) from its text source: every line blank-padded to 72 characters
// and ended by CR LF, so that the help viewer reads the page by record number (74 bytes a
// record). A line over 72 characters, a tab or a byte above 127 is refused, naming file and
// line, and no page is written.
//   mkhpp <source.txt> <page.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr std::size_t kWidth = 72;

// Why a source line cannot be a help record; empty when it can.
std::string line_fault(const std::string& line) {
  for (unsigned char c : line) {
    if (c == '\t') return "a tab (write blanks instead)";
    if (c > 127) return "a character outside ASCII";
  }
  if (line.size() > kWidth) return "more than 72 characters (" + std::to_string(line.size()) + ")";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkhpp <source.txt> <page.hpp>\n";
    return 2;
  }
  const std::string source = argv[1], page = argv[2];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source << ": cannot be opened\n";
    return 1;
  }
  std::string records, line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string fault = line_fault(line);
    if (!fault.empty()) {
      std::cerr << source << ":" << number << ": " << fault << "\n";
      return 1;
    }
    records += line + std::string(kWidth - line.size(), ' ') + "\r\n";
  }
  const std::string temp = page + ".tmp";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) {
    std::perror(temp.c_str());
    return 1;
  }
  const bool written = std::fwrite(records.data(), 1, records.size(), out) == records.size();
  if (std::fclose(out) != 0 || !written || std::rename(temp.c_str(), page.c_str()) != 0) {
    std::perror(page.c_str());
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
