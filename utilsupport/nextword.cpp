/*
 * Takes the front word off a string in place, so repeated calls walk through a line until it is
 * empty.
 */
#include "utilsupport/nextword.h"

namespace qiro::util {

std::string NextWord(std::string& text) {
  const auto blank = text.find(' ');
  std::string word = text.substr(0, blank);
  if (blank == std::string::npos) {
    text.clear();
    return word;
  }
  const auto next = text.find_first_not_of(' ', blank);
  text.erase(0, next == std::string::npos ? text.size() : next);
  return word;
}

}  // namespace qiro::util
