#include "torvale/timegrid.h"

#include <algorithm>
#include <optional>

#include "platform/fortran_format.h"
#include "platform/stop.h"
#include "platform/textfile.h"
#include "torvale/modelfile.h"

namespace qiro::torvale {

namespace {

[[noreturn]] void bad_file(RunContext& ctx, const std::string& routine, const std::string& what,
                           const std::string& path) {
  fatal(ctx, {" **** FATAL ERROR in subr. " + routine + ": " + what,
              "      file \"" + path + "\" ****"});
}

}  // namespace

double step_length(const StepTable& st, int i) {
  if (st.D[1] != 0.0) return st.D[1];
  if (i <= st.N[2]) return st.D[2];
  if (i <= st.N[3]) return st.D[3];
  if (i <= st.N[4]) return st.D[4];
  if (i <= st.N[5]) return st.D[5];
  return st.D[6];
}

StepTable read_step_table(RunContext& ctx, const std::string& path) {
  TextReader in;
  if (!in.open(path)) bad_file(ctx, "TIMIN", "unable to open the step table", path);
  ff::RecordSource next = [&in]() { return in.next(); };
  StepTable st;
  int got_d = 0, got_n = 0;
  try {
    got_d = ff::read_list(next, {&st.D[1], &st.D[2], &st.D[3], &st.D[4], &st.D[5], &st.D[6]});
    // The step counts start on the line after the step lengths.
    got_n = ff::read_list(next, {&st.N[1], &st.N[2], &st.N[3], &st.N[4], &st.N[5]});
  } catch (const ff::FormatError&) {
    bad_file(ctx, "TIMIN", "unreadable value in the step table", path);
  }
  if (got_d < 6 || got_n < 5) bad_file(ctx, "TIMIN", "the step table ends early", path);
  if (st.N[1] < 0) bad_file(ctx, "TIMIN", "negative number of steps in the step table", path);
  for (int k = 1; k <= 6; ++k) {
    if (st.D[k] < 0.0) bad_file(ctx, "TIMIN", "negative step length in the step table", path);
  }
  if (st.D[1] == 0.0) {
    // Every step that is taken needs a positive length.
    for (int k = 2; k <= 6; ++k) {
      const int first = k == 2 ? 1 : st.N[k - 1] + 1;
      const int lastk = k == 6 ? st.N[1] : std::min(st.N[k], st.N[1]);
      if (first <= lastk && st.D[k] <= 0.0)
        bad_file(ctx, "TIMIN", "zero step length in the step table", path);
    }
  }
  if (ctx.trace) {
    std::string l = "TIMIN: delta =";
    for (int k = 1; k <= 6; ++k) l += ff::fmt("(1PE10.2)", st.D[k]);
    log_line(ctx, l);
    l = " Number of cycles =";
    for (int k = 1; k <= 5; ++k) l += ff::fmt("(I6)", st.N[k]);
    log_line(ctx, l);
  }
  return st;
}

OutputTimes read_output_times(RunContext& ctx, const std::string& path, int& NumWrt) {
  const int limit = NumWrt;
  TextReader in;
  if (!in.open(path)) bad_file(ctx, "WRITIM", "unable to open the output time list", path);
  OutputTimes out;
  std::string line;
  bool started = false, ended = false;
  while (in.read_line(line)) {
    line.resize(std::min<std::size_t>(line.size(), 80));
    if (!started) {
      started = line.compare(0, 5, "START") == 0;
      continue;
    }
    if (line.compare(0, 3, "END") == 0) {
      ended = true;
      break;
    }
    float t = 0.0f;
    int got = 0;
    try {
      got = ff::read_list_from(line, t);
    } catch (const ff::FormatError&) {
      got = 0;
    }
    if (got < 1) bad_file(ctx, "WRITIM", "unreadable time in line " + std::to_string(in.line_number()), path);
    if (out.count() == limit) {
      fatal(ctx, {" Error: Number of times in WRITIM.DAT exceeds the program dimensions.",
                  ff::fmt("(A,I4)", " Maximum number of time is", limit)});
    }
    if (out.count() > 0 && !(t > out.T_out.back()))
      bad_file(ctx, "WRITIM", "the output times do not ascend in line " + std::to_string(in.line_number()), path);
    out.T_out.push_back(t);
  }
  // Without its START line the list would give no output time at all and a run with no results.
  if (!started) bad_file(ctx, "WRITIM", "no line begins with START in the output time list", path);
  // A list cut before its END line would end every activity file early, and with it the
  // committed doses integrated from them.
  if (!ended) bad_file(ctx, "WRITIM", "the output time list ends before its END line", path);
  NumWrt = out.count();
  if (ctx.trace) {
    std::string l;
    for (int k = 1; k <= NumWrt; ++k) {
      l += ff::fmt("(I3,1PE10.2)", k, out.T_out[k]);
      if (k % 6 == 0 || k == NumWrt) {
        log_line(ctx, l);
        l.clear();
      }
    }
  }
  return out;
}

// The time grids are located like every data file; their directory lines are those of the
// main program's provenance block, so nothing is written here.
StepTable TIMIN(RunContext& ctx) {
  const std::string path = locate_model_file(ctx, "timin.dat", "", "ini ", "Computational times read from:", false);
  return read_step_table(ctx, path);
}

OutputTimes WRITIM(RunContext& ctx, int& NumWrt) {
  const std::string path = locate_model_file(ctx, "writim.dat", "", "ini ", "Writing times read from:", false);
  return read_output_times(ctx, path, NumWrt);
}

}  // namespace qiro::torvale
