/*
 * Checks that work still pending when its owner goes away learns of it through a token. The cases
 * end or destroy a Lifetime while a coroutine sleeps, and register end callbacks that withdraw a
 * later one or destroy the Lifetime from inside end(). The coroutine case needs the test loop; the
 * others run synchronously.
 */
#include "core/async/lifetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "core/async/main_loop.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

Task<void> deliverAfterSleep(LifetimeToken token, int* delivered) {
  co_await sleepFor(5ms);
  // Asked after the co_await, because the owner may go during the sleep. The token is a parameter,
  // so it lives in the coroutine frame and can be asked when the Lifetime object is gone.
  if (!token.alive()) co_return;
  ++*delivered;
}

TEST(LifetimeTest, ACoroutineDropsItsResultWhenTheLifetimeEndedMeanwhile) {
  enum class Owner { kKept, kEnded, kDestroyed };
  struct Case {
    const char* name;
    Owner owner;
    int delivered;
  };
  const Case cases[] = {
      {"kept", Owner::kKept, 1},
      {"ended", Owner::kEnded, 0},
      {"destroyed", Owner::kDestroyed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Lifetime> lifetime(std::in_place);
    int delivered = 0;
    auto outcome = testing::start(deliverAfterSleep(lifetime->token(), &delivered));
    // Both endings happen before the loop is iterated, while the sleep is still pending.
    if (c.owner == Owner::kEnded) lifetime->end();
    if (c.owner == Owner::kDestroyed) lifetime.reset();
    ASSERT_TRUE(testing::iterateUntil([&] { return outcome->done; }));
    EXPECT_EQ(delivered, c.delivered);
  }
}

TEST(LifetimeTest, EndCallbacksRunOnceInOrderAndCanBeWithdrawn) {
  std::vector<int> ran;
  std::optional<Lifetime> lifetime(std::in_place);
  auto token = lifetime->token();
  token.onEnd([&] { ran.push_back(1); });
  auto withdrawn = token.onEnd([&] { ran.push_back(2); });
  // Captured by reference and filled in further down, so callback 3 can withdraw callback 4 while
  // end() is already running callbacks.
  std::uint64_t withdrawnByEarlier = 0;
  token.onEnd([&] {
    ran.push_back(3);
    token.removeOnEnd(withdrawnByEarlier);
  });
  withdrawnByEarlier = token.onEnd([&] { ran.push_back(4); });
  token.onEnd([&] { ran.push_back(5); });
  token.removeOnEnd(withdrawn);

  EXPECT_TRUE(token.alive());
  lifetime->end();
  lifetime->end();
  lifetime.reset();
  EXPECT_FALSE(token.alive());
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 5}));

  // Once ended, a new callback runs at once.
  EXPECT_EQ(token.onEnd([&] { ran.push_back(6); }), 0u);
  EXPECT_EQ(ran.back(), 6);
}

TEST(LifetimeTest, ACallbackMayDestroyTheLifetimeItBelongsTo) {
  auto lifetime = std::make_unique<Lifetime>();
  int ran = 0;
  {
    // The token is dropped before end(), so the test holds none when the first callback destroys
    // the Lifetime. The second callback must still run.
    auto token = lifetime->token();
    token.onEnd([&] { lifetime.reset(); });
    token.onEnd([&] { ++ran; });
  }
  lifetime->end();
  EXPECT_EQ(lifetime, nullptr);
  EXPECT_EQ(ran, 1);
}

TEST(LifetimeTest, AnEmptyTokenIsNeverAlive) {
  LifetimeToken token;
  bool ran = false;
  EXPECT_FALSE(token.alive());
  EXPECT_EQ(token.onEnd([&] { ran = true; }), 0u);
  EXPECT_TRUE(ran);
  token.removeOnEnd(1);
}

}  // namespace
}  // namespace orvane
