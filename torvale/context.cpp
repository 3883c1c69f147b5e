/*
 * Sends messages to the console and the case log, flushing an open log before fatal ends the run.
 */
#include "torvale/context.h"

#include "support/messages.h"

namespace qiro::torvale {

void report(RunContext& ctx, const std::vector<std::string>& lines) {
  const Messages msg{ctx.console, ctx.log};
  msg.both("");
  msg.write(Sink::both, lines);
  if (ctx.log && ctx.log->is_open()) ctx.log->flush();
}

void fatal(RunContext& ctx, const std::vector<std::string>& lines) {
  report(ctx, lines);
  stop();
}

}  // namespace qiro::torvale
