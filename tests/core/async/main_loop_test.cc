/*
 * Checks that a coroutine continues on the main thread whatever it awaited: a worker job, a sleep,
 * a turn of the loop, a shared task or a GIO call. Each case coroutine returns the id of the
 * thread it resumed on, and the test compares that with the thread that runs the loop.
 */
#include "core/async/main_loop.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/async/shared_task.h"
#include "core/async/worker.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using ThreadId = std::thread::id;

Task<ThreadId> afterWorker() {
  WorkerThread worker("orvane-test");
  // A unique_ptr cannot be copied, so this also needs the result to be moved from the worker to
  // the awaiting coroutine.
  auto value = co_await runOn(worker, [] { return std::make_unique<int>(42); });
  EXPECT_EQ(*value, 42);
  co_return std::this_thread::get_id();
}

Task<ThreadId> afterSleep() {
  co_await sleepFor(2ms);
  co_return std::this_thread::get_id();
}

Task<ThreadId> afterNextTurn() {
  co_await nextTurn();
  co_return std::this_thread::get_id();
}

Task<int> onWorker(WorkerThread* worker) {
  co_return co_await runOn(*worker, [] { return 7; });
}

Task<ThreadId> afterSharedTask() {
  WorkerThread worker("orvane-test");
  // Declared after the worker and so destroyed before it: the task inside holds a pointer to that
  // worker.
  SharedTask<int> shared(onWorker(&worker));
  EXPECT_EQ(co_await shared, 7);
  co_return std::this_thread::get_id();
}

// A local query runs in GIO's thread pool and reports back through the main context.
Task<ThreadId> afterGioCall() {
  GFile* root = g_file_new_for_path("/");
  AsyncResult queried = co_await gioCall([root](GAsyncReadyCallback done, gpointer data) {
    g_file_query_info_async(root, G_FILE_ATTRIBUTE_STANDARD_TYPE, G_FILE_QUERY_INFO_NONE,
                            G_PRIORITY_DEFAULT, nullptr, done, data);
  });
  GFileInfo* info = g_file_query_info_finish(root, queried.get(), nullptr);
  EXPECT_NE(info, nullptr);
  // EXPECT_NE does not stop on failure, and the ASSERT macros contain a plain return, which a
  // coroutine may not have. Hence the separate null check.
  if (info != nullptr) {
    EXPECT_EQ(g_file_info_get_file_type(info), G_FILE_TYPE_DIRECTORY);
    g_object_unref(info);
  }
  g_object_unref(root);
  co_return std::this_thread::get_id();
}

TEST(MainLoopTest, EveryAwaitableResumesOnTheMainThread) {
  struct Case {
    const char* name;
    Task<ThreadId> (*resumeAfter)();
  };
  const Case cases[] = {
      {"runOn", &afterWorker},          {"sleepFor", &afterSleep},  {"nextTurn", &afterNextTurn},
      {"SharedTask", &afterSharedTask}, {"gioCall", &afterGioCall},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::runTask(c.resumeAfter()), std::this_thread::get_id());
  }
}

}  // namespace
}  // namespace orvane
