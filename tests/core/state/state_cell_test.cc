// The state cell every holder builds on, and the keyed families of holders with the
// watches that follow a holder across discards.
#include "core/state/state_cell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/service_container.h"
#include "core/state/holder_watch.h"
#include "core/state/keyed_holders.h"

namespace orvane {
namespace {

class Counter : public StateCell<int> {
 public:
  Counter() : Counter(0) {}
  Counter(ServiceContainer&, std::int64_t key) : Counter(static_cast<int>(key) * 100) {}
  explicit Counter(int initial) : StateCell(initial) {
    signalChanged().connect([this] { seen.push_back(value()); });
  }
  using StateCell::lifetime;
  using StateCell::publish;
  using StateCell::update;
  using StateCell::updateQuietly;
  using StateCell::value;

  std::vector<int> seen;  // the value at each emission
};

TEST(StateCellTest, EveryChangeButAQuietOneIsAnnouncedAfterItIsMade) {
  Counter cell;
  cell.update([](int& value) { value += 2; });
  cell.updateQuietly([](int& value) { value += 3; });
  EXPECT_EQ(cell.value(), 5);
  cell.publish(9);
  cell.updateQuietly([](int& value) { ++value; });
  cell.update([](int& value) { value *= 2; });
  EXPECT_EQ(cell.seen, (std::vector<int>{2, 9, 20}));

  LifetimeToken alive = cell.lifetime();
  auto held = std::make_unique<Counter>();
  LifetimeToken heldAlive = held->lifetime();
  held.reset();
  EXPECT_TRUE(alive.alive());
  EXPECT_FALSE(heldAlive.alive());
}

using Counters = KeyedHolders<std::int64_t, Counter>;

TEST(KeyedHoldersTest, AWatchMovesToTheNewHolderOfItsKeyOnlyWhenThatOneIsDiscarded) {
  ServiceContainer services;
  Counters counters(services);
  int firstRuns = 0, secondRuns = 0;
  HolderWatch<Counter> first(
      counters.signalDiscarded(), [&]() -> Counter& { return counters.get(1); },
      [&] { ++firstRuns; });
  HolderWatch<Counter> second(
      counters.signalDiscarded(), [&]() -> Counter& { return counters.get(2); },
      [&] { ++secondRuns; });
  EXPECT_EQ(&counters.get(1), &counters.get(1));  // one holder per key, kept

  counters.get(1).publish(150);
  EXPECT_EQ(first.value(), 150);
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(secondRuns, 0);

  counters.discard(1);
  EXPECT_EQ(first.value(), 100);  // a new holder, built afresh
  EXPECT_EQ(firstRuns, 2);
  EXPECT_EQ(secondRuns, 0);  // its holder stayed
  counters.get(1).publish(170);
  EXPECT_EQ(first.value(), 170);  // and followed from then on
  EXPECT_EQ(firstRuns, 3);

  counters.get(2).publish(250);
  counters.discardAll();
  EXPECT_EQ(first.value(), 100);
  EXPECT_EQ(second.value(), 200);
  EXPECT_EQ(firstRuns, 4);
  EXPECT_EQ(secondRuns, 2);
}

}  // namespace
}  // namespace orvane
