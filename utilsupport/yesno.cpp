/*
 * Asks a question on the screen and loops until the answer can be read as yes or no, repainting
 * the prompt in the same place each time.
 */
#include "utilsupport/yesno.h"

#include <cctype>
#include <string>

namespace qiro::util {

int YesNo(term::Screen& screen, std::string_view question, int row, int column, int dflt) {
  const std::string prompt = std::string(question) + (dflt == 1 ? " ([y]/n)   y" : " (y/[n])   n");
  std::size_t last_answer = 0;
  for (;;) {
    screen.write_at(row, column, prompt);
    // Blanks over what the last wrong answer left beyond the default letter.
    if (last_answer > 1) screen.print(std::string(last_answer - 1, ' '));
    // The default letter is the prompt's last character: column 5 and a length of 20 give column
    // 24.
    screen.locate(row, column + static_cast<int>(prompt.size()) - 1);
    const int limit = screen.cols() - screen.cursor_col() + 1;
    std::string answer = screen.read_line(limit > 0 ? limit : 1);
    last_answer = answer.size();
    if (answer.empty()) answer.assign(1, dflt == 1 ? 'Y' : 'N');
    const auto first = answer.find_first_not_of(' ');
    // An answer of blanks only matches neither letter, so it asks again instead of taking the
    // default.
    const char c = first == std::string::npos ? ' '
                                              : static_cast<char>(std::toupper(static_cast<unsigned char>(answer[first])));
    if (c == 'Y') return 1;
    if (c == 'N') return 0;
  }
}

}  // namespace qiro::util
