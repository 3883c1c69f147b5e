// The pending outputs of one run: every result file of the run is written under a temporary
// name in its own folder ("<name>.pending") and takes its real name only when the whole run has
// succeeded, so that a run that stops (bad input, a full disk, a kill) leaves every earlier
// result exactly as it was and no cut file is ever published.
//
// Usage:
//
//   qiro::PendingOutputs out;
//   qiro::PendingOutputs::remove_leftovers("sr90ha*");   // temporaries of a killed run of the case
//   qiro::TextWriter& act = out.create("sr90ha01.act");  // new file, empty
//   act.write_line(...);                                 // a failed write throws WriteError
//   out.close("sr90ha01.act");                           // optional; checked
//   ...
//   out.append("sr90ha01.act").write_line(...);          // reopened for appending
//   out.append("case.hdb").write_line(row);              // not started in this run: begins as a
//                                                        // copy of the published file, so rows add
//   out.publish();                                       // at the very end of a good run
//
// A stop (any exception) before publish() destroys the object, which discards every temporary.
// publish() closes every writer, checking each close, and only then renames them in the order
// they were started (a rename within one folder does not fail for want of space; should one fail
// all the same, the outputs renamed before it stay published and the rest are discarded); any
// failure throws WriteError naming the file as the caller named it. Logs that
// must record the failure itself (the case log, the batch log) are not pending outputs.
// Temporaries left by a killed run are removed by remove_leftovers at the start of the next run
// of that case; create() also replaces a leftover of the same name.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textfile.h"

namespace qiro {

class PendingOutputs {
 public:
  static constexpr std::string_view kSuffix = ".pending";

  PendingOutputs() = default;
  ~PendingOutputs();  // discards what was not published
  PendingOutputs(const PendingOutputs&) = delete;
  PendingOutputs& operator=(const PendingOutputs&) = delete;

  // Starts the output path as a new, empty file and returns its open writer (an output already
  // started in this run starts again). Throws WriteError when the temporary cannot be made.
  TextWriter& create(std::string_view path);
  // The open writer of an output for appending: an output of this run is reopened; one not
  // started in this run begins as a copy of the published file when there is one.
  TextWriter& append(std::string_view path);
  // Closes the writer of an output (checked); the output stays pending.
  void close(std::string_view path);
  // True when the output was started in this run.
  bool has(std::string_view path) const;
  // The temporary file of a started output (for reading back what was written), else "".
  std::string temp_path(std::string_view path) const;
  // Gives up one output: its temporary is removed and its published file left as it is.
  void drop(std::string_view path);

  // Closes every output (checked) and gives each its real name. Throws WriteError.
  void publish();
  // Removes every temporary; the published files stay as they were.
  void discard();

  // Removes the temporaries that match a file pattern ("sr90ha*", "*dl.see", "dat\x*"), left by
  // a run that was killed; returns how many.
  static int remove_leftovers(std::string_view pattern);

 private:
  struct Output {
    std::string name;   // as the caller gave it, for messages
    std::string final;  // system path of the real name
    std::string temp;   // system path of the temporary
    TextWriter writer;
  };
  Output* find(std::string_view path) const;
  Output& start(std::string_view path);
  std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace qiro
