// Fixed-width text helpers: the files and messages of VESTIN are laid out in columns.
#pragma once
#include <cstdio>
#include <string>

#include "support/text.h"

namespace qiro::vestin {

using qiro::cols;
using qiro::lower;
using qiro::marked;
using qiro::pad;
using qiro::rtrim;
using qiro::upper;

// An integer right-justified in width columns; a value that does not fit widens the field.
inline std::string ifield(int v, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*d", width, v);
  return b;
}

}  // namespace qiro::vestin
