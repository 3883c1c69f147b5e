/*
 * Sends HALBERN's messages to the console, the run log or both, as the run mode asks, and stops
 * the run on a fatal one; texts for the log are cut at "\n" into records.
 */
#include "halbern/state.h"

#include "platform/stop.h"

namespace qiro::halbern {
namespace {

template <class F>
void each_record(const std::string& text, F f) {
  // A trailing "\n" gives a last empty record: "a\n" is "a" and "", and an empty text is one empty
  // record.
  std::size_t start = 0;
  for (;;) {
    auto nl = text.find('\n', start);
    f(std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

bool stand_alone(const State& st) { return !st.BatchRun && !st.MenuRun; }

}  // namespace

void screen(State& st, const std::string& text) { st.msg.screen(text); }

void iscreen(State& st, const std::string& text) {
  if (!st.BatchRun) screen(st, text);
}

// In a batch or menu run the text is dropped while RunLog is not open.
void to_log(State& st, const std::string& text) {
  if (st.RunLog.is_open()) {
    each_record(text, [&](std::string_view r) { st.RunLog.write_line(r); });
    st.RunLog.flush();
  } else if (stand_alone(st)) {
    each_record(text, [&](std::string_view r) { st.con->write_line(r); });
    st.con->flush();
  }
}

void both(State& st, const std::string& text) {
  screen(st, text);
  if (!stand_alone(st)) to_log(st, text);
}

void fatal(State& st, const std::string& text) {
  st.msg.fatal(text, stand_alone(st) ? Sink::screen : Sink::both, "1");
}

}  // namespace qiro::halbern
