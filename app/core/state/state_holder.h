// StateHolder<T>: the state cell of the holders that load one record. It keeps one
// AsyncValue<T> and adds to the cell's lifetime token ("is the holder still alive?") load
// tickets ("is this still the newest load?"), so that a late or superseded result is
// dropped instead of overwriting a newer state.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "core/async/spawn.h"
#include "core/async/task.h"
#include "core/state/async_value.h"
#include "core/state/state_cell.h"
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
class StateHolder : public StateCell<AsyncValue<T>> {
  using Cell = StateCell<AsyncValue<T>>;

 public:
  using Cell::value;

 protected:
  explicit StateHolder(AsyncValue<T> initial = AsyncValue<T>::loading())
      : Cell(std::move(initial)) {}
  // Every ticket handed out goes stale, so nothing in flight publishes any more.
  ~StateHolder() { ++*latestLoad_; }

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

  std::shared_ptr<std::uint64_t> latestLoad_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace orvane
