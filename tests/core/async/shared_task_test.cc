/*
 * Checks how several callers share one asynchronous result. SingleFlight joins callers to a flight
 * still running and starts a new one once it has settled, while a SharedTask can be awaited
 * repeatedly for the same result. A Flights record, passed by pointer, tells the flights whether
 * to suspend or fail and counts the starts, so the tests can tell a joined flight from a new one.
 */
#include "core/async/shared_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/async/main_loop.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using testing::Outcome;

struct Flights {
  bool suspend = true;
  bool fail = false;
  int started = 0;
};

// Flight number n settles with n, or fails.
Task<int> flight(Flights* flights, int number) {
  // The suspension keeps a flight running while further callers arrive. Without it the flight
  // settles inside the call that started it.
  if (flights->suspend) co_await sleepFor(1ms);
  if (flights->fail) throw std::runtime_error("rinnovo fallito");
  co_return number;
}

struct StartFlight {
  Flights* flights;
  Task<int> operator()() const { return flight(flights, ++flights->started); }
};

TEST(SingleFlightTest, CallersWhileAFlightRunsShareItsOneResult) {
  struct Case {
    const char* name;
    Flights flights;
    int started;
  };
  const Case cases[] = {
      {"succeeds", {.suspend = true, .fail = false}, 1},
      {"fails", {.suspend = true, .fail = true}, 1},
      // Nothing is left running to join: every caller flies on its own.
      {"finishes synchronously", {.suspend = false, .fail = false}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy that can change: the case is const, and starting a flight raises the count.
    Flights flights = c.flights;
    SingleFlight<int> single;
    std::vector<std::shared_ptr<Outcome<int>>> outcomes;
    for (int i = 0; i < 5; ++i)
      outcomes.push_back(testing::start(single.run(StartFlight{&flights})));
    ASSERT_TRUE(testing::iterateUntil([&] { return testing::allDone(outcomes); }));

    EXPECT_EQ(flights.started, c.started);
    EXPECT_FALSE(single.running());
    for (int i = 0; i < 5; ++i) {
      const auto& outcome = *outcomes[i];
      if (flights.fail) {
        ASSERT_TRUE(outcome.error);
        // Compared with the first caller's error, so a separate failure for each caller would not
        // pass.
        EXPECT_EQ(outcome.error, outcomes[0]->error);
      } else {
        ASSERT_TRUE(outcome.value);
        // One shared flight gives every caller 1. Without a suspension caller i flies alone and
        // gets i + 1, so the five callers get 1 to 5.
        EXPECT_EQ(*outcome.value, c.started == 1 ? 1 : i + 1);
      }
    }
  }
}

TEST(SingleFlightTest, ACallerAfterTheFlightSettledStartsANewOne) {
  Flights flights;
  SingleFlight<int> single;
  EXPECT_EQ(testing::runTask(single.run(StartFlight{&flights})), 1);
  EXPECT_EQ(testing::runTask(single.run(StartFlight{&flights})), 2);
  EXPECT_EQ(flights.started, 2);
}

Task<std::pair<int, int>> runTwice(SingleFlight<int>* single, Flights* flights) {
  int first = co_await single->run(StartFlight{flights});
  // Reached straight from the continuation of the first await, when other waiters of flight 1 may
  // not have resumed yet. The settled flight must no longer be joinable by then, or this would
  // yield 1 again.
  int second = co_await single->run(StartFlight{flights});
  co_return std::pair(first, second);
}

TEST(SingleFlightTest, AWaiterRunningAgainFromItsContinuationStartsANewFlight) {
  Flights flights;
  SingleFlight<int> single;
  std::vector<std::shared_ptr<Outcome<std::pair<int, int>>>> outcomes;
  for (int i = 0; i < 3; ++i) outcomes.push_back(testing::start(runTwice(&single, &flights)));
  ASSERT_TRUE(testing::iterateUntil([&] { return testing::allDone(outcomes); }));
  // The first waiter to resume starts flight 2; the others join it.
  EXPECT_EQ(flights.started, 2);
  for (const auto& outcome : outcomes) {
    ASSERT_TRUE(outcome->value);
    EXPECT_EQ(*outcome->value, std::pair(1, 2));
  }
}

Task<int> awaitTwice(SharedTask<int> shared) {
  int first = co_await shared;
  // The task has settled by now, so this await takes the result already there: 1 + 1 gives the 2
  // the test expects.
  int second = co_await shared;
  co_return first + second;
}

TEST(SharedTaskTest, EveryAwaiterGetsTheResultBeforeOrAfterItSettles) {
  Flights flights;
  SharedTask<int> shared(StartFlight{&flights}());
  EXPECT_FALSE(shared.settled());
  auto early = testing::start(awaitTwice(shared));
  ASSERT_TRUE(testing::iterateUntil([&] { return early->done; }));
  EXPECT_TRUE(shared.settled());
  EXPECT_EQ(early->value, 2);
  // A new awaiter that arrives after the task settled; the count below shows that it starts no
  // second flight.
  EXPECT_EQ(testing::runTask(awaitTwice(shared)), 2);
  EXPECT_EQ(flights.started, 1);
}

}  // namespace
}  // namespace orvane
