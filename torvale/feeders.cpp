/*
 * Turns the transfer table irmatrix into flow lists per compartment and writes the rates held in
 * trate to the case log. FEEDERS has to run after the table is filled, because it rebuilds
 * model.flows from nothing out of irmatrix[donor][receiver], where 0 means no transfer. With
 * tracing on, it then logs each compartment's donors through the wrapping helpers. DUMPRATE reads
 * irmatrix and trate directly and so does not depend on those lists; dump_start_column picks its
 * first age column.
 */
#include "torvale/feeders.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fortran_format.h"
#include "support/messages.h"
#include "support/text.h"

namespace qiro::torvale {

namespace {

void write_log(RunContext& ctx, const std::string& line) {
  if (ctx.log && ctx.log->is_open()) ctx.log->write_line(line);
}

// Log first, then console, as the flow-list messages are given.
[[noreturn]] void too_many(RunContext& ctx, const std::string& first) {
  const std::string second = " Fatal error, please check biokinetic files.";
  write_log(ctx, first);
  write_log(ctx, second);
  if (ctx.log && ctx.log->is_open()) ctx.log->flush();
  if (ctx.console) {
    ctx.console->write_record(first);
    ctx.console->write_record(second);
    ctx.console->flush();
  }
  stop();
}

// Lines of fields, at most per_line fields a line, the first line after head, the others bare;
// sep stands between fields (a trailing skip writes nothing at the end of a line).
void write_wrapped(RunContext& ctx, const std::string& head, const std::vector<std::string>& fields,
                   const std::string& sep, int per_line) {
  std::string line = head;
  int on_line = 0;
  for (const auto& f : fields) {
    // The test stands before the field is added, so a new line starts only when a field is left
    // for it: 45 fields give lines of 20, 20 and 5, and exactly 20 give one line.
    if (on_line == per_line) {
      write_log(ctx, line);
      line.clear();
      on_line = 0;
    }
    if (on_line > 0) line += sep;
    line += f;
    ++on_line;
  }
  write_log(ctx, line);
}

void trace_feeders(RunContext& ctx, const ModelState& model) {
  write_log(ctx, "Compartment: feeders -->");
  for (int j = 1; j <= model.ncomp; ++j) {
    const auto& in = model.flows.inflow[j];
    const std::string head = " " + pad(model.compnam[j], 10) + "  :";
    if (in.empty()) {
      write_log(ctx, head);
      continue;
    }
    std::vector<std::string> names, numbers, rates;
    for (int d : in) {
      // The inflow list holds donors, not transfer numbers, so the number is looked up again in
      // the table.
      const int t = model.irmatrix[d][j];
      names.push_back(pad(model.compnam[d], 10));
      numbers.push_back(ff::fmt("(I5)", t));
      rates.push_back(ff::fmt("(1PE8.1)", model.trate[t][1][1]));
    }
    write_wrapped(ctx, head, names, " ", 20);
    // Thirteen blanks and the colon are as wide as the head of the names line (1 + 10 + 3).
    write_wrapped(ctx, std::string(13, ' ') + ":", numbers, "   ", 20);
    write_wrapped(ctx, std::string(13, ' ') + ":", rates, "", 20);
  }
}

}  // namespace

void FEEDERS(RunContext& ctx, ModelState& model) {
  FlowLists& fl = model.flows;
  fl = FlowLists{};
  for (int i = 1; i <= model.ncomp; ++i) {
    for (int j = 1; j <= model.ncomp; ++j) {
      const int t = model.irmatrix[i][j];
      if (t == 0) continue;
      // Tested before the push, so a list may hold exactly mtran entries.
      if (static_cast<int>(fl.outflow[i].size()) == mtran)
        too_many(ctx, " The number of outflows from " + model.compnam[i] + " exceeds mtran!");
      fl.outflow[i].push_back(t);
    }
    fl.ntransfers += static_cast<int>(fl.outflow[i].size());
  }
  // Donors enter in ascending number. The solver adds inflows in this order, so another order
  // could change the last bits of its results.
  for (int j = 1; j <= model.ncomp; ++j) {
    for (int i = 1; i <= model.ncomp; ++i) {
      if (model.irmatrix[i][j] == 0) continue;
      if (static_cast<int>(fl.inflow[j].size()) == mtran)
        too_many(ctx, " The number of inflows into " + model.compnam[j] + " exceeds mtran!");
      fl.inflow[j].push_back(i);
    }
  }
  if (ctx.trace) trace_feeders(ctx, model);
}

int dump_start_column(const ModelState& model, int age) {
  const int n = model.nagegrid;
  // With an empty grid DUMPRATE gets start 1 and last 0, and so writes no age columns.
  if (n <= 0) return 1;
  if (age >= model.agegrid[n]) return n;
  if (age <= model.agegrid[1]) return 1;
  int col = 1;
  for (int k = 1; k <= n; ++k) {
    // Relies on ascending ages and keeps the last one not above the age: for a grid of 100, 365
    // and 1825 days, age 400 gives column 2.
    if (model.agegrid[k] <= age) col = k;
  }
  return col;
}

void DUMPRATE(RunContext& ctx, const ModelState& model, const Chain& chain, int age) {
  const int n = model.nagegrid;
  const int start = dump_start_column(model, age);
  const int last = std::min(n, start + 9);  // at most 10 columns
  for (int m = 1; m <= chain.nspec; ++m) {
    write_log(ctx, "");
    std::string head = "Nuclide: " + chain.name[m] + " Age(d)-->" + std::string(9, ' ');
    for (int k = start; k <= last; ++k) {
      // Four blanks and the six-wide age make 10 characters, the width of one rate field below.
      if (k > start) head += "    ";
      head += ff::fmt("(I6)", model.agegrid[k]);
    }
    write_log(ctx, head);
    write_log(ctx, ff::fmt("(A,I4)", " Number of compartments =", model.ncomp));
    for (int i = 1; i <= kMaxComp; ++i) {
      for (int j = 1; j <= kMaxComp; ++j) {
        const int t = model.irmatrix[i][j];
        if (t == 0) continue;
        float sum = 0.0f;
        // Sums to the end of the grid, not just over the printed columns, so a transfer that
        // starts later is still listed.
        for (int k = start; k <= n; ++k) sum += model.trate[t][k][m];
        if (!(sum > 0.0f)) continue;
        std::string line = pad(model.compnam[i], 10) + ff::fmt("(A,I2,A)", "(", i, ")--> ") +
                           pad(model.compnam[j], 10) + ff::fmt("(A,I2,A)", "(", j, ") ");
        for (int k = start; k <= last; ++k) line += ff::fmt("(1PE10.3)", model.trate[t][k][m]);
        write_log(ctx, line);
      }
    }
  }
}

}  // namespace qiro::torvale
