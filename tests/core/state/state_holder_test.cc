// The state holder base: publishing, loads that are superseded or outlive the holder.
#include "core/state/state_holder.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace orvane {
namespace {

// A point a test load waits at until the test opens it.
struct Gate {
  // Empty until a coroutine suspends here, and empty again once it has been resumed.
  std::coroutine_handle<> waiting;
  bool open = false;

  // Resumes the waiting load on the caller's stack, so its result is published by the time
  // release() returns and the tests need no event loop. The gate opens before the resume, so a
  // later co_await on it goes straight through. Clearing the handle first keeps a second release()
  // from resuming the same coroutine twice.
  void release() {
    open = true;
    if (auto handle = std::exchange(waiting, {})) handle.resume();
  }
  bool await_ready() const noexcept { return open; }
  // There is room for one handle, so a load needs a gate of its own.
  void await_suspend(std::coroutine_handle<> handle) noexcept { waiting = handle; }
  void await_resume() const noexcept {}
};

// A negative value makes the load fail, and it does so after the gate, so a failure can arrive as
// late as an answer. The gate is held by pointer and must outlive the task.
Task<int> answerAtGate(Gate* gate, int value) {
  co_await *gate;
  if (value < 0) throw std::runtime_error("caricamento fallito");
  co_return value;
}

class NumberHolder : public StateHolder<int> {
 public:
  NumberHolder() {
    signalChanged().connect([this] { ++changes; });
  }
  using StateHolder::beginLoad;
  using StateHolder::lifetime;
  using StateHolder::load;
  using StateHolder::publish;

  int changes = 0;
};

TEST(AsyncValueTest, HoldsExactlyOneOfLoadingDataOrError) {
  auto loading = AsyncValue<std::string>::loading();
  EXPECT_TRUE(loading.isLoading());
  EXPECT_EQ(loading.valueOrNull(), nullptr);
  // Reading the value without data throws, whereas valueOrNull() returns null; code unsure of the
  // state should use the latter.
  EXPECT_THROW(loading.value(), std::logic_error);

  auto data = AsyncValue<std::string>::data("notizie");
  EXPECT_TRUE(data.hasData());
  EXPECT_FALSE(data.isLoading() || data.hasError());
  EXPECT_EQ(data.value(), "notizie");
  EXPECT_EQ(data.error(), nullptr);

  auto error = AsyncValue<std::string>::error(std::make_exception_ptr(std::runtime_error("giù")),
                                              "#0 frame");
  EXPECT_TRUE(error.hasError());
  EXPECT_FALSE(error.hasData());
  EXPECT_THROW(std::rethrow_exception(error.error()), std::runtime_error);
  EXPECT_EQ(error.trace(), "#0 frame");
}

TEST(StateHolderTest, ALoadPublishesItsRecordOrItsFailureOnce) {
  NumberHolder holder;
  EXPECT_TRUE(holder.value().isLoading());

  Gate first;
  holder.load(answerAtGate(&first, 7));
  EXPECT_EQ(holder.changes, 0);  // the state stays until the answer
  first.release();
  EXPECT_EQ(holder.value().value(), 7);
  EXPECT_EQ(holder.changes, 1);

  Gate failing;
  holder.load(answerAtGate(&failing, -1));
  // The exception does not escape from release(): the holder catches it and publishes it as an
  // error state, with a trace.
  failing.release();
  ASSERT_TRUE(holder.value().hasError());
  EXPECT_THROW(std::rethrow_exception(holder.value().error()), std::runtime_error);
  EXPECT_FALSE(holder.value().trace().empty());
  EXPECT_EQ(holder.changes, 2);

  holder.publish(AsyncValue<int>::loading());
  EXPECT_TRUE(holder.value().isLoading());
  EXPECT_EQ(holder.changes, 3);
}

TEST(StateHolderTest, AResultSupersededByANewerLoadIsDropped) {
  for (bool olderFails : {false, true}) {
    SCOPED_TRACE(olderFails ? "older fails" : "older answers");
    NumberHolder holder;
    Gate older, newer;
    holder.load(answerAtGate(&older, olderFails ? -1 : 1));
    holder.load(answerAtGate(&newer, 2));
    // The newer load answers first and publishes 2. The older one then ends with 1 or with its
    // exception, and either is dropped, which leaves a single change.
    newer.release();
    older.release();
    EXPECT_EQ(holder.value().value(), 2);
    EXPECT_EQ(holder.changes, 1);
  }

  NumberHolder holder;
  // A ticket marks a load without a task behind it. Starting another load makes it stale at once,
  // before that load has answered.
  LoadTicket own = holder.beginLoad();
  EXPECT_TRUE(own.current());
  Gate later;
  holder.load(answerAtGate(&later, 3));
  EXPECT_FALSE(own.current());  // a hand-made load sees the newer one too
  later.release();
  EXPECT_EQ(holder.value().value(), 3);
}

TEST(StateHolderTest, ALoadThatOutlivesItsHolderTouchesNothing) {
  Gate gate;
  auto holder = std::make_unique<NumberHolder>();
  LifetimeToken alive = holder->lifetime();
  holder->load(answerAtGate(&gate, 5));
  // The load is still suspended at the gate, which is declared first and so outlives the holder.
  // When it resumes, it has to notice that its holder is gone.
  holder.reset();
  EXPECT_FALSE(alive.alive());
  gate.release();  // under the sanitizers, a write into the freed holder would show here

  auto other = std::make_unique<NumberHolder>();
  LoadTicket ticket = other->beginLoad();
  other.reset();
  // A ticket may be asked after its holder is destroyed, and then answers false.
  EXPECT_FALSE(ticket.current());
}

}  // namespace
}  // namespace orvane
