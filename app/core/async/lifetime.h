// Lifetime tokens: a screen or state holder owns a Lifetime; coroutines it starts keep a
// LifetimeToken by value and check it after every co_await, so that a late result is
// dropped instead of touching a destroyed object. Ending a lifetime also runs the
// callbacks registered on it (cancelling requests the owner no longer wants).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace orvane {

class LifetimeToken;

class Lifetime {
 public:
  Lifetime();
  ~Lifetime();
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  LifetimeToken token() const;

  // Ends the lifetime early; destruction then does nothing more.
  void end();

 private:
  friend class LifetimeToken;
  struct State {
    bool alive = true;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::function<void()>> onEnd;
  };
  std::shared_ptr<State> state_;
};

class LifetimeToken {
 public:
  LifetimeToken() = default;

  bool alive() const { return state_ && state_->alive; }
  explicit operator bool() const { return alive(); }

  // Runs `callback` when the lifetime ends; at once when it already has (then returns 0).
  // The returned id withdraws the callback through removeOnEnd once it is not needed.
  std::uint64_t onEnd(std::function<void()> callback) const;
  void removeOnEnd(std::uint64_t id) const;

 private:
  friend class Lifetime;
  explicit LifetimeToken(std::shared_ptr<Lifetime::State> state) : state_(std::move(state)) {}
  std::shared_ptr<Lifetime::State> state_;
};

}  // namespace orvane
