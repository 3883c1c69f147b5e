#include "torvale/context.h"

#include "platform/stop.h"

namespace qiro::torvale {

void report(RunContext& ctx, const std::vector<std::string>& lines) {
  if (ctx.console) {
    // Console records carry a control column that is not shown; the log keeps it as text.
    ctx.console->write_record(" ");
    for (const auto& l : lines) ctx.console->write_record(l);
    ctx.console->flush();
  }
  if (ctx.log && ctx.log->is_open()) {
    ctx.log->write_line("");
    for (const auto& l : lines) ctx.log->write_line(l);
    ctx.log->flush();
  }
}

void fatal(RunContext& ctx, const std::vector<std::string>& lines) {
  report(ctx, lines);
  stop_run(1);
}

}  // namespace qiro::torvale
