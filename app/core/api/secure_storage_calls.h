// co_await-able forms of the secure-storage plug-in's calls. A failure of the store
// (or a missing store) is raised as SecureStorageError with the store's description.
#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/async/main_loop.h"
#include "engine/platform.h"

namespace orvane {

class SecureStorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {

// Suspends until the store answers.
template <typename Value>
struct StorageCall {
  std::shared_ptr<engine::SecureStorage> storage;
  // A plain function pointer, so the starters below capture nothing and reach everything through
  // the call they are given.
  void (*start)(StorageCall&);
  std::string key;
  std::string written;  // what a write stores
  Value value{};
  std::string error;
  CallbackLatch latch;

  bool await_ready() const noexcept { return false; }
  // finish() may run before this returns, as it does when there is no store. The latch is
  // therefore armed before anything starts and asked last whether to stay suspended; returning
  // false resumes the coroutine at once.
  bool await_suspend(std::coroutine_handle<> awaiting) {
    latch.arm(awaiting);
    if (!storage) {
      finish({}, "archivio sicuro non disponibile");
    } else {
      start(*this);
    }
    return latch.keepSuspended();
  }
  // An empty error string is the only sign of success. A read that yields no value and no error
  // returns nullopt rather than raising.
  Value await_resume() {
    if (!error.empty()) throw SecureStorageError(error);
    return std::move(value);
  }
  // The results are stored before the release, since the coroutine may then resume and destroy
  // this object; nothing here may touch a member after it.
  void finish(Value result, std::string failure) {
    value = std::move(result);
    error = std::move(failure);
    latch.release();
  }
};

// Fills the value slot of calls that return no data, because a member cannot have type void.
struct Nothing {};

}  // namespace detail

inline detail::StorageCall<std::optional<std::string>> secureRead(
    std::shared_ptr<engine::SecureStorage> storage, std::string key) {
  // The initialisers follow StorageCall's member order; `written` is left empty here.
  return {std::move(storage),
          [](auto& call) {
            // The callback refers to the call itself, which lives in the awaiting coroutine's
            // frame, so that frame must survive until the store answers.
            call.storage->read(call.key,
                               [&call](std::optional<std::string> value, std::string error) {
                                 call.finish(std::move(value), std::move(error));
                               });
          },
          std::move(key)};
}

inline detail::StorageCall<detail::Nothing> secureWrite(
    std::shared_ptr<engine::SecureStorage> storage, std::string key, std::string value) {
  return {std::move(storage),
          [](auto& call) {
            call.storage->write(call.key, call.written,
                                [&call](std::string error) { call.finish({}, std::move(error)); });
          },
          std::move(key), std::move(value)};
}

inline detail::StorageCall<detail::Nothing> secureRemove(
    std::shared_ptr<engine::SecureStorage> storage, std::string key) {
  return {std::move(storage),
          [](auto& call) {
            call.storage->remove(call.key,
                                 [&call](std::string error) { call.finish({}, std::move(error)); });
          },
          std::move(key)};
}

}  // namespace orvane
