/*
 * Checks how run_main turns each way a body can end here, a return value, a stop call or a stray
 * exception, into an exit status and text on standard output.
 */
#include "platform/stop.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace qiro::test {
namespace {

// Captures standard output while a body runs under run_main.
struct Outcome {
  int status;
  std::string shown;
};
Outcome run(const std::function<int()>& body) {
  std::ostringstream cap;
  auto* old = std::cout.rdbuf(cap.rdbuf());
  const int status = qiro::run_main(body);
  // The old buffer has to go back before cap is destroyed, or std::cout would be left pointing at
  // a dead buffer.
  std::cout.rdbuf(old);
  return {status, cap.str()};
}

TEST(Stop, RunMainTurnsStopsIntoExitStatus) {
  EXPECT_EQ(run([] { return 0; }).status, 0);
  const Outcome coded = run([]() -> int { qiro::stop_with_code("1"); });
  EXPECT_EQ(coded.status, 1);
  EXPECT_EQ(coded.shown, "1\n");
  const Outcome plain = run([]() -> int { qiro::stop_run(); });
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.shown, "");
  // A status passed to stop_run goes through unchanged, except 0.
  EXPECT_EQ(run([]() -> int { qiro::stop_run(3); }).status, 3);
  EXPECT_EQ(run([]() -> int { qiro::stop_run(0); }).status, 1);  // a fatal end is never success
}

TEST(Stop, AnUnexpectedErrorEndsTheRunWithAMessage) {
  const Outcome r = run([]() -> int { throw std::runtime_error("bad field"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.shown.find("bad field"), std::string::npos);
}

}  // namespace
}  // namespace qiro::test
