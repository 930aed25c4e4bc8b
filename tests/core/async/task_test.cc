/*
 * Checks two properties of awaiting a task: an exception thrown deep in a chain reaches the
 * awaiting parent, and a long run of awaits that finish at once does not deepen the stack. The
 * first test sends a failure through nested, shared and worker tasks. The second records frame
 * addresses in a StackSpan while a loop awaits its children. Both run with and without a
 * suspension at the start.
 */
#include "core/async/task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/async/main_loop.h"
#include "core/async/shared_task.h"
#include "core/async/worker.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using testing::runTask;

constexpr const char* kFailure = "fonte non raggiungibile";

template <typename T>
Task<T> failingLeaf(bool suspendFirst) {
  // The co_await makes this a coroutine even when the flag is false, so the exception belongs to
  // the task and does not leave the call.
  if (suspendFirst) co_await nextTurn();
  throw std::runtime_error(kFailure);
}

template <typename T>
Task<T> middle(bool suspendFirst) {
  co_return co_await failingLeaf<T>(suspendFirst);
}

template <typename T>
Task<void> awaitNested(bool suspendFirst) {
  co_await middle<T>(suspendFirst);
}

Task<void> awaitShared(bool suspendFirst) {
  SharedTask<std::string> shared(middle<std::string>(suspendFirst));
  co_await shared;
}

Task<void> awaitWorker(bool suspendFirst) {
  WorkerThread worker("orvane-test");
  if (suspendFirst) co_await nextTurn();
  // The return type is spelled out because a body that only throws would be deduced as void, and
  // the job is meant to have an int result.
  co_await runOn(worker, []() -> int { throw std::runtime_error(kFailure); });
}

TEST(TaskTest, FailuresReachTheAwaitingParent) {
  struct Case {
    const char* name;
    Task<void> (*awaitFailure)(bool suspendFirst);
  };
  const Case cases[] = {
      {"Task<int>", &awaitNested<int>},
      {"Task<void>", &awaitNested<void>},
      {"Task<std::string>", &awaitNested<std::string>},
      {"SharedTask", &awaitShared},
      {"runOn", &awaitWorker},
  };
  for (const auto& c : cases) {
    for (bool suspendFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (suspendFirst ? " after a suspension" : " at once"));
      try {
        runTask(c.awaitFailure(suspendFirst));
        ADD_FAILURE() << "no exception reached the parent";
      } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), kFailure);
      }
    }
  }
}

// Address of the caller's stack frame, to tell whether awaiting made the stack grow.
[[gnu::noinline]] std::uintptr_t stackDepth() {
  // noinline gives this function a frame of its own, so its address follows the depth of the
  // caller.
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

struct StackSpan {
  // The limits start reversed so that the first mark sets both. Their difference means something
  // only after at least one mark.
  std::uintptr_t lowest = UINTPTR_MAX;
  std::uintptr_t highest = 0;
  void mark() {
    auto depth = stackDepth();
    lowest = std::min(lowest, depth);
    highest = std::max(highest, depth);
  }
};

Task<int> finishedValue(StackSpan* span, int value) {
  span->mark();
  co_return value;
}

Task<void> finishedVoid(StackSpan* span) {
  span->mark();
  co_return;
}

Task<int> finishedNested(StackSpan* span, int value) {
  co_return co_await finishedValue(span, value);
}

Task<int> caughtFailure(StackSpan* span, int value) {
  try {
    co_await failingLeaf<void>(false);
  } catch (const std::runtime_error&) {
    // Marked inside the handler, so the depth is taken after the exception has travelled from the
    // child to here.
    span->mark();
  }
  co_return value;
}

enum class Child { kValue, kVoid, kNested, kCaughtFailure };

Task<std::int64_t> awaitMany(Child child, int count, bool suspendFirst, StackSpan* span) {
  if (suspendFirst) co_await nextTurn();
  // Needs 64 bits: 0 + 1 + ... + 99999 is 4999950000, more than a 32-bit int holds.
  std::int64_t sum = 0;
  for (int i = 0; i < count; ++i) {
    switch (child) {
      case Child::kValue:
        sum += co_await finishedValue(span, i);
        break;
      case Child::kVoid:
        co_await finishedVoid(span);
        // A void child gives nothing back, so i is added here and one expected total fits every
        // kind of child.
        sum += i;
        break;
      case Child::kNested:
        sum += co_await finishedNested(span, i);
        break;
      case Child::kCaughtFailure:
        sum += co_await caughtFailure(span, i);
        break;
    }
  }
  co_return sum;
}

TEST(TaskTest, LongLoopsOfFinishedAwaitsKeepTheStackFlat) {
  constexpr int kCount = 100000;
  struct Case {
    const char* name;
    Child child;
    int count;
  };
  const Case cases[] = {
      {"value", Child::kValue, kCount},
      {"void", Child::kVoid, kCount},
      {"nested", Child::kNested, kCount},
      {"caught failure", Child::kCaughtFailure, kCount / 10},
  };
  for (const auto& c : cases) {
    for (bool suspendFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (suspendFirst ? " after a suspension" : " at once"));
      StackSpan span;
      // The count is widened before the multiplication, as 100000 * 99999 would overflow a 32-bit
      // int.
      EXPECT_EQ(runTask(awaitMany(c.child, c.count, suspendFirst, &span)),
                std::int64_t{c.count} * (c.count - 1) / 2);
      // A few frames of difference at most; growth would be thousands of frames.
      EXPECT_LT(span.highest - span.lowest, 16u * 1024u);
    }
  }
}

}  // namespace
}  // namespace orvane
