// Helpers shared by the model-file readers: locating a file through GetDir with its
// directory line, the read-error message, and growing the compartment model within its
// fixed sizes (a case beyond them stops with a message instead of overrunning a table).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "support/text.h"
#include "torvale/context.h"
#include "torvale/model_state.h"

namespace qiro::torvale {

// Locates a data file: a file of that name in the work folder, else by kind ("ini " the
// path TORVALE.INI gives under the name, "path" the full path given). With show set, the
// directory line with the label goes to the case log and the directory block. Returns the
// path to open.
std::string locate_model_file(RunContext& ctx, const std::string& name, const std::string& path,
                              const std::string& kind, const std::string& label, bool show);

// Directory line of a file given by its full path ("path" kind), written to the case log and
// the directory block as locate_model_file does with show set; returns the line.
std::string directory_line(RunContext& ctx, const std::string& path, const std::string& label);

// A trace line: to the case log in trace mode only.
void trace(RunContext& ctx, const std::string& line);
// A line to the case log (when open), in every run mode.
void log_line(RunContext& ctx, const std::string& line);
// A console record (its first column is the control column, not shown).
void console_line(RunContext& ctx, const std::string& line);

// A one-letter question at the console (AskChoice); a batch run takes the default and
// says so in the case log. End of input stops the run.
std::string ask_choice(RunContext& ctx, const std::string& question, const std::vector<std::string>& choices,
                       const std::string& dflt);
// Waits for Enter at the console; a batch run goes on at once and notes it in the case log.
void wait_enter(RunContext& ctx);

// A file that ends early or holds a field that cannot be read.
[[noreturn]] void read_error(RunContext& ctx, const std::string& routine, const std::string& path, int line,
                             const std::string& what);

// A model text file read line by line; every failure ends the run through read_error, naming
// the routine, the file and the current line.
// The largest transfer rate a model file may give, per day (a transit of under a millisecond);
// the fastest transfers of the biokinetic models are some 10^4 per day.
inline constexpr double kMaxRate = 1.0e8;

class ModelLines {
 public:
  // Opens the file under its trimmed name; stops when it cannot be opened.
  ModelLines(RunContext& ctx, const std::string& path, const std::string& routine);
  // The next line; stops with "end of file <where>" at the end of the file.
  std::string line(const std::string& where);
  // The next line, or nullopt at the end of the file.
  std::optional<std::string> maybe_line() { return in_.next(); }
  // A fixed-column integer or real field; stops with "<what> cannot be read".
  int number(const std::string& field, const std::string& what);
  float real(const std::string& field, const std::string& what);
  // A transfer rate (per day) read from a model file: stops with "<what> is negative" or "<what>
  // is above ..." unless 0 <= rate <= kMaxRate, so no rate can turn the solution into NaN.
  float rate(double value, const std::string& what);
  // Stops with the text at the current line.
  [[noreturn]] void fail(const std::string& what);
  int line_number() const { return in_.line_number(); }
  const std::string& path() const { return path_; }

 private:
  RunContext& ctx_;
  std::string path_, routine_;
  TextReader in_;
};

// Columns from..from+width-1 (1-based) of a line, blank-padded to width.
std::string columns(const std::string& line, int from, int width);
// Model name of a compartment field: letters lowered, inner blanks turned into "_", trimmed.
std::string model_name(const std::string& field);

// Index of name in compnam(1..ncomp) without regard to case, 0 when absent (also for ncomp 0).
int find_comp(const ModelState& model, const std::string& name);
// Appends name to compnam unless present; returns its index. Stops when the list is full
// (87 compartments besides the three sinks).
int add_comp(RunContext& ctx, ModelState& model, const std::string& name, const std::string& routine);
// Next transfer number (ntran + 1); stops beyond the 240 transfers of the model.
int next_transfer(RunContext& ctx, ModelState& model, const std::string& routine);
// Adds an age to the age grid unless present; stops beyond its 10 places.
void add_grid_age(RunContext& ctx, ModelState& model, int age, const std::string& routine);
// Index of name among the first n names of list (1-based), exact comparison of trimmed texts.
int find_exact(const std::array<std::string, kMaxComp + 1>& list, int n, const std::string& name);
// Appends name to member m's compartment row unless present (exact comparison); stops when full.
void add_row(RunContext& ctx, ModelState& model, int m, const std::string& name, const std::string& routine);
bool in_row(const ModelState& model, int m, const std::string& name);

// Rates at the file's ages brought onto the grid (linear in days, end values outside).
std::vector<float> onto_grid(const ModelState& model, const std::vector<int>& ages, const std::vector<float>& rates);

}  // namespace qiro::torvale
