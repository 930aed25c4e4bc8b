/*
 * Checks what becomes of a task nobody awaits: an exception that escapes it ends as one line on
 * standard output, and a success prints nothing. The coroutines raise a shared counter just before
 * they finish or throw, which tells the test when to stop iterating the loop.
 */
#include "core/async/spawn.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/async/main_loop.h"
#include "core/utils/diagnostics.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

int ended = 0;

Task<void> failAtOnce() {
  ++ended;
  throw std::runtime_error("disco pieno");
  // Not reached, but it makes this function a coroutine. Without it the exception would leave the
  // call itself, before spawn had a task.
  co_return;
}

Task<int> failAfterATurn() {
  co_await nextTurn();
  ++ended;
  throw std::runtime_error("disco pieno");
}

Task<void> throwAnInt() {
  co_await nextTurn();
  ++ended;
  throw 42;
}

Task<std::string> succeed() {
  co_await nextTurn();
  ++ended;
  co_return "fatto";
}

TEST(SpawnTest, AnEscapedFailureBecomesOneDiagnosticLine) {
  struct Case {
    const char* name;
    void (*spawnIt)();
    const char* output;
  };
  const Case cases[] = {
      {"fails at once", [] { spawn(failAtOnce()); },
       "Orvane: attività in background fallita: disco pieno\n"},
      {"fails after a turn", [] { spawn(failAfterATurn()); },
       "Orvane: attività in background fallita: disco pieno\n"},
      {"throws no std::exception", [] { spawn(throwAnInt()); },
       "Orvane: attività in background fallita con un errore sconosciuto\n"},
      {"succeeds", [] { spawn(succeed()); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ended = 0;
    // Pushes out earlier output before the capture starts, so that it is not taken for this
    // case's.
    flushDebugPrint();
    ::testing::internal::CaptureStdout();
    c.spawnIt();
    bool finished = testing::iterateUntil([] { return ended == 1; });
    flushDebugPrint();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
    EXPECT_TRUE(finished);
  }
}

}  // namespace
}  // namespace orvane
