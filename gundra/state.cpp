#include "gundra/state.h"

#include "platform/fortran_format.h"

namespace qiro::gundra {
namespace {

template <class F>
void each_record(const std::string& text, F f) {
  std::size_t start = 0;
  for (;;) {
    auto nl = text.find('\n', start);
    f(std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

}  // namespace

void screen(State& st, const std::string& text) {
  each_record(text, [&](std::string_view r) { st.con->write_record(r.empty() ? std::string_view(" ") : r); });
  st.con->flush();
}

void to_log(State& st, const std::string& text) {
  if (!st.log.is_open()) return;
  each_record(text, [&](std::string_view r) { st.log.write_line(r); });
}

void both(State& st, const std::string& text) {
  screen(st, text);
  to_log(st, text);
}

void log_then_screen(State& st, const std::string& text) {
  to_log(st, text);
  screen(st, text);
}

void progress(State& st, const std::string& text) {
  if (!st.BatchRun) screen(st, text);
  to_log(st, text);
}

void iscreen(State& st, const std::string& text) {
  if (!st.BatchRun) screen(st, text);
}

std::string value_records(const std::string& format, const std::vector<float>& values) {
  if (values.empty()) return std::string();
  std::vector<ff::Item> items(values.begin(), values.end());
  std::string out;
  for (auto& r : ff::write_records(format, items)) out += "\n" + r;
  return out;
}

}  // namespace qiro::gundra
