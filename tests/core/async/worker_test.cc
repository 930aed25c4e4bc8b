/*
 * Checks that a WorkerThread runs jobs on its own thread in the order they were posted, takes
 * owning values as arguments, and finishes the posted jobs before it is destroyed. Coroutines on
 * the main thread hand over jobs with runOn and resume with the result; the destruction test uses
 * post directly, which needs no loop.
 */
#include "core/async/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/test_loop.h"

namespace orvane {
namespace {

// The worker writes ran and allOnWorker under the mutex. The test reads them without it, after
// every caller is done.
struct Journal {
  std::vector<int> posted;  // main thread only
  std::mutex mutex;
  std::vector<int> ran;
  bool allOnWorker = true;
};

Task<void> postJobs(WorkerThread* worker, Journal* journal, int caller, int count) {
  for (int i = 0; i < count; ++i) {
    // Labels stay distinct between callers while count is at most 1000: caller 2 uses 2000 to 2049
    // here.
    int label = caller * 1000 + i;
    // runOn posts as soon as it suspends, before any other caller can run.
    journal->posted.push_back(label);
    int echoed = co_await runOn(*worker, [worker, journal, label] {
      std::lock_guard lock(journal->mutex);
      journal->ran.push_back(label);
      if (!worker->isCurrentThread()) journal->allOnWorker = false;
      return label;
    });
    EXPECT_EQ(echoed, label);
  }
}

TEST(WorkerTest, JobsOfConcurrentCallersRunOnTheWorkerInPostingOrder) {
  WorkerThread worker("orvane-test");
  Journal journal;
  std::vector<std::shared_ptr<testing::Outcome<void>>> callers;
  for (int caller = 1; caller <= 4; ++caller) {
    callers.push_back(testing::start(postJobs(&worker, &journal, caller, 50)));
  }
  ASSERT_TRUE(testing::iterateUntil([&] { return testing::allDone(callers); }));
  for (const auto& caller : callers) EXPECT_FALSE(caller->error);
  EXPECT_EQ(journal.ran.size(), 200u);
  EXPECT_EQ(journal.ran, journal.posted);
  EXPECT_TRUE(journal.allOnWorker);
}

std::string joinWords(std::string first, const std::vector<std::string>& rest) {
  for (const auto& word : rest) first += " " + word;
  return first;
}

struct Counter {
  std::size_t total = 0;
  std::size_t add(std::string text) { return total += text.size(); }
};

// Owning values go to the worker as arguments, never inside the co_await's lambda.
Task<std::string> handOwningValues(WorkerThread* worker, Counter* counter) {
  std::vector<std::string> rest(2, std::string(40, 'b'));
  // The length is 40 + 2 * (1 + 40) = 122, each word of rest adding a space.
  std::string joined = co_await runOn(*worker, &joinWords, std::string(40, 'a'), rest);
  // For a member function the object comes first among the arguments, as a pointer, and must live
  // until the job has run.
  std::size_t total = co_await runOn(*worker, &Counter::add, counter, std::move(joined));
  co_return std::to_string(total);
}

// Turns a refused runOn call into false instead of a compile error, so the refusal itself can be
// asserted.
template <typename Function>
concept RunnableOnWorker = requires(WorkerThread& worker, Function function) {
  runOn(worker, std::move(function));
};
// g++ 12 would destroy such a lambda twice inside the co_await: it is refused.
static_assert(!RunnableOnWorker<decltype([text = std::string()] { return text; })>);
static_assert(RunnableOnWorker<decltype([number = 1] { return number; })>);

TEST(WorkerTest, OwningValuesTravelAsArguments) {
  WorkerThread worker("orvane-test");
  Counter counter;
  EXPECT_EQ(testing::runTask(handOwningValues(&worker, &counter)), "122");
  EXPECT_EQ(counter.total, 122u);
}

TEST(WorkerTest, DestroyingTheWorkerRunsTheJobsAlreadyPosted) {
  // Declared before the worker and so destroyed after it: the jobs refer to this counter.
  std::atomic<int> ran = 0;
  std::optional<WorkerThread> worker(std::in_place, "orvane-test");
  for (int i = 0; i < 100; ++i) worker->post([&] { ++ran; });
  worker.reset();
  EXPECT_EQ(ran, 100);
}

}  // namespace
}  // namespace orvane
