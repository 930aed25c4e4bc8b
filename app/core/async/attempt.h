// attempt(task): awaits a task without letting its failure escape. The outcome holds the
// value, or the failure with the stack trace taken where it was caught, for callers that
// decide afterwards what a failure means (show a local copy, an error state, rethrow).
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "core/async/task.h"
#include "core/utils/diagnostics.h"

namespace orvane {

template <typename T>
struct Attempt {
  std::optional<T> value;
  std::exception_ptr failure;
  std::string trace;
};

template <typename T>
Task<Attempt<T>> attempt(Task<T> task) {
  Attempt<T> outcome;
  try {
    outcome.value = co_await std::move(task);
  } catch (...) {
    outcome.failure = std::current_exception();
    outcome.trace = currentStackTrace();
  }
  co_return outcome;
}

}  // namespace orvane
