// StateHolder<T>: the base of the shared state holders. It keeps one AsyncValue<T>,
// emits signalChanged() after every change, and gives the derived holder what its
// coroutines need after each co_await: a lifetime token ("is the holder still alive?")
// and load tickets ("is this still the newest load?"), so that a late or superseded
// result is dropped instead of overwriting a newer state.
#pragma once

#include <sigc++/sigc++.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "core/async/lifetime.h"
#include "core/async/spawn.h"
#include "core/async/task.h"
#include "core/state/async_value.h"
#include "core/utils/diagnostics.h"

namespace orvane {

// Taken when a load starts; current() while the holder lives and no newer load started.
class LoadTicket {
 public:
  bool current() const { return *latest_ == number_; }
  explicit operator bool() const { return current(); }

 private:
  template <typename>
  friend class StateHolder;
  LoadTicket(std::shared_ptr<const std::uint64_t> latest, std::uint64_t number)
      : latest_(std::move(latest)), number_(number) {}

  std::shared_ptr<const std::uint64_t> latest_;
  std::uint64_t number_;
};

template <typename T>
class StateHolder {
 public:
  StateHolder(const StateHolder&) = delete;
  StateHolder& operator=(const StateHolder&) = delete;

  const AsyncValue<T>& value() const { return value_; }
  // Emitted after every change of value().
  sigc::signal<void()>& signalChanged() { return changed_; }

 protected:
  explicit StateHolder(AsyncValue<T> initial = AsyncValue<T>::loading())
      : value_(std::move(initial)) {}
  // Every ticket handed out goes stale, so nothing in flight publishes any more.
  ~StateHolder() { ++*latestLoad_; }

  void publish(AsyncValue<T> next) {
    value_ = std::move(next);
    changed_.emit();
  }

  LifetimeToken lifetime() const { return lifetime_.token(); }

  // Starts a new load; the tickets of earlier loads go stale.
  LoadTicket beginLoad() { return LoadTicket(latestLoad_, ++*latestLoad_); }

  // Runs `work` as a new load and publishes its record, or its failure as the error
  // state, unless a newer load began meanwhile or the holder is gone. The state is left
  // as it is until then: publish loading first where the screen should show it.
  void load(Task<T> work) { spawn(reload(std::move(work))); }
  // The same load, for a caller that waits until its outcome is published.
  Task<void> reload(Task<T> work) { return _publishWhenDone(this, beginLoad(), std::move(work)); }

 private:
  // Static, with everything by value: the frame outlives the holder when it is discarded.
  static Task<void> _publishWhenDone(StateHolder* self, LoadTicket ticket, Task<T> work) {
    std::optional<AsyncValue<T>> outcome;
    try {
      T record = co_await std::move(work);
      outcome.emplace(AsyncValue<T>::data(std::move(record)));
    } catch (...) {
      outcome.emplace(AsyncValue<T>::error(std::current_exception(), currentStackTrace()));
    }
    if (ticket) self->publish(std::move(*outcome));
  }

  AsyncValue<T> value_;
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
  std::shared_ptr<std::uint64_t> latestLoad_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace orvane
