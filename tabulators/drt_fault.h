// What is wrong with a dose-rate file the tabulators could not read, as a clause of their
// message ("File X cannot be read: <clause>").
#pragma once
#include <string>

#include "support/drtread.h"

namespace qiro::tab {

inline std::string drt_fault_text(const drtfile::DrtError& e) {
  using Kind = drtfile::DrtError::Kind;
  switch (e.kind) {
    case Kind::cannot_open: return "it cannot be opened";
    case Kind::no_dir_end: return "no line \"END DIRECTORY\" in its head";
    case Kind::bad_counts: return "its counts record cannot be read";
    case Kind::bad_intake_mode: return "its intake letter is not g, h or j";
    case Kind::bad_intake: return "its intake record cannot be read";
    case Kind::no_header_end: return "no line \"END HEADER RECORDS\"";
    case Kind::ended_early: return "it ends inside its dose-rate tables";
    default: return "a number in line " + std::to_string(e.line) + " cannot be read";
  }
}

}  // namespace qiro::tab
