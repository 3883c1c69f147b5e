// Next-word parser of blank-separated input.
#pragma once
#include <string>

namespace qiro::util {

// The characters of text up to its first blank; they are removed from text together with the
// blanks that follow them. Only the blank separates words (a tab does not). A text that begins
// with a blank gives an empty word and loses its leading blanks, so the next call returns the
// first word; an empty text gives an empty word.
std::string NextWord(std::string& text);

}  // namespace qiro::util
