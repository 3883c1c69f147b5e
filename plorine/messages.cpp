#include "plorine/messages.h"

#include "platform/stop.h"

namespace qiro::plorine {

LineChannel log_channel(State& st) { return channel_to(st.log); }

void say(State& st, const std::string& line) {
  st.con->write_line(line);
  if (st.log.is_open()) st.log.write_line(line);
}

void fatal(State& st, const std::vector<std::string>& lines) {
  for (const auto& l : lines) say(st, l);
  st.con->flush();
  if (st.log.is_open()) st.log.flush();
  stop_run(1);
}

std::string ask_line(State& st, const std::string& prompt, std::size_t width, const std::string& routine) {
  st.con->write(prompt);
  st.con->flush();
  const auto line = st.con->read_line();
  if (!line) {
    st.con->write_line("");
    fatal(st, {" **** FATAL ERROR in subr. " + routine + ": the console input ended",
               "      before an answer was given ****"});
  }
  return line->substr(0, std::min(width, line->size()));
}

}  // namespace qiro::plorine
