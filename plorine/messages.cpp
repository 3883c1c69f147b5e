#include "plorine/messages.h"

#include "support/messages.h"

namespace qiro::plorine {

LineChannel log_channel(State& st) { return channel_to(st.log); }

// PLORINE's texts are shown as they stand: each console record gets a blank control column.
void say(State& st, const std::string& line) {
  st.msg.write(Sink::screen, " " + line);
  st.msg.write(Sink::log, line);
}

void fatal(State& st, const std::vector<std::string>& lines) {
  for (const auto& l : lines) say(st, l);
  if (st.log.is_open()) st.log.flush();
  stop();
}

std::string ask_line(State& st, const std::string& prompt, std::size_t width, const std::string& routine) {
  st.con->write(prompt);
  st.con->flush();
  const auto line = st.con->read_line();
  if (!line) {
    st.con->write_line("");
    fatal(st, {fatal_in(routine, "the console input ended"), "      before an answer was given ****"});
  }
  return line->substr(0, std::min(width, line->size()));
}

}  // namespace qiro::plorine
