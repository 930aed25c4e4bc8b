// AsyncValue<T>: what a state holder shows while it works asynchronously. Exactly one of
// loading, data (the record) or error (the failure and the stack trace taken where it
// was caught). An immutable value: a change builds a new one.
#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace orvane {

template <typename T>
class AsyncValue {
 public:
  struct Failure {
    std::exception_ptr error;
    std::string trace;
  };

  static AsyncValue loading() { return AsyncValue(std::in_place_index<0>, std::monostate{}); }
  static AsyncValue data(T value) { return AsyncValue(std::in_place_index<1>, std::move(value)); }
  static AsyncValue error(std::exception_ptr error, std::string trace = {}) {
    return AsyncValue(std::in_place_index<2>, Failure{std::move(error), std::move(trace)});
  }

  bool isLoading() const { return state_.index() == 0; }
  bool hasData() const { return state_.index() == 1; }
  bool hasError() const { return state_.index() == 2; }

  // The record; std::logic_error when there is none.
  const T& value() const {
    if (!hasData()) throw std::logic_error("AsyncValue: nessun dato");
    return std::get<1>(state_);
  }
  // The record, or null while loading or failed.
  const T* valueOrNull() const { return hasData() ? &std::get<1>(state_) : nullptr; }

  // The failure; null unless hasError().
  std::exception_ptr error() const { return hasError() ? std::get<2>(state_).error : nullptr; }
  // The trace of the failure; empty unless hasError().
  std::string trace() const { return hasError() ? std::get<2>(state_).trace : std::string(); }

 private:
  template <std::size_t Index, typename State>
  AsyncValue(std::in_place_index_t<Index> index, State state) : state_(index, std::move(state)) {}

  std::variant<std::monostate, T, Failure> state_;
};

}  // namespace orvane
