/*
 * Routes a run's text to the console and the log through a message sink built anew for each call
 * from the State's console and log. BatchRun silences the console in progress and iscreen but not
 * in the other routines.
 */
#include "gundra/state.h"

#include "platform/fortran_format.h"

namespace qiro::gundra {

Messages messages(State& st) { return Messages{st.con, &st.log}; }

void screen(State& st, const std::string& text) { messages(st).screen(text); }

void to_log(State& st, const std::string& text) { messages(st).to_log(text); }

void both(State& st, const std::string& text) { messages(st).both(text); }

void log_then_screen(State& st, const std::string& text) {
  to_log(st, text);
  screen(st, text);
}

void fatal(State& st, const std::string& text, Sink sink) { messages(st).fatal(text, sink, "1"); }

void progress(State& st, const std::string& text) {
  if (!st.BatchRun) screen(st, text);
  to_log(st, text);
}

void iscreen(State& st, const std::string& text) {
  if (!st.BatchRun) screen(st, text);
}

// Under (6X,1P,8E10.3), ten values give two records, of eight and two.
std::string value_records(const std::string& format, const std::vector<float>& values) {
  if (values.empty()) return std::string();
  std::vector<ff::Item> items(values.begin(), values.end());
  std::string out;
  for (auto& r : ff::write_records(format, items)) out += "\n" + r;
  return out;
}

}  // namespace qiro::gundra
