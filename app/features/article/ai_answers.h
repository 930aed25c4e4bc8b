// The reader's AI requests (translation page, deep dive) read records out of the
// service's answer; a record with a value of the wrong kind is as unusable as an answer
// of the wrong shape, so both reach the reader as the client's invalid-response failure.
#pragma once

#include <utility>

#include "core/api/api_exception.h"
#include "core/async/task.h"
#include "core/models/json_read.h"

namespace orvane {

template <typename T>
Task<T> readableAnswer(Task<T> request) {
  try {
    co_return co_await std::move(request);
  } catch (const FormatError&) {
    throw ApiException::invalidResponse;
  }
}

}  // namespace orvane
