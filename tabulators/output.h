// Publishing a tabulator's output file: written under a temporary name and renamed only when
// every line is written, so a failed write leaves no cut file and an earlier table as it was.
#pragma once
#include <string>
#include <vector>

#include "platform/pending_outputs.h"

namespace qiro::tab {

// Writes the lines to the file name; false (error says why) when it could not be written.
inline bool write_output(const std::string& name, const std::vector<std::string>& lines, std::string& error) {
  try {
    PendingOutputs out;
    TextWriter& w = out.create(name);
    for (const auto& l : lines) w.write_line(l);
    out.publish();
    return true;
  } catch (const WriteError& e) {
    error = e.what();
    return false;
  }
}

}  // namespace qiro::tab
