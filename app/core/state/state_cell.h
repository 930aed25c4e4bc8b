// StateCell<T>: the base of every state holder. It keeps the holder's value, emits
// signalChanged() after every change its watchers are meant to see, and gives the
// derived holder a lifetime token for its coroutines to check after each co_await. The
// value is read through the holder's own accessors (value(), state(), stack()…), which
// name it in the holder's terms.
#pragma once

#include <sigc++/sigc++.h>

#include <utility>

#include "core/async/lifetime.h"

namespace orvane {

template <typename T>
class StateCell {
 public:
  StateCell(const StateCell&) = delete;
  StateCell& operator=(const StateCell&) = delete;

  // Emitted after every change of the value, except the quiet ones.
  sigc::signal<void()>& signalChanged() { return changed_; }

 protected:
  explicit StateCell(T initial = T()) : value_(std::move(initial)) {}
  // The lifetime ends first, so nothing in flight touches the value after.
  ~StateCell() = default;

  const T& value() const { return value_; }

  void publish(T next) {
    value_ = std::move(next);
    changed_.emit();
  }
  // Changes the value in place, then emits signalChanged().
  template <typename Change>
  void update(Change&& change) {
    std::forward<Change>(change)(value_);
    changed_.emit();
  }
  // A change the watchers only see with the next emission.
  template <typename Change>
  void updateQuietly(Change&& change) {
    std::forward<Change>(change)(value_);
  }

  LifetimeToken lifetime() const { return lifetime_.token(); }

 private:
  T value_;
  sigc::signal<void()> changed_;
  // Declared last: destroyed, and so ended, before the value and the signal.
  Lifetime lifetime_;
};

}  // namespace orvane
