// A TORVALE run context on string streams, and the decay fixtures of tests/support.
#pragma once
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/textfile.h"
#include "tests/support/decay_fixture.h"
#include "torvale/context.h"

namespace qiro::torvale::test {

using qiro::decay::test::fixture;
using qiro::decay::test::index_file;
using qiro::decay::test::IndexRow;
using qiro::decay::test::Scratch;

// A run context whose console reads from `input` and writes to `out`; log optional.
struct TestRun {
  std::istringstream in;
  std::ostringstream out;
  Console console{in, out};
  TextWriter log;
  torvale::RunContext ctx;
  explicit TestRun(const std::string& input = "", bool batch = false) : in(input) {
    ctx.console = &console;
    ctx.batch = batch;
  }
  void open_log(const std::string& path) {
    log.open(path, TextWriter::Mode::create);
    ctx.log = &log;
  }
};

}  // namespace qiro::torvale::test
